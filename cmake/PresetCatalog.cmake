# The preset catalog "preset\preset.spr" beside the plug-in. The cross build cannot run its own
# programs, so the catalog tool is built natively in a sub-build of its own (only the few
# portable sources it needs) and run from there.
set(BRUSHMOTE_PRESET_SOURCE ${CMAKE_SOURCE_DIR}/resources/presets.txt)
set(preset_tool_build ${CMAKE_BINARY_DIR}/native-catalog-tool)
set(preset_catalog ${CMAKE_BINARY_DIR}/bin/preset/preset.spr)
set(root ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/cmake/CatalogToolSources.cmake)
add_custom_command(
  OUTPUT ${preset_catalog}
  COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX ${CMAKE_COMMAND}
          -S ${CMAKE_SOURCE_DIR}/tools/catalog -B ${preset_tool_build} -G ${CMAKE_GENERATOR}
          -DCMAKE_BUILD_TYPE=Release
  COMMAND ${CMAKE_COMMAND} --build ${preset_tool_build} --target brushmote-catalog
  COMMAND ${preset_tool_build}/brushmote-catalog build ${BRUSHMOTE_PRESET_SOURCE} ${preset_catalog}
  DEPENDS ${BRUSHMOTE_PRESET_SOURCE} ${BRUSHMOTE_CATALOG_TOOL_SOURCES}
          ${CMAKE_SOURCE_DIR}/tools/catalog/CatalogMain.cpp
          ${CMAKE_SOURCE_DIR}/tools/catalog/CMakeLists.txt
  COMMENT "Building the preset catalog with a native catalog tool"
  VERBATIM)
add_custom_target(brushmote-presets ALL DEPENDS ${preset_catalog})
add_dependencies(brushmote brushmote-presets)

# Installed beside the plug-in, as laid out in the build.
install(FILES ${preset_catalog} DESTINATION preset)
