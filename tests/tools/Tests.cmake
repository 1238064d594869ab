# The tools' tests: nel's command line (with the text form and the tools' shared parts), and the
# text-form fixtures beside the tests.
target_link_libraries(tools_tests PRIVATE nel_command)
target_compile_definitions(tools_tests
                           PRIVATE NEL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/tools/fixtures")
# Rendering is part of the POSIX build only.
sleevio_posix_only_tests(tools_tests ${CMAKE_CURRENT_LIST_DIR}/NelRenderTest.cpp)
# Tests of devices, FIFOs, hard links, signals and fork: POSIX only.
sleevio_posix_only_tests(tools_tests ${CMAKE_CURRENT_LIST_DIR}/OutputFileTest.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/NelHostileTest.cpp)
