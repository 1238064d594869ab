// The renderer's output looked at as a reader of it would: the pixels of a PNG, the pages of a
// PDF, the elements and texts of an SVG, and the warnings a person reads.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

using namespace rendertest;

namespace {

// A 200 x 200 point page with one part: a cover frame (20 to 180 points) filled with kFill,
// a picture frame (60 to 140 points) holding a picture of kLeft and kRight halves, and a
// title centred at (100, 40).
const char kCoverPage[] = R"(4000 u32 200000 200000
down
  4001 wtext "Design"
  4010 i32 20000 20000 180000 180000
  down
    4030 u8 200 30 40
    4020 i32 20000 20000 180000 180000 u32 0
    4040 i32 60000 60000 140000 140000
    down
      67 wtext "#JPG_COVER1.JPG" file "halves.jpg"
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
      2200
      down
        2201 wchars "Side <A> & \"B\""
        2203
      up
    up
  up
up
)";

// GoogleTest builds a fresh fixture for each test, so each has its own scratch folder and may
// overwrite halves.jpg without disturbing another test.
class RendererTest : public ::testing::Test {
protected:
    // The picture has to be in the folder before a test calls Build, because kCoverPage names
    // halves.jpg in a file field that is looked up there.
    void SetUp() override { scratch.Write("halves.jpg", JpegOfTwoHalves(16, 16, kLeft, kRight)); }
    Scratch scratch;
};

