// A page's parts as printed, looked at in the output: the crop marks at their corners, the
// pictures that bleed past their edges, the paper they are placed on, and the resolution a PNG
// records so that it prints at true size.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>

using namespace rendertest;

namespace {

render::RenderOptions Png(double dpi) {
    render::RenderOptions options;
    options.format = render::Format::kPng;
    options.dpi = dpi;
    return options;
}

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures of more pixels than the points they cover: no smoothing of large pixels
        // fades their edges.
        scratch.Write("left.jpg", JpegOfTwoHalves(256, 256, kLeft, kLeft));
        scratch.Write("right.jpg", JpegOfTwoHalves(256, 256, kRight, kRight));
        scratch.Write("halves.jpg", JpegOfTwoHalves(16, 16, kLeft, kRight));
    }
    Scratch scratch;
};

// Two parts that touch, as an inlay and its spine do: a spine from 40 to 60 points across, the
// back from 60 to 160, both from 40 to 160 down; nothing drawn in them.
const char kTouchingParts[] = R"(4000 u32 200000 200000
down
  4010 i32 40000 40000 60000 160000 wtext "spine"
  down
  up
  4010 i32 60000 40000 160000 160000 wtext "back"
  down
  up
up
)";

TEST_F(SheetTest, CropMarksStandAtEveryCornerOutsideThePartsAndNeverOverANeighbour) {
    const double dpi = 288; // 4 pixels a point: a mark of 0.25 points is a pixel wide
    const std::string path = scratch.Build(Document(kTouchingParts));
    const Rendering png = Render(path, Png(dpi));
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    // Marks run from 3 mm (8.5 points) to 8 mm (22.7 points) off a corner.
    const struct {
        double x0, y0, x1, y1; // points
        bool marked;
        const char *where;
    } kProbes[] = {
        {19, 39.5, 30, 40.5, true, "left of the spine, in line with its top"},
        {39.5, 19, 40.5, 30, true, "above the spine, in line with its left edge"},
        {59.5, 19, 60.5, 30, true, "above the edge the parts share"},
        {59.5, 170, 60.5, 181, true, "below the edge the parts share"},
        {170, 39.5, 181, 40.5, true, "right of the back, in line with its top"},
        {159.5, 170, 160.5, 181, true, "below the back, in line with its right edge"},
        {19, 159.5, 30, 160.5, true, "left of the spine, in line with its bottom"},
        {32, 38, 39, 42, false, "between the spine's corner and its mark"},
        {38, 32, 42, 39, false, "between the spine's corner and the mark above it"},
        {40, 40, 160, 160, false, "inside the parts, where the back's marks would cross the spine"},
        {0, 0, 16, 16, false, "the page's corner"},
        {62, 0, 158, 38, false, "above the back, between its marks"},
    };
    for (const auto &probe : kProbes) {
        const auto px = [&](double points) { return int(points * dpi / 72); };
        EXPECT_EQ(!image.Blank(px(probe.x0), px(probe.y0), px(probe.x1), px(probe.y1)),
                  probe.marked)
            << probe.where;
    }
    render::RenderOptions unmarked = Png(dpi);
    unmarked.cropMarks = false;
    const Rendering none = Render(path, unmarked);
    ASSERT_TRUE(none.done) << none.error;
    EXPECT_TRUE(Image(none.bytes).Blank(0, 0, 799, 799)) << "no crop marks asked for";
}

// The parts of kTouchingParts, each filled by a picture of one colour, or a disc label: a
// picture cut to the ellipse of its part's box with a hole of 30 points.
const char kTouchingPictures[] = R"(4000 u32 200000 200000
down
  4010 i32 20000 40000 100000 160000
  down
    4040 i32 20000 40000 100000 160000
    down
      67 wtext "left" file "left.jpg"
    up
  up
  4010 i32 100000 40000 180000 160000
  down
    4040 i32 100000 40000 180000 160000
    down
      67 wtext "right" file "right.jpg"
    up
  up
up
)";

const char kLabel[] = R"(4000 u32 200000 200000
down
  4010 i32 20000 20000 180000 180000
  down
    4040 i32 20000 20000 180000 180000 u8 1 i32 30000 30000
    down
      67 wtext "left" file "left.jpg"
    up
  up
