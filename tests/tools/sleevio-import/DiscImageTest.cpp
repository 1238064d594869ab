// Discs read through libcdio from images the test makes (never a drive): a cue sheet and its
// BIN file whose TITLE and PERFORMER lines libcdio reads as CD-Text, a cdrdao .toc with its data
// file, and an image without CD-Text; each checked in the document's texts.
#include "ImportTestSupport.h"

#include <filesystem>

namespace importtest {
namespace {

namespace fs = std::filesystem;

const char kDash[] = "\xE2\x80\x93";

// Raw CD audio of silence: 2352 bytes a frame, 75 frames a second; a sparse file.
void RawAudio(const std::string &path, unsigned seconds) {
    WriteFile(path, "");
    fs::resize_file(path, uintmax_t(seconds) * 75 * 2352);
}

TEST(DiscImage, ReadsTheCdTextAndTheTableOfContentsOfACueAndBinImage) {
    Scratch dir;
    RawAudio(dir / "disc.bin", 10);
    WriteFile(dir / "disc.cue", "PERFORMER \"The Band\"\nTITLE \"Caf\xC3\xA9 Songs\"\n"
                                "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                                "    PERFORMER \"Guest\"\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 00:03:00\n"
                                "    INDEX 01 00:04:00\n  TRACK 03 MODE1/2352\n"
                                "    INDEX 01 00:08:00\n");
    const ToolRun run =
        RunTool({"--module", ModulePath(), "-v", "--disc", dir / "disc.cue", "-o", dir / "d.nel"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> texts = DocumentTexts(dir / "d.nel");
    EXPECT_TRUE(Holds(texts, std::string("The Band ") + kDash + " Caf\xC3\xA9 Songs"));
    EXPECT_TRUE(Holds(texts, std::string("Guest ") + kDash + " One"));
    EXPECT_TRUE(Holds(texts, "Two"));
    // The lengths from the table of contents: 4 seconds each, the data track left out.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "00:04"), 2);
    EXPECT_FALSE(Holds(texts, "3."));
    EXPECT_NE(run.err.find("note: 1 data track was left out"), std::string::npos) << run.err;
}

TEST(DiscImage, ReadsABurnersTableWithItsDataFile) {
    Scratch dir;
    RawAudio(dir / "data.bin", 9);
    // libcdio's cdrdao reader takes the language map on one line.
    WriteFile(dir / "burn.toc", "CD_DA\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n  LANGUAGE 0 {\n"
                                "    TITLE \"Toc Album\"\n    PERFORMER \"Toc Band\"\n  }\n}\n"
                                "TRACK AUDIO\nCD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"First\"\n"
                                "  }\n}\nFILE \"data.bin\" 0 00:05:00\nTRACK AUDIO\n"
                                "CD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"Second\"\n  }\n}\n"
                                "FILE \"data.bin\" 00:05:00 00:04:00\n");
    const ToolRun run =
        RunTool({"--module", ModulePath(), "--disc", dir / "burn.toc", "-o", dir / "t.nel"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> texts = DocumentTexts(dir / "t.nel");
    EXPECT_TRUE(Holds(texts, std::string("Toc Band ") + kDash + " Toc Album"));
    EXPECT_TRUE(Holds(texts, "First"));
    EXPECT_TRUE(Holds(texts, "Second"));
    EXPECT_TRUE(Holds(texts, "00:05"));
    EXPECT_TRUE(Holds(texts, "00:04"));
}

TEST(DiscImage, NamesTheTracksOfADiscWithoutCdTextAndSaysSo) {
    Scratch dir;
    RawAudio(dir / "plain.bin", 6);
    WriteFile(dir / "plain.cue",
              "FILE \"plain.bin\" BINARY\n  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n");
    const ToolRun run =
        RunTool({"--module", ModulePath(), "--disc", dir / "plain.cue", "-o", dir / "p.nel"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> texts = DocumentTexts(dir / "p.nel");
    EXPECT_TRUE(Holds(texts, "Track 1"));
    EXPECT_TRUE(Holds(texts, "Track 2"));
    EXPECT_NE(run.err.find("plain.cue: warning: the disc has no CD-Text: the tracks are named "
                           "Track 1, Track 2, ... and the disc has no title"),
              std::string::npos)
        << run.err;
}

TEST(DiscImage, RefusesWhatLibcdioCannotOpen) {
    Scratch dir;
    WriteFile(dir / "notes.txt", "no disc");
    const ToolRun run = RunTool({"--module", ModulePath(), "--disc", dir / "notes.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("notes.txt: cannot be opened as a disc or disc image"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"notes.txt"});
}

// libcdio's first word names the cause, its last only that the open failed.
TEST(DiscImage, ACueSheetWhoseDataFileIsMissingSaysSo) {
    Scratch dir;
    WriteFile(dir / "lost.cue",
              "FILE \"lost.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    const ToolRun run = RunTool({"--module", ModulePath(), "--disc", dir / "lost.cue"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("lost.cue: cannot be opened as a disc or disc image: could not "
                           "retrieve file info for `" +
                           dir / "lost.bin" + "': No such file or directory"),
              std::string::npos)
        << run.err;
}

} // namespace
} // namespace importtest
