// A disc burner's table of contents (cdrdao's .toc) told from a Sleevio project and a cue
// sheet by its content, and read as a disc: CD-Text of language 0, the lengths of FILE,
// SILENCE and PREGAP lines (a FILE without a length taken from a table standing in for the
// file), data tracks left out, and the errors that name their line.
#include "inputs/BurnerToc.h"

#include "inputs/DiscProject.h"
#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Lengths are counted in CD frames, 75 to the second: five minutes are 5 * 60 * 75 = 22500. A file
// not listed here counts as missing.
const std::map<std::string, host::CueFrames> kLengths = {
    {"whole.wav", (5 * 60) * 75}, // 05:00:00
};

// Handed to ReadBurnerToc in place of a function that opens audio files, so the tests need none on
// disk. On failure it sets only the reason and leaves the length as it was.
bool Length(const std::string &file, host::CueFrames *length, std::string *reason) {
    const auto found = kLengths.find(file);
    if (found == kLengths.end()) {
        *reason = "the file is not there";
        return false;
    }
    *length = found->second;
    return true;
}

// The first track lasts 04:12:00, and the two seconds of PREGAP before the second are added to it,
// giving the 04:14:00 expected below. The second keeps its own 03:00:10. The German title and the
// MODE1 track must leave no trace in the project.
const char kAlbum[] = "// Written by a burner\n"
                      "CD_DA\n"
                      "CD_TEXT {\n"
                      "  LANGUAGE_MAP {\n    0 : EN\n    1 : DE\n  }\n"
                      "  LANGUAGE 0 {\n    TITLE \"Blue Rooms\"\n    PERFORMER \"Quartet\"\n"
                      "    SIZE_INFO { 0, 1, 2 }\n  }\n"
                      "  LANGUAGE 1 {\n    TITLE \"Blaue R\\344ume\"\n  }\n"
                      "}\n"
                      "TRACK AUDIO\nNO COPY\nTWO_CHANNEL_AUDIO\n"
                      "CD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"Say \\\"Hi\\\"\"\n"
                      "    PERFORMER \"Quartet\"\n  }\n}\n"
                      "FILE \"disc.wav\" 0 04:12:00\n"
                      "TRACK AUDIO\n"
                      "CD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"Second\"\n    PERFORMER \"Guest\"\n"
                      "  }\n}\n"
                      "PREGAP 0:2:0\n"
                      "FILE \"disc.wav\" 04:12:00 03:00:10\n"
                      "TRACK MODE1\n"
                      "DATAFILE \"data.bin\" 01:00:00\n";

// Exactly one of project and error is set in each case; a null project is what marks a table that
// must be refused.
struct TocCase {
    const char *what;
    std::string table;
    const char *project; // with the lengths when known; null when refused
    const char *error;
};

const TocCase kCases[] = {
    {"CD-Text of language 0, a PREGAP, a data track", kAlbum,
     "TITLE \"Quartet \xE2\x80\x93 Blue Rooms\"\r\nNAME \"Quartet\"\r\n"
     "INDEX AT 04:14:00 \"Quartet \xE2\x80\x93 Say \xE2\x80\x9CHi\xE2\x80\x9D\"\r\n"
     "INDEX AT 03:00:10 \"Guest \xE2\x80\x93 Second\"\r\n",
     nullptr},
    {"a FILE without a length takes the rest of its file; times in samples",
     "CD_DA\nTRACK AUDIO\nFILE \"whole.wav\" 0 1:0:0\nTRACK AUDIO\nSILENCE 44100\n"
     "FILE \"whole.wav\" 1:0:0\n",
     "INDEX AT 01:00:00 \"Track 1\"\r\nINDEX AT 04:01:00 \"Track 2\"\r\n", nullptr},
    {"a FILE whose length is not known: the start positions",
     "TRACK AUDIO\nFILE \"a.wav\" 0 2:00:00\nTRACK AUDIO\nFILE \"gone.wav\" 0\n",
     "INDEX AT 00:00:00 \"Track 1\"\r\nINDEX AT 02:00:00 \"Track 2\"\r\n", nullptr},
    {"a time with 75 frames", "CD_DA\nTRACK AUDIO\nFILE \"a.wav\" 0 0:0:75\n", nullptr,
     "line 3: \"0:0:75\" is not a time m:s:f"},
    {"a string without its closing quote", "CD_DA\nCD_TEXT {\n LANGUAGE 0 {\n TITLE \"Open\n",
     nullptr, "line 4: a string has no closing double quote"},
    {"a block without its closing brace", "CD_DA\nCD_TEXT {\n LANGUAGE 0 {\n TITLE \"T\"\n",
     nullptr, "line 5: a LANGUAGE block has no closing }"},
    {"no audio track", "CD_ROM\nTRACK MODE1\nDATAFILE \"data.bin\" 1:0:0\n", nullptr,
     "the table holds no audio TRACK"},
    {"a FILE before any TRACK", "CD_DA\nFILE \"a.wav\" 0 1:0:0\n", nullptr,
     "line 2: FILE before any TRACK"},
};

TEST(BurnerToc, ReadsTheTableIntoTheProjectOrSaysWhatIsWrong) {
    ScopedEnvironment environment;
    // 65001 is the code page number of UTF-8, the encoding in which the expected projects write
    // their dashes and curly quotes.
    environment.Set("SLEEVIO_CODEPAGE", "65001");
    for (const TocCase &test : kCases) {
        SCOPED_TRACE(test.what);
        // A table that must be refused need not be recognized first; one that must be read has to
        // be.
        ASSERT_TRUE(host::IsBurnerToc(test.table) || test.project == nullptr);
        host::ConvertedDisc disc;
        std::string error;
        const bool read = host::ReadBurnerToc(test.table, 1252, Length, &disc, &error);
        if (test.project == nullptr) {
            EXPECT_FALSE(read);
            // Only the beginning of the message is compared, so further words after the expected
            // text are accepted.
            EXPECT_EQ(error.compare(0, std::string(test.error).size(), test.error), 0) << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        std::string project;
        std::vector<std::string> notes;
        ASSERT_TRUE(host::DiscProjectText(disc, host::ProjectStyle(), "", &project, &notes, &error))
            << error;
        EXPECT_EQ(project, test.project);
    }
}

TEST(BurnerToc, IsToldFromASleevioProjectAndACueSheetByItsContent) {
    // The hard pair is the third and the fifth: both have FILE and TRACK lines, but a cue sheet
    // puts a number between TRACK and AUDIO. The second shows that a comment and a CATALOG line
    // may come before the disc type.
    const struct {
        const char *text;
        bool table;
    } kTexts[] = {
        {"CD_DA\nTRACK AUDIO\n", true},
        {"// comment\nCATALOG \"0123456789012\"\nCD_ROM_XA\n", true},
        {"TRACK AUDIO\nFILE \"a.wav\" 0\n", true},
        {"TITLE \"Disc\"\r\nINDEX AT 00:00:00 \"One\"\r\n", false},
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", false},
        {"", false},
    };
    for (const auto &entry : kTexts)
        EXPECT_EQ(host::IsBurnerToc(entry.text), entry.table) << entry.text;
}

} // namespace