up
)";

TEST_F(SheetTest, APictureAtItsPartsEdgeBleedsPastItWhereNoOtherPartLies) {
    const double bleed = 3 * render::kPointsPerMillimetre; // 8.5 points
    const struct {
        const char *page;
        int x, y;
        Rgb plain, bled;
        const char *where;
    } kProbes[] = {
        {kTouchingPictures, 13, 100, kWhite, kLeft, "left of the left part, in its bleed"},
        {kTouchingPictures, 10, 100, kWhite, kWhite, "left of the left part, past its bleed"},
        {kTouchingPictures, 60, 33, kWhite, kLeft, "above the left part, in its bleed"},
        {kTouchingPictures, 60, 29, kWhite, kWhite, "above the left part, past its bleed"},
        {kTouchingPictures, 186, 100, kWhite, kRight, "right of the right part, in its bleed"},
        {kTouchingPictures, 140, 167, kWhite, kRight, "below the right part, in its bleed"},
        {kTouchingPictures, 97, 100, kLeft, kLeft, "the left part, at the edge they share"},
        {kTouchingPictures, 103, 100, kRight, kRight, "the right part, at the edge they share"},
        {kLabel, 100, 16, kWhite, kLeft, "above the label's rim, in its bleed"},
        {kLabel, 100, 10, kWhite, kWhite, "above the label's rim, past its bleed"},
        {kLabel, 100, 65, kLeft, kLeft, "the label, outside its hole"},
        {kLabel, 100, 76, kWhite, kLeft, "the hole's edge, in its bleed"},
        {kLabel, 100, 100, kWhite, kWhite, "the hole's centre"},
    };
    for (const auto &probe : kProbes) {
        const std::string path = scratch.Build(Document(probe.page));
        for (const double reach : {0.0, bleed}) {
            render::RenderOptions options = Png(72);
            options.bleed = reach;
            const Rendering png = Render(path, options);
            ASSERT_TRUE(png.done) << png.error;
            const Rgb expected = reach > 0 ? probe.bled : probe.plain;
            const Rgb seen = Image(png.bytes).At(probe.x, probe.y);
            EXPECT_TRUE(Near(seen, expected, 24))
                << probe.where << (reach > 0 ? ", bled" : "") << ": " << Shown(seen) << ", not "
                << Shown(expected);
        }
    }
}

// A 200 x 200 point page whose part (20 to 180 points) is filled, with a picture of two halves
// from 60 to 140 points and a line of text at (100, 40).
const char kCoverPage[] = R"(4000 u32 200000 200000
down
  4010 i32 20000 20000 180000 180000 wtext "cover"
  down
    4030 u8 200 30 40
    4020 i32 20000 20000 180000 180000 u32 0
    4040 i32 60000 60000 140000 140000
    down
      67 wtext "halves" file "halves.jpg"
    up
    2100 i32 100000 40000 i32 0
    down
      4050 wtext "DejaVu Sans" u32 12000
      4051 u8 1
      2200
      down
        2201 wchars "Blue Train"
        2203
      up
    up
  up
up
)";

