// Pictures of every kind sleevio-import takes as a cover (JPEG, PNG, GIF, BMP) drawn in their
// frame: the colours of their quadrants where the PNG output shows them, their alpha over the
// frame's fill, the PDF and the SVG holding them; damaged ones drawn as crossed frames with a
// warning that names their kind and what is wrong.
#include "RenderTestSupport.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace rendertest;

namespace {

// A 200 x 200 point page of one part whose picture frame, 60 to 140 points across and down,
// is filled with kFrameFill and holds picture.bin.
const char kFramedPicture[] = R"(header chars "QVD" u32 1 0 0 text "NeltDraw" "8.0" ""
4000 u32 200000 200000
down
  4010 i32 20000 20000 180000 180000 wtext "front cover"
  down
    4030 u8 200 30 40
    4040 i32 60000 60000 140000 140000
    down
      67 wtext "cover" file "picture.bin"
    up
  up
up
eof
)";

// How a warning about kFramedPicture's picture begins.
const char kCoverWarning[] = "page 1: the picture at record 9 (cover) ";

// kFramedPicture drawn as a PNG, with picture as its picture.bin.
Rendering FramedPng(const std::string &picture) {
    // The picture is written before Build runs, because the text of kFramedPicture names
    // picture.bin as a file in the same scratch directory.
    Scratch scratch;
    scratch.Write("picture.bin", picture);
    // Page and resolution are left at RenderAs's defaults. The probes below count on one pixel a
    // point there, so that the frame covers pixels 60 to 140 both ways.
    return RenderAs(scratch.Build(kFramedPicture), render::Format::kPng);
}

// The frame's fill and the upper quadrants in the colours of the other tests, opaque.
const Rgba kFrameFill = {kFill.red, kFill.green, kFill.blue, 255};
const Rgba kTopLeft = {kLeft.red, kLeft.green, kLeft.blue, 255};
const Rgba kTopRight = {kRight.red, kRight.green, kRight.blue, 255};
const Rgba kBottomLeft = {240, 200, 20, 255};
const Rgba kBottomRight = {120, 20, 160, 255};
const Rgba kClear = {0, 0, 0, 0};
const Rgba kHalfWhite = {255, 255, 255, 128};

const Quadrants kOpaque = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
// The clear quadrant lies at the bottom right, where the frame's fill has to show through.
const Quadrants kOneClear = {kTopLeft, kTopRight, kBottomLeft, kClear};

// The colour seen where a colour of straight alpha is drawn over kFrameFill.
Rgba OverFill(const Rgba &colour) {
    // Adding 127 before the division rounds to the nearest whole value. White of alpha 128 over a
    // red of 200 gives (255 * 128 + 200 * 127 + 127) / 255 = 228; alpha 255 gives the colour
    // itself and alpha 0 the fill.
    const auto over = [&colour](int value, int fill) {
        return (value * colour.alpha + fill * (255 - colour.alpha) + 127) / 255;
    };
    return {over(colour.red, kFrameFill.red), over(colour.green, kFrameFill.green),
            over(colour.blue, kFrameFill.blue), 255};
}

// Opaque quadrants come out unchanged, so the cases without transparency give their colours
// directly and only the others pass through here.
Quadrants Seen(const Quadrants &given) {
    return {OverFill(given.topLeft), OverFill(given.topRight), OverFill(given.bottomLeft),
            OverFill(given.bottomRight)};
}

// The alpha of expected is not compared: what is passed must already be the colour seen on the
// page, as Seen gives it.
bool Near(const Rgb &seen, const Rgba &expected, int tolerance) {
    return std::abs(seen.red - expected.red) <= tolerance &&
           std::abs(seen.green - expected.green) <= tolerance &&
           std::abs(seen.blue - expected.blue) <= tolerance;
}

// The frame drawn crossed: its fill between the diagonals, and their crossing at its centre
// darker than the fill.
bool Crossed(const Image &image) {
    // The diagonals of the frame meet at 100,100. The three other points lie 20 pixels left, right
    // and above of it, about 14 pixels from either diagonal, so the lines do not touch them. They
    // also lie on the seams between a drawn picture's quadrants, so a picture covering the frame
    // does not pass for its fill. The centre needs only to be darker than the fill, not black,
    // which leaves room for smoothed lines.
    return Near(image.At(80, 100), kFrameFill, 2) && Near(image.At(120, 100), kFrameFill, 2) &&
           Near(image.At(100, 80), kFrameFill, 2) && image.At(100, 100).red < 150;
}

