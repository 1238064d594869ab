// Pictures for the renderer's tests.
#include "TestPictures.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rendertest {

namespace {

// The quadrant of a pixel: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
int QuadrantOf(int x, int y, int width, int height) {
    // With an odd size the middle column or row falls to the right or bottom half: at width 5, 5 /
    // 2 is 2, so x of 0 and 1 are left and 2 to 4 are right.
    return (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
}

// The order must match the numbers QuadrantOf returns, since callers index this list with them.
std::vector<Rgba> InOrder(const Quadrants &colours) {
    return {colours.topLeft, colours.topRight, colours.bottomLeft, colours.bottomRight};
}

// PNG stores its numbers with the highest byte first. The braces build a string of exactly four
// characters, so zero bytes are kept.
std::string BigEndian32(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// Lowest byte first, as GIF and BMP store numbers. Bits above the 16th are dropped, which Put32
// relies on when it passes its whole value for the lower half.
void Put16(std::string *bytes, uint32_t value) {
    *bytes += char(value);
    *bytes += char(value >> 8);
}

void Put32(std::string *bytes, uint32_t value) {
    Put16(bytes, value);
    Put16(bytes, value >> 16);
}

// A PNG chunk: its length, type, data and the CRC of type and data.
std::string Chunk(const char *type, const std::string &data) {
    // The CRC covers the type and the data but not the length, so these two are joined first and
    // the length is put in front afterwards.
    const std::string typed = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()));
    return BigEndian32(uint32_t(data.size())) + typed + BigEndian32(uint32_t(crc));
}

// Write callback for giflib: UserData is the string given to EGifOpen. The returned count tells
// giflib that everything was taken; a different one counts as a failed write.
int AppendGif(GifFileType *gif, const GifByteType *data, int length) {
    static_cast<std::string *>(gif->UserData)
        ->append(reinterpret_cast<const char *>(data), size_t(length));
    return length;
}

// The colour scaled into a mask's bits.
uint32_t Masked(int value, uint32_t mask) {
    // A mask of 0 means the channel is not stored; the search for its lowest set bit below would
    // find none.
    if (mask == 0)
        return 0;
    int shift = 0;
    while ((mask >> shift & 1) == 0)
        ++shift;
    // The mask's bits must be adjacent, so that shifted down they are also the channel's largest
    // value. For 200 in the mask 0x7C00, shift is 10 and most is 31: (200 * 31 + 127) / 255 gives
    // 24, stored as 0x6000. The product is taken in 64 bits because a wide mask would overflow 32.
    const uint32_t most = mask >> shift;
    return uint32_t((uint64_t(value) * most + 127) / 255) << shift;
}

// One row of palette indexes in run-length coding; the pixels from end on are left out.
void PutRuns(std::string *bytes, const std::vector<int> &row, size_t end, bool four) {
    // A run's count is one byte, so 300 equal pixels become runs of 255 and 45. In the 4-bit form
    // the byte holds two indexes that alternate along the run; both are set to the same one, so
    // index 3 is written as 0x33. With an end of 0 only the two zero bytes that close the row are
    // written.
    for (size_t x = 0; x < end;) {
        size_t run = 1;
        while (x + run < end && run < 255 && row[x + run] == row[x])
            ++run;
        *bytes += char(run);
        *bytes += char(four ? row[x] << 4 | row[x] : row[x]);
        x += run;
    }
    *bytes += std::string(2, '\0');
}

} // namespace

std::string PngOf(int width, int height, const Quadrants &colours) {
    const std::vector<Rgba> quadrants = InOrder(colours);
    // One quadrant that is not fully opaque gives the whole picture an alpha channel; channels,
    // the pixel loop and the format below must all agree on this.
    bool opaque = true;
    for (const Rgba &colour : quadrants)
        opaque = opaque && colour.alpha == 255;
    const size_t channels = opaque ? 3 : 4;
    std::vector<png_byte> pixels(size_t(width) * size_t(height) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba &colour = quadrants[size_t(QuadrantOf(x, y, width, height))];
            png_byte *pixel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * channels];
            pixel[0] = png_byte(colour.red);
            pixel[1] = png_byte(colour.green);
            pixel[2] = png_byte(colour.blue);
            if (!opaque)
                pixel[3] = png_byte(colour.alpha);
        }
    }
    png_image image;
    // libpng's simplified API expects a zeroed structure with only the version and the picture's
    // description filled in.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // The first call only works out how much room the PNG needs, the second writes it there and
    // sets size to the bytes used. The row stride of 0 means that rows follow each other without
    // padding, as pixels is laid out.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels.data(), 0, nullptr))
        << image.message;
    bytes.resize(size);
    return bytes;
}

