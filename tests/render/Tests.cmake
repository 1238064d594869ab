# The renderer's tests write their documents in the nel text form (nel's library), make their
# pictures with libjpeg, libpng and giflib (BMPs they write themselves), read PNGs back with
# Cairo and SVGs with pugixml.
find_package(pugixml REQUIRED)
target_link_libraries(render_tests PRIVATE nel_text pugixml::pugixml)
# Two checks of the bundled templates, each a script run with /usr/bin/python3, skipped, saying so,
# where python3-fitz is missing:
# - geometry.py: the templates drawn with the examples and with projects that strain them, every
#   text of the PDF read back with PyMuPDF (Debian's python3-fitz, which /usr/bin/python3 has)
#   and held against its part, a text over a picture against what the picture may show, and the
#   examples' crop marks, bleeds and letter pages held against their parts; the Japanese album
#   drawn with a fontconfig of DejaVu's faces only.
# - reference.py: the templates drawn with the example album and a project that strains them,
#   each page held against its picture in tests/render/reference/ within a tolerance for the
#   machine's fonts; reference.py BUILD_DIR SOURCE_DIR --update draws the pictures anew.
# Their PDFs meet the cairo leak named in tests/lsan-suppressions.txt, whose suppression matches
# only on whole stacks: the programs these tests run take them.
foreach(check geometry reference)
    add_test(NAME render_${check} COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/${check}.py
                                           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(render_${check} PROPERTIES SKIP_RETURN_CODE 77)
    if(SLEEVIO_SANITIZE)
        set_tests_properties(render_${check} PROPERTIES ENVIRONMENT
            "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0:fast_unwind_on_malloc=0")
    endif()
endforeach()
