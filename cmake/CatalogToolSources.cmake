# The portable sources the catalog tool needs when it is built on its own.
set(BRUSHMOTE_CATALOG_TOOL_SOURCES
    ${root}/ui/SprayCatalog.cpp ${root}/engine/SprayStyle.cpp ${root}/foundation/Exception.cpp
    ${root}/foundation/Buffer.cpp ${root}/services/String.cpp
    ${root}/services/posix/StringPlatform.cpp ${root}/services/FieldTable.cpp
    ${root}/services/Registry.cpp ${root}/services/posix/RegistryPlatform.cpp
    ${root}/services/File.cpp ${root}/services/posix/FilePlatform.cpp ${root}/services/Paths.cpp)
