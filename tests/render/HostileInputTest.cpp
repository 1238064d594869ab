// Documents made to hurt the renderer: each gets a clear warning or error, never a crash, and
// is done in bounded time and memory (the sanitizer build and CTest's time limit watch both).
#include "RenderTestSupport.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>

using namespace rendertest;

namespace {

// One document and how its rendering must end. At the default 72 dpi a pixel is 1000 millipoints,
// so the usual page of 200000 x 200000 is 200 x 200 pixels.
struct HostileCase {
    const char *name;
    const char *records; // between the header and the end-of-file record
    render::Format format;
    // Whether an output comes out at all. Damaged content inside a page still gives one with a
    // warning; a page that cannot be set up ends in an error.
    bool drawn;
    // A part of the text is enough, so a case can leave out wording it is not about.
    const char *message; // in the warnings, the notes or the error
    double dpi = 72;
};

// The header is record 1, the page 2 and its down record 3, so the first thing on a page is record
// 4 and a picture inside a frame there is record 6. Several cases sit right at a limit: 14400000
// is the longest side a page may have, so the PNG case passes the size check and fails on its
// 14400 x 14400 pixels; plaque and edge sizes of 1000000 are taken and 1000001 is not. The first
// case must stay first, as ARandomPictureIsDrawnAsACrossedFrame takes it by index.
const HostileCase kCases[] = {
    {"random picture bytes", R"(4000 u32 200000 200000
down
  4040 i32 20000 20000 180000 180000
  down
    67 wtext "noise.jpg" hex 5a1f9c03 e871bb20 4d6a0f11 97c2e5aa 03b6
  up
up
)",
     render::Format::kPng, true,
     "page 1: the picture at record 6 (noise.jpg) is not a JPEG, PNG, GIF or BMP picture (it "
     "begins with 0x5a 0x1f 0x9c 0x03): drawn as a crossed frame"},
    {"a picture that ends inside its header", R"(4000 u32 200000 200000
down
  4040 i32 20000 20000 180000 180000
  down
    67 wtext "cut.jpg" hex ffd8ffe0 0010
  up
up
)",
     render::Format::kPdf, true, "is not a JPEG picture the decoder takes"},
    {"a picture without its name's terminator", R"(4000 u32 200000 200000
down
  4040 i32 20000 20000 180000 180000
  down
    67 wchars "nameless"
  up
up
)",
     render::Format::kPng, true,
     "page 1: the picture at record 6 has no name ending in a zero unit: drawn as a crossed "
     "frame"},
    {"a zero-size page", "4000 u32 0 841890\n", render::Format::kPdf, false,
     "page 1 (record 2) is 0 x 841890 millipoints: a page needs a width and a height"},
    {"a page wider than any reader takes", "4000 u32 4294967295 1000\n", render::Format::kPdf,
     false, "larger than the 14400000 (200 inches) a side a page may be"},
    {"a page record without its size", "4000 u32 1000\n", render::Format::kSvg, false,
     "page 1 (record 2): the page record holds 4 bytes, not its width and height"},
    {"a PNG page beyond the pixels drawn", "4000 u32 14400000 14400000\n", render::Format::kPng,
     false, "choose a lower --dpi"},
    {"negative and huge coordinates", R"(4000 u32 200000 200000
down
  4030 u8 10 20 30
  4020 i32 -2147483648 -2147483648 2147483647 2147483647 u32 4294967295
  4020 i32 2147483647 2147483647 -2147483648 100000 u32 283
  4021 i32 -2147483648 100000 2147483647 2147483647 u32 283
  4021 i32 100000 100000 2147483647 5 u32 0
  4040 i32 -2147483648 -2147483648 2147483647 2147483647
  down
    67 wtext "x" hex 00
  up
  4040 i32 -2147483648 -2147483648 2147483647 2147483647
  down
    67 wtext "whole range" file "picture.jpg"
  up
  4040 i32 100000 100000 2147483647 100001
  down
    67 wtext "a sliver" file "picture.jpg"
  up
  4040 i32 100000 100000 100000 100000
  down
    67 wtext "no area" file "picture.jpg"
  up
  2100 i32 2147483647 -2147483648 i32 -2147483648
  down
    2200
    down
      2201 wchars "far away"
      2203
    up
  up
up
)",
     render::Format::kPng, true, "reaches far beyond its page: not drawn"},
    {"a font size of 0", R"(4000 u32 200000 200000
down
  2100 i32 20000 20000 i32 0
  down
    4050 wtext "Sans" u32 0
    2200
    down
      2201 wchars "invisible"
      2203
    up
  up
up
)",
     render::Format::kPdf, true,
     "page 1: the text object at record 4 has the font size 0 millipoints; sizes from 1 to "
     "1000000 are drawn: its lines are not"},
    {"a font size of 2^31", R"(4000 u32 200000 200000
down
  2100 i32 20000 20000 i32 0
  down
    4050 wtext "Sans" u32 2147483648
    2200
    down
      2201 wchars "enormous"
      2203
    up
  up
up
)",
     render::Format::kPng, true, "has the font size 2147483648 millipoints"},
    {"records too short for their fields", R"(4000 u32 200000 200000
down
  4020 i32 1
  4030 u8 1 2
  4050 wtext "Sans"
  2100 hex 00
up
)",
     render::Format::kPdf, true,
     "record 4 (rectangle, tag 4020) holds 4 bytes, fewer than the 20 it needs: passed over"},
    {"a plaque and an edge past every size, and the largest behind texts far away",
     R"(4000 u32 200000 200000
down
  4054 u8 0 0 0 255 u32 4294967295 u32 5
  4055 u8 0 0 0 u32 1000001
  4054 u8 0 0 0 255 u32 1000000 u32 1000000
  4055 u8 0 0 0 u32 1000000
  2100 i32 2147483647 -2147483648 i32 450
  down
    4050 wtext "Sans" u32 1000000
    2200
    down
      2201 wchars "far away"
      2203
    up
  up
  4052 i32 -2147483648 -2147483648 2147483647 2147483647 u16 3 u32 0 u8 0
  2100 i32 100000 100000 i32 900
  down
    4050 wtext "Sans" u32 1000000
    2200
    down
      2201 wchars "the whole range"
      2203
    up
  up
up
)",
     render::Format::kPng, true,
     "record 4 (text plaque) has a padding of 4294967295 and corners of 5 millipoints; up to "
     "1000000 are drawn: passed over\nrecord 5 (text edge) has a width of 1000001 millipoints; "
     "up to 1000000 are drawn: passed over"},
    {"a plaque and an edge too short for their fields", R"(4000 u32 200000 200000
down
  4054 u8 0 0 0 255 u32 7
  4055 u8 1 2 3
up
)",
     render::Format::kPdf, true,
     "record 4 (text plaque, tag 4054) holds 8 bytes, fewer than the 12 it needs: passed over\n"
     "record 5 (text edge, tag 4055) holds 3 bytes, fewer than the 7 it needs: passed over"},
    {"an alignment out of range", R"(4000 u32 200000 200000
down
  4051 u8 7
up
)",
     render::Format::kPdf, true, "holds 7, not 0 (left), 1 (centre) or 2 (right)"},
    {"a picture frame's shape out of range", R"(4000 u32 200000 200000
down
  4040 i32 20000 20000 180000 180000 u8 9 i32 5000 5000
  down
    67 wtext "picture.jpg" file "picture.jpg"
  up
up
)",
     render::Format::kPng, true,
     "page 1: the picture frame at record 4 has the shape 9, not 0 (the frame) or 1 (the ellipse "
     "it holds): the frame is used"},
    {"a round picture frame far beyond its page, its hole wider still", R"(4000 u32 200000 200000
down
  4040 i32 -2000000000 -2000000000 2000000000 2000000000 u8 1 i32 2147483647 -2147483647
  down
    67 wtext "picture.jpg" file "picture.jpg"
  up
up
)",
     render::Format::kPng, true,
     "page 1: the picture frame at record 4 reaches far beyond its page: its picture is cut to "
     "the frame, not to an ellipse"},
    {"no page", "4001 wtext \"Design\"\n", render::Format::kPdf, false,
     "the document has no page record (tag 4000): there is nothing to draw"},
    {"records the renderer does not draw, fillers the filter writes not counted",
     R"(4000 u32 200000 200000
down
  9999 hex 01
  9999 hex 02
  12
up
4001 wtext "outside a page"
)",
     render::Format::kPdf, true, "records not drawn, passed over: tag 4001 x1, tag 9999 x2"},
};

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EndsWithAClearMessage) {
    const HostileCase &hostile = GetParam();
    Scratch scratch;
    // Written for every case, since the records of some refer to it by file name. It is a sound
    // picture, so what those cases report comes from the frame's geometry or shape.
    scratch.Write("picture.jpg", JpegOfTwoHalves(8, 8, {255, 0, 0}, {0, 0, 255}));
    const std::string path =
        scratch.Build(kDocumentHeader + std::string(hostile.records) + "eof\n");
    const Rendering rendering = RenderAs(path, hostile.format, 1, hostile.dpi);
    // The error is printed when the outcome differs, as it tells why a document expected to be
    // drawn was not.
    EXPECT_EQ(rendering.done, hostile.drawn) << rendering.error;
    // Errors, warnings and notes are searched as one text, so a case need not say which of them
    // carries its message.
    const std::string said =
        rendering.error + "\n" + Joined(rendering.report.warnings) + Joined(rendering.report.notes);
    EXPECT_NE(said.find(hostile.message), std::string::npos) << said;
    // For PNG the bytes must also decode to a picture; a warning beside an unreadable output is
    // not enough.
    if (rendering.done && hostile.format == render::Format::kPng) {
        EXPECT_GT(Image(rendering.bytes).Width(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase> &info) {
                             // Characters other than letters and digits become underscores: "a
                             // font size of 2^31" gives a_font_size_of_2_31. Two cases whose names
                             // differ only in such characters would get the same test name, which
                             // GoogleTest does not accept.
                             std::string name;
                             for (const char *c = info.param.name; *c != 0; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(HostileInput, ARandomPictureIsDrawnAsACrossedFrame) {
    Scratch scratch;
    const std::string path =
        scratch.Build(kDocumentHeader + std::string(kCases[0].records) + "eof\n");
    const Rendering png = RenderAs(path, render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    // The frame runs from 20 to 180 pixels both ways, so its diagonals cross at 100, 100 and one
    // of them passes through 50, 50.
    EXPECT_TRUE(image.HasInk(99, 99, 101, 101)) << "the crossing at the frame's centre";
    EXPECT_TRUE(image.HasInk(49, 49, 51, 51)) << "a diagonal";
    // Between y 40 and 60 the diagonals lie at x 40 to 60 and 140 to 160, so the box around x 100
    // has to stay blank. This tells a crossed frame from a filled one.
    EXPECT_FALSE(image.HasInk(90, 40, 110, 60)) << "between the diagonals";
}

TEST(HostileInput, LevelsNestedBeyondTheDeepestKeptArePassedOver) {
    std::string records = "4000 u32 200000 200000\n";
    // A thousand levels, far past the 256 that are kept. The second loop closes each of them, so
    // the document is balanced and the depth is the one thing wrong with it.
    for (int i = 0; i < 1000; ++i)
        records += "4010 i32 0 0 1 1\ndown\n";
    for (int i = 0; i < 1000; ++i)
        records += "up\n";
    Scratch scratch;
    const Rendering pdf =
        RenderAs(scratch.Build(kDocumentHeader + records + "eof\n"), render::Format::kPdf);
    // Depth alone does not fail the document: an output is still made, with a warning.
    ASSERT_TRUE(pdf.done) << pdf.error;
    EXPECT_NE(Joined(pdf.report.warnings).find("levels nested deeper than 256"), std::string::npos);
}

// A text object of a million lines, written record by record (the text form of it would be
// tens of megabytes): the lines past the page cost no drawing, and all past the part's box
// are counted.
TEST(HostileInput, AMillionLineTextObjectIsReadInBoundedTime) {
    Scratch scratch;
    // The text ends with three levels open, those of the page, the part and the text object, and
    // without an eof. The records appended below go on inside the text object.
    const std::string prefix = scratch.Build(kDocumentHeader + std::string(R"(4000 u32 200000 200000
down
  4010 i32 0 0 200000 200000
  down
    2100 i32 20000 20000 i32 0
    down
      4050 wtext "DejaVu Sans" u32 10000
)"),
                                             "prefix.nel");
    // Opened for appending in binary: the lines must follow the records Build has written, with no
    // byte translated.
    FILE *file = std::fopen(prefix.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    // Writes one record as the file holds it: tag and body length as 32-bit numbers, lowest byte
    // first, then the body. Tag 2201 (0x0899) with 8 bytes begins 99 08 00 00 08 00 00 00.
    const auto put = [file](uint32_t tag, const std::string &body) {
        const unsigned char head[8] = {uint8_t(tag),
                                       uint8_t(tag >> 8),
                                       uint8_t(tag >> 16),
                                       uint8_t(tag >> 24),
                                       uint8_t(body.size()),
                                       uint8_t(body.size() >> 8),
                                       uint8_t(body.size() >> 16),
                                       uint8_t(body.size() >> 24)};
        std::fwrite(head, 1, sizeof head, file);
        std::fwrite(body.data(), 1, body.size(), file);
    };
    // The length is given because the text holds zero bytes: these are 16-bit units, and without
    // the 8 the string would end after the first letter.
    const std::string line("l\0i\0n\0e\0", 8);
    // Five records make one line: the line record, down, the characters, 2203 and up. That is five
    // million records in all.
    for (int i = 0; i < 1000000; ++i) {
        put(2200, "");
        put(1, "");
        put(2201, line);
        put(2203, "");
        put(0, "");
    }
    // Closes the three levels the prefix left open.
    for (int i = 0; i < 3; ++i)
        put(0, "");
    // Stands in the place of the text form's eof line.
    put(3, "");
    // Must come before the rendering, as the last records may still be in the stream's buffer and
    // not in the file.
    std::fclose(file);
    const Rendering png = RenderAs(prefix, render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    // The text starts 20 pixels down, so ink near the foot of the page shows that lines were drawn
    // all the way to its end.
    EXPECT_TRUE(Image(png.bytes).HasInk(20, 180, 60, 199)) << "the lines on the page";
    // The difference, 16 lines, is what the part's box has room for; the rest are counted and
    // reported in a single warning.
    EXPECT_NE(Joined(png.report.warnings).find("999984 of the 1000000 lines"), std::string::npos)
        << Joined(png.report.warnings);
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// An A4 page of 20 picture frames (records 4, 8, ... 80), each holding picture.jpg (records 6,
// 10, ... 82).
std::string TwentyPictures() {
    std::string records = "4000 u32 595276 841890\ndown\n";
    for (int i = 0; i < 20; ++i) {
        // Four columns and five rows. The last picture (i = 19) starts at 440000, 660000 and ends
        // at 570000, 810000, inside the page, so none is left out for lying beyond it.
        const int x = 20000 + i % 4 * 140000, y = 20000 + i / 4 * 160000;
        // Each frame takes four records, which puts picture k, counted from 1, at record 4k + 2. A
        // warning that starts at record 22 therefore means that four pictures came before it.
        records += "4040 i32 " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(x + 130000) + " " + std::to_string(y + 150000) +
                   "\ndown\n67 wtext \"bomb.jpg\" file \"picture.jpg\"\nup\n";
    }
    return records + "up\n";
}

// Twenty pictures of a few hundred bytes that each declare 8192 x 8192 pixels: a page decodes
// pictures up to its budget of pixels, and draws the rest as crossed frames.
TEST(HostileInput, PicturesPastThePagesPixelBudgetAreDrawnAsCrossedFrames) {
    // One picture is 8192 * 8192 = 2^26 pixels. The default budget of 2^28 has room for four,
    // leaving 16 with the fifth at record 22 as the first; 2^27 has room for two, leaving 18 from
    // record 14 on.
    const struct {
        render::Format format;
        uint64 pixels;
        // Null for PNG, whose output is one image of the whole page and has nothing to count for
        // each picture.
        const char *drawnMark; // one in the output for each picture drawn
        size_t drawn;
        const char *warning;
    } kCases[] = {
        {render::Format::kPdf, render::PageBudget().pixels, "/DCTDecode", 4,
         "page 1: 16 pictures drawn as crossed frames, the first at record 22: a page decodes "
         "at most 268435456 pixels of pictures (--max-pixels N raises it)"},
        {render::Format::kSvg, render::PageBudget().pixels, "<image ", 4,
         "page 1: 16 pictures drawn as crossed frames, the first at record 22"},
        {render::Format::kPng, uint64(1) << 27, nullptr, 2,
         "page 1: 18 pictures drawn as crossed frames, the first at record 14: a page decodes "
         "at most 134217728 pixels of pictures"},
    };
    Scratch scratch;
    scratch.Write("picture.jpg", JpegDeclaring(8192, 8192));
    const std::string path = scratch.Build(kDocumentHeader + TwentyPictures() + "eof\n");
    for (const auto &bomb : kCases) {
        render::RenderOptions options;
        options.format = bomb.format;
        // At 9 dpi the A4 page is only about 74 x 105 pixels, so the output itself is small beside
        // what the pictures declare.
        options.dpi = 9;
        options.budget.pixels = bomb.pixels;
        const Rendering rendering = Render(path, options);
        ASSERT_TRUE(rendering.done) << rendering.error;
        const std::string warnings = Joined(rendering.report.warnings);
        EXPECT_NE(warnings.find(bomb.warning), std::string::npos) << warnings;
        // The files lack the data for the size they declare, so each picture that is decoded gives
        // this warning. Its count is the number of pictures decoded, in the PNG case too, where no
        // mark can be counted.
        EXPECT_EQ(Count(warnings, "is damaged (Corrupt JPEG data"), bomb.drawn) << warnings;
        if (bomb.drawnMark != nullptr) {
            EXPECT_EQ(Count(rendering.bytes, bomb.drawnMark), bomb.drawn);
        }
    }
}

// The same for the kinds decoded to pixels for every output: a picture past the budget is judged
// by its header's size alone, and only those within it are decoded (and found to lack their
// data).
TEST(HostileInput, PicturesOfEveryKindPastThePagesPixelBudgetAreNotDecoded) {
    // One picture is 4096 * 4096 = 2^24 pixels, so the budget of 2^25 set below has room for two
    // of the twenty and the third, at record 14, is the first past it.
    const struct {
        std::string picture;
        const char *decoded; // the warning of a picture decoded
    } kCases[] = {
        {PngDeclaring(4096, 4096), "is not a PNG picture the decoder takes"},
        {GifDeclaring(4096, 4096), "is not a GIF picture the decoder takes"},
        {BmpDeclaring(4096, 4096), "is not a BMP picture the decoder takes"},
    };
    for (const auto &bomb : kCases) {
        Scratch scratch;
        // The file keeps its .jpg name whatever it holds, as TwentyPictures refers to it by that
        // name. The expected warnings still name PNG, GIF and BMP, so the kind has to be told from
        // the bytes.
        scratch.Write("picture.jpg", bomb.picture);
        const std::string path = scratch.Build(kDocumentHeader + TwentyPictures() + "eof\n");
        for (const render::Format format : {render::Format::kPdf, render::Format::kPng}) {
            render::RenderOptions options;
            options.format = format;
            options.dpi = 9;
            options.budget.pixels = uint64(1) << 25;
            const Rendering rendering = Render(path, options);
            ASSERT_TRUE(rendering.done) << rendering.error;
            const std::string warnings = Joined(rendering.report.warnings);
            EXPECT_NE(warnings.find("page 1: 18 pictures drawn as crossed frames, the first at "
                                    "record 14: a page decodes at most 33554432 pixels of "
                                    "pictures (--max-pixels N raises it)"),
                      std::string::npos)
                << warnings;
            // A picture within the budget is tried and found to lack its data, which gives this
            // text. Two of them mean that the other 18 never reached the decoder.
            EXPECT_EQ(Count(warnings, bomb.decoded), 2u) << warnings;
        }
    }
}

// A progressive JPEG's scans each pass over the whole picture: a picture whose scans would
// make more work than a picture is decoded with is refused at the scan that passes it.
TEST(HostileInput, AProgressivePictureOfTooManyScansIsDrawnAsACrossedFrame) {
    // Each case meets one of two limits. A scan of 8192 x 8192 is 2^26 pixels, so 16 scans come to
    // exactly 2^30 and the 17th passes it, while 499 stays under the limit of 500 scans. At 16 x
    // 16 even 501 scans are only 128256 pixels, so there the number of scans is what refuses the
    // picture.
    const struct {
        int side, scans;
        const char *reason;
    } kCases[] = {
        {8192, 499,
         "(17 scans of 67108864 pixels in a progressive JPEG, more than the 1073741824 pixels "
         "all scans of a picture are decoded with): drawn as a crossed frame"},
        {16, 501, "(more than 500 scans in a progressive JPEG): drawn as a crossed frame"},
    };
    for (const auto &bomb : kCases) {
        Scratch scratch;
        scratch.Write("progressive.jpg", ProgressiveJpeg(bomb.side, bomb.side, bomb.scans));
        const std::string path =
            scratch.Build(kDocumentHeader + std::string(R"(4000 u32 200000 200000
down
  4040 i32 20000 20000 180000 180000
  down
    67 wtext "progressive.jpg" file "progressive.jpg"
  up
up
eof
)"));
        // The refusal must be the same for PDF and SVG as for PNG, so those outputs may not take
        // the file in unexamined.
        for (const render::Format format :
             {render::Format::kPdf, render::Format::kSvg, render::Format::kPng}) {
            const Rendering rendering = RenderAs(path, format);
            ASSERT_TRUE(rendering.done) << rendering.error;
            const std::string warnings = Joined(rendering.report.warnings);
            // The reason ends with the crossed frame, so the check covers both why the picture was
            // refused and what is drawn in its place.
            EXPECT_NE(warnings.find("page 1: the picture at record 6 (progressive.jpg) is not a "
                                    "JPEG picture the decoder takes " +
                                    std::string(bomb.reason)),
                      std::string::npos)
                << warnings;
        }
    }
}

// A page of one text line (the text object at record 4) whose text is given in the text form.
std::string OneLine(const std::string &text) {
    return kDocumentHeader + std::string(R"(4000 u32 200000 200000
down
  2100 i32 20000 100000 i32 0
  down
    2200
    down
      2201 wchars ")") +
           text + "\"\n      2203\n    up\n  up\nup\neof\n";
}

// Reads the first text element through an XML parser, so the result is what a reader of the SVG
// sees, with entities resolved. A document that does not parse fails the test here; one without a
// text element gives an empty string. The return type copies the characters before the document
// that holds them is destroyed.
std::string SvgText(const Rendering &svg) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(svg.bytes.data(), svg.bytes.size());
    EXPECT_TRUE(parsed) << parsed.description();
    return document.select_node("//text").node().child_value();
}

// Unicode's stream-safe text format puts at most 30 combining marks on a character; the
// shaper's time grows with the square of a longer run.
TEST(HostileInput, CombiningMarksPastThirtyOnOneCharacterAreLeftOut) {
    // The loop gives one letter 9999 marks. Thirty are kept, so the warning has to count 9969.
    std::string marks;
    for (int i = 0; i < 9999; ++i)
        marks += "\\u0301";
    Scratch scratch;
    const Rendering svg = RenderAs(scratch.Build(OneLine("a" + marks)), render::Format::kSvg);
    ASSERT_TRUE(svg.done) << svg.error;
    // CC 81 is U+0301 in UTF-8. Comparing the whole text shows that the first thirty marks stay on
    // the letter and nothing else is lost.
    std::string drawn = "a";
    for (int i = 0; i < 30; ++i)
        drawn += "\xCC\x81";
    EXPECT_EQ(SvgText(svg), drawn);
    EXPECT_NE(Joined(svg.report.warnings)
                  .find("page 1: 9969 combining marks left out, the first in the text object at "
                        "record 4: a character carries at most 30 (Unicode's stream-safe text "
                        "format)"),
              std::string::npos)
        << Joined(svg.report.warnings);
}

// U+FFFE and U+FFFF are no characters of XML: an SVG holding them is refused by its readers.
TEST(HostileInput, NoncharactersOfATextAreDrawnAsTheReplacementCharacter) {
    Scratch scratch;
    // Besides the two units that XML forbids, the text has U+FDD0, which XML allows but Unicode
    // counts as a noncharacter. It has to be replaced as well.
    const Rendering svg =
        RenderAs(scratch.Build(OneLine("x\\uFFFFy\\uFFFEz\\uFDD0")), render::Format::kSvg);
    ASSERT_TRUE(svg.done) << svg.error;
    // EF BF BD is U+FFFD. Each noncharacter is replaced by one, not dropped, so the letters keep
    // their places.
    EXPECT_EQ(SvgText(svg), "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD");
    // U+FFFF, U+FFFE and U+FDD0 in UTF-8. They are looked for in the whole file, as one in an
    // attribute or a title would do the same harm as one in the text.
    for (const char *noncharacter : {"\xEF\xBF\xBF", "\xEF\xBF\xBE", "\xEF\xB7\x90"})
        EXPECT_EQ(svg.bytes.find(noncharacter), std::string::npos);
    const std::string notes = Joined(svg.report.notes);
    // One note covers all three units, however many there are, and names the first of them.
    EXPECT_EQ(Count(notes, "no characters of a text"), 1u) << notes;
    EXPECT_NE(notes.find("3 units of texts and names that are no characters of a text drawn as "
                         "U+FFFD, the replacement character: the first, U+FFFF, at record 4\n"),
              std::string::npos)
        << notes;
}

// The reading stops at the record limit or when the compressed sections unpack past the ratio
// limit, before the records are held in memory, and says which option raises the limit.
TEST(HostileInput, ADocumentPastAReadLimitIsRefusedNamingTheLimit) {
    // Each case trips one limit and leaves the other at its default. 2048 bytes pass a record
    // limit of 1024. In the second case the record limit is the default one, and 16 MiB of zeros,
    // which compress to very little, unpack to more than 200 times the size of the document.
    const struct {
        uint64 record, ratio;
        size_t zeros; // bytes of the record in the compressed section
        const char *error;
    } kCases[] = {
        {1024, render::RenderOptions().limits.ratio, 2048,
         "record 4 holds 2048 bytes, more than the record limit of 1024 bytes (--max-record "
         "BYTES raises it)"},
        {render::RenderOptions().limits.record, render::RenderOptions().limits.ratio, 16 << 20,
         "the document unpacks into more than 200 times its size by record 4, past the "
         "decompression limit (--max-ratio N raises it)"},
    };
    for (const auto &bomb : kCases) {
        Scratch scratch;
        // Zeros pack far more tightly than ordinary content, so a small document can hold the
        // large record that the ratio limit is there for.
        scratch.Write("zeros.bin", std::string(bomb.zeros, '\0'));
        const std::string path =
            scratch.Build(kDocumentHeader + std::string(R"(4000 u32 200000 200000
compress u32 0 {
  9999 file "zeros.bin"
  endcompress
}
eof
)"));
        render::RenderOptions options;
        options.limits.record = bomb.record;
        options.limits.ratio = bomb.ratio;
        const Rendering rendering = Render(path, options);
        // Passing a read limit is an error and not a warning, so there is no output. The whole
        // message is compared, the option that raises the limit included.
        EXPECT_FALSE(rendering.done);
        EXPECT_EQ(rendering.error, bomb.error);
    }
}

} // namespace
