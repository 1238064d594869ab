// Cue sheets of the shapes rippers and burners write, read into project text: the disc timeline
// over several FILEs (lengths given by a table standing in for the audio files), pregaps, REM
// lines, quoted and unquoted values (double quotes inside), CR LF, byte-order marks (UTF-8 and
// UTF-16), the sheet's encoding, data tracks, performers, lengths, and the errors for what
// cannot be placed on the disc or is not text.
#include "inputs/CueSheet.h"

#include "inputs/DiscProject.h"

#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using host::ConvertedDisc;
using host::CueFrames;
using namespace std::string_literals;

// Lengths of the audio files the sheets name; a file not listed has no length that can be read.
const std::map<std::string, CueFrames> kLengths = {
    {"one.wav", (3 * 60 + 10) * 75},      // 03:10:00
    {"two.flac", (4 * 60 + 0) * 75 + 30}, // 04:00:30
    {"long.wav", 60 * 60 * 75},           // 60:00:00
};

// Passed to ReadCueSheet as its source of lengths. The second argument is ignored, since the
// answer depends only on the name as the sheet writes it; so the tests need no audio files on
// disk.
bool Length(const std::string &file, const std::string &, CueFrames *length, std::string *reason) {
    const auto found = kLengths.find(file);
    // The reason given here reaches the user: when b.mp3 follows a.mp3, whose length is missing
    // from the table, the expected error ends in "no length". An unknown length is no error by
    // itself, as a sheet whose last FILE has none is still read.
    if (found == kLengths.end()) {
        *reason = "no length";
        return false;
    }
    *length = found->second;
    // The lengths add up along the disc: one.wav ends at 03:10:00, so two.flac starts there, and a
    // third FILE starts at 03:10:00 + 04:00:30 = 07:10:30.
    return true;
}

// A sheet of ASCII and Latin-1 characters in UTF-16, with the byte-order mark when marked.
std::string Utf16(const std::string &latin1, bool bigEndian, bool marked = true) {
    // The mark is two bytes long, which the row with the cut sheet counts on: its first 9 bytes
    // are the mark and 7 bytes of text, three whole units and a half.
    std::string bytes = marked ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : latin1) {
        // The braces make a string of two characters, so the NUL is kept. Latin-1 values equal the
        // Unicode ones, hence the high byte is always zero: \xE9 becomes E9 00 here, and 00 E9
        // once reversed for big-endian.
        const std::string unit = {c, '\0'};
        bytes += bigEndian ? std::string(unit.rbegin(), unit.rend()) : unit;
    }
    return bytes;
}

// Must stay above kCases, whose rows call Utf16 on it while the statics are being initialised in
// order of definition. The double quote after \xE9 ends the escape; a letter from a to f there
// would be read as part of it, which is why the rows split a literal before "ber".
const std::string kLatinSheet =
    "TITLE \"Caf\xE9\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";

// A row sets either project or error and leaves the other null. The test chooses its branch by
// project alone and then builds a string from error, so a refused row must give one.
struct CueCase {
    const char *what;
    const char *codePage;
    // A std::string rather than a pointer, because some sheets hold NUL bytes. A literal with a
    // NUL inside needs the s suffix, as in the "Bl\0ue" row; without it the sheet would end at
    // "Bl".
    std::string sheet;
    const char *project; // the project text, or null when the sheet is refused
    const char *error;   // the start of the error for a refused sheet
    // Rows that leave this out expect start positions, so their results do not depend on whether
    // the length of the last FILE is known.
    host::TrackTimes times = host::TrackTimes::kStart;
};

// The sheet read and written as a project; false with the reason of the one that refused it.
bool ProjectOfSheet(const std::string &sheet, host::TrackTimes times, std::string *project,
                    std::string *error) {
    // The notes are collected only because DiscProjectText asks for them; they are dropped here,
    // and the last test of this file checks them.
    ConvertedDisc disc;
    std::vector<std::string> notes;
    host::ProjectStyle style;
    style.times = times;
    // The project is written only when the sheet was read, so error holds the words of the step
    // that failed. The empty string is the cover, and with it no COVERBMP line is expected in the
    // project.
    return host::ReadCueSheet(sheet, Length, &disc, error) &&
           host::DiscProjectText(disc, style, "", project, &notes, error);
}

