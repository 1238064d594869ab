// A picture decoded for Cairo, as every decoder of PictureDecoder.h gives it: the surface to
// draw, the picture's size, and what kept it from being drawn or was wrong with it.
#pragma once

#include "platform/types.h"
#include "record/PictureKinds.h"

#include <cairo.h>

#include <string>

namespace render {

// The most pixels a picture may have (4 bytes each once decoded: 256 MiB).
const double kMaxPicturePixels = 67108864;

enum class PictureUse {
    kPixels,        // the decoded pixels, to be drawn
    kEmbedded,      // a JPEG's bytes for a PDF to embed (a CMYK picture's re-encoded in RGB)
    kEmbeddedImage, // the same for an SVG, which takes only surfaces that are no recordings
};

struct DecodedPicture {
    cairo_surface_t *surface = nullptr;    // owned by the caller; null when not decoded
    int width = 0, height = 0;             // the picture's, once the header is read
    uint64 pixels = 0;                     // width x height
    bool overBudget = false;               // more pixels than the room given: not decoded
    std::string reason;                    // why not, or what was wrong with a drawn picture
    PictureKind kind = PictureKind::kNone; // by the picture's signature
};

} // namespace render
