# The server's tests: the server library (linked for every layer's tests by name), and the
# built module, which some tests load as a host would.
target_link_libraries(server_tests PRIVATE sleevio_server)
target_compile_definitions(server_tests PRIVATE
    SLEEVIO_SERVER_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src/server")
if(TARGET SleevioFilter)
    add_dependencies(server_tests SleevioFilter)
    target_compile_definitions(server_tests PRIVATE
        SLEEVIO_FILTER_MODULE="$<TARGET_FILE:SleevioFilter>")
endif()
# The registrar against hive files and the module loaded with dlopen are POSIX's; on Windows
# scripts/wine-tests.sh registers the DLL with regsvr32 and checks every key with reg query.
# The type library's source is read once, on POSIX, by its path in the source tree.
sleevio_posix_only_tests(server_tests ${CMAKE_CURRENT_LIST_DIR}/FilterModuleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistrarTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ServerRegistrationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IdentifiersTest.cpp)
