// GIF pictures of picture records decoded with giflib for Cairo, to pixels for every output
// (PictureDecoder.h): the first image of the file, an animation's first frame, with its
// transparent colour.
#pragma once

#include "render/DecodedPicture.h"

#include <cstddef>

namespace render {

// Decodes the GIF bytes, unless the picture has more than room pixels.
DecodedPicture DecodeGif(const unsigned char *bytes, size_t size, uint64 room);

} // namespace render
