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
# The bash completion as readline calls it, in a bash started for each command line of a table,
# with the tools of the build on PATH; and Tab pressed in an interactive bash under tmux
# (skipped, saying so, where tmux is missing). POSIX only: the tools are Windows programs there.
if(NOT WIN32)
    foreach(mode function tab)
        set(flag "")
        if(mode STREQUAL "tab")
            set(flag "--tmux")
        endif()
        add_test(NAME completion_${mode}
                 COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CompletionTest.sh ${flag}
                         ${CMAKE_SOURCE_DIR}/tools/completion.bash $<TARGET_FILE_DIR:sleevio-import>)
        set_tests_properties(completion_${mode} PROPERTIES SKIP_RETURN_CODE 77)
    endforeach()
endif()
