# Source lists by folder convention, so that adding a file needs no edit of a build file:
# <layer>/*.cpp are portable, <layer>/win32/*.cpp need the window system, and
# <layer>/posix/*.cpp stand in for a few system services (files, the string table) in the
# native build.
function(brushmote_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()


function(brushmote_glob_sub out sub)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/${sub}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One library of one layer's folder: its portable sources and those of the platform subfolder
# (win32/ in the Windows build, posix/ natively), linked to the library of the layer below.
# The layer sees its own headers and those of the layers below it (and resources/) and no
# others: its include root holds links to exactly those folders, so an include that points up
# a layer fails to compile. A layer without sources yet is a library of headers alone.
function(brushmote_layer layer below visible)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS visible ITEMS resources)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  brushmote_glob(sources ${layer})
  if(WIN32)
    brushmote_glob_sub(platform win32 ${layer})
  else()
    brushmote_glob_sub(platform posix ${layer})
  endif()
  set(target brushmote_${layer})
  if(sources OR platform)
    add_library(${target} STATIC ${sources} ${platform})
    target_include_directories(${target} PUBLIC ${root})
    if(below)
      target_link_libraries(${target} PUBLIC ${below})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    if(below)
      target_link_libraries(${target} INTERFACE ${below})
    endif()
  endif()
endfunction()