// The gaps row adds up like this: PREGAP 00:02:00 moves track 1 from 0 to 00:02:00; with POSTGAP
// 00:01:00 the shift is 3 seconds, so INDEX 01 03:02:10 becomes 03:05:10; the next PREGAP adds 50
// frames, so 05:00:00 becomes 05:03:50. INDEX 00 adds nothing, as its gap already lies in the
// file. In the compilation row the times are lengths: track 1 runs to 01:10:00, and track 2 fills
// the remaining 02:00:00 of one.wav.
const CueCase kCases[] = {
    {"one FILE, REM lines, quoted values, CR LF", "1252",
     "REM GENRE Rock\r\nREM DATE 1999\r\nPERFORMER \"The Band\"\r\nTITLE \"Live at Home\"\r\n"
     "FILE \"disc.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"Intro\"\r\n"
     "    PERFORMER \"Someone Else\"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n"
     "    TITLE \"Second Song\"\r\n    REM COMPOSER x\r\n    INDEX 01 04:12:30\r\n",
     "TITLE \"The Band \x96 Live at Home\"\r\nNAME \"The Band\"\r\n"
     "INDEX AT 00:00:00 \"Someone Else \x96 Intro\"\r\nINDEX AT 04:12:30 \"Second Song\"\r\n",
     nullptr},
    {"unquoted values, LF, lower-case commands, a double quote in a title", "1252",
     "title Late Show\nperformer Trio\nfile disc image.bin BINARY\ntrack 1 audio\n"
     "title Say \"Hi\" Now\nindex 1 00:00:00\n",
     "TITLE \"Trio \x96 Late Show\"\r\nNAME \"Trio\"\r\nINDEX AT 00:00:00 \"Say \x93Hi\x94 "
     "Now\"\r\n",
     nullptr},
    {"a quoted value runs to the last double quote of its line", "65001",
     "TITLE \"Seven \"Lucky\" Minutes\"\nFILE \"a \"b\".wav\" WAVE\nTRACK 01 AUDIO\n"
     "INDEX 01 00:00:00\n",
     "TITLE \"Seven \xE2\x80\x9CLucky\xE2\x80\x9D Minutes\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\n",
     nullptr},
    {"a data track left out, its place kept on the disc", "1252",
     "FILE \"disc.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
     "TITLE \"Song\"\nINDEX 01 10:00:00\n",
     "INDEX AT 10:00:00 \"Song\"\r\n", nullptr},
    {"a compilation: each track's performer before its title", "1252",
     "PERFORMER \"Various Artists\"\nTITLE \"Hits\"\nFILE \"one.wav\" WAVE\nTRACK 01 AUDIO\n"
     "TITLE \"A\"\nPERFORMER \"First\"\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"B\"\n"
     "PERFORMER \"Second\"\nINDEX 01 01:10:00\n",
     "TITLE \"Various Artists \x96 Hits\"\r\nNAME \"Various Artists\"\r\n"
     "INDEX AT 01:10:00 \"First \x96 A\"\r\nINDEX AT 02:00:00 \"Second \x96 B\"\r\n",
     nullptr, host::TrackTimes::kLength},
    {"the lengths by default when the last FILE's length is known", "1252",
     "FILE \"one.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
     "INDEX 01 01:00:00\n",
     "INDEX AT 01:00:00 \"Track 1\"\r\nINDEX AT 02:10:00 \"Track 2\"\r\n", nullptr,
     host::TrackTimes::kAuto},
    {"the start positions by default when the last FILE's length is not known", "1252",
     "FILE \"gone.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
     "INDEX 01 01:00:00\n",
     "INDEX AT 00:00:00 \"Track 1\"\r\nINDEX AT 01:00:00 \"Track 2\"\r\n", nullptr,
     host::TrackTimes::kAuto},
    {"lengths asked for when the last one is not known", "1252",
     "FILE \"gone.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", nullptr,
     "the length of track 1 is not known; --times start shows where each track starts",
     host::TrackTimes::kLength},
    {"a byte-order mark and UTF-8 texts under code page 1252", "1252",
     "\xEF\xBB\xBFTITLE \"Caf\xC3\xA9\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"\xC3\x9C"
     "ber\"\nINDEX 01 00:00:00\n",
     "TITLE \"Caf\xE9\"\r\nINDEX AT 00:00:00 \"\xDC"
     "ber\"\r\n",
     nullptr},
    {"a code page 1252 sheet under code page 1252", "1252",
     "TITLE \"Caf\xE9\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
     "TITLE \"Caf\xE9\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\n", nullptr},
    {"a UTF-8 sheet under UTF-8", "65001",
     "TITLE \"Caf\xC3\xA9\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
     "TITLE \"Caf\xC3\xA9\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\n", nullptr},
    {"INDEX 00 is the pregap in the file; PREGAP and POSTGAP are silence on the disc", "1252",
     "TITLE \"Gaps\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nPREGAP 00:02:00\nINDEX 01 00:00:00\n"
     "POSTGAP 00:01:00\nTRACK 02 AUDIO\nINDEX 00 03:00:00\nINDEX 01 03:02:10\n"
     "TRACK 03 AUDIO\nPREGAP 00:00:50\nINDEX 01 05:00:00\n",
     "TITLE \"Gaps\"\r\nINDEX AT 00:02:00 \"Track 1\"\r\nINDEX AT 03:05:10 \"Track 2\"\r\n"
     "INDEX AT 05:03:50 \"Track 3\"\r\n",
     nullptr},
    {"one FILE a track: each FILE starts where the one before ends", "1252",
     "TITLE \"Files\"\nFILE \"one.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
     "FILE \"two.flac\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\nFILE \"last.mp3\" MP3\n"
     "TRACK 03 AUDIO\nINDEX 01 00:00:00\n",
     "TITLE \"Files\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\nINDEX AT 03:10:00 \"Track 2\"\r\n"
     "INDEX AT 07:10:30 \"Track 3\"\r\n",
     nullptr},
    {"gaps appended to the track before: INDEX 00 in the FILE before", "1252",
     "FILE \"one.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
     "INDEX 00 03:08:00\nFILE \"two.flac\" WAVE\nINDEX 01 00:00:00\n",
     "INDEX AT 00:00:00 \"Track 1\"\r\nINDEX AT 03:10:00 \"Track 2\"\r\n", nullptr},
    {"a FILE whose length cannot be read, followed by another", "1252",
     "FILE \"a.mp3\" MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"b.mp3\" MP3\n"
     "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
     nullptr,
     "line 4: FILE \"b.mp3\" follows FILE \"a.mp3\", whose length is needed to place it on the "
     "disc: no length"},
    {"a track without INDEX 01", "1252",
     "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 00 00:00:00\nTRACK 02 AUDIO\n"
     "INDEX 01 01:00:00\n",
     nullptr, "line 4: track 1 has no INDEX 01"},
    {"a track past the 99 minutes a project holds", "1252",
     "FILE \"long.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"long.wav\" WAVE\n"
     "TRACK 02 AUDIO\nINDEX 01 40:00:00\n",
     nullptr, "line 6: track 2 starts at 100:00:00 on the disc"},
    {"INDEX times out of order", "1252",
     "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 02:00:00\nTRACK 02 AUDIO\n"
     "INDEX 01 01:00:00\n",
     nullptr, "line 5: INDEX 01 at 01:00:00 lies before"},
    {"an INDEX past the end of its FILE", "1252",
     "FILE \"one.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 04:00:00\nFILE \"two.flac\" WAVE\n"
     "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
     nullptr, "line 4: an INDEX of FILE \"one.wav\" lies past its end (03:10:00)"},
    {"a time with 75 frames", "1252", "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n",
     nullptr, "line 3: \"00:00:75\" is not a time mm:ss:ff"},
    {"a TRACK before any FILE", "1252", "TRACK 01 AUDIO\nINDEX 01 00:00:00\n", nullptr,
     "line 1: TRACK before any FILE"},
    {"a text the code page in use cannot hold", "1252",
     "TITLE \"\xD0\x96\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", nullptr,
     "the text \"\xD0\x96\" cannot be written in code page 1252"},
    {"a quoted value without its closing quote", "1252", "TITLE \"Open\n", nullptr,
     "line 1: the value \"Open has no closing double quote"},
    {"no TRACK at all", "1252", "TITLE \"Empty\"\nFILE \"a.wav\" WAVE\n", nullptr,
     "the sheet holds no TRACK"},
    {"UTF-16LE after its byte-order mark", "1252", Utf16(kLatinSheet, false),
     "TITLE \"Caf\xE9\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\n", nullptr},
    {"UTF-16BE after its byte-order mark", "1252", Utf16(kLatinSheet, true),
     "TITLE \"Caf\xE9\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\n", nullptr},
    {"UTF-16 cut short after its byte-order mark", "1252", Utf16(kLatinSheet, false).substr(0, 9),
     nullptr, "it begins with a UTF-16LE byte-order mark, but its text is not whole UTF-16"},
    {"UTF-16 without a byte-order mark", "1252", Utf16(kLatinSheet, false, false), nullptr,
     "line 1: holds a NUL byte, which text does not: a sheet in UTF-16 needs its byte-order "
     "mark (or save it as UTF-8)"},
    {"a NUL byte in a value", "1252",
     "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"Bl\0ue\"\nINDEX 01 00:00:00\n"s, nullptr,
     "line 3: holds a NUL byte"},
    {"a Ctrl-Z byte in a value, which would end the project", "1252",
     "TITLE \"Night\x1A\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", nullptr,
     "line 1: holds a Ctrl-Z byte (0x1A), which would end the project made from the sheet there"},
    {"a text of the sheet's code page shown in UTF-8, with the code page that writes it", "1252",
     "TITLE \"\xD0\x96\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", nullptr,
     "the text \"\xD0\x96\" cannot be written in code page 1252, the code page in use: "
     "import with --codepage 65001, which writes every character"},
};

