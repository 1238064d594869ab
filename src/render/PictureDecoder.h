// The pictures of picture records decoded for Cairo. A picture is taken for a JPEG, PNG, GIF or
// BMP by its first bytes (the kinds sleevio-import takes as a cover) and handed to the decoder of
// its kind: JpegPicture.h, PngPicture.h, GifPicture.h, BmpPicture.h. Each reads the picture's
// size from its header first and decodes nothing of a picture larger than the room it is given.
#pragma once

#include "render/DecodedPicture.h"

#include <cstddef>

namespace render {

// Decodes the picture's bytes for the use, unless it has more than room pixels. Only a JPEG is
// embedded as its bytes; the other kinds are decoded to pixels for every use.
DecodedPicture DecodePicture(const unsigned char *bytes, size_t size, PictureUse use, uint64 room);

} // namespace render
