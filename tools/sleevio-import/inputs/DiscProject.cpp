// The filter reads a project's texts between double quotes up to the next one, and a line ends
// its text: a double quote becomes a typographic one, a line break or other control character
// a space. The en dash and typographic quotes fall back to ASCII in a code page without them.
#include "inputs/DiscProject.h"

#include "EncodingCheck.h"
#include "platform/text.h"

#include <cstdio>

namespace host {

const char kDefaultTitleFormat[] = "%p \xE2\x80\x93 %t";

namespace {

// The project's track positions are read as two-digit minutes.
const CueFrames kLastPlaceable = (99 * 60 + 59) * kFramesPerSecond + 74;

const char kEnDash[] = "\xE2\x80\x93";
const char kOpeningQuote[] = "\xE2\x80\x9C";
const char kClosingQuote[] = "\xE2\x80\x9D";

void ReplaceAll(std::string *text, const std::string &from, const std::string &to) {
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at)) {
        text->replace(at, from.size(), to);
        at += to.size();
    }
}

// A text a project line can hold: control characters as spaces, double quotes as typographic
// ones, opening and closing in turn; changed tells whether there were double quotes.
std::string ProjectValue(const std::string &text, bool *quoted) {
    std::string value;
    bool open = false;
    for (const char c : text) {
        if (c == '"') {
            value += open ? kClosingQuote : kOpeningQuote;
            open = !open;
            *quoted = true;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            value += ' ';
        } else {
            value += c;
        }
    }
    const size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::string();
    return value.substr(start, value.find_last_not_of(' ') - start + 1);
}

// The UTF-8 text in the ANSI code page: with the typographic characters where the code page
// has them, else with their ASCII stand-ins.
bool ToAnsi(const std::string &text, std::string *ansi, std::string *reason) {
    std::string plain = text;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::u16string units;
        if (platform::CodePageToWide(platform::kCodePageUtf8, plain.data(), plain.size(), &units) &&
            platform::WideToAnsi(units.data(), units.size(), ansi))
            return true;
        ReplaceAll(&plain, kEnDash, "-");
        ReplaceAll(&plain, kOpeningQuote, "'");
        ReplaceAll(&plain, kClosingQuote, "'");
    }
    *reason = "the text \"" + ShownText(text, platform::kCodePageUtf8) +
              "\" cannot be written in " + CodePageName(platform::AnsiCodePage()) +
              ", the code page in use" +
              (platform::AnsiCodePage() != platform::kCodePageUtf8
                   ? ": import with --codepage 65001, which writes every character"
                   : std::string());
    return false;
}

// The title line of the disc: the format when it has a performer and a title, else the one it
// has.
std::string DiscTitle(const ConvertedDisc &disc, const std::string &format) {
    if (disc.performer.empty() || disc.title.empty())
        return disc.title.empty() ? disc.performer : disc.title;
    std::string title;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            title += format[i];
            continue;
        }
        const char what = format[++i];
        title += what == 'p' ? disc.performer : what == 't' ? disc.title : std::string(1, what);
    }
    return title;
}

// A compilation: a track whose performer is not the disc's.
bool IsCompilation(const ConvertedDisc &disc) {
    for (const ConvertedTrack &track : disc.tracks) {
        if (!track.performer.empty() && track.performer != disc.performer)
            return true;
    }
    return false;
}

// The starts and lengths the input did not tell that the others give: a length from the next
// track's start, a start from the track before.
std::vector<ConvertedTrack> FilledTimes(const std::vector<ConvertedTrack> &given) {
    std::vector<ConvertedTrack> tracks = given;
    for (size_t i = 0; i < tracks.size(); ++i) {
        ConvertedTrack &track = tracks[i];
        if (track.start == kUnknownFrames) {
            if (i == 0)
                track.start = 0;
            else if (tracks[i - 1].start != kUnknownFrames &&
                     tracks[i - 1].length != kUnknownFrames)
                track.start = tracks[i - 1].start + tracks[i - 1].length;
        }
    }
    for (size_t i = 0; i + 1 < tracks.size(); ++i) {
        if (tracks[i].length == kUnknownFrames && tracks[i].start != kUnknownFrames &&
            tracks[i + 1].start != kUnknownFrames && tracks[i + 1].start >= tracks[i].start)
            tracks[i].length = tracks[i + 1].start - tracks[i].start;
    }
    return tracks;
}

