# The portable sources the catalog tool needs when it is built on its own: the layers below the
# catalog (foundation, services, engine; the native stand-ins of the services) and the catalog.
file(GLOB BRUSHMOTE_CATALOG_TOOL_SOURCES CONFIGURE_DEPENDS ${root}/foundation/*.cpp
     ${root}/services/*.cpp ${root}/services/posix/*.cpp ${root}/engine/*.cpp)
list(APPEND BRUSHMOTE_CATALOG_TOOL_SOURCES ${root}/ui/SprayCatalog.cpp)