// At 72 dpi one pixel is one point, so a record's millipoints divided by 1000 are pixel
// coordinates, with y counted downwards: the frame from 20000 to 180000 covers pixels 20 to 180.
TEST_F(RendererTest, PngAt72DpiShowsTheFillInsideTheCoverFrameAndThePictureInItsFrame) {
    const Rendering png = RenderAs(scratch.Build(Document(kCoverPage)), render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    ASSERT_EQ(image.Width(), 200);
    ASSERT_EQ(image.Height(), 200);
    // The tolerance follows how the colour reaches the page. Paper must be exact, the fill may be
    // off by rounding, and the picture has been through lossy JPEG coding and scaling. The picture
    // spans 60 to 140, so its halves meet at x = 100; the probes keep 20 or more pixels from that
    // seam, where the colours can blend.
    const struct {
        int x, y;
        Rgb colour;
        int tolerance;
        const char *where;
    } kProbes[] = {
        {10, 10, kWhite, 0, "paper outside the cover"},
        {190, 100, kWhite, 0, "paper right of the cover"},
        {30, 170, kFill, 2, "inside the cover frame"},
        {170, 100, kFill, 2, "inside the cover frame, right of the picture"},
        {100, 150, kFill, 2, "inside the cover frame, below the picture"},
        {70, 100, kLeft, 24, "the picture's left half"},
        {80, 70, kLeft, 24, "the picture's left half, near its top"},
        {130, 100, kRight, 24, "the picture's right half"},
        {120, 130, kRight, 24, "the picture's right half, near its bottom"},
    };
    for (const auto &probe : kProbes)
        EXPECT_TRUE(Near(image.At(probe.x, probe.y), probe.colour, probe.tolerance))
            << probe.where << " at " << probe.x << "," << probe.y << ": "
            << Shown(image.At(probe.x, probe.y)) << ", not " << Shown(probe.colour);
    EXPECT_TRUE(image.HasInk(60, 28, 140, 42)) << "the title above the picture";
    // An empty list is part of the result: a page that draws without trouble must not warn, and
    // Joined shows the texts if it does.
    EXPECT_TRUE(png.report.warnings.empty()) << Joined(png.report.warnings);
}

// A picture's name is kept to 256 units for what is said of it; its bytes still begin after
// the whole name.
TEST_F(RendererTest, APictureWhoseNameIsLongerThanTheKeptPartIsDrawn) {
    std::string page = kCoverPage;
    const std::string name = "#JPG_COVER1.JPG";
    // The new name has 304 units, 48 more than the part that is kept. A reader that skipped only
    // the kept part would look for the picture's data 48 units too early. The file field stays as
    // it was, so the same picture is still found.
    page.replace(page.find(name), name.size(), std::string(300, 'n') + ".jpg");
    const Rendering png = RenderAs(scratch.Build(Document(page)), render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    EXPECT_TRUE(Near(image.At(70, 100), kLeft, 24)) << Shown(image.At(70, 100));
    EXPECT_TRUE(Near(image.At(130, 100), kRight, 24)) << Shown(image.At(130, 100));
    EXPECT_TRUE(png.report.warnings.empty()) << Joined(png.report.warnings);
}

// Readers differ on a CMYK JPEG's inversion: a PDF and an SVG embed the colours drawn here, as
// an RGB JPEG, never the CMYK bytes.
TEST_F(RendererTest, ACmykPictureIsDrawnInItsColoursAndEmbeddedInRgb) {
    const std::string cmyk = JpegOfTwoHalves(16, 16, kLeft, kRight, true);
    // This replaces the RGB picture that SetUp wrote under the same name, and must come before
    // Build, which takes the picture from the folder.
    scratch.Write("halves.jpg", cmyk);
    const std::string path = scratch.Build(Document(kCoverPage));
    const Rendering png = RenderAs(path, render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    EXPECT_TRUE(Near(image.At(70, 100), kLeft, 24)) << Shown(image.At(70, 100));
    EXPECT_TRUE(Near(image.At(130, 100), kRight, 24)) << Shown(image.At(130, 100));
    const Rendering pdf = RenderAs(path, render::Format::kPdf);
    ASSERT_TRUE(pdf.done) << pdf.error;
    // The first two searches show that neither the stored CMYK file nor its colour space went into
    // the PDF; the next two show that what went in is still a JPEG, now in RGB. They work on the
    // raw bytes, so they rely on the PDF's dictionaries being written as plain text.
    EXPECT_EQ(pdf.bytes.find(cmyk), std::string::npos);
    EXPECT_EQ(pdf.bytes.find("/DeviceCMYK"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/ColorSpace /DeviceRGB"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/DCTDecode"), std::string::npos);
    const Rendering svg = RenderAs(path, render::Format::kSvg);
    ASSERT_TRUE(svg.done) << svg.error;
    EXPECT_NE(svg.bytes.find("xlink:href=\"data:image/jpeg;base64,"), std::string::npos);
}

TEST_F(RendererTest, ResolutionScalesThePngAndKeepsTrueSize) {
    // 144 dpi gives two pixels a point, so the 200 point page is 400 pixels wide. The probes below
    // are the first test's points doubled: (60, 340) is (30, 170) in the fill, and (140, 200) is
    // (70, 100) in the picture's left half.
    const Rendering png =
        RenderAs(scratch.Build(Document(kCoverPage)), render::Format::kPng, 1, 144);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    EXPECT_EQ(image.Width(), 400);
    EXPECT_TRUE(Near(image.At(60, 340), kFill, 2));
    EXPECT_TRUE(Near(image.At(140, 200), kLeft, 24));
}

TEST_F(RendererTest, PdfHasOnePageOfEachPageRecordsSizeAndEmbedsTheJpegAsItIs) {
    // A second page of another size and without parts: its 100000 x 50000 millipoints must come
    // out as a MediaBox of 100 by 50 points, beside the first page's 200 by 200.
    const std::string second = "4000 u32 100000 50000\ndown\n  4001 wtext \"Design\"\nup\n";
    const Rendering pdf =
        RenderAs(scratch.Build(Document(std::string(kCoverPage) + second)), render::Format::kPdf);
    ASSERT_TRUE(pdf.done) << pdf.error;
    EXPECT_EQ(pdf.bytes.compare(0, 5, "%PDF-"), 0);
    // The match is on the exact text, spaces included, so a PDF writer that only formats its
    // arrays differently would fail here as well.
    EXPECT_NE(pdf.bytes.find("/MediaBox [ 0 0 200 200 ]"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/MediaBox [ 0 0 100 50 ]"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.bytes.find("/DCTDecode"), std::string::npos);
    // Built again with the arguments SetUp used, which must give the same bytes as the file in the
    // folder. Finding them whole in the PDF shows that an RGB picture is not decoded and
    // compressed a second time.
    const std::string jpeg = JpegOfTwoHalves(16, 16, kLeft, kRight);
    EXPECT_NE(pdf.bytes.find(jpeg), std::string::npos) << "the picture's own bytes";
}

TEST_F(RendererTest, SvgParsesAndHoldsTheTextsOfThePage) {
    const Rendering svg = RenderAs(scratch.Build(Document(kCoverPage)), render::Format::kSvg);
    ASSERT_TRUE(svg.done) << svg.error;
    pugi::xml_document document;
    // The result converts to true only for well-formed XML, so an unescaped < or & from the second
    // title line would already stop the test here.
    const pugi::xml_parse_result parsed = document.load_buffer(svg.bytes.data(), svg.bytes.size());
    ASSERT_TRUE(parsed) << parsed.description();
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "svg");
    EXPECT_STREQ(root.attribute("width").value(), "200pt");
    std::vector<std::string> texts;
    // The parser turns entities back into characters, so the texts compare with the nel text as
    // written, brackets, ampersand and quotes included. Each line of the title is expected as one
    // text element, with its characters directly inside it.
    for (const pugi::xpath_node &node : document.select_nodes("//text"))
        texts.push_back(node.node().child_value());
    EXPECT_EQ(texts, (std::vector<std::string>{"Blue Train", "Side <A> & \"B\""}));
    EXPECT_NE(document.select_node("//image"), nullptr) << "the picture";
}

TEST_F(RendererTest, SvgAndPngShowThePageAskedFor) {
    // The second page is a bare record with no children. Its size of 100 x 50 is what tells it
    // from the cover page of 200 x 200.
    const std::string pages = std::string(kCoverPage) + "4000 u32 100000 50000\n";
    const std::string path = scratch.Build(Document(pages));
    const Rendering second = RenderAs(path, render::Format::kPng, 2);
    ASSERT_TRUE(second.done) << second.error;
    EXPECT_EQ(Image(second.bytes).Width(), 100);
    EXPECT_EQ(Image(second.bytes).Height(), 50);
    // Pages count from 1, so 3 is the first number past the end of this document. The drawing must
    // fail with a message giving both the count and the number asked for, not fall back on another
    // page.
    const Rendering third = RenderAs(path, render::Format::kSvg, 3);
    EXPECT_FALSE(third.done);
    EXPECT_EQ(third.error, "the document has 2 pages: there is no page 3");
}

// One reading of the document for every page: each page's output is whole (its own PNG, or SVG
// with only its own texts), in the order of the pages; a PDF stays one output.
TEST_F(RendererTest, SvgAndPngOfEveryPageGiveEachPageAnOutputOfItsOwn) {
    // The last page has a size and a text of its own, so an output that is swapped, repeated or
    // carries over another page's content shows up in the checks below.
    const std::string last = "4000 u32 50000 80000\ndown\n  2100 i32 10000 40000 i32 0\n  down\n"
                             "    4050 wtext \"DejaVu Sans\" u32 9000\n    2200\n    down\n"
                             "      2201 wchars \"Back\"\n      2203\n    up\n  up\nup\n";
    const std::string path =
        scratch.Build(Document(std::string(kCoverPage) + "4000 u32 100000 50000\n" + last));
    const Rendering png = RenderAs(path, render::Format::kPng, render::kEveryPage);
    ASSERT_TRUE(png.done) << png.error;
    ASSERT_EQ(png.pages.size(), 3u);
    // Sizes in pixels, in page order. No two are alike, so a wrong order fails on width or height
    // alone.
    const int sizes[][2] = {{200, 200}, {100, 50}, {50, 80}};
    for (size_t i = 0; i < 3; ++i) {
        const Image image(png.pages[i]);
        EXPECT_EQ(image.Width(), sizes[i][0]) << "page " << i + 1;
        EXPECT_EQ(image.Height(), sizes[i][1]) << "page " << i + 1;
    }
    EXPECT_TRUE(Near(Image(png.pages[0]).At(30, 170), kFill, 2));
    EXPECT_FALSE(Image(png.pages[1]).HasInk(0, 0, 99, 49)) << "the empty page";
    EXPECT_TRUE(Image(png.pages[2]).HasInk(10, 30, 40, 42)) << "the last page's text";
    // For a drawing of several pages, bytes holds the outputs one after the other. As a whole it
    // is not one picture, so a single page has to be taken from pages.
    EXPECT_EQ(png.bytes, png.pages[0] + png.pages[1] + png.pages[2]);

    const Rendering svg = RenderAs(path, render::Format::kSvg, render::kEveryPage);
    ASSERT_TRUE(svg.done) << svg.error;
    ASSERT_EQ(svg.pages.size(), 3u);
    // The middle page expects no texts at all, which also shows that the cover's texts do not stay
    // behind for the page after it.
    const std::vector<std::vector<std::string>> texts = {
        {"Blue Train", "Side <A> & \"B\""}, {}, {"Back"}};
    for (size_t i = 0; i < 3; ++i) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(svg.pages[i].data(), svg.pages[i].size()))
            << "page " << i + 1;
        std::vector<std::string> found;
        for (const pugi::xpath_node &node : document.select_nodes("//text"))
            found.push_back(node.node().child_value());
        EXPECT_EQ(found, texts[i]) << "page " << i + 1;
    }

    // A PDF holds its pages in one file, so kEveryPage leaves pages empty and the result is in
    // bytes alone.
    const Rendering pdf = RenderAs(path, render::Format::kPdf, render::kEveryPage);
    ASSERT_TRUE(pdf.done) << pdf.error;
    EXPECT_TRUE(pdf.pages.empty());
    EXPECT_NE(pdf.bytes.find("/Count 3"), std::string::npos);
}

TEST_F(RendererTest, APageThatCannotBeDrawnFailsADrawingOfEveryPage) {
    // The first page is good and the second has a height of 0, so the failure comes after one page
    // has already been drawn.
    const std::string path =
        scratch.Build(Document(std::string(kCoverPage) + "4000 u32 100000 0\n"));
    const Rendering png = RenderAs(path, render::Format::kPng, render::kEveryPage);
    EXPECT_FALSE(png.done);
    // The record number counts the header as 1 and counts down and up as records too. The cover
    // page's 28 lines are records 2 to 29, so the faulty page is record 30; adding or removing a
    // line in kCoverPage changes this number.
    EXPECT_EQ(png.error,
              "page 2 (record 30) is 100000 x 0 millipoints: a page needs a width and a height");
    // The page drawn before the failure is still there, so a caller has to look at done and must
    // not take a filled pages for success.
    EXPECT_EQ(png.pages.size(), 1u);
}

TEST_F(RendererTest, AFaceTheMachineLacksIsSubstitutedAndNamed) {
    const std::string page = R"(4000 u32 200000 200000
down
  2100 i32 20000 100000 i32 0
  down
    4050 wtext "Nonexistent Grotesk" u32 20000
    2200
    down
      2201 wchars "Substituted"
      2203
    up
  up
up
)";
    const Rendering png = RenderAs(scratch.Build(Document(page)), render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    // The text starts at x = 20 on a baseline at y = 100, and the box covers the 15 points above
    // that baseline. Ink there shows that the words were drawn although the face is missing.
    EXPECT_TRUE(Image(png.bytes).HasInk(20, 85, 120, 100));
    const std::string notes = Joined(png.report.notes);
    // The text looked for stops before the name of the substitute, which depends on the fonts of
    // the machine running the test. A substitution is reported among the notes, not the warnings.
    EXPECT_NE(notes.find("font Nonexistent Grotesk: not on this machine; drawn with "),
              std::string::npos)
        << notes;
}

// A line of one unit, large, in a face the machine has.
std::string OneUnitPage(const std::string &unit) {
    return R"(4000 u32 200000 200000
down
  2100 i32 20000 100000 i32 0
  down
    4050 wtext "DejaVu Sans" u32 40000
    2200
    down
      2201 wchars ")" +
           unit + R"("
      2203
    up
  up
up
)";
}

TEST_F(RendererTest, UnitsNoFaceHasAreDrawnAsTheReplacementGlyph) {
    // A lone surrogate, a control unit and a character of the private use area no face on
    // the machine has: each is drawn exactly as U+FFFD itself; only the character is one a
    // font could draw, and named.
    const Rendering replacement =
        RenderAs(scratch.Build(Document(OneUnitPage("\\uFFFD"))), render::Format::kPng);
    ASSERT_TRUE(replacement.done) << replacement.error;
    // The reference must itself show ink. Without this check, a renderer that drew nothing for any
    // of the units would pass the comparisons below with equal blank pages.
    EXPECT_TRUE(Image(replacement.bytes).HasInk(20, 65, 100, 105));
    // The surrogate and the control unit expect an empty list of warnings, so a warning about them
    // fails the test as surely as a missing one about U+E000.
    const struct {
        const char *unit;
        std::vector<std::string> warnings;
    } kCases[] = {
        {"\\uD800", {}},
        {"\\x01", {}},
        {"\\uE000",
         {"page 1: the text object at record 4: no installed font has \xEE\x80\x80 (U+E000); "
          "characters of Unicode's private use area draw only in a font made for them"}},
    };
    for (const auto &c : kCases) {
        const Rendering png =
            RenderAs(scratch.Build(Document(OneUnitPage(c.unit))), render::Format::kPng);
        ASSERT_TRUE(png.done) << png.error;
        // The whole PNG files are compared, so drawing the same page twice must give the same
        // bytes. EXPECT_TRUE keeps a failure from printing two binary files.
        EXPECT_TRUE(png.bytes == replacement.bytes) << c.unit;
        EXPECT_EQ(png.report.warnings, c.warnings) << c.unit;
    }
}

TEST_F(RendererTest, RotatedLinesAdvanceAcrossTheirDirection) {
    // Turned a quarter counter-clockwise the text runs upwards from its anchor and its second
    // line lies to the right of the first.
    const std::string page = R"(4000 u32 200000 200000
down
  2100 i32 50000 180000 i32 900
  down
    4050 wtext "DejaVu Sans" u32 20000
    2200
    down
      2201 wchars "MMMM"
      2203
    up
    2200
    down
      2201 wchars "MMMM"
      2203
    up
  up
up
)";
    const Rendering png = RenderAs(scratch.Build(Document(page)), render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    const Image image(png.bytes);
    // The anchor is (50, 180) and 900 is a turn of 90 degrees, so the first baseline is the
    // vertical line x = 50, with the letters rising to its left. The next baseline is 24 points
    // on, 1.2 times the size of 20, at x = 74.
    EXPECT_TRUE(image.HasInk(35, 100, 50, 178)) << "the first line, left of its baseline";
    EXPECT_TRUE(image.HasInk(59, 100, 74, 178)) << "the second line, 24 points to the right";
    // Four capitals M at 20 points run roughly 70 points up from y = 180, to about y = 110, which
    // leaves the rows down to 90 empty. Ink there would mean text running on past its length or
    // starting from the wrong end.
    EXPECT_FALSE(image.HasInk(0, 0, 199, 90)) << "nothing above the lines' length";
}

TEST_F(RendererTest, LinesPastTheirPartsBoxAreDrawnAndNamedInAWarning) {
    const std::string page = R"(4000 u32 200000 200000
down
  4010 i32 10000 10000 190000 30000
  down
    2100 i32 20000 20000 i32 0
    down
      4050 wtext "DejaVu Sans" u32 10000
      2200
      down
        2201 wchars "one"
        2203
      up
      2200
      down
        2201 wchars "two"
        2203
      up
      2200
      down
        2201 wchars "three"
        2203
      up
    up
  up
up
)";
    // Lines of 10 points are 12 apart, so the baselines are at y = 20, 32 and 44, and the part's
    // box ends at y = 30. The first line fits and the other two run past it, hence 2 of the 3 in
    // the warning. Nothing is clipped or moved, because this text has no 4052 record before it.
    const Rendering png = RenderAs(scratch.Build(Document(page)), render::Format::kPng);
    ASSERT_TRUE(png.done) << png.error;
    EXPECT_TRUE(Image(png.bytes).HasInk(20, 36, 60, 45)) << "the third line is drawn";
    EXPECT_EQ(png.report.warnings,
              (std::vector<std::string>{"page 1, part 1 (the group at record 4): 2 of the 3 "
                                        "lines of the text object at record 6 run past the "
                                        "part's box"}));
}

} // namespace

