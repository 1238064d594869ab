// The project a converted disc becomes: the title line of performer and title (--title-format),
// a compilation's performers in the track titles, the times (--times: lengths by default when
// all are known), double quotes and control characters, the en dash in a code page without one,
// and what a project cannot hold.
#include "inputs/DiscProject.h"

#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

using host::ConvertedDisc;
using host::ConvertedTrack;
using host::TrackTimes;

// Times are counted in frames, 75 to the second: a length of 75 in the rows below is written as
// 00:01:00, and 3 * kMinute as 03:00:00.
const host::CueFrames kMinute = 60 * host::kFramesPerSecond;

// Builds a track as a reader of discs would leave it. An empty title makes the project say "Track
// 1", "Track 2" and so on; either time may be kUnknown.
ConvertedTrack Track(const char *title, const char *performer, host::CueFrames start,
                     host::CueFrames length) {
    ConvertedTrack track;
    track.title = title;
    track.performer = performer;
    track.start = start;
    track.length = length;
    return track;
}

// An empty title or performer means the disc has none. With only one of them the TITLE line holds
// that one without a dash, and without a performer there is no NAME line.
ConvertedDisc Disc(const char *title, const char *performer, std::vector<ConvertedTrack> tracks) {
    ConvertedDisc disc;
    disc.title = title;
    disc.performer = performer;
    disc.tracks = tracks;
    return disc;
}

// Needed beside 0, which is a real start: the first track usually begins there.
const host::CueFrames kUnknown = host::kUnknownFrames;

// The field said has two meanings, chosen by project: the single expected note when a project is
// written, the full reason when it is refused. A row with a null project must therefore set said.
struct ProjectCase {
    const char *what;
    const char *codePage;
    ConvertedDisc disc;
    TrackTimes times;
    const char *format;  // the title format; null for the default
    const char *project; // null when refused
    const char *said;    // the note, or the reason of a refusal; null for none
};

// When the starts are unknown they are summed from the lengths: two tracks of one minute start at
// 00:00:00 and 01:00:00. A track's performer goes before its title only if it differs from the
// disc's: "First" under "Various" does, "Trio" under "Trio" does not, nor does an empty one. The
// format "%t (%p)" shapes the disc title alone, so the track remains "First \xE2\x80\x93 A". In
// "Line\none\t" the newline becomes a space and nothing is left of the tab at the end.
const ProjectCase kCases[] = {
    {"an album: performer and title, the lengths when all are known", "65001",
     Disc("Blue", "Trio", {Track("One", "Trio", 0, 3 * kMinute), Track("Two", "", kUnknown, 75)}),
     TrackTimes::kAuto, nullptr,
     "TITLE \"Trio \xE2\x80\x93 Blue\"\r\nNAME \"Trio\"\r\nINDEX AT 03:00:00 \"One\"\r\n"
     "INDEX AT 00:01:00 \"Two\"\r\n",
     nullptr},
    {"the starts by default when a length is not known", "65001",
     Disc("Blue", "", {Track("One", "", 0, kUnknown), Track("Two", "", 2 * kMinute, kUnknown)}),
     TrackTimes::kAuto, nullptr,
     "TITLE \"Blue\"\r\nINDEX AT 00:00:00 \"One\"\r\nINDEX AT 02:00:00 \"Two\"\r\n",
     "the times are the tracks' start positions: the length of track 2 is not known"},
    {"the starts asked for, counted from the lengths", "65001",
     Disc("", "Solo", {Track("", "", kUnknown, kMinute), Track("", "", kUnknown, kMinute)}),
     TrackTimes::kStart, nullptr,
     "TITLE \"Solo\"\r\nNAME \"Solo\"\r\nINDEX AT 00:00:00 \"Track 1\"\r\n"
     "INDEX AT 01:00:00 \"Track 2\"\r\n",
     nullptr},
    {"a compilation: the track performers before the titles", "65001",
     Disc("Hits", "Various", {Track("A", "First", 0, kMinute), Track("B", "", kMinute, kMinute)}),
     TrackTimes::kLength, "%t (%p)",
     "TITLE \"Hits (Various)\"\r\nNAME \"Various\"\r\nINDEX AT 01:00:00 \"First \xE2\x80\x93 "
     "A\"\r\nINDEX AT 01:00:00 \"B\"\r\n",
     nullptr},
    {"double quotes become typographic, control characters spaces", "65001",
     Disc("Seven \"Lucky\" Minutes", "", {Track("Line\none\t", "", 0, kMinute)}), TrackTimes::kAuto,
     nullptr,
     "TITLE \"Seven \xE2\x80\x9CLucky\xE2\x80\x9D Minutes\"\r\nINDEX AT 01:00:00 \"Line one\"\r\n",
     "the double quotes in the texts became typographic ones: a project cannot hold a double "
     "quote inside a text"},
    {"the en dash and quotes of a code page that has them", "1252",
     Disc("Caf\xC3\xA9", "\"Les\" Trois", {Track("Un", "", 0, kMinute)}), TrackTimes::kAuto,
     nullptr,
     "TITLE \"\x93Les\x94 Trois \x96 Caf\xE9\"\r\nNAME \"\x93Les\x94 Trois\"\r\n"
     "INDEX AT 01:00:00 \"Un\"\r\n",
     "the double quotes in the texts became typographic ones: a project cannot hold a double "
     "quote inside a text"},
    {"ASCII stand-ins in a code page without the en dash", "932",
     Disc("\xE6\x98\x9F", "Band", {Track("One", "", 0, kMinute)}), TrackTimes::kAuto, nullptr,
     "TITLE \"Band - \x90\xAF\"\r\nNAME \"Band\"\r\nINDEX AT 01:00:00 \"One\"\r\n", nullptr},
    {"lengths asked for that are not known", "65001",
     Disc("Blue", "", {Track("One", "", 0, kUnknown)}), TrackTimes::kLength, nullptr, nullptr,
     "the length of track 1 is not known; --times start shows where each track starts"},
    {"a start past what a project holds", "65001",
     Disc("Long", "", {Track("One", "", 0, kUnknown), Track("Two", "", 100 * kMinute, kUnknown)}),
     TrackTimes::kStart, nullptr, nullptr,
     "track 2 starts at 100:00:00, past the 99:59:74 a project can hold; --times length shows "
     "each track's length"},
    {"a text the code page cannot write", "1252", Disc("\xD0\x96", "", {Track("One", "", 0, 75)}),
     TrackTimes::kAuto, nullptr, nullptr,
     "the text \"\xD0\x96\" cannot be written in code page 1252, the code page in use: import "
     "with --codepage 65001, which writes every character"},
};

