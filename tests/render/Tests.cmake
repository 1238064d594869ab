# The renderer's tests write their documents in the nel text form (nel's library), make their
# pictures with libjpeg, read PNGs back with Cairo and SVGs with pugixml.
find_package(pugixml REQUIRED)
target_link_libraries(render_tests PRIVATE nel_text pugixml::pugixml)