// A part from 20 to 180 points across and 20 to 80 down, holding boxed texts: a title in the
// part's box, or a table of three columns of the given rows.
std::string BoxedPage(const std::string &texts) {
    // The name "cover" on the part's record is what messages call it by, as in "the cover's
    // title". The texts are put between the part's down and up, so they must be whole records with
    // their own down and up balanced.
    return R"(4000 u32 200000 200000
down
  4010 i32 20000 20000 180000 80000 wtext "cover"
  down
)" + texts +
           R"(  up
up
)";
}

std::string BoxedTitle(const std::string &title, int lines) {
    return "    4052 i32 0 0 0 0 u16 " + std::to_string(lines) +
           " u32 6000 u8 0 wtext \"title\"\n"
           "    2100 i32 100000 50000 i32 0\n    down\n"
           "      4050 wtext \"DejaVu Sans\" u32 20000\n      4051 u8 1\n      2200\n"
           "      down\n        2201 wchars \"" +
           title + "\"\n        2203\n      up\n    up\n";
}

// One column is one text object with a line for each row. Several calls put one after the other
// make a single table, since each repeats the same box and the name "list"; messages then speak of
// "the cover's list". Give the columns of one table the same number of rows, so that number, title
// and time of a row belong together.
std::string TableColumn(int x, int alignment, int rows, const std::string &cell) {
    std::string column =
        "    4052 i32 20000 20000 180000 80000 u16 1 u32 4000 u8 1 wtext \"list\"\n"
        "    2100 i32 " +
        std::to_string(x) + " 30000 i32 0\n    down\n" +
        "      4050 wtext \"DejaVu Sans\" u32 10000\n      4051 u8 " + std::to_string(alignment) +
        "\n";
    // Each row is a line record with its own down and up. With rows at 0 the text object is left
    // with no lines.
    for (int row = 0; row < rows; ++row)
        column += "      2200\n      down\n        2201 wchars \"" + cell +
                  "\"\n        2203\n      up\n";
    return column + "    up\n";
}

