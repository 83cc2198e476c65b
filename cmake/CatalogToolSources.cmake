# The portable sources the catalog tool needs when it is built on its own.
set(BRUSHMOTE_CATALOG_TOOL_SOURCES
    ${root}/ui/SprayCatalog.cpp ${root}/engine/SprayStyle.cpp ${root}/foundation/Exception.cpp
    ${root}/foundation/Buffer.cpp ${root}/framework/String.cpp
    ${root}/framework/posix/StringPlatform.cpp
    ${root}/framework/posix/FilePlatform.cpp ${root}/plugin/Paths.cpp)
