# Windows tests: window-system code, the plug-in library and the host program, run under Wine
# (inside the Xvfb display that tools/with-wine.sh provides).
file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
file(GLOB WIN32_TEST_RESOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.rc)
add_executable(brushmote-win32-tests ${WIN32_TEST_SOURCES} ${BRUSHMOTE_RESOURCES}
                                     ${WIN32_TEST_RESOURCES})
target_link_libraries(brushmote-win32-tests PRIVATE brushmote_win32 brushmote_picture_io
                                                    GTest::gtest_main)
target_compile_definitions(
  brushmote-win32-tests
  PRIVATE BRUSHMOTE_TEST_SOURCE_DIR="${BRUSHMOTE_TEST_SOURCE_DIR}"
          BRUSHMOTE_DLL_PATH="$<TARGET_FILE_NAME:brushmote>"
          BRUSHMOTE_HOST_PATH="$<TARGET_FILE_NAME:brushmote-host>")
# The version the version resources must carry, read back by the tests.
target_link_libraries(brushmote-win32-tests PRIVATE version)
target_compile_definitions(
  brushmote-win32-tests
  PRIVATE BRUSHMOTE_VERSION="${PROJECT_VERSION}"
          BRUSHMOTE_VERSION_NUMBERS=${BRUSHMOTE_VERSION_NUMBERS})
# The tests load the plug-in and start the host from their own folder.
set_target_properties(brushmote-win32-tests brushmote brushmote-host
                      PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(brushmote-win32-tests brushmote brushmote-host)
# Every test program runs under Wine in a slot of its own (tools/with-wine.sh): a display, a
# Wine prefix and a copy of the program folder that no test running beside it sees, so each
# test keeps its own files, registry keys and window names only among the tests of its slot, and
# real input (the host program's driver, the view's tests) reaches only the windows of its own
# slot.
set(BRUSHMOTE_WINE_SLOT "wine:1")
gtest_discover_tests(brushmote-win32-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 120 RESOURCE_GROUPS ${BRUSHMOTE_WINE_SLOT})

# The library is built for this build's machine and exports exactly the four entry names.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BRUSHMOTE_PE_FORMAT pei-i386)
else()
  set(BRUSHMOTE_PE_FORMAT pei-x86-64)
endif()
add_test(NAME PluginExports
         COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:brushmote> -DOBJDUMP=${CMAKE_OBJDUMP}
                 -DFORMAT=${BRUSHMOTE_PE_FORMAT} -P
                 ${CMAKE_CURRENT_SOURCE_DIR}/win32/CheckExports.cmake)

# Whole runs of the plug-in inside a test program of their own, in a folder of its own (its
# preset folder and settings are its own).
file(GLOB RUN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/run/*.cpp)
add_executable(brushmote-run-tests ${RUN_TEST_SOURCES} ${BRUSHMOTE_RESOURCES})
target_link_libraries(brushmote-run-tests PRIVATE brushmote_win32 brushmote_picture_io
                                                  GTest::gtest_main)
add_dependencies(brushmote-run-tests brushmote brushmote-host)
set_target_properties(brushmote-run-tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                     ${CMAKE_BINARY_DIR}/bin/run)
gtest_discover_tests(brushmote-run-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     TEST_FILTER "-RunTest.AFirstRunsPanelsCoverNeitherThePictureNorOneAnother"
                     PROPERTIES TIMEOUT 120 RESOURCE_GROUPS ${BRUSHMOTE_WINE_SLOT})
# A first run's layout on the common screen and on a 1024 x 768 one, each on a display of that
# size (the small one is a slot of its own).
foreach(screen 1280x1024 1024x768)
  if(screen STREQUAL 1024x768)
    set(slot "smallscreen:1")
  else()
    set(slot ${BRUSHMOTE_WINE_SLOT})
  endif()
  set(name "RunTest.AFirstRunsPanelsCoverNeitherThePictureNorOneAnother/${screen}")
  add_test(NAME ${name}
           COMMAND brushmote-run-tests
                   --gtest_filter=RunTest.AFirstRunsPanelsCoverNeitherThePictureNorOneAnother)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 RESOURCE_GROUPS ${slot}
                       ENVIRONMENT "BRUSHMOTE_FIRST_RUN_SCREEN=${screen};BRUSHMOTE_SCREEN=${screen}")
endforeach()

# A stand-in plug-in for the host program's tests: a small main window that logs the input it
# gets, or a run that hands back no picture or part of one.
add_library(brushmote-stand-in SHARED ${CMAKE_CURRENT_SOURCE_DIR}/win32/plugin/StandInPlugin.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/win32/plugin/StandInPlugin.def)
set_target_properties(brushmote-stand-in PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY
                                                    ${CMAKE_BINARY_DIR}/bin)
target_include_directories(brushmote-stand-in PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(brushmote-win32-tests brushmote-stand-in)
target_compile_definitions(brushmote-win32-tests
                           PRIVATE BRUSHMOTE_STAND_IN_PATH="$<TARGET_FILE_NAME:brushmote-stand-in>")

# The release package unzipped into an empty folder and its plug-in run through the host program
# of the same width.
add_test(NAME PackageRun
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/package_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION} ${BRUSHMOTE_PACKAGE_WIDTH} ${CMAKE_CPACK_COMMAND})
set_tests_properties(PackageRun PROPERTIES TIMEOUT 300 RESOURCE_GROUPS ${BRUSHMOTE_WINE_SLOT})

# A stand-in for a tablet driver's WinTab library, named as the drivers name theirs and built
# into a folder of its own with copies of the host program and the plug-in, so that the plug-in
# loads it as it loads a driver's. Runs there are started with WINEDLLOVERRIDES "wintab32=n",
# so that Wine takes it instead of its own library of that name.
set(PEN_FOLDER ${CMAKE_BINARY_DIR}/bin/pen)
add_library(brushmote-stand-in-tablet SHARED
            ${CMAKE_CURRENT_SOURCE_DIR}/win32/tablet/StandInTablet.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/win32/tablet/StandInTablet.def)
set_target_properties(brushmote-stand-in-tablet PROPERTIES PREFIX "" OUTPUT_NAME wintab32
                                                           RUNTIME_OUTPUT_DIRECTORY ${PEN_FOLDER})
target_include_directories(brushmote-stand-in-tablet PRIVATE ${CMAKE_SOURCE_DIR})
add_custom_target(
  brushmote-pen-folder ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:brushmote>
          $<TARGET_FILE:brushmote-host> ${PEN_FOLDER}
  COMMENT "Copying the host program and the plug-in beside the stand-in tablet library")
add_dependencies(brushmote-pen-folder brushmote brushmote-host brushmote-stand-in-tablet)
add_dependencies(brushmote-run-tests brushmote-pen-folder)
