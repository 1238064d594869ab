// Signatures (fixed by the formats): JPEG FF D8 FF, PNG 89 "PNG" 0D 0A 1A 0A, GIF "GIF87a" or
// "GIF89a", BMP "BM"; the ones sleevio-import checks a cover for.
#include "render/PictureDecoder.h"

#include "render/BmpPicture.h"
#include "render/GifPicture.h"
#include "render/JpegPicture.h"
#include "render/PngPicture.h"

#include <cstdio>
#include <cstring>

namespace render {

namespace {

// A decoder of pixels, which decodes a picture alike for every use.
template <DecodedPicture (*Decode)(const unsigned char *bytes, size_t size, uint64 room)>
DecodedPicture Pixels(const unsigned char *bytes, size_t size, PictureUse, uint64 room) {
    return Decode(bytes, size, room);
}

struct PictureKind {
    const char *signature;
    size_t length;
    const char *name;
    DecodedPicture (*decode)(const unsigned char *bytes, size_t size, PictureUse use, uint64 room);
};

const PictureKind kKinds[] = {
    {"\xFF\xD8\xFF", 3, "JPEG", DecodeJpeg}, {"\x89PNG\r\n\x1A\n", 8, "PNG", Pixels<DecodePng>},
    {"GIF87a", 6, "GIF", Pixels<DecodeGif>}, {"GIF89a", 6, "GIF", Pixels<DecodeGif>},
    {"BM", 2, "BMP", Pixels<DecodeBmp>},
};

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
    for (const PictureKind &kind : kKinds) {
        if (size >= kind.length && std::memcmp(bytes, kind.signature, kind.length) == 0) {
            DecodedPicture picture = kind.decode(bytes, size, use, room);
            picture.kind = kind.name;
            return picture;
        }
    }
    DecodedPicture picture;
    picture.reason = Beginning(bytes, size);
    return picture;
}

} // namespace render
