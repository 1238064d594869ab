// A BMP is a file header (14 bytes: "BM", the file's size, where the pixels begin), an info
// header whose first field is its own size, colour masks and a palette, then the rows of pixels,
// the bottom row first unless the height is negative, each padded to 4 bytes. No library of the
// system reads it on its own, and it is simple: every field is read here from the bytes there
// are, checked against their end, and the picture's size is judged before any pixel is looked
// at. Pixels that run-length coding skips are transparent, as are those of a picture whose
// alpha mask gives them all an alpha of 0: that picture has no alpha, as some writers leave it.
#include "render/BmpPicture.h"

#include "render/PicturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace render {

namespace {

// The compression methods of the info header (fixed by the format).
const uint32 kRgb = 0;
const uint32 kRle8 = 1;
const uint32 kRle4 = 2;
const uint32 kBitFields = 3;
const uint32 kJpeg = 4;
const uint32 kPng = 5;
const uint32 kAlphaBitFields = 6;
// The file header's size; the info headers' sizes (fixed by the format): the core header of
// Windows 2 and OS/2 1, then Windows' info header and its versions 2 to 5, the colour masks in
// them from version 2 on, alpha's from version 3 on.
const size_t kFileHeader = 14;
const uint32 kCoreHeader = 12;
const uint32 kInfoHeaders[] = {40, 52, 56, 108, 124};
const uint32 kInfoHeader = 40;
const uint32 kAlphaMaskHeader = 56;
// Where the colour masks are, in a 40-byte header's file right after it.
const size_t kMasks = kFileHeader + kInfoHeader;

uint32 Read16(const unsigned char *at) {
    return uint32(at[0]) | uint32(at[1]) << 8;
}

uint32 Read32(const unsigned char *at) {
    return uint32(at[0]) | uint32(at[1]) << 8 | uint32(at[2]) << 16 | uint32(at[3]) << 24;
}

// A colour of a pixel's bits, taken by its mask and scaled to 8 bits.
class Channel {
public:
    explicit Channel(uint32 mask = 0) : m_nMask(mask) {
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++m_nShift;
        }
        m_nMax = mask;
    }
    bool Present() const { return m_nMask != 0; }
    uint32 Of(uint32 pixel) const {
        return m_nMax == 0 ? 0 : uint32(uint64((pixel & m_nMask) >> m_nShift) * 255 / m_nMax);
    }

private:
    uint32 m_nMask;
    uint32 m_nShift = 0;
    uint32 m_nMax = 0;
};

struct Layout {
    double width = 0, height = 0;
    bool topDown = false;
    uint32 bits = 0;
    uint32 compression = kRgb;
    size_t pixels = 0; // where they begin
    Channel red, green, blue, alpha;
    uint32 palette[256] = {}; // 0x00RRGGBB
    uint32 colours = 0;
};

struct Colour {
    uint32 red, green, blue, alpha;
};

bool Refuse(std::string *reason, const std::string &why) {
    *reason = why;
    return false;
}

// The compression method and the bits a pixel are a pair the format allows, and drawn here.
bool CheckCoding(const Layout &layout, std::string *reason) {
    const uint32 bits = layout.bits;
    const std::string depth = std::to_string(bits) + " bits a pixel";
    switch (layout.compression) {
    case kRgb:
        if (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)
            return true;
        return Refuse(reason, "it has " + depth);
    case kRle8:
    case kRle4:
        if (bits != (layout.compression == kRle8 ? 8u : 4u))
            return Refuse(reason, "it has run-length coding of " + depth);
        if (layout.topDown)
            return Refuse(reason, "its rows are stored top down with run-length coding, which "
                                  "the format does not allow");
        return true;
    case kBitFields:
    case kAlphaBitFields:
        if (bits == 16 || bits == 32)
            return true;
        return Refuse(reason, "it has colour masks for " + depth);
    case kJpeg:
    case kPng:
        return Refuse(reason, std::string("it holds a ") +
                                  (layout.compression == kJpeg ? "JPEG" : "PNG") +
                                  " picture inside, which is not drawn");
    default:
        return Refuse(reason, "it has the compression method " +
                                  std::to_string(layout.compression) + ", which is not drawn");
    }
}