TEST_F(RendererTest, BoxedTextsStayInTheirPartsBoxAndSayHowTheyWereFitted) {
    // Sixty of the widest capitals: at the smallest size of 6 points they still need some 350
    // points, against the 160 of the part's box. This forces shortening both in a title of one
    // line and in a table's cell.
    const std::string wide(60, 'W');
    // The cases go from fitting as asked, through wrapping and smaller type in several columns, to
    // shortening. The table of 30 rows would need about 360 points of height at 10 points, and its
    // box has 60. Losing part of a text is a warning; a change that keeps the text whole is only a
    // note.
    const struct {
        const char *what;
        std::string texts;
        std::vector<std::string> warnings;
        std::string note; // a note that must be among the notes; empty: none of the fitter's
    } cases[] = {
        {"a title that fits", BoxedTitle("Blue Train", 2), {}, ""},
        {"a long title wraps into two lines",
         BoxedTitle("Moments Notice Locomotion Lazy Bird", 2),
         {},
         "the cover's title is drawn"},
        {"a title that fits at no size is shortened",
         BoxedTitle(wide, 1),
         {"the cover's title is shortened with an ellipsis: at 6 pt, the smallest it may be "
          "drawn at, it is wider than its box"},
         ""},
        {"a table of 30 rows flows into column blocks",
         TableColumn(30000, 2, 30, "99.") + TableColumn(35000, 0, 30, "A title") +
             TableColumn(170000, 2, 30, "10:00"),
         {},
         "the cover's list is drawn at 4.5 pt in 3 columns (its template asks for 10 pt)"},
        {"a table of long titles is shortened",
         TableColumn(30000, 2, 2, "1.") + TableColumn(35000, 0, 2, wide) +
             TableColumn(170000, 2, 2, "10:00"),
         {"the cover's list: 2 of its 2 rows shortened with an ellipsis to fit its box"},
         ""},
    };
    for (const auto &c : cases) {
        const Rendering png =
            RenderAs(scratch.Build(Document(BoxedPage(c.texts))), render::Format::kPng);
        ASSERT_TRUE(png.done) << c.what << ": " << png.error;
        const Image image(png.bytes);
        EXPECT_TRUE(image.HasInk(20, 20, 180, 80)) << c.what;
        // The part reaches from 20 to 180 across and 20 to 80 down. The four strips around it stop
        // two pixels short of its edges, which leaves room for smoothed glyph edges but not for a
        // line outside the box.
        EXPECT_FALSE(image.HasInk(0, 0, 199, 18)) << c.what << ": ink above the part";
        EXPECT_FALSE(image.HasInk(0, 82, 199, 199)) << c.what << ": ink below the part";
        EXPECT_FALSE(image.HasInk(0, 0, 18, 199)) << c.what << ": ink left of the part";
        EXPECT_FALSE(image.HasInk(182, 0, 199, 199)) << c.what << ": ink right of the part";
        EXPECT_EQ(png.report.warnings, c.warnings) << c.what;
        const std::string notes = Joined(png.report.notes);
        // Other notes, such as one on fonts, may be there in either case. For an empty note the
        // test only asks that none speaks of the cover's texts, which is how the fitter's notes
        // begin.
        if (!c.note.empty())
            EXPECT_NE(notes.find(c.note), std::string::npos) << c.what << ": " << notes;
        else
            EXPECT_EQ(notes.find("the cover's"), std::string::npos) << c.what << ": " << notes;
    }
}