// The first track (from 1) whose time of the kind is not known; 0 when all are.
size_t FirstUnknown(const std::vector<ConvertedTrack> &tracks, bool lengths) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        if ((lengths ? tracks[i].length : tracks[i].start) == kUnknownFrames)
            return i + 1;
    }
    return 0;
}

} // namespace

std::string FramesText(CueFrames frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(frames / kFramesPerSecond / 60),
                  static_cast<long long>(frames / kFramesPerSecond % 60),
                  static_cast<long long>(frames % kFramesPerSecond));
    return text;
}

bool CheckTitleFormat(const std::string &format, std::string *reason) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 == format.size() ||
            (format[i + 1] != 'p' && format[i + 1] != 't' && format[i + 1] != '%')) {
            *reason = "--title-format " + ShownText(format, platform::kCodePageUtf8) +
                      ": a % must be followed by p (the performer), t (the title) or % (for "
                      "itself), as in \"%p - %t\"";
            return false;
        }
        ++i;
    }
    return true;
}

bool DiscProjectText(const ConvertedDisc &disc, const ProjectStyle &style, const std::string &cover,
                     std::string *text, std::vector<std::string> *notes, std::string *reason) {
    bool quoted = false;
    ConvertedDisc clean = disc;
    clean.title = ProjectValue(disc.title, &quoted);
    clean.performer = ProjectValue(disc.performer, &quoted);
    for (ConvertedTrack &track : clean.tracks) {
        track.title = ProjectValue(track.title, &quoted);
        track.performer = ProjectValue(track.performer, &quoted);
    }
    const std::vector<ConvertedTrack> tracks = FilledTimes(clean.tracks);
    const size_t unknownLength = FirstUnknown(tracks, true);
    bool lengths = style.times == TrackTimes::kLength;
    if (style.times == TrackTimes::kAuto) {
        lengths = unknownLength == 0;
        if (!lengths && !tracks.empty())
            notes->push_back("the times are the tracks' start positions: the length of track " +
                             std::to_string(unknownLength) + " is not known");
    }
    if (lengths && unknownLength != 0) {
        *reason = "the length of track " + std::to_string(unknownLength) +
                  " is not known; --times start shows where each track starts";
        return false;
    }
    const size_t unknownStart = FirstUnknown(tracks, false);
    if (!lengths && unknownStart != 0) {
        *reason = "where track " + std::to_string(unknownStart) +
                  " starts is not known; --times length shows each track's length";
        return false;
    }

    std::string ansi;
    std::string project;
    // A line with an empty quoted text would stop the reading of every line after it, so a
    // missing title or name is left out.
    const std::string title = DiscTitle(clean, style.titleFormat);
    if (!title.empty()) {
        if (!ToAnsi(title, &ansi, reason))
            return false;
        project += "TITLE \"" + ansi + "\"\r\n";
    }
    if (!clean.performer.empty()) {
        if (!ToAnsi(clean.performer, &ansi, reason))
            return false;
        project += "NAME \"" + ansi + "\"\r\n";
    }
    if (!cover.empty())
        project += "COVERBMP " + cover + "\r\n";
    const bool compilation = IsCompilation(clean);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const ConvertedTrack &track = tracks[i];
        std::string name = track.title.empty() ? "Track " + std::to_string(i + 1) : track.title;
        if (compilation && !track.performer.empty())
            name = track.performer + " " + kEnDash + " " + name;
        const CueFrames time = lengths ? track.length : track.start;
        if (time > kLastPlaceable) {
            *reason = "track " + std::to_string(i + 1) + (lengths ? " lasts " : " starts at ") +
                      FramesText(time) + ", past the 99:59:74 a project can hold" +
                      (lengths ? "" : "; --times length shows each track's length");
            return false;
        }
        if (!ToAnsi(name, &ansi, reason))
            return false;
        project += "INDEX AT " + FramesText(time) + " \"" + ansi + "\"\r\n";
    }
    if (quoted)
        notes->push_back("the double quotes in the texts became typographic ones: a project "
                         "cannot hold a double quote inside a text");
    *text = project;
    return true;
}

} // namespace host
