// The cover beside an input: the names rippers and players leave (in any case, JPEG or PNG,
// also in scans/ or artwork/), the largest first, a file that is no picture passed over with a
// note; and through the tool, the note naming the cover and the warning when there is none.
#include "inputs/CoverSearch.h"

#include "ImportTestSupport.h"

#include <filesystem>

namespace importtest {
namespace {

namespace fs = std::filesystem;

const std::string kJpegStart("\xFF\xD8\xFF\xE0", 4);
const std::string kPngStart("\x89PNG\r\n\x1A\n", 8);

struct CoverCase {
    const char *what;
    std::vector<std::pair<const char *, std::string>> files;
    const char *chosen; // relative to the folder; empty for none
    size_t notes;
};

const CoverCase kCases[] = {
    {"the largest of the names, whatever their case",
     {{"Folder.JPG", kJpegStart + "small"},
      {"AlbumArt_{0A1B}_Large.jpg", kJpegStart + "the largest one"},
      {"AlbumArtSmall.jpg", kJpegStart},
      {"booklet.jpg", kJpegStart + "not a cover's name at all"}},
     "AlbumArt_{0A1B}_Large.jpg",
     0},
    {"a scans folder and the album's own name",
     {{"Scans/FRONT.jpeg", kJpegStart + "the larger one"}, {"album.png", kPngStart + "x"}},
     "Scans/FRONT.jpeg",
     0},
    {"a cover that is no picture passed over",
     {{"cover.png", "a text, and the largest file"}, {"artwork/cover.jpg", kJpegStart}},
     "artwork/cover.jpg",
     1},
    {"none", {{"cover.gif", "GIF89a"}, {"back.jpg", kJpegStart}}, "", 0},
};

TEST(CoverSearch, FindsTheLargestCoverByItsUsualNames) {
    for (const CoverCase &test : kCases) {
        SCOPED_TRACE(test.what);
        Scratch dir;
        for (const auto &file : test.files) {
            fs::create_directories(fs::path(dir / file.first).parent_path());
            WriteFile(dir / file.first, file.second);
        }
        std::vector<std::string> notes;
        const std::string found = host::FindCoverFile(dir.Path(), "Album", &notes);
        EXPECT_EQ(found, *test.chosen == 0 ? std::string() : dir / test.chosen);
        EXPECT_EQ(notes.size(), test.notes);
    }
}

TEST(CoverSearch, TheToolNamesTheCoverItTookAndWarnsWithoutOne) {
    Scratch dir;
    const std::string sheet = "TITLE \"Blue\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\n"
                              "INDEX 01 00:00:00\n";
    WriteFile(dir / "blue.cue", sheet);
    const ToolRun bare = RunTool({"--module", ModulePath(), dir / "blue.cue"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find("blue.cue: warning: no cover picture"), std::string::npos) << bare.err;
    fs::remove(dir / "blue.nel");
    WriteFile(dir / "Blue.JPG",
              ReadFile(std::string(SLEEVIO_EXAMPLES_SOURCE) + "/album/cover.jpg"));
    const ToolRun covered = RunTool({"--module", ModulePath(), "-v", dir / "blue.cue"});
    ASSERT_EQ(covered.status, 0) << covered.err;
    EXPECT_NE(covered.err.find("note: the cover picture is " + dir / "Blue.JPG"), std::string::npos)
        << covered.err;
    EXPECT_EQ(covered.err.find("warning: no cover picture"), std::string::npos) << covered.err;
}

} // namespace
} // namespace importtest