TEST_F(SheetTest, LetterPaperCentresThePartsOnAPageOfLetterSize) {
    const std::string path = scratch.Build(Document(kCoverPage));
    render::RenderOptions options = Png(72);
    options.paper = render::Paper::kLetter;
    const Rendering png = Render(path, options);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    ASSERT_EQ(image.Width(), 612);
    ASSERT_EQ(image.Height(), 792);
    // The part's 160 points centred: from 226 to 386 across, 316 to 476 down.
    const struct {
        int x, y;
        Rgb colour;
        const char *where;
    } kProbes[] = {
        {229, 319, kFill, "the part's top left corner"},
        {383, 473, kFill, "the part's bottom right corner"},
        {223, 396, kWhite, "left of the part"},
        {389, 396, kWhite, "right of the part"},
        {306, 313, kWhite, "above the part"},
        {306, 479, kWhite, "below the part"},
        {286, 396, kLeft, "the picture's left half"},
        {326, 396, kRight, "the picture's right half"},
    };
    for (const auto &probe : kProbes)
        EXPECT_TRUE(Near(image.At(probe.x, probe.y), probe.colour, 24))
            << probe.where << ": " << Shown(image.At(probe.x, probe.y));
    EXPECT_TRUE(image.HasInk(266, 326, 346, 338)) << "the title, moved with the part";

    options.format = render::Format::kPdf;
    const Rendering pdf = Render(path, options);
    ASSERT_TRUE(pdf.done) << pdf.error;
    EXPECT_NE(pdf.bytes.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
    // The SVG's text layer is moved with the glyphs.
    options.format = render::Format::kSvg;
    const Rendering svg = Render(path, options);
    ASSERT_TRUE(svg.done) << svg.error;
    EXPECT_NE(svg.bytes.find("width=\"612pt\""), std::string::npos);
    EXPECT_NE(svg.bytes.find("<text transform=\"translate(306.000 336.000) rotate(0.0)\""),
              std::string::npos)
        << svg.bytes.substr(svg.bytes.find("<g id=\"texts\""));
}

// A page of the given size with parts of the given boxes, in points.
std::string PageWithParts(int width, int height, const std::vector<std::vector<int>> &parts) {
    std::string page = "4000 u32 " + std::to_string(width * 1000) + " " +
                       std::to_string(height * 1000) + "\ndown\n";
    for (const std::vector<int> &box : parts) {
        page += "  4010 i32";
        for (const int corner : box)
            page += " " + std::to_string(corner * 1000);
        page += " wtext \"poster\"\n";
    }
    return page + "up\n";
}

TEST_F(SheetTest, APageIsPlacedOnThePaperTheWayItsPartsFitOrRefusedNamingWhatDoesNotFit) {
    const struct {
        std::string page;
        render::Paper paper;
        int width, height; // pixels at 72 dpi; 0: refused
        std::string error;
    } kCases[] = {
        {PageWithParts(300, 200, {{10, 10, 290, 190}}), render::Paper::kLetter, 792, 612, ""},
        {PageWithParts(800, 900, {{0, 0, 780, 300}}), render::Paper::kLetter, 792, 612, ""},
        {PageWithParts(300, 400, {{10, 10, 290, 390}}), render::Paper::kA4, 596, 842, ""},
        {PageWithParts(1000, 1000, {{0, 0, 800, 300}}), render::Paper::kLetter, 0, 0,
         "page 1: the poster (282 x 106 mm) does not fit on letter paper (216 x 279 mm) upright "
         "or turned; without --paper the page is drawn at its own size (353 x 353 mm)"},
        {PageWithParts(1000, 1000, {{0, 0, 500, 300}, {500, 0, 1000, 300}}), render::Paper::kA4, 0,
         0,
         "page 1: its parts (353 x 106 mm together) do not fit on A4 paper (210 x 297 mm) "
         "upright or turned; without --paper the page is drawn at its own size (353 x 353 mm)"},
        {PageWithParts(1000, 1000, {}), render::Paper::kA4, 0, 0,
         "page 1: it has no parts, and the page itself does not fit on A4 paper (210 x 297 mm) "
         "upright or turned; without --paper the page is drawn at its own size (353 x 353 mm)"},
    };
    for (const auto &c : kCases) {
        render::RenderOptions options = Png(72);
        options.paper = c.paper;
        const Rendering png = Render(scratch.Build(Document(c.page)), options);
        EXPECT_EQ(png.done, c.width > 0) << c.page;
        EXPECT_EQ(png.error, c.error);
        if (!png.done)
            continue;
        EXPECT_EQ(Image(png.bytes).Width(), c.width) << c.page;
        EXPECT_EQ(Image(png.bytes).Height(), c.height) << c.page;
    }
}

TEST_F(SheetTest, APageOfThePapersSizeIsDrawnAsItIs) {
    const std::string a4 = "4000 u32 595276 841890\ndown\n"
                           "  4010 i32 100000 100000 300000 200000\n  down\n"
                           "    4020 i32 100000 100000 300000 200000 u32 1000\n  up\nup\n";
    const std::string path = scratch.Build(Document(a4));
    const Rendering own = Render(path, Png(72));
    render::RenderOptions options = Png(72);
    options.paper = render::Paper::kA4;
    const Rendering placed = Render(path, options);
    ASSERT_TRUE(own.done && placed.done) << own.error << placed.error;
    EXPECT_TRUE(own.bytes == placed.bytes);
}

// The chunks of a PNG after its signature: type and data, each checked against its CRC.
std::vector<std::pair<std::string, std::string>> Chunks(const std::string &png) {
    std::vector<std::pair<std::string, std::string>> chunks;
    const auto number = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = number(at);
        if (at + 12 + length > png.size())
            break;
        const std::string typed = png.substr(at + 4, 4 + length);
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()));
        EXPECT_EQ(crc, number(at + 8 + length)) << typed.substr(0, 4);
        chunks.push_back({typed.substr(0, 4), typed.substr(4)});
        at += 12 + length;
    }
    return chunks;
}

