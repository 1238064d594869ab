# The server's tests: the server library (linked for every layer's tests by name), and the
# built module, which some tests load as a host would.
target_link_libraries(server_tests PRIVATE sleevio_server)
if(TARGET SleevioFilter)
    add_dependencies(server_tests SleevioFilter)
    target_compile_definitions(server_tests PRIVATE
        SLEEVIO_FILTER_MODULE="$<TARGET_FILE:SleevioFilter>")
endif()
