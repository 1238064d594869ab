# The POSIX XML DOM parses with pugixml (Debian: libpugixml-dev); Windows uses the system's DOM.
if(NOT WIN32)
    find_package(pugixml REQUIRED)
    target_link_libraries(sleevio_platform PRIVATE pugixml::pugixml)
endif()