struct KindCase {
    const char *what;
    std::string picture;
    // The colours expected on the page, after blending with the frame's fill, which differ from
    // those in the picture wherever it is not opaque.
    Quadrants seen;
    // The difference allowed in each channel. It is 5 for the BMPs of 16 bits: a channel of 5 bits
    // has steps of 255 / 31, about 8.2, so that rounding alone can move a colour by 4.
    int tolerance;
};

// The header is given by its size in bytes, which also tells its version: 12 is the core header,
// 40 the common one, 108 version 4 and 124 version 5. Of the compressions used here, 0 is plain
// pixels, 1 and 2 are runs of 8 and 4 bits, 3 is colour masks and 5 a PNG inside.
BmpForm Bmp(uint32_t header, int bits, uint32_t compression, bool topDown = false,
            std::initializer_list<uint32_t> masks = {}) {
    BmpForm form = {header, bits, compression, topDown, {0, 0, 0, 0}};
    size_t i = 0;
    // Masks go in as red, green, blue and alpha. The cases give none, three or four of them; those
    // left out stay 0, so three masks describe a picture without alpha.
    for (const uint32_t mask : masks)
        form.masks[i++] = mask;
    return form;
}

std::vector<KindCase> KindCases() {
    // One bit a pixel allows two colours only. Laid out crosswise, they still show a picture
    // mirrored left to right or upside down, as either would swap them at every probe.
    const Quadrants twoColours = {kTopLeft, kTopRight, kTopRight, kTopLeft};
    const Quadrants halfWhite = {kTopLeft, kTopRight, kBottomLeft, kHalfWhite};
    // The colours of kOpaque with an alpha of 0 throughout. The case using it expects kOpaque and
    // not Seen(unusedAlpha), which would be the bare fill: an alpha channel that is 0 everywhere
    // counts as unused. In the version 5 case only one quadrant has alpha 0, and that one stays
    // clear.
    Quadrants unusedAlpha = kOpaque;
    for (Rgba *colour : {&unusedAlpha.topLeft, &unusedAlpha.topRight, &unusedAlpha.bottomLeft,
                         &unusedAlpha.bottomRight})
        colour->alpha = 0;
    const uint32_t kArgb[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    return {
        {"a PNG with an alpha channel", PngOf(16, 16, kOneClear), Seen(kOneClear), 2},
        {"a PNG without alpha", PngOf(16, 16, kOpaque), kOpaque, 2},
        {"a PNG of a half transparent quadrant", PngOf(16, 16, halfWhite), Seen(halfWhite), 3},
        {"a GIF with a transparent colour", GifOf(16, 16, kOneClear, false), Seen(kOneClear), 2},
        {"an interlaced GIF", GifOf(16, 16, kOpaque, true), kOpaque, 2},
        {"a BMP of 24 bits, bottom row first", BmpOf(Bmp(40, 24, 0), 16, 16, kOpaque), kOpaque, 2},
        {"a BMP of 24 bits, top row first", BmpOf(Bmp(40, 24, 0, true), 16, 16, kOpaque), kOpaque,
         2},
        {"a BMP of the core header", BmpOf(Bmp(12, 24, 0), 16, 16, kOpaque), kOpaque, 2},
        {"a BMP of 8 bits from a palette", BmpOf(Bmp(40, 8, 0), 16, 16, kOpaque), kOpaque, 2},
        {"a BMP of 4 bits from a palette", BmpOf(Bmp(40, 4, 0), 16, 16, kOpaque), kOpaque, 2},
        {"a BMP of 1 bit from a palette", BmpOf(Bmp(40, 1, 0), 16, 16, twoColours), twoColours, 2},
        {"a BMP of 8-bit runs, the rest of the bottom rows skipped",
         BmpOf(Bmp(40, 8, 1), 16, 16, kOneClear), Seen(kOneClear), 2},
        {"a BMP of 4-bit runs", BmpOf(Bmp(40, 4, 2), 16, 16, kOpaque), kOpaque, 2},
        {"a BMP of 16 bits, 5 a colour", BmpOf(Bmp(40, 16, 0), 16, 16, kOpaque), kOpaque, 5},
        {"a BMP of 16 bits, colour masks after the header",
         BmpOf(Bmp(40, 16, 3, false, {0xF800, 0x07E0, 0x001F}), 16, 16, kOpaque), kOpaque, 5},
        {"a BMP of 32 bits", BmpOf(Bmp(40, 32, 0), 16, 16, kOpaque), kOpaque, 2},
        {"a BMP of 32 bits with an alpha mask (version 5)",
         BmpOf(Bmp(124, 32, 3, false, {kArgb[0], kArgb[1], kArgb[2], kArgb[3]}), 16, 16, kOneClear),
         Seen(kOneClear), 2},
        {"a BMP whose alpha mask gives every pixel an alpha of 0 (version 4)",
         BmpOf(Bmp(108, 32, 3, false, {kArgb[0], kArgb[1], kArgb[2], kArgb[3]}), 16, 16,
               unusedAlpha),
         kOpaque, 2},
    };
}

TEST(PictureKinds, EveryKindIsDrawnInItsColoursOverTheFramesFill) {
    // A failed ASSERT ends the whole test, leaving the later kinds untried, while a failed EXPECT
    // goes on to the next probe; each message therefore carries the name of its case.
    for (const KindCase &c : KindCases()) {
        const Rendering png = FramedPng(c.picture);
        ASSERT_TRUE(png.done) << c.what << ": " << png.error;
        EXPECT_TRUE(png.report.warnings.empty()) << c.what << ": " << Joined(png.report.warnings);
        const Image image(png.bytes);
        // Each probe lies 8 pixels in from a corner of the frame. The 16 pixels of a picture
        // spread over 80 points, 5 points each, so 68 falls in the second pixel and 132 in the
        // last but one, clear of the frame's edge and far from the seams at 100 where neighbouring
        // colours may mix.
        const struct {
            int x, y;
            Rgba colour;
        } probes[] = {{68, 68, c.seen.topLeft},
                      {132, 68, c.seen.topRight},
                      {68, 132, c.seen.bottomLeft},
                      {132, 132, c.seen.bottomRight}};
        for (const auto &probe : probes)
            EXPECT_TRUE(Near(image.At(probe.x, probe.y), probe.colour, c.tolerance))
                << c.what << " at " << probe.x << "," << probe.y << ": "
                << Shown(image.At(probe.x, probe.y));
    }
}

// A PDF embeds a JPEG as its own bytes (RendererTest); a PNG, GIF or BMP it holds as its pixels,
// the alpha as a soft mask; an SVG holds them as a PNG.
TEST(PictureKinds, APdfAndAnSvgHoldTheOtherKindsAsPixelsWithTheirAlpha) {
    Scratch scratch;
    // A picture with a clear quadrant is needed here, since an opaque one would give the PDF no
    // reason for a soft mask.
    scratch.Write("picture.bin", PngOf(16, 16, kOneClear));
    const std::string path = scratch.Build(kFramedPicture);
    const Rendering pdf = RenderAs(path, render::Format::kPdf);
    ASSERT_TRUE(pdf.done) << pdf.error;
    // The dictionary of an image stream stands uncompressed in a PDF, so its names can be searched
    // for in the raw bytes. The page holds a single picture, so any match belongs to it.
    EXPECT_NE(pdf.bytes.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/SMask"), std::string::npos);
    // DCTDecode is the PDF filter for JPEG data; without it the pixels were not turned into a JPEG
    // on the way.
    EXPECT_EQ(pdf.bytes.find("/DCTDecode"), std::string::npos);
    const Rendering svg = RenderAs(path, render::Format::kSvg);
    ASSERT_TRUE(svg.done) << svg.error;
    EXPECT_NE(svg.bytes.find("data:image/png;base64,"), std::string::npos);
    EXPECT_TRUE(pdf.report.warnings.empty() && svg.report.warnings.empty())
        << Joined(pdf.report.warnings) << Joined(svg.report.warnings);
}

struct DamagedCase {
    const char *what;
    std::string picture;
    const char *warning; // after "page 1: the picture at record 9 (cover) "
    // True where nothing of the picture is drawn, false where the part that decodes is shown in
    // place of the cross.
    bool crossed;
};

std::vector<DamagedCase> DamagedCases() {
    // Each damaged picture is cut from a whole one, so that the cut is its only damage. A PNG
    // closes with a chunk of 12 bytes; losing 20 also takes 8 from the chunk before. Its first 20
    // bytes are the signature of 8, a chunk's length and type, and the width, but no height.
    const std::string png = PngOf(16, 16, kOpaque);
    // The GIF of no image keeps the 13 bytes of header and screen description and the 12 of a
    // palette of four colours, then closes at once with the trailer, a semicolon.
    const std::string gif = GifOf(16, 16, kOpaque, false);
    // A row takes 16 * 3 = 48 bytes, already a multiple of 4 and so without padding; 16 rows make
    // 768, and 100 cut off leave the 668 of the warning. The first 30 bytes are the file header of
    // 14 and only 16 of the 40 that follow.
    const std::string bmp = BmpOf(Bmp(40, 24, 0), 16, 16, kOpaque);
    const std::string runs = BmpOf(Bmp(40, 8, 1), 16, 16, kOpaque);
    return {
        {"a PNG cut in its pixels", png.substr(0, png.size() - 20),
         "is not a PNG picture the decoder takes (read beyond end of data): drawn as a crossed "
         "frame",
         true},
        {"a PNG cut in its header", png.substr(0, 20),
         "is not a PNG picture the decoder takes (read beyond end of data): drawn as a crossed "
         "frame",
         true},
        {"a GIF cut in its pixels", gif.substr(0, gif.size() - 8),
         "is not a GIF picture the decoder takes (its data ends early): drawn as a crossed frame",
         true},
        {"a GIF of no image", gif.substr(0, 13 + 12) + ";",
         "is not a GIF picture the decoder takes (it ends before its first image): drawn as a "
         "crossed frame",
         true},
        {"a BMP cut in its pixels", bmp.substr(0, bmp.size() - 100),
         "is not a BMP picture the decoder takes (its pixels end early: it holds 668 of the 768 "
         "bytes of its 16 x 16 pixels): drawn as a crossed frame",
         true},
        {"a BMP cut in its header", bmp.substr(0, 30),
         "is not a BMP picture the decoder takes (its header ends early): drawn as a crossed "
         "frame",
         true},
        {"a BMP holding a PNG", BmpOf(Bmp(40, 24, 5), 16, 16, kOpaque),
         "is not a BMP picture the decoder takes (it holds a PNG picture inside, which is not "
         "drawn): drawn as a crossed frame",
         true},
        {"a BMP of run-length coding without its end", runs.substr(0, runs.size() - 40),
         "is damaged (its run-length coded pixels end before their end mark): drawn as far as it "
         "decodes",
         false},
    };
}

TEST(PictureKinds, ADamagedPictureIsNamedWithItsKindInAWarning) {
    for (const DamagedCase &c : DamagedCases()) {
        const Rendering png = FramedPng(c.picture);
        ASSERT_TRUE(png.done) << c.what << ": " << png.error;
        const std::string warnings = Joined(png.report.warnings);
        // The warning is looked for within all of them joined, so its beginning, kind and reason
        // must match to the letter, while further warnings would not fail the case.
        EXPECT_NE(warnings.find(std::string(kCoverWarning) + c.warning), std::string::npos)
            << c.what << ": " << warnings;
        const Image image(png.bytes);
        EXPECT_EQ(Crossed(image), c.crossed) << c.what;
        // The rows of this BMP are stored from the bottom up, so what is cut off its end belongs
        // to the upper rows and the bottom left quadrant is still drawn.
        if (!c.crossed) {
            EXPECT_TRUE(Near(image.At(68, 132), kBottomLeft, 2))
                << c.what << ": the rows decoded, " << Shown(image.At(68, 132));
        }
    }
}

// The size a header declares is judged before anything of the picture is decoded.
TEST(PictureKinds, APictureDeclaringMoreThanIsDrawnIsRefusedBeforeItIsDecoded) {
    // Sides of 60000 and 65535 exceed the limit a side. 20000 is within it, but 20000 * 20000 =
    // 400000000 pixels exceed the limit in all, so both limits are tried. In the last case the
    // text after the signature is read as a chunk: "not " as its length and "the " as its type,
    // whose space, 20 in hexadecimal, is no letter and is what the message shows.
    const struct {
        std::string picture;
        const char *warning;
    } kCases[] = {
        {PngDeclaring(60000, 60000), "is not a PNG picture the decoder takes (60000 x 60000 pixels "
                                     "is more than a picture is drawn at (32767 a side, 67108864 "
                                     "in all)): drawn as a crossed frame"},
        {GifDeclaring(65535, 65535), "is not a GIF picture the decoder takes (65535 x 65535 pixels "
                                     "is more than a picture is drawn at (32767 a side, 67108864 "
                                     "in all)): drawn as a crossed frame"},
        {BmpDeclaring(20000, 20000), "is not a BMP picture the decoder takes (20000 x 20000 pixels "
                                     "is more than a picture is drawn at (32767 a side, 67108864 "
                                     "in all)): drawn as a crossed frame"},
        {BmpDeclaring(0, 16), "is not a BMP picture the decoder takes (0 x 16 pixels: a picture "
                              "needs a width and a height): drawn as a crossed frame"},
        {std::string("\x89PNG\r\n\x1A\n", 8) + "not the rest",
         "is not a PNG picture the decoder takes (the[20]: invalid chunk type): drawn as a crossed "
         "frame"},
    };
    for (const auto &c : kCases) {
        const Rendering png = FramedPng(c.picture);
        ASSERT_TRUE(png.done) << png.error;
        const std::string warnings = Joined(png.report.warnings);
        EXPECT_NE(warnings.find(std::string(kCoverWarning) + c.warning), std::string::npos)
            << warnings;
        // None of these pictures has pixels to show, so each must leave the crossed frame.
        EXPECT_TRUE(Crossed(Image(png.bytes))) << warnings;
    }
}

} // namespace
