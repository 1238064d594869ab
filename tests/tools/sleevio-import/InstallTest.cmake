# Installs the build tree into a fresh prefix and imports the example album with the installed
# program, which must find the installed module beside itself and the default template below it.
# Run with -DBUILD_DIR=... -DPREFIX=... -DPROJECT=... (cmake -P).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()
foreach(file bin/sleevio-import bin/nel lib/sleevio/SleevioFilter.so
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
file(REMOVE_RECURSE ${PREFIX})
