// Pictures of the kinds the renderer draws besides JPEG, made for its tests: PNG with libpng,
// GIF with giflib, BMP in any of its forms written here; each of four quadrants of known
// colours. And pictures whose headers declare a size their data does not hold.
#pragma once

#include <cstdint>
#include <string>

namespace rendertest {

struct Rgba {
    int red, green, blue, alpha;
};

// The colours of a picture's quadrants.
struct Quadrants {
    Rgba topLeft, topRight, bottomLeft, bottomRight;
};

// A PNG of 8-bit RGBA, or RGB when every quadrant is opaque.
std::string PngOf(int width, int height, const Quadrants &colours);
// A GIF: a quadrant of alpha 0 is the transparent colour; the rows stored interlaced or not.
std::string GifOf(int width, int height, const Quadrants &colours, bool interlaced);

// How a BMP is stored.
struct BmpForm {
    uint32_t header;      // the info header's size: 12, 40, 52, 56, 108 or 124
    int bits;             // 1, 4 or 8 (a palette of the quadrants' colours), 16, 24 or 32
    uint32_t compression; // 0 none, 1 RLE8, 2 RLE4, 3 colour masks, 5 a PNG inside
    bool topDown;
    // Red, green, blue and alpha's masks, for 16 and 32 bits (alpha's, also without colour
    // masks, where a pixel's unused bits are written from).
    uint32_t masks[4];
};
// A BMP of the form; run-length coding leaves out what ends a row in a quadrant of alpha 0.
std::string BmpOf(const BmpForm &form, int width, int height, const Quadrants &colours);

// Headers declaring width x height pixels, followed by a few bytes of data.
std::string PngDeclaring(int width, int height);
std::string GifDeclaring(int width, int height);
std::string BmpDeclaring(int width, int height);

} // namespace rendertest
