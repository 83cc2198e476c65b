# The release package of this build's width: a ZIP (brushmote-VERSION-win32.zip or -win64.zip)
# with one folder "Brushmote" that holds the plug-in library, preset\preset.spr, help\index.html
# and INSTALL.txt, ready to unzip into an editor's plug-in folder. Made by `cpack` in the build
# tree (tools/package.sh makes both widths).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BRUSHMOTE_PACKAGE_WIDTH win32)
else()
  set(BRUSHMOTE_PACKAGE_WIDTH win64)
endif()

# The plug-in library itself, beside which the preset catalog and the help page are installed.
install(TARGETS brushmote RUNTIME DESTINATION . LIBRARY DESTINATION .)

# The installing text, with this package's version and width, in Windows line ends.
configure_file(${CMAKE_SOURCE_DIR}/resources/INSTALL.txt.in ${CMAKE_BINARY_DIR}/package/INSTALL.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/package/INSTALL.txt DESTINATION .)

# Packing installs what the plug-in needs, without building the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME brushmote)
set(CPACK_PACKAGE_VENDOR Brushmote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME brushmote-${PROJECT_VERSION}-${BRUSHMOTE_PACKAGE_WIDTH})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Every file inside one folder named after the product, so that unzipping into a plug-in
# folder keeps the plug-in's preset and help folders together and apart from other plug-ins.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /Brushmote)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
# The library without its debugging information.
set(CPACK_STRIP_FILES ON)
include(CPack)