std::string PngDeclaring(int width, int height) {
    // 8-bit RGB, deflate, adaptive filtering, no interlacing.
    const std::string header = BigEndian32(uint32_t(width)) + BigEndian32(uint32_t(height)) +
                               std::string("\x08\x02\x00\x00\x00", 5);
    // The start of the first row: its filter byte and a few pixels.
    const unsigned char row[16] = {};
    unsigned char data[64];
    // In: the room in data; out: the compressed length, which is what goes into the IDAT chunk.
    uLongf length = sizeof data;
    EXPECT_EQ(compress(data, &length, row, sizeof row), Z_OK);
    // The chunks are well formed and their CRCs match; only the amount of pixel data falls short.
    // The 16 bytes are enough for a single row of 5 RGB pixels (1 + 5 * 3), so any larger size
    // declared is not met.
    return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header) +
           Chunk("IDAT", std::string(reinterpret_cast<const char *>(data), length)) +
           Chunk("IEND", "");
}

std::string GifOf(int width, int height, const Quadrants &colours, bool interlaced) {
    const std::vector<Rgba> quadrants = InOrder(colours);
    GifColorType table[4];
    int transparent = NO_TRANSPARENT_COLOR;
    // Each quadrant keeps its own table entry even if colours repeat, so a pixel's index is simply
    // its quadrant number, and an opaque quadrant of the same colour as the transparent one stays
    // opaque. GIF allows one transparent index per image: if several quadrants have alpha 0, the
    // last one gets it.
    for (size_t i = 0; i < 4; ++i) {
        table[i] = {GifByteType(quadrants[i].red), GifByteType(quadrants[i].green),
                    GifByteType(quadrants[i].blue)};
        if (quadrants[i].alpha == 0)
            transparent = int(i);
    }
    std::string bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, AppendGif, &error);
    EXPECT_NE(gif, nullptr) << GifErrorString(error);
    // The graphics control extension belongs to GIF89. The version has to be chosen before the
    // screen descriptor, which writes the file's signature.
    EGifSetGifVersion(gif, true);
    ColorMapObject *map = GifMakeMapObject(4, table);
    EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
    // The extension applies to the image that follows it, so it must come before the image
    // descriptor.
    if (transparent != NO_TRANSPARENT_COLOR) {
        const GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr), GIF_OK);
    // Interlaced rows are stored in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    std::vector<int> order;
    // For a height of 10 the passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9. giflib does
    // not reorder rows itself, so they must be handed over in this order.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
            order.push_back(y);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (const int y : order) {
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = GifPixelType(QuadrantOf(x, y, width, height));
        EXPECT_EQ(EGifPutLine(gif, line.data(), width), GIF_OK);
    }
    // Closing writes the file's end through AppendGif, so bytes is complete only after this. The
    // colour map is freed separately because giflib made its own copy for the screen descriptor.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK) << GifErrorString(error);
    GifFreeMapObject(map);
    return bytes;
}

// Sizes are 16-bit fields here, so neither may exceed 65535.
std::string GifDeclaring(int width, int height) {
    std::string bytes = "GIF89a";
    Put16(&bytes, uint32_t(width));
    Put16(&bytes, uint32_t(height));
    // A global colour table of 2 colours, black and white.
    bytes += std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9);
    bytes += ',';
    // One 32-bit zero fills two 16-bit fields, the image's left and top.
    Put32(&bytes, 0);
    Put16(&bytes, uint32_t(width));
    Put16(&bytes, uint32_t(height));
    // No local table; codes of 2 bits, one block of 2 bytes of them, the image's end, the file's.
    return bytes + std::string("\x00\x02\x02\x44\x01\x00;", 7);
}

