# The platform layer's system libraries: the dynamic loader (dladdr) on POSIX.
if(NOT WIN32)
    target_link_libraries(sleevio_platform PUBLIC ${CMAKE_DL_LIBS})
endif()
