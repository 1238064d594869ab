# Installs the build tree, stripped, into a fresh prefix and imports the example album with the
# installed program, which must find the installed module in its module folder and the default
# template through the module folder's link to the data folder. Then InstalledTools.sh runs the
# installed tools from PATH as a user would.
# Run with -DBUILD_DIR=... -DPREFIX=... -DPROJECT=... -DSOURCE_DIR=... -DBIN_DIR=...
# -DMODULE_DIR=... -DDATA_DIR=... -DOBJDUMP=... (cmake -P).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result})")
endif()
set(programs ${BIN_DIR}/sleevio-import ${BIN_DIR}/nel)
set(modules ${MODULE_DIR}/SleevioFilter.so ${MODULE_DIR}/SleevioRender.so ${MODULE_DIR}/SleevioMedia.so)
foreach(file ${programs} ${modules}
        share/man/man1/sleevio-import.1 share/man/man1/nel.1 share/man/man5/sleevio.5
        share/bash-completion/completions/sleevio-import share/bash-completion/completions/nel
        share/doc/sleevio/nel-format.md
        "${DATA_DIR}/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel"
        "${DATA_DIR}/Templates/ENG/DVD Case Cover+Booklet+Label (A4).nel"
        "${MODULE_DIR}/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel")
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
if(NOT IS_SYMLINK ${PREFIX}/${MODULE_DIR}/Templates)
    message(FATAL_ERROR "${MODULE_DIR}/Templates is no link to ${DATA_DIR}/Templates")
endif()
foreach(file ${programs} ${modules})
    if(IS_SYMLINK ${PREFIX}/${file})
        message(FATAL_ERROR "${file} is a link: the programs and modules are installed as files")
    endif()
    execute_process(COMMAND ${OBJDUMP} -h ${PREFIX}/${file} OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.debug_info")
        message(FATAL_ERROR "${file} is installed with its debug information (--strip)")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SLEEVIO_CODEPAGE=1252
                        ${PREFIX}/${BIN_DIR}/sleevio-import ${PROJECT} -o ${PREFIX}/album.nel
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${PREFIX}/album.nel)
    message(FATAL_ERROR "the installed sleevio-import failed (${result}): ${errors}")
endif()
execute_process(COMMAND ${PREFIX}/${BIN_DIR}/nel dump ${PREFIX}/album.nel
                RESULT_VARIABLE result OUTPUT_VARIABLE dump)
if(NOT result EQUAL 0 OR NOT dump MATCHES "wchars \"CD-Label\"")
    message(FATAL_ERROR "the installed nel cannot show the document (${result})")
endif()
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstalledTools.sh ${PREFIX} ${SOURCE_DIR} ${PREFIX}/${DATA_DIR}/Templates/ENG
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed tools failed their tests (${result})")
endif()
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstalledTools.sh ${PREFIX} ${SOURCE_DIR} ${PREFIX}/${DATA_DIR}/Templates/ENG
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed tools failed their tests (${result})")
endif()
file(REMOVE_RECURSE ${PREFIX})
