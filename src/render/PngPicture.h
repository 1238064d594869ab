// PNG pictures of picture records decoded with libpng for Cairo, to pixels for every output
// (PictureDecoder.h): a picture with an alpha channel or a transparent colour keeps its alpha,
// so that it is drawn over the fill of its frame.
#pragma once

#include "render/DecodedPicture.h"

#include <cstddef>

namespace render {

// Decodes the PNG bytes, unless the picture has more than room pixels.
DecodedPicture DecodePng(const unsigned char *bytes, size_t size, uint64 room);

} // namespace render