// A 200 x 200 point page with a part filled with kFill; its title "Blue" white, centred at
// (100, 140) in a box from 30 to 170 points across and 100 to 170 down, after the settings.
std::string PlaquePage(const std::string &settings) {
    // The settings stand after the part's fill and text colour and before the title's box and
    // text. With empty settings a blank line is left there, which the nel text has to allow.
    return R"(4000 u32 200000 200000
down
  4010 i32 20000 20000 180000 180000 wtext "cover"
  down
    4030 u8 200 30 40
    4020 i32 20000 20000 180000 180000 u32 0
    4053 u8 255 255 255
)" + settings +
           R"(
    4052 i32 30000 100000 170000 170000 u16 1 u32 6000 u8 0 wtext "title"
    2100 i32 100000 140000 i32 0
    down
      4050 wtext "DejaVu Sans" u32 20000
      4051 u8 1
      2200
      down
        2201 wchars "Blue"
        2203
      up
    up
  up
up
)";
}

// Both ends are inclusive pixel coordinates, so x1 - x0 is one less than the number of pixels
// across. A negative x0 marks a box that holds nothing.
struct PixelBox {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

// The smallest box holding every pixel near the colour in the region (the whole image when
// none); all -1 when there is none.
PixelBox BoxOf(const Image &image, const Rgb &colour, int tolerance, PixelBox region = {}) {
    // An empty result of an earlier call has x0 at -1, and passed as the region it means the whole
    // image, not nothing. A region that is given must lie within the image.
    if (region.x0 < 0)
        region = {0, 0, image.Width() - 1, image.Height() - 1};
    PixelBox box;
    for (int y = region.y0; y <= region.y1; ++y)
        for (int x = region.x0; x <= region.x1; ++x) {
            if (!Near(image.At(x, y), colour, tolerance))
                continue;
            // The first match has to set x0 and y0 outright, because their -1 would win against
            // any coordinate in std::min. The upper ends need no such case, as -1 loses to any
            // coordinate in std::max.
            box.x0 = box.x0 < 0 ? x : std::min(box.x0, x);
            box.y0 = box.y0 < 0 ? y : std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
        }
    return box;
}

TEST_F(RendererTest, APlaqueStandsBehindItsTextAsDrawnWithItsPaddingInsideTheBox) {
    // The colour is the plaque's black mixed with kFill by its opacity. At 128 of 255 about half
    // the fill is left: 200, 30 and 40 become 100, 15 and 20.
    const struct {
        const char *what;
        const char *plaque;
        Rgb colour;   // the plaque over the fill
        bool corners; // its corner pixels are the plaque's colour, not rounded off
    } kCases[] = {
        {"opaque", "4054 u8 0 0 0 255 u32 6000 u32 0", {0, 0, 0}, true},
        {"half opaque", "4054 u8 0 0 0 128 u32 6000 u32 0", {100, 15, 20}, true},
        {"round", "4054 u8 0 0 0 255 u32 6000 u32 8000", {0, 0, 0}, false},
    };
    for (const auto &c : kCases) {
        const Rendering png =
            RenderAs(scratch.Build(Document(PlaquePage(c.plaque))), render::Format::kPng);
        ASSERT_TRUE(png.done) << c.what << ": " << png.error;
        EXPECT_TRUE(png.report.warnings.empty()) << c.what << ": " << Joined(png.report.warnings);
        const Image image(png.bytes);
        // A tolerance of 4 takes in rounding in the mix but leaves out the fill and the smoothed
        // edges of a rounded corner. The white letters lie inside the plaque, so they do not
        // change its box.
        const PixelBox plaque = BoxOf(image, c.colour, 4);
        // "Blue" at 20 points is about 50 wide, from 18.6 above its baseline to 4.7 below:
        // the plaque reaches 6 points past that, and stays inside the title's box.
        EXPECT_NEAR(plaque.x1 - plaque.x0, 50 + 12, 8) << c.what;
        EXPECT_NEAR(plaque.y0, 140 - 19 - 6, 2) << c.what;
        EXPECT_NEAR(plaque.y1, 140 + 5 + 6, 2) << c.what;
        EXPECT_NEAR((plaque.x0 + plaque.x1) / 2.0, 100, 1.5) << c.what;
        EXPECT_TRUE(plaque.x0 >= 30 && plaque.x1 <= 170 && plaque.y0 >= 100 && plaque.y1 <= 170)
            << c.what;
        // The title's box begins at y = 100 but the plaque only near 115, so the fill must still
        // show at the top of the box: the plaque follows the text as drawn, not the box it was
        // given.
        EXPECT_TRUE(Near(image.At(100, 100), kFill, 2)) << c.what << ": the fill above it";
        EXPECT_TRUE(Near(image.At(100, plaque.y0 + 2), c.colour, 4)) << c.what;
        // With a radius of 8 points the corner pixel of the bounding box lies outside the arc and
        // shows the fill. Comparing with corners checks both directions: square plaques must reach
        // their corners, and the round one must not.
        EXPECT_EQ(Near(image.At(plaque.x0, plaque.y0), c.colour, 4), c.corners) << c.what;
        EXPECT_EQ(Near(image.At(plaque.x1, plaque.y1), c.colour, 4), c.corners) << c.what;
        // The search is kept to the plaque because the paper around the part is white too and
        // would otherwise be taken for the title. The wide tolerance lets lightly smoothed pixels
        // of the letters count.
        const PixelBox title = BoxOf(image, kWhite, 60, plaque);
        // The padding is 6 points, and one pixel less is asked for, to allow for glyph edges that
        // fall between pixels.
        EXPECT_TRUE(title.x0 >= plaque.x0 + 5 && title.x1 <= plaque.x1 - 5 &&
                    title.y0 >= plaque.y0 + 5 && title.y1 <= plaque.y1 - 5)
            << c.what << ": the title, " << title.x0 << "," << title.y0 << " to " << title.x1 << ","
            << title.y1;
    }
}

TEST_F(RendererTest, ADocumentWithoutPlaqueOrEdgeDrawsAsOneThatSetsNone) {
    const Rendering without =
        RenderAs(scratch.Build(Document(PlaquePage(""))), render::Format::kPng);
    // Zero opacity and zero width must count as absent even though the padding, the radius and the
    // colours are given.
    const Rendering none =
        RenderAs(scratch.Build(Document(PlaquePage("    4054 u8 0 0 0 0 u32 6000 u32 8000\n"
                                                   "    4055 u8 0 0 0 u32 0"))),
                 render::Format::kPng);
    ASSERT_TRUE(without.done && none.done) << without.error << none.error;
    EXPECT_TRUE(without.bytes == none.bytes);
    // An x0 of -1 means that no pixel is near black, so the two equal files are not equal merely
    // because both drew a plaque.
    EXPECT_EQ(BoxOf(Image(without.bytes), {0, 0, 0}, 4).x0, -1) << "no plaque";
}

TEST_F(RendererTest, AnEdgeOutlinesTheGlyphsInItsColour) {
    // White lines on the white paper: only their edge shows, boxed or not, turned or not.
    const std::string unboxed = R"(4000 u32 200000 200000
down
  4053 u8 255 255 255
  EDGE
  2100 i32 60000 120000 i32 ROTATION
  down
    4050 wtext "DejaVu Sans" u32 30000
    2200
    down
      2201 wchars "MMM"
      2203
    up
  up
up
)";
    const std::string boxed = R"(4000 u32 200000 200000
down
  4010 i32 20000 20000 180000 180000 wtext "label"
  down
    4053 u8 255 255 255
    EDGE
    4052 i32 0 0 0 0 u16 1 u32 6000 u8 0 wtext "title"
    2100 i32 60000 120000 i32 ROTATION
    down
      4050 wtext "DejaVu Sans" u32 30000
      2200
      down
        2201 wchars "MMM"
        2203
      up
    up
  up
up
)";
    // The text is taken by value, so the two templates keep their EDGE and ROTATION markers for
    // the next round. Each marker must be present, or replace throws on the position that find
    // returns.
    const auto page = [](std::string text, const std::string &edge, const std::string &turn) {
        text.replace(text.find("EDGE"), 4, edge);
        text.replace(text.find("ROTATION"), 8, turn);
        return text;
    };
    // Boxed and unboxed texts at both turns make four combinations, each drawn once without an
    // edge and once with one.
    for (const std::string &text : {unboxed, boxed})
        for (const char *turn : {"0", "900"}) {
            const Rendering plain =
                RenderAs(scratch.Build(Document(page(text, "", turn))), render::Format::kPng);
            const Rendering edged =
                RenderAs(scratch.Build(Document(page(text, "4055 u8 0 0 0 u32 1500", turn))),
                         render::Format::kPng);
            ASSERT_TRUE(plain.done && edged.done) << plain.error << edged.error;
            // White on white shows nothing, so whatever ink the other drawing has can only come
            // from the edge.
            EXPECT_FALSE(Image(plain.bytes).HasInk(0, 0, 199, 199)) << turn;
            // The edge is only 1.5 points wide and smoothed, so few of its pixels are pure black.
            // The tolerance of 100 counts the dark grey ones too.
            const PixelBox ink = BoxOf(Image(edged.bytes), {0, 0, 0}, 100);
            // Three capitals M at 30 points: their ink about 70 along the line and 22 across
            // it, the edge 1.5 past it on each side.
            const int along = turn[0] == '0' ? ink.x1 - ink.x0 : ink.y1 - ink.y0;
            // At 900 the line runs up the page, so its length is measured in y and its height in
            // x.
            const int across = turn[0] == '0' ? ink.y1 - ink.y0 : ink.x1 - ink.x0;
            // The edge adds 1.5 points at both ends, 3 in each direction: 73 along and 25 across,
            // within 4 pixels for smoothing and the inclusive ends.
            EXPECT_NEAR(along, 70 + 3, 4) << turn;
            EXPECT_NEAR(across, 22 + 3, 4) << turn;
            EXPECT_TRUE(edged.report.warnings.empty()) << Joined(edged.report.warnings);
        }
}

