// The kinds of picture a picture record (kTagPicture) holds that sleevio-import takes as a cover
// and the renderer draws, told apart by their first bytes. The signatures are fixed by the
// formats.
#pragma once

#include <cstddef>
#include <cstring>

enum class PictureKind { kNone, kJpeg, kPng, kGif, kBmp };

struct PictureSignature {
    const char *bytes;
    size_t length;
    PictureKind kind;
};

inline constexpr PictureSignature kPictureSignatures[] = {
    {"\xFF\xD8\xFF", 3, PictureKind::kJpeg},     // JPEG: FF D8 FF
    {"\x89PNG\r\n\x1A\n", 8, PictureKind::kPng}, // PNG: 89 "PNG" 0D 0A 1A 0A
    {"GIF87a", 6, PictureKind::kGif},
    {"GIF89a", 6, PictureKind::kGif},
    {"BM", 2, PictureKind::kBmp},
};

// The bytes that tell a picture's kind: the longest signature's.
inline constexpr size_t LongestPictureSignature() {
    size_t longest = 0;
    for (const PictureSignature &signature : kPictureSignatures)
        longest = signature.length > longest ? signature.length : longest;
    return longest;
}
inline constexpr size_t kPictureSignatureLength = LongestPictureSignature();

// The kind of the picture whose bytes begin so; kNone for none of them.
inline PictureKind PictureKindOf(const unsigned char *bytes, size_t size) {
    for (const PictureSignature &signature : kPictureSignatures) {
        if (size >= signature.length && std::memcmp(bytes, signature.bytes, signature.length) == 0)
            return signature.kind;
    }
    return PictureKind::kNone;
}

// The kind's name in messages: "JPEG", "PNG", "GIF" or "BMP".
inline const char *PictureKindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::kJpeg:
        return "JPEG";
    case PictureKind::kPng:
        return "PNG";
    case PictureKind::kGif:
        return "GIF";
    case PictureKind::kBmp:
        return "BMP";
    case PictureKind::kNone:
        break;
    }
    return "unknown";
}
