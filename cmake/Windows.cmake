# The Windows build: window-system code, the plug-in library with its resources, and the host.
# Window-system code is part of brushmote_portable in this build; this name is for the
# programs that need it.
add_library(brushmote_win32 INTERFACE)
target_link_libraries(brushmote_win32 INTERFACE brushmote_portable)

# The resources, also linked into test programs that use string-table entries or templates.
set(BRUSHMOTE_RESOURCES ${CMAKE_SOURCE_DIR}/resources/brushmote.rc)
# What the script includes: the ids, the string table, every resource fragment (each window's
# templates in a file of its own) and the artwork, bitmaps and icon made from their pixel maps
# by tools/artwork (checked in).
file(GLOB BRUSHMOTE_RC_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc
     ${CMAKE_SOURCE_DIR}/resources/*.h ${CMAKE_SOURCE_DIR}/resources/*.inc)
file(GLOB BRUSHMOTE_ARTWORK CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.bmp
     ${CMAKE_SOURCE_DIR}/resources/icon/*.ico)
set(BRUSHMOTE_RESOURCE_PARTS ${BRUSHMOTE_RC_PARTS} ${BRUSHMOTE_ARTWORK})
# A source's properties belong to the folder that sets them: every folder whose programs link
# the resources calls this, or its programs keep resources compiled from older parts.
function(brushmote_resource_depends)
  set_property(SOURCE ${BRUSHMOTE_RESOURCES} APPEND PROPERTY OBJECT_DEPENDS
                                                             ${BRUSHMOTE_RESOURCE_PARTS})
endfunction()
brushmote_resource_depends()
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001 -I${CMAKE_SOURCE_DIR}/resources")

# The project's version for the resource scripts (the information dialog, the version
# resources): its text, its four numbers and the width of this build.
set(BRUSHMOTE_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR}")
foreach(part PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    string(APPEND BRUSHMOTE_VERSION_NUMBERS ",0")
  else()
    string(APPEND BRUSHMOTE_VERSION_NUMBERS ",${PROJECT_VERSION_${part}}")
  endif()
endforeach()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BRUSHMOTE_WIDTH_TEXT "32-bit")
else()
  set(BRUSHMOTE_WIDTH_TEXT "64-bit")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/brushmote-version.h.in
               ${CMAKE_BINARY_DIR}/generated/brushmote-version.h @ONLY)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_BINARY_DIR}/generated")
set(BRUSHMOTE_VERSION_RESOURCE ${CMAKE_SOURCE_DIR}/resources/version.rc)

brushmote_glob(DLL_SOURCES plugin/dll)
add_library(brushmote SHARED ${DLL_SOURCES} ${BRUSHMOTE_RESOURCES} ${BRUSHMOTE_VERSION_RESOURCE}
                             ${CMAKE_SOURCE_DIR}/plugin/dll/brushmote.def)
set_target_properties(brushmote PROPERTIES PREFIX "" OUTPUT_NAME brushmote)
target_link_libraries(brushmote PRIVATE brushmote_win32)

brushmote_glob(HOST_SOURCES host)
add_executable(brushmote-host ${HOST_SOURCES} ${BRUSHMOTE_VERSION_RESOURCE})
target_compile_definitions(brushmote-host PRIVATE BRUSHMOTE_VERSION_HOST)
target_link_libraries(brushmote-host PRIVATE brushmote_picture_io)

# The help page: help\index.html beside the plug-in library, where the Help command opens it.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/help/index.html
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/help/index.html
                           ${CMAKE_BINARY_DIR}/bin/help/index.html
                   DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/index.html)
add_custom_target(brushmote-help DEPENDS ${CMAKE_BINARY_DIR}/bin/help/index.html)
add_dependencies(brushmote brushmote-help)
install(FILES ${CMAKE_SOURCE_DIR}/resources/help/index.html DESTINATION help)

include(${CMAKE_SOURCE_DIR}/cmake/PresetCatalog.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/Package.cmake)