// The headers, masks and palette; false with the reason when they are not whole or describe
// pixels that are not drawn.
bool ReadLayout(const unsigned char *bytes, size_t size, Layout *layout, std::string *reason) {
    if (size < kFileHeader + 4)
        return Refuse(reason, "its header ends early");
    layout->pixels = Read32(bytes + 10);
    const uint32 header = Read32(bytes + kFileHeader);
    const bool core = header == kCoreHeader;
    if (!core && std::find(std::begin(kInfoHeaders), std::end(kInfoHeaders), header) ==
                     std::end(kInfoHeaders))
        return Refuse(reason, "its info header of " + std::to_string(header) +
                                  " bytes is none of the format's (12, 40, 52, 56, 108 or 124)");
    if (size < kFileHeader + header)
        return Refuse(reason, "its header ends early");
    const unsigned char *info = bytes + kFileHeader;
    uint32 used = 0;
    if (core) {
        layout->width = Read16(info + 4);
        layout->height = Read16(info + 6);
        layout->bits = Read16(info + 10);
    } else {
        const int32 height = int32(Read32(info + 8));
        layout->width = int32(Read32(info + 4));
        layout->topDown = height < 0;
        layout->height = std::fabs(double(height));
        layout->bits = Read16(info + 14);
        layout->compression = Read32(info + 16);
        used = Read32(info + 32);
    }
    if (!CheckCoding(*layout, reason))
        return false;
    size_t next = kFileHeader + header;
    const bool masked = layout->compression == kBitFields || layout->compression == kAlphaBitFields;
    if (masked) {
        size_t masks = layout->compression == kAlphaBitFields ? 4 : 3;
        if (header == kInfoHeader)
            next += 4 * masks;
        else
            masks = header >= kAlphaMaskHeader ? 4 : 3;
        if (size < next)
            return Refuse(reason, "its colour masks end early");
        layout->red = Channel(Read32(bytes + kMasks));
        layout->green = Channel(Read32(bytes + kMasks + 4));
        layout->blue = Channel(Read32(bytes + kMasks + 8));
        layout->alpha = Channel(masks == 4 ? Read32(bytes + kMasks + 12) : 0);
    } else if (layout->bits == 16) {
        layout->red = Channel(0x7C00);
        layout->green = Channel(0x03E0);
        layout->blue = Channel(0x001F);
    } else if (layout->bits == 32) {
        layout->red = Channel(0xFF0000);
        layout->green = Channel(0x00FF00);
        layout->blue = Channel(0x0000FF);
    }
    if (layout->bits <= 8) {
        const uint32 most = 1u << layout->bits;
        layout->colours = used == 0 || used > most ? most : used;
        const size_t entry = core ? 3 : 4;
        if ((size - next) / entry < layout->colours)
            return Refuse(reason, "its colour table ends early");
        for (uint32 i = 0; i < layout->colours; ++i) {
            const unsigned char *bgr = bytes + next + entry * i;
            layout->palette[i] = uint32(bgr[2]) << 16 | uint32(bgr[1]) << 8 | bgr[0];
        }
    }
    return true;
}

// The colour of the palette's index; one past the palette is black.
Colour PaletteColour(const Layout &layout, uint32 index) {
    const uint32 rgb = index < layout.colours ? layout.palette[index] : 0;
    return {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255};
}

// The colour of pixel x of a stored row.
Colour PixelColour(const Layout &layout, const unsigned char *row, size_t x) {
    switch (layout.bits) {
    case 24:
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x], 255};
    case 16:
    case 32: {
        const uint32 pixel = layout.bits == 16 ? Read16(row + 2 * x) : Read32(row + 4 * x);
        return {layout.red.Of(pixel), layout.green.Of(pixel), layout.blue.Of(pixel),
                layout.alpha.Present() ? layout.alpha.Of(pixel) : 255};
    }
    default: {
        // 1, 4 or 8 bits, the leftmost pixel in a byte's highest bits.
        const size_t bit = x * layout.bits;
        const uint32 index =
            row[bit / 8] >> (8 - layout.bits - bit % 8) & ((1u << layout.bits) - 1);
        return PaletteColour(layout, index);
    }
    }
}