TEST_F(SheetTest, APngRecordsItsResolutionRightAfterItsHeader) {
    const std::string path = scratch.Build(Document(kCoverPage));
    const struct {
        double dpi;
        std::string perMetre; // big-endian
    } kCases[] = {
        {72, std::string("\x00\x00\x0b\x13", 4)},  // 2835
        {150, std::string("\x00\x00\x17\x12", 4)}, // 5906
        {300, std::string("\x00\x00\x2e\x23", 4)}, // 11811
    };
    for (const auto &c : kCases) {
        const Rendering png = Render(path, Png(c.dpi));
        ASSERT_TRUE(png.done) << png.error;
        const auto chunks = Chunks(png.bytes);
        ASSERT_GE(chunks.size(), 3u) << c.dpi;
        EXPECT_EQ(chunks[0].first, "IHDR");
        EXPECT_EQ(chunks[1].first, "pHYs") << c.dpi;
        EXPECT_EQ(chunks[1].second, c.perMetre + c.perMetre + '\x01') << c.dpi;
        EXPECT_EQ(chunks.back().first, "IEND");
        EXPECT_EQ(Image(png.bytes).Width(), int(std::ceil(200 * c.dpi / 72))) << c.dpi;
    }
}

// A drawing of every page lays each page out as the drawing of that page alone does: the first
// reading's placement and bleeds of each page go to that page, and each page's PNG records its
// resolution after its own header.
TEST_F(SheetTest, EveryPageOfADrawingIsLaidOutAsThatPageAlone) {
    const std::string path = scratch.Build(Document(std::string(kCoverPage) + kTouchingPictures +
                                                    PageWithParts(300, 200, {{10, 10, 290, 190}})));
    render::RenderOptions options = Png(72);
    options.paper = render::Paper::kLetter;
    options.bleed = 3 * render::kPointsPerMillimetre;
    options.page = render::kEveryPage;
    const Rendering every = Render(path, options);
    ASSERT_TRUE(every.done) << every.error;
    ASSERT_EQ(every.pages.size(), 3u);
    const int sizes[][2] = {{612, 792}, {612, 792}, {792, 612}};
    for (int page = 1; page <= 3; ++page) {
        const std::string &drawn = every.pages[size_t(page - 1)];
        options.page = page;
        const Rendering alone = Render(path, options);
        ASSERT_TRUE(alone.done) << alone.error;
        EXPECT_TRUE(drawn == alone.bytes) << "page " << page;
        EXPECT_EQ(Image(drawn).Width(), sizes[page - 1][0]) << "page " << page;
        EXPECT_EQ(Image(drawn).Height(), sizes[page - 1][1]) << "page " << page;
        const auto chunks = Chunks(drawn);
        ASSERT_GE(chunks.size(), 2u) << "page " << page;
        EXPECT_EQ(chunks[1].first, "pHYs") << "page " << page;
    }
    // The second page's parts (20 to 180 points across, 40 to 160 down) centred on the letter
    // page, 206 points right and 296 down: its left picture bleeds past the left part's edge.
    const Rgb seen = Image(every.pages[1]).At(219, 396);
    EXPECT_TRUE(Near(seen, kLeft, 24)) << Shown(seen);
}

} // namespace
