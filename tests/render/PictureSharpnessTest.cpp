// Pictures that print with fewer than 150 pixels an inch of their printed size are told once
// each, wherever and however often they are placed, on the pages drawn or not: the cover the
// tool names as a warning, any other picture as a note.
#include "RenderTestSupport.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rendertest;

namespace {

// Page 1: the front cover's frame of 80 points holds the cover and one of 10 points the logo;
// the disc label's frame of 70 points the cover again. Page 2: a part of no name
// whose frame of 80 points holds the cover.
const char kTwoPages[] = R"(header chars "QVD" u32 1 0 0 text "NeltDraw" "8.0" ""
4000 u32 200000 200000
down
  4010 i32 0 0 100000 200000 wtext "front cover"
  down
    4040 i32 10000 10000 90000 90000
    down
      67 wtext "#JPG_COVER1.JPG" file "cover.png"
    up
    4040 i32 40000 150000 50000 160000
    down
      67 wtext "logo.png" file "logo.png"
    up
  up
  4010 i32 100000 0 200000 200000 wtext "disc label"
  down
    4040 i32 110000 10000 180000 80000 u8 1
    down
      67 wtext "#JPG_COVER1.JPG" file "cover.png"
    up
  up
up
4000 u32 200000 200000
down
  4010 i32 0 0 200000 200000
  down
    4040 i32 10000 10000 90000 90000
    down
      67 wtext "#JPG_COVER1.JPG" file "cover.png"
    up
  up
up
eof
)";

const Rgba kGrey = {128, 128, 128, 255};

// The logo: 8 pixels over 10 points, 57.6 dpi.
const char kLogoNote[] = "the picture logo.png is 57 dpi at its printed size on the front cover; "
                         "150 dpi or more prints sharp: a picture of 21 x 21 pixels or more";

bool Holds(const std::vector<std::string> &lines, const std::string &line) {
    return std::count(lines.begin(), lines.end(), line) == 1;
}

TEST(PictureSharpness, ABlurredCoverIsOneWarningAndAnyOtherPictureANote) {
    const struct {
        const char *what;
        int coverSide;
        render::Format format;
        bool named; // the cover's name given
        std::vector<std::string> warnings;
        std::string coverNote; // among the notes; empty: none of the cover
    } kCases[] = {
        // 100 pixels over 80 points: 90 dpi; over 70 points: 102.9 dpi.
        {"a blurred cover on two pages",
         100,
         render::Format::kPdf,
         true,
         {"the cover picture is 90 to 102 dpi at its printed sizes on the front cover, the disc "
          "label and page 2, part 1; 150 dpi or more prints sharp: a cover of 167 x 167 pixels "
          "or more"},
         ""},
        // A page not drawn is measured all the same: the same sentence whatever page is shown.
        {"a blurred cover on two pages, the first drawn",
         100,
         render::Format::kPng,
         true,
         {"the cover picture is 90 to 102 dpi at its printed sizes on the front cover, the disc "
          "label and page 2, part 1; 150 dpi or more prints sharp: a cover of 167 x 167 pixels "
          "or more"},
         ""},
        {"no cover named: a picture as any other",
         100,
         render::Format::kPdf,
         false,
         {},
         "the picture #JPG_COVER1.JPG is 90 to 102 dpi at its printed sizes on the front cover, "
         "the disc label and page 2, part 1; 150 dpi or more prints sharp: a picture of 167 x "
         "167 pixels or more"},
        // 200 pixels over 80 points: 180 dpi.
        {"a sharp cover", 200, render::Format::kPdf, true, {}, ""},
    };
    for (const auto &c : kCases) {
        Scratch scratch;
        scratch.Write("cover.png", PngOf(c.coverSide, c.coverSide, {kGrey, kGrey, kGrey, kGrey}));
        scratch.Write("logo.png", PngOf(8, 8, {kGrey, kGrey, kGrey, kGrey}));
        render::RenderOptions options;
        options.format = c.format;
        options.dpi = 36;
        if (c.named)
            options.coverName = u"#JPG_COVER1.JPG";
        const Rendering rendering = Render(scratch.Build(kTwoPages), options);
        ASSERT_TRUE(rendering.done) << c.what << ": " << rendering.error;
        EXPECT_EQ(rendering.report.warnings, c.warnings) << c.what;
        const std::vector<std::string> &notes = rendering.report.notes;
        EXPECT_TRUE(Holds(notes, kLogoNote)) << c.what << ": " << Joined(notes);
        const size_t told = std::count_if(notes.begin(), notes.end(), [](const std::string &note) {
            return note.find("#JPG_COVER1.JPG") != std::string::npos;
        });
        EXPECT_EQ(told, c.coverNote.empty() ? 0u : 1u) << c.what << ": " << Joined(notes);
        if (!c.coverNote.empty()) {
            EXPECT_TRUE(Holds(notes, c.coverNote)) << c.what << ": " << Joined(notes);
        }
    }
}

} // namespace
