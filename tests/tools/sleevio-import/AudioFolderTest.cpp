// Albums as audio files, made in the test with the Debian encoders (flac, lame, oggenc): a
// folder of FLAC, MP3 and Ogg files with tags and embedded covers, a set of two discs, audio
// files named themselves, and a folder without audio; each checked in the document's texts and
// pictures. A test whose encoder is missing is skipped, naming it.
#include "ImportTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace importtest {
namespace {

namespace fs = std::filesystem;

// A WAVE file of silence: 8000 samples a second, one channel, 16 bits.
std::string SilentWave(unsigned seconds) {
    // 8000 samples of two bytes for each second: three seconds make 48000 bytes.
    const unsigned bytes = seconds * 8000 * 2;
    // Writes the lowest byte first, as WAVE files need: 8000 is 0x1F40 and becomes the bytes 40 1F
    // 00 00. A count above 4 would shift past the width of an unsigned.
    const auto little = [](unsigned value, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>((value >> (8 * i)) & 0xFF);
        return text;
    };
    // The first size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of
    // the data chunk's header make 36, and the samples come on top. The format numbers must agree
    // with each other: 8000 samples of 2 bytes give 16000 bytes a second.
    return "RIFF" + little(36 + bytes, 4) + "WAVEfmt " + little(16, 4) + little(1, 2) +
           little(1, 2) + little(8000, 4) + little(16000, 4) + little(2, 2) + little(16, 2) +
           "data" + little(bytes, 4) + std::string(bytes, '\0');
}

// The same bytes are embedded in a track or laid beside the files, and then looked for in the
// document, so a cover that was changed or encoded again on the way would not be found.
std::string Cover() {
    return ReadFile(std::string(SLEEVIO_EXAMPLES_SOURCE) + "/album/cover.jpg");
}

// Runs an encoder; false (with a failure) when it fails.
bool Encode(const std::vector<std::string> &command) {
    // A failure is recorded but does not stop the test, and the callers in these tests do not look
    // at the result; later checks may then fail as a consequence.
    const ToolRun run = RunCommand(command);
    EXPECT_EQ(run.status, 0) << command.front() << ": " << run.err;
    return run.status == 0;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the
// test itself. The semicolon after its use ends the streamed message.
#define SKIP_WITHOUT(program)                                                                      \
    if (!OnPath(program))                                                                          \
    GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs it)"

// A FLAC file of the tags given (NAME=value), of seconds of silence, with the cover as its
// front cover when cover.
void Flac(const Scratch &dir, const std::string &file, const std::vector<std::string> &tags,
          unsigned seconds, bool cover) {
    // The wave file lies in the scratch folder and is overwritten by each call, so its length is
    // that of the latest one. It stays outside the album folders, where it would count as a track.
    WriteFile(dir / "silence.wav", SilentWave(seconds));
    std::vector<std::string> command = {"flac", "-s", "-f", "-o", dir / file};
    for (const std::string &tag : tags)
        command.push_back("--tag=" + tag);
    if (cover) {
        WriteFile(dir / "picture.jpg", Cover());
        // The fields between the bars are type, MIME type, description and size, then the file.
        // Type 3 is the front cover; flac finds out the empty ones by itself.
        command.push_back("--picture=3||||" + dir / "picture.jpg");
    }
    command.push_back(dir / "silence.wav");
    Encode(command);
}

TEST(AudioFolder, ReadsTheTagsInTrackOrderAndTheEmbeddedFrontCover) {
    SKIP_WITHOUT("flac");
    SKIP_WITHOUT("lame");
    SKIP_WITHOUT("oggenc");
    Scratch dir;
    fs::create_directories(dir / "Album");
    // The file names run against the track numbers: b.flac is track 1, c.mp3 track 2 and a.ogg
    // track 3. An order taken from the names would put the third song first.
    Flac(dir, "Album/b.flac",
         {"TITLE=First \"Song\"", "ALBUM=Night Songs", "ARTIST=Band", "ALBUMARTIST=Band",
          "TRACKNUMBER=1"},
         3, true);
    // This must come after the call of Flac, which leaves three seconds of silence in the same
    // file. The MP3 and Ogg tracks are both made from these five seconds, hence the lengths 00:03,
    // 00:05 and 00:05 expected below.
    WriteFile(dir / "silence.wav", SilentWave(5));
    Encode({"lame", "--quiet", "--tt", "Second", "--ta", "Guest", "--tl", "Night Songs", "--tn",
            "2/3", dir / "silence.wav", dir / "Album/c.mp3"});
    Encode({"oggenc", "-Q", "-t", "Third", "-a", "Band", "-l", "Night Songs", "-N", "3", "-o",
            dir / "Album/a.ogg", dir / "silence.wav"});
    // A name that promises audio with contents that are none must give a warning and leave the
    // other tracks readable. The text file after it must not be mentioned at all, even with -v.
    WriteFile(dir / "Album/broken.flac", "not audio");
    WriteFile(dir / "Album/notes.txt", "ripped at home");
    const ToolRun run = RunTool({"--module", ModulePath(), "-v", dir / "Album"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> texts = DocumentTexts(dir / "Album.nel");
    const std::string dash = "\xE2\x80\x93";
    EXPECT_TRUE(Holds(texts, "Band " + dash + " Night Songs"));
    // A compilation's performers before the titles, in track order, each with its length.
    const std::vector<std::string> expected = {"Band " + dash +
                                                   " First \xE2\x80\x9CSong\xE2\x80\x9D",
                                               "Guest " + dash + " Second",
                                               "Band " + dash + " Third",
                                               "00:03",
                                               "00:05",
                                               "00:05"};
    // Each search starts from the previous match, so a text that stands only before it is not
    // found. This checks the order of the titles, and that the lengths come after them.
    auto at = texts.begin();
    for (const std::string &text : expected) {
        at = std::find(at, texts.end(), text);
        EXPECT_NE(at, texts.end()) << text;
    }
    EXPECT_NE(std::find(DocumentPictures(dir / "Album.nel").begin(),
                        DocumentPictures(dir / "Album.nel").end(), Cover()),
              DocumentPictures(dir / "Album.nel").end());
    EXPECT_NE(run.err.find("Album: warning: broken.flac was left out: TagLib reads no audio in "
                           "it"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Album: note: the cover is the front cover embedded in b.flac"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("notes.txt"), std::string::npos) << run.err;
}

TEST(AudioFolder, GivesEachDiscOfASetItsDocumentOrTheOneAskedFor) {
    SKIP_WITHOUT("flac");
    Scratch dir;
    fs::create_directories(dir / "Set/CD1");
    fs::create_directories(dir / "Set/CD2");
    // Neither file has a disc or track number in its tags, and both name the same album; the
    // folders CD1 and CD2 are what tells the discs apart.
    Flac(dir, "Set/CD1/01.flac", {"TITLE=Opening", "ALBUM=Set", "ARTIST=Duo"}, 1, false);
    Flac(dir, "Set/CD2/01.flac", {"TITLE=Closing", "ALBUM=Set", "ARTIST=Duo"}, 2, false);
    // The folder is named with a slash at its end, and the documents must still be called after it
    // and lie beside it, not inside.
    const ToolRun all = RunTool({"--module", ModulePath(), dir / "Set/"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(Holds(DocumentTexts(dir / "Set (disc 1).nel"), "Opening"));
    EXPECT_TRUE(Holds(DocumentTexts(dir / "Set (disc 2).nel"), "Duo \xE2\x80\x93 Set (disc 2)"));
    EXPECT_TRUE(Holds(DocumentTexts(dir / "Set (disc 2).nel"), "Closing"));
    EXPECT_NE(all.err.find("warning: no cover picture"), std::string::npos) << all.err;

    // With one disc chosen there is a single document, so -o can name it. The text of the other
    // disc must not be in it.
    const ToolRun one = RunTool(
        {"--module", ModulePath(), "--disc-number", "2", dir / "Set", "-o", dir / "two.nel"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(Holds(DocumentTexts(dir / "two.nel"), "Closing"));
    EXPECT_FALSE(Holds(DocumentTexts(dir / "two.nel"), "Opening"));

    const struct {
        std::vector<std::string> options;
        std::string error;
    } kRefusals[] = {
        {{"-o", dir / "both.nel"},
         "it holds discs 1 and 2, which -o cannot name at once: choose one with --disc-number N, "
         "or leave out -o to write one document a disc"},
        {{"--disc-number", "3", "-o", dir / "three.nel"},
         "there is no disc 3: the discs are 1 and 2"},
    };
    for (const auto &refusal : kRefusals) {
        std::vector<std::string> arguments = {"--module", ModulePath(), dir / "Set"};
        arguments.insert(arguments.end(), refusal.options.begin(), refusal.options.end());
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 1);
        // The whole error output is compared, so a second message or a warning before the refusal
        // would fail the test.
        EXPECT_EQ(run.err, "sleevio-import: " + dir / "Set" + ": " + refusal.error + "\n");
    }
    EXPECT_FALSE(Exists(dir / "both.nel"));
    EXPECT_FALSE(Exists(dir / "three.nel"));
    // In a process of its own: one more reading of audio files in this one, through the media
    // module, makes the leak checker's scan of thread-local storage fail at the end.
    const ToolRun drawn = RunProgram({"--module", ModulePath(), dir / "Set", "--pdf=-"});
    EXPECT_EQ(drawn.status, 1);
    EXPECT_EQ(drawn.err, "sleevio-import: " + dir / "Set" +
                             ": it holds discs 1 and 2, whose drawings standard output cannot take "
                             "at once: choose one with --disc-number N, or leave out the =- to "
                             "draw each beside its document\n");
    // A refusal must come before the first byte of a drawing, or whoever reads the output would
    // get a broken PDF.
    EXPECT_EQ(drawn.out, "");
}

TEST(AudioFolder, ReadsTheFilesNamedAsOneAlbumWithTheCoverBesideThem) {
    SKIP_WITHOUT("flac");
    Scratch dir;
    // The files are made, and named on the command line, in the reverse of their track numbers, so
    // only the tags can give the order checked below.
    Flac(dir, "02.flac", {"TITLE=Later", "TRACKNUMBER=2", "ALBUM=Files"}, 1, false);
    Flac(dir, "01.flac", {"TITLE=Sooner", "TRACKNUMBER=1", "ALBUM=Files"}, 1, false);
    fs::create_directories(dir / "Scans");
    // The picture lies one folder below the tracks and its extension is in capitals; both must not
    // keep it from being found.
    WriteFile(dir / "Scans/Front.JPG", Cover());
    const ToolRun run = RunTool({"--module", ModulePath(), "-v", dir / "02.flac", dir / "01.flac",
                                 "-o", dir / "files.nel"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> texts = DocumentTexts(dir / "files.nel");
    const auto sooner = std::find(texts.begin(), texts.end(), "Sooner");
    // The search for the second title starts at this position, so the test stops here if the first
    // was not found.
    ASSERT_NE(sooner, texts.end());
    EXPECT_NE(std::find(sooner, texts.end(), "Later"), texts.end());
    const std::vector<std::string> pictures = DocumentPictures(dir / "files.nel");
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), Cover()), pictures.end());
    EXPECT_NE(run.err.find("note: the cover picture is " + dir / "Scans/Front.JPG"),
              std::string::npos)
        << run.err;
}

TEST(AudioFolder, RefusesAFolderWithoutAudio) {
    Scratch dir;
    fs::create_directories(dir / "Empty");
    WriteFile(dir / "Empty/readme.txt", "nothing here");
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "Empty"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "sleevio-import: " + dir / "Empty" +
                           ": holds no audio files TagLib reads (FLAC, MP3, Ogg, Opus, M4A, "
                           "WAVE, ...): name a folder of an album, its files, a cue sheet or a "
                           "project\n");
    // The text file is still the only one: a refused folder leaves no document behind, neither
    // inside it nor beside it.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Empty/readme.txt"});
}

} // namespace
} // namespace importtest
