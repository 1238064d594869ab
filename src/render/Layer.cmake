# The renderer draws with Cairo, lays out text with Pango over fontconfig, decodes pictures
# with libjpeg(-turbo) and sums the chunk it adds to a PNG with zlib's CRC-32.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RENDER_DEPS REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-svg cairo-png
                  pangocairo fontconfig libjpeg)
target_link_libraries(sleevio_render PUBLIC PkgConfig::RENDER_DEPS)
find_package(ZLIB REQUIRED)
target_link_libraries(sleevio_render PUBLIC ZLIB::ZLIB)
