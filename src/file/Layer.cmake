# Compressed sections inflate with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(sleevio_file PUBLIC ZLIB::ZLIB)
