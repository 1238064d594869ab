// A picture's kind is its signature's (record/PictureKinds.h), the kinds sleevio-import checks
// a cover for.
#include "render/PictureDecoder.h"

#include "render/BmpPicture.h"
#include "render/GifPicture.h"
#include "render/JpegPicture.h"
#include "render/PngPicture.h"

#include <cstdio>

namespace render {

namespace {

// The first bytes of a picture of no kind drawn, for the reason.
std::string Beginning(const unsigned char *bytes, size_t size) {
    if (size == 0)
        return "it holds no bytes";
    std::string text = "it begins with";
    for (size_t i = 0; i < size && i < 4; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02x", bytes[i]);
        text += hex;
    }
    return text;
}

} // namespace

DecodedPicture DecodePicture(const unsigned char *bytes, size_t size, PictureUse use, uint64 room) {
    const PictureKind kind = PictureKindOf(bytes, size);
    DecodedPicture picture;
    switch (kind) {
    case PictureKind::kJpeg:
        picture = DecodeJpeg(bytes, size, use, room);
        break;
    case PictureKind::kPng:
        picture = DecodePng(bytes, size, room);
        break;
    case PictureKind::kGif:
        picture = DecodeGif(bytes, size, room);
        break;
    case PictureKind::kBmp:
        picture = DecodeBmp(bytes, size, room);
        break;
    case PictureKind::kNone:
        picture.reason = Beginning(bytes, size);
        break;
    }
    picture.kind = kind;
    return picture;
}

} // namespace render