// Takes each row through ProjectOfSheet, from the bytes of the sheet to the bytes of the project,
// so reading, placing on the disc and encoding are checked together. A refused row can fail in
// either step: "no TRACK" comes from the sheet, an unknown track length from writing the project.
TEST(CueSheet, ReadsEveryShapeIntoTheProjectOrSaysWhatCannotBePlaced) {
    for (const CueCase &test : kCases) {
        SCOPED_TRACE(test.what);
        ScopedEnvironment environment;
        // Has to be set before the sheet is handled, as the expected bytes depend on it: the same
        // UTF-8 "Caf\xC3\xA9" is written as "Caf\xE9" under 1252 and unchanged under 65001.
        environment.Set("SLEEVIO_CODEPAGE", test.codePage);
        // Messages show the sheet's texts as UTF-8 on a UTF-8 terminal.
        environment.Set("LC_ALL", nullptr);
        // LC_ALL and LC_CTYPE both take precedence over LANG, so a value left in either from the
        // caller's environment would decide how the messages are encoded.
        environment.Set("LC_CTYPE", nullptr);
        environment.Set("LANG", "C.UTF-8");
        std::string project;
        std::string error;
        const bool read = ProjectOfSheet(test.sheet, test.times, &project, &error);
        if (test.project != nullptr) {
            // A refused sheet stops the test at this row and prints the reason; the rows after it
            // are then not run.
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(project, test.project);
        } else {
            // Not an ASSERT, so that the error text is compared and shown as well.
            EXPECT_FALSE(read);
            // Only the start has to match, so a row may stop before the advice that ends a
            // message; one of the two \xD0\x96 rows does, the other spells it out. An error
            // shorter than the expected start compares unequal and fails. The line number is that
            // of the command where the trouble shows: a track without INDEX 01 is reported at the
            // TRACK after it, an INDEX past the end of its FILE at the next FILE.
            EXPECT_EQ(error.compare(0, std::string(test.error).size(), test.error), 0) << error;
        }
    }
}

