// libpng's simplified reading: it reads the header first, then the whole picture into the
// surface in 8-bit sRGB, whatever the file's depth, palette, gamma or interlacing, and keeps its
// own error jumps inside itself. Its default limits bound what it allocates besides the pixels
// (an ancillary chunk's 8 MB, 1000 of them kept). Its warnings are about the file's form (a
// known wrong colour profile, a surplus of data), never about the pixels drawn: they are not
// passed on.
#include "render/PngPicture.h"

#include "render/PicturePixels.h"

#include <cstring>

#include <png.h>

namespace render {

DecodedPicture DecodePng(const unsigned char *bytes, size_t size, uint64 room) {
    DecodedPicture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        picture.reason = image.message;
        png_image_free(&image);
        return picture;
    }
    if (!AdmitPicture(image.width, image.height, room, &picture)) {
        png_image_free(&image);
        return picture;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    cairo_surface_t *surface = PixelSurface(&picture, alpha);
    if (surface == nullptr) {
        png_image_free(&image);
        return picture;
    }
    image.format = PNG_FORMAT_BGRA;
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride is counted in samples, which are bytes at 8 bits.
    if (!png_image_finish_read(&image, nullptr, pixels, stride, nullptr)) {
        picture.reason = image.message;
        png_image_free(&image);
        cairo_surface_destroy(surface);
        return picture;
    }
    // The bytes libpng wrote, blue, green, red and alpha, as Cairo's native words.
    for (int y = 0; y < picture.height; ++y) {
        unsigned char *row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < picture.width; ++x) {
            unsigned char *sample = row + 4 * size_t(x);
            const uint32 word =
                PremultipliedPixel(sample[2], sample[1], sample[0], alpha ? sample[3] : 255);
            std::memcpy(sample, &word, sizeof word);
        }
    }
    cairo_surface_mark_dirty(surface);
    picture.surface = surface;
    return picture;
}

} // namespace render