// The picture's pixels of the stored rows, rowBytes apart from the offset on.
bool ReadRows(const unsigned char *bytes, const Layout &layout, uint64 rowBytes,
              DecodedPicture *picture) {
    const int width = picture->width, height = picture->height;
    const unsigned char *rows = bytes + layout.pixels;
    bool alpha = false;
    if (layout.alpha.Present()) {
        for (int y = 0; y < height && !alpha; ++y)
            for (int x = 0; x < width && !alpha; ++x)
                alpha = PixelColour(layout, rows + y * rowBytes, size_t(x)).alpha != 0;
    }
    cairo_surface_t *surface = PixelSurface(picture, alpha);
    if (surface == nullptr)
        return false;
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int stored = 0; stored < height; ++stored) {
        const unsigned char *row = rows + stored * rowBytes;
        const int y = layout.topDown ? stored : height - 1 - stored;
        uint32 *target = reinterpret_cast<uint32 *>(pixels + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const Colour colour = PixelColour(layout, row, size_t(x));
            target[x] = PremultipliedPixel(colour.red, colour.green, colour.blue,
                                           alpha ? colour.alpha : 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    picture->surface = surface;
    return true;
}

// Run-length coded rows, of 8 or 4 bits a pixel: pairs of a count and a palette index (two
// indexes, alternating, at 4 bits), or after a count of 0 the end of a row (0), of the picture
// (1), a move (2, then the steps right and up) or a run of indexes as they are (3 to 255 of
// them, padded to 2 bytes). A run past the row's end is cut there.
bool ReadRunLengths(const unsigned char *bytes, size_t size, const Layout &layout,
                    DecodedPicture *picture) {
    cairo_surface_t *surface = PixelSurface(picture, true);
    if (surface == nullptr)
        return false;
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int64 width = picture->width, height = picture->height;
    const bool four = layout.compression == kRle4;
    int64 x = 0, y = 0;
    const auto put = [&](int64 at, uint32 index) {
        if (at >= width || y >= height)
            return;
        const Colour colour = PaletteColour(layout, index);
        uint32 *row = reinterpret_cast<uint32 *>(pixels + size_t(height - 1 - y) * size_t(stride));
        row[at] = PremultipliedPixel(colour.red, colour.green, colour.blue, 255);
    };
    bool ended = false;
    size_t at = layout.pixels;
    while (y < height && at < size && size - at >= 2) {
        const uint32 count = bytes[at], value = bytes[at + 1];
        at += 2;
        if (count > 0) {
            for (uint32 i = 0; i < count && x + i < width; ++i)
                put(x + i, four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            ended = true;
            break;
        } else if (value == 2) {
            if (size - at < 2)
                break;
            x += bytes[at];
            y += bytes[at + 1];
            at += 2;
        } else {
            const size_t length = four ? (value + 1) / 2 : value;
            if (size - at < length)
                break;
            for (uint32 i = 0; i < value && x + i < width; ++i)
                put(x + i, four ? (i % 2 == 0 ? bytes[at + i / 2] >> 4 : bytes[at + i / 2] & 0xF)
                                : bytes[at + i]);
            x += value;
            at += std::min(length + length % 2, size - at);
        }
    }
    cairo_surface_mark_dirty(surface);
    picture->surface = surface;
    if (!ended && y < height)
        picture->reason = "its run-length coded pixels end before their end mark";
    return true;
}

} // namespace

DecodedPicture DecodeBmp(const unsigned char *bytes, size_t size, uint64 room) {
    DecodedPicture picture;
    Layout layout;
    if (!ReadLayout(bytes, size, &layout, &picture.reason) ||
        !AdmitPicture(layout.width, layout.height, room, &picture))
        return picture;
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        ReadRunLengths(bytes, size, layout, &picture);
        return picture;
    }
    const uint64 rowBytes = (uint64(picture.width) * layout.bits + 31) / 32 * 4;
    const uint64 needed = rowBytes * uint64(picture.height);
    const uint64 held = layout.pixels < size ? size - layout.pixels : 0;
    if (held < needed) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "its pixels end early: it holds %llu of the %llu bytes of its %d x %d pixels",
                      static_cast<unsigned long long>(held),
                      static_cast<unsigned long long>(needed), picture.width, picture.height);
        picture.reason = text;
        return picture;
    }
    ReadRows(bytes, layout, rowBytes, &picture);
    return picture;
}

} // namespace render