// Warnings and notes come by different ways: ReadCueSheet puts its warnings into the disc, while
// DiscProjectText fills a list of its own. No code page is set here, and the texts are plain
// ASCII.
TEST(CueSheet, WarnsAboutAMissingDiscTitleAndWritesTheCoverLine) {
    ConvertedDisc disc;
    std::string error;
    // The file name has no quotes, and a.wav is not in kLengths. The sheet is still accepted,
    // because no other FILE follows whose place would depend on that length.
    ASSERT_TRUE(host::ReadCueSheet("FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", Length,
                                   &disc, &error));
    // Comparing the whole vector also fails on a second, unexpected warning.
    EXPECT_EQ(disc.warnings,
              std::vector<std::string>{"the sheet has no disc TITLE; the project has none"});
    std::string project;
    std::vector<std::string> notes;
    ASSERT_TRUE(
        host::DiscProjectText(disc, host::ProjectStyle(), "front.jpg", &project, &notes, &error));
    // The cover line comes first, and with neither title nor performer there is no TITLE or NAME
    // line at all, not an empty one.
    EXPECT_EQ(project, "COVERBMP front.jpg\r\nINDEX AT 00:00:00 \"Track 1\"\r\n");
    // The default style falls back to start positions when a length is missing, and the user must
    // be told, since 00:00:00 would otherwise pass for a length.
    EXPECT_EQ(notes, std::vector<std::string>{
                         "the times are the tracks' start positions: the length of track 1 is "
                         "not known"});
}

} // namespace