TEST_F(RendererTest, CharactersNoFaceHasAreNamedOnceForEachText) {
    // The private use area's characters, which no face on the machine has.
    const std::string lines = "    2100 i32 30000 40000 i32 0\n    down\n"
                              "      4050 wtext \"DejaVu Sans\" u32 10000\n"
                              "      2200\n      down\n        2201 wchars \"a \\uE000\"\n"
                              "        2203\n      up\n"
                              "      2200\n      down\n        2201 wchars \"\\uE001\\uE000\"\n"
                              "        2203\n      up\n    up\n";
    const char kPrivate[] = "; characters of Unicode's private use area draw only in a font made "
                            "for them";
    const struct {
        const char *what;
        std::string texts;
        std::vector<std::string> warnings;
    } kCases[] = {
        {"a text of two lines",
         lines,
         {"page 1: the text object at record 6: no installed font has \xEE\x80\x80 (U+E000) and "
          "\xEE\x80\x81 (U+E001)" +
          std::string(kPrivate)}},
        {"a title wrapped into two lines",
         BoxedTitle("\\uE000\\uE001\\uE002 \\uE003\\uE004\\uE005 \\uE000\\uE006\\uE001 A", 2),
         {"the cover's title: no installed font has \xEE\x80\x80 (U+E000), \xEE\x80\x81 (U+E001), "
          "\xEE\x80\x82 (U+E002), \xEE\x80\x83 (U+E003), \xEE\x80\x84 (U+E004) and others" +
          std::string(kPrivate)}},
        {"a table flowed into column blocks, with a plaque",
         "    4054 u8 0 0 0 255 u32 1000 u32 0\n" + TableColumn(30000, 2, 30, "1.") +
             TableColumn(35000, 0, 30, "\\uDB80\\uDC00 \\uE000") +
             TableColumn(170000, 2, 30, "10:00"),
         {"the cover's list: no installed font has \xF3\xB0\x80\x80 (U+F0000) and \xEE\x80\x80 "
          "(U+E000)" +
          std::string(kPrivate)}},
    };
    for (const auto &c : kCases) {
        // Drawn as a PDF, while the other tests of missing characters use PNG, so the warnings are
        // shown not to depend on that format.
        const Rendering pdf =
            RenderAs(scratch.Build(Document(BoxedPage(c.texts))), render::Format::kPdf);
        ASSERT_TRUE(pdf.done) << c.what << ": " << pdf.error;
        // The whole list is compared, so a second warning for the same text, or one about
        // shortening, fails the case.
        EXPECT_EQ(pdf.report.warnings, c.warnings) << c.what;
    }
}
