// BMP pictures of picture records decoded for Cairo, to pixels for every output
// (PictureDecoder.h): Windows' and OS/2's core header and Windows' info headers (versions 1 to
// 5), 1 to 32 bits a pixel, palettes, colour masks with alpha, and run-length coding.
#pragma once

#include "render/DecodedPicture.h"

#include <cstddef>

namespace render {

// Decodes the BMP bytes, unless the picture has more than room pixels.
DecodedPicture DecodeBmp(const unsigned char *bytes, size_t size, uint64 room);

} // namespace render