std::string BmpOf(const BmpForm &form, int width, int height, const Quadrants &colours) {
    const std::vector<Rgba> quadrants = InOrder(colours);
    std::vector<Rgba> palette;
    int indexes[4];
    // Equal colours share a palette entry, whatever their alpha, and indexes maps each quadrant to
    // its entry. Four quadrants of two colours thus need only the indexes 0 and 1; a form of 1 bit
    // must have no more than that, as a larger index would spill into its neighbour's bit.
    for (size_t i = 0; i < 4; ++i) {
        size_t at = 0;
        while (at < palette.size() &&
               (palette[at].red != quadrants[i].red || palette[at].green != quadrants[i].green ||
                palette[at].blue != quadrants[i].blue))
            ++at;
        if (at == palette.size())
            palette.push_back(quadrants[i]);
        indexes[i] = int(at);
    }
    // The form's colour masks count only with compression 3. Otherwise 16 and 32 bits use BMP's
    // fixed layouts, 5 bits a colour and 8 bits a colour, while alpha's mask is still taken from
    // the form.
    uint32_t masks[4] = {form.masks[0], form.masks[1], form.masks[2], form.masks[3]};
    if (form.compression != 3 && form.bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (form.compression != 3 && form.bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    const bool runs = form.compression == 1 || form.compression == 2;
    std::string pixels;
    for (int stored = 0; stored < height; ++stored) {
        // BMP rows run from the bottom up unless the height is negative, so the first row stored
        // is normally y = height - 1.
        const int y = form.topDown ? stored : height - 1 - stored;
        std::vector<int> row(static_cast<size_t>(width));
        size_t end = 0; // past the last pixel that is not transparent
        for (int x = 0; x < width; ++x) {
            const int quadrant = QuadrantOf(x, y, width, height);
            row[size_t(x)] = indexes[quadrant];
            if (quadrants[size_t(quadrant)].alpha != 0)
                end = size_t(x) + 1;
        }
        // Only transparent pixels at a row's end are left out: at width 8 an opaque left half and
        // a transparent right half give an end of 4, but the other way round it is 8 and the left
        // half is written in its colour. Coded rows are not padded to 4 bytes.
        if (runs) {
            PutRuns(&pixels, row, end, form.compression == 2);
            continue;
        }
        std::string line;
        unsigned bits = 0, gathered = 0;
        for (int x = 0; x < width; ++x) {
            const Rgba &colour = quadrants[size_t(QuadrantOf(x, y, width, height))];
            if (form.bits <= 8) {
                // The first pixel ends up in the highest bits: 4-bit indexes 1 and 2 make 0x12. As
                // 1, 4 and 8 divide 8, a byte always fills exactly.
                gathered = gathered << form.bits | unsigned(row[size_t(x)]);
                bits += unsigned(form.bits);
                if (bits == 8) {
                    line += char(gathered);
                    bits = gathered = 0;
                }
            } else if (form.bits == 24) {
                line += {char(colour.blue), char(colour.green), char(colour.red)};
            } else {
                const uint32_t value =
                    Masked(colour.red, masks[0]) | Masked(colour.green, masks[1]) |
                    Masked(colour.blue, masks[2]) | Masked(colour.alpha, masks[3]);
                if (form.bits == 16)
                    Put16(&line, value);
                else
                    Put32(&line, value);
            }
        }
        // A last byte that is not full is moved up so its pixels start at the highest bit: 10
        // pixels of 1 bit leave 2 bits, shifted by 6.
        if (bits > 0)
            line += char(gathered << (8 - bits));
        // Each uncompressed row takes a multiple of 4 bytes: 3 pixels of 24 bits are 9 bytes,
        // padded to 12.
        line.resize((line.size() + 3) / 4 * 4, '\0');
        pixels += line;
    }
    if (runs)
        pixels += std::string("\x00\x01", 2);
    std::string info;
    Put32(&info, form.header);
    // The 12-byte header has 16-bit sizes and no field for compression, masks or the number of
    // colours; the longer ones record topDown as a negative height.
    if (form.header == 12) {
        Put16(&info, uint32_t(width));
        Put16(&info, uint32_t(height));
        Put16(&info, 1);
        Put16(&info, uint32_t(form.bits));
    } else {
        Put32(&info, uint32_t(width));
        Put32(&info, uint32_t(form.topDown ? -height : height));
        Put16(&info, 1);
        Put16(&info, uint32_t(form.bits));
        Put32(&info, form.compression);
        Put32(&info, uint32_t(pixels.size()));
        // Pixels per metre across and down, which is 72 dpi.
        Put32(&info, 2835);
        Put32(&info, 2835);
        Put32(&info, form.bits <= 8 ? uint32_t(palette.size()) : 0);
        Put32(&info, 0);
        // The masks: in the header from version 2 on (alpha's from 3), after a 40-byte one.
        for (size_t i = 0; i < (form.header >= 56 ? 4u : 3u); ++i)
            if (form.header >= 52 || form.compression == 3)
                Put32(&info, masks[i]);
        // Longer headers are filled up with zeros. The max keeps the three masks that follow a
        // 40-byte header, where info is already 52 bytes long.
        info.resize(std::max<size_t>(info.size(), form.header), '\0');
    }
    std::string table;
    // Palette entries are blue, green, red and a zero byte, but only the three colours after a
    // 12-byte header.
    for (const Rgba &colour : form.bits <= 8 ? palette : std::vector<Rgba>()) {
        table += {char(colour.blue), char(colour.green), char(colour.red)};
        if (form.header != 12)
            table += '\0';
    }
    std::string bytes = "BM";
    // The file's size, and below it the offset of the pixels; 14 is the length of this file
    // header. A 2 x 2 picture of 24 bits with a 40-byte header has two rows of 8 bytes, so the
    // size is 70 and the offset 54.
    Put32(&bytes, uint32_t(14 + info.size() + table.size() + pixels.size()));
    Put32(&bytes, 0);
    Put32(&bytes, uint32_t(14 + info.size() + table.size()));
    return bytes + info + table + pixels;
}

std::string BmpDeclaring(int width, int height) {
    // The file header, then the 40-byte info header of 24 bits a pixel, uncompressed; no pixel.
    std::string bytes = "BM";
    // The file's size and the pixels' offset are both 14 + 40, as nothing follows the headers.
    Put32(&bytes, 54);
    Put32(&bytes, 0);
    Put32(&bytes, 54);
    Put32(&bytes, 40);
    Put32(&bytes, uint32_t(width));
    Put32(&bytes, uint32_t(height));
    Put16(&bytes, 1);
    Put16(&bytes, 24);
    // The info header has 16 bytes so far; 24 zeros complete its 40, and among them the
    // compression field reads as none.
    return bytes + std::string(24, '\0');
}

} // namespace rendertest
