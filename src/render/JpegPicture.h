// JPEG pictures of picture records decoded with libjpeg(-turbo) for Cairo. A PNG is drawn from
// the decoded pixels. A PDF or an SVG embeds a JPEG's own bytes, so for those the picture is
// decoded only to check it, at an eighth of its size, and given to Cairo as a surface of its size
// that holds no pixels, only the bytes as its JPEG mime data: pictures waiting for their page to
// be written cost their bytes, not their pixels.
#pragma once

#include "render/DecodedPicture.h"

#include <cstddef>

namespace render {

// Decodes the JPEG bytes for the use, unless the picture has more than room pixels.
DecodedPicture DecodeJpeg(const unsigned char *bytes, size_t size, PictureUse use, uint64 room);

} // namespace render
