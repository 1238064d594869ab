# The platform layer's system libraries on POSIX: the dynamic loader (dladdr), and pugixml
# (Debian: libpugixml-dev) for the XML DOM; Windows uses the system's DOM.
if(NOT WIN32)
    target_link_libraries(sleevio_platform PUBLIC ${CMAKE_DL_LIBS})
    find_package(pugixml REQUIRED)
    target_link_libraries(sleevio_platform PRIVATE pugixml::pugixml)
endif()
