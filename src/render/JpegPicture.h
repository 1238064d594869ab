// Pictures of picture records decoded with libjpeg(-turbo) into Cairo image surfaces. A PDF or
// SVG embeds the picture's own JPEG bytes, which the surface carries as its JPEG mime data.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>

namespace render {

// The most pixels a picture may have (4 bytes each once decoded: 256 MiB).
const double kMaxPicturePixels = 67108864;

struct DecodedPicture {
    cairo_surface_t *surface = nullptr; // owned by the caller; null when not decoded
    std::string reason;                 // why not, or what was wrong with a drawn picture
};

// Decodes the JPEG bytes; keepBytes attaches a copy of them as the surface's JPEG mime data.
DecodedPicture DecodeJpeg(const unsigned char *bytes, size_t size, bool keepBytes);

} // namespace render
