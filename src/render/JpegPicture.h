// Pictures of picture records decoded with libjpeg(-turbo) for Cairo. A PNG is drawn from the
// decoded pixels. A PDF or an SVG embeds a JPEG's own bytes, so for those the picture is decoded
// only to check it, at an eighth of its size, and given to Cairo as a surface of its size that
// holds no pixels, only the bytes as its JPEG mime data: pictures waiting for their page to be
// written cost their bytes, not their pixels.
#pragma once

#include "platform/types.h"

#include <cairo.h>

#include <cstddef>
#include <string>

namespace render {

// The most pixels a picture may have (4 bytes each once decoded: 256 MiB).
const double kMaxPicturePixels = 67108864;

enum class PictureUse {
    kPixels,        // the decoded pixels, to be drawn
    kEmbedded,      // the JPEG bytes for a PDF to embed (a CMYK picture's re-encoded in RGB)
    kEmbeddedImage, // the same for an SVG, which takes only surfaces that are no recordings
};

struct DecodedPicture {
    cairo_surface_t *surface = nullptr; // owned by the caller; null when not decoded
    int width = 0, height = 0;          // the picture's, once the header is read
    uint64 pixels = 0;                  // width x height
    bool overBudget = false;            // more pixels than the room given: not decoded
    std::string reason;                 // why not, or what was wrong with a drawn picture
};

// Decodes the JPEG bytes for the use, unless the picture has more than room pixels.
DecodedPicture DecodeJpeg(const unsigned char *bytes, size_t size, PictureUse use, uint64 room);

} // namespace render
