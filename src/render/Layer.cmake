# The renderer draws with Cairo, lays out text with Pango over fontconfig, decodes pictures with
# libjpeg(-turbo), libpng and giflib (which has no pkg-config file: CMake's FindGIF finds it;
# BMP pictures it reads itself) and sums the chunk it adds to a PNG with zlib's CRC-32.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RENDER_DEPS REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-svg cairo-png
                  pangocairo fontconfig libjpeg libpng)
find_package(GIF 5 REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(sleevio_render PUBLIC PkgConfig::RENDER_DEPS GIF::GIF ZLIB::ZLIB)
