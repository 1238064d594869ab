# Installs the build tree into a fresh prefix and imports the example album with the installed
# program, which must find the installed module beside itself and the default template below it.
# Then InstalledTools.sh runs the installed tools from PATH as a user would.
# Run with -DBUILD_DIR=... -DPREFIX=... -DPROJECT=... -DSOURCE_DIR=... (cmake -P).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()
foreach(file bin/sleevio-import bin/nel lib/sleevio/SleevioFilter.so lib/sleevio/SleevioRender.so
        share/man/man1/sleevio-import.1 share/man/man1/nel.1 share/man/man5/sleevio.5
        share/bash-completion/completions/sleevio-import share/bash-completion/completions/nel
        "lib/sleevio/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel"
        "lib/sleevio/Templates/ENG/DVD Case Cover+Booklet+Label (A4).nel")
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SLEEVIO_CODEPAGE=1252
                        ${PREFIX}/bin/sleevio-import ${PROJECT} -o ${PREFIX}/album.nel
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${PREFIX}/album.nel)
    message(FATAL_ERROR "the installed sleevio-import failed (${result}): ${errors}")
endif()
execute_process(COMMAND ${PREFIX}/bin/nel dump ${PREFIX}/album.nel
                RESULT_VARIABLE result OUTPUT_VARIABLE dump)
if(NOT result EQUAL 0 OR NOT dump MATCHES "wchars \"CD-Label\"")
    message(FATAL_ERROR "the installed nel cannot show the document (${result})")
endif()
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstalledTools.sh ${PREFIX} ${SOURCE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed tools failed their tests (${result})")
endif()
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstalledTools.sh ${PREFIX} ${SOURCE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed tools failed their tests (${result})")
endif()
file(REMOVE_RECURSE ${PREFIX})