TEST(DiscProject, WritesTheTitleTimesAndTextsAProjectCanHold) {
    for (const ProjectCase &test : kCases) {
        SCOPED_TRACE(test.what);
        ScopedEnvironment environment;
        // Decides the dash and the quotes too: the en dash is three bytes in 65001, \x96 in 1252
        // and a plain hyphen in 932.
        environment.Set("SLEEVIO_CODEPAGE", test.codePage);
        environment.Set("LC_ALL", nullptr);
        environment.Set("LANG", "C.UTF-8");
        host::ProjectStyle style;
        style.times = test.times;
        // A null format keeps the default of ProjectStyle, which the other rows rely on for
        // performer, dash, title.
        if (test.format != nullptr)
            style.titleFormat = test.format;
        std::string project;
        std::vector<std::string> notes;
        std::string reason;
        const bool written = host::DiscProjectText(test.disc, style, "", &project, &notes, &reason);
        if (test.project == nullptr) {
            EXPECT_FALSE(written);
            // The whole reason is compared, not just its start, so a change in the wording of a
            // refusal has to be made here as well.
            EXPECT_EQ(reason, test.said);
            // What project holds after a refusal is left unchecked.
            continue;
        }
        ASSERT_TRUE(written) << reason;
        EXPECT_EQ(project, test.project);
        // A null said demands that there be no notes, and is tested first because a string cannot
        // be built from null. Otherwise exactly one note is expected, even where quotes were
        // replaced in several places, as with "Les" in both TITLE and NAME.
        EXPECT_EQ(notes, test.said == nullptr ? std::vector<std::string>()
                                              : std::vector<std::string>{test.said});
    }
}

TEST(DiscProject, RefusesATitleFormatWithAnUnknownPlaceholder) {
    std::string reason;
    // The placeholders may come in either order, and %% stands for a single percent sign, so the
    // "100%%" at the end is no unfinished placeholder.
    EXPECT_TRUE(host::CheckTitleFormat("%t / %p, 100%%", &reason));
    EXPECT_FALSE(host::CheckTitleFormat("%a - %t", &reason));
    // The message repeats the format as it was given, so the user can find the wrong letter, here
    // the a after the first %.
    EXPECT_EQ(reason, "--title-format %a - %t: a % must be followed by p (the performer), t (the "
                      "title) or % (for itself), as in \"%p - %t\"");
}

} // namespace
