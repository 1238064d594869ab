// The disc timeline: the FILEs of a sheet lie one after the other on the disc, each starting
// where the one before ends, so the length of every FILE that another follows is needed; an
// INDEX is a position within the FILE it follows. PREGAP and POSTGAP are silence that no file
// holds, added to the timeline before the track's INDEX 01 and after the track's data. INDEX 00
// marks where a track's pregap in the file begins; the track itself starts at INDEX 01.
#include "CueSheet.h"

#include "EncodingCheck.h"
#include "platform/text.h"

#include <cstdio>

namespace host {

namespace {

// The project's track positions are read as two-digit minutes.
const CueFrames kLastPlaceable = (99 * 60 + 59) * kFramesPerSecond + 74;
const int kMaxTrackNumber = 99;

struct Reader {
    unsigned codePage = 0;
    size_t line = 0;
    std::string *error = nullptr;

    bool Fail(const std::string &what) {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string &text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// The first word of text and the rest after it.
std::string TakeWord(std::string *text) {
    const std::string trimmed = Trim(*text);
    size_t end = 0;
    while (end < trimmed.size() && !IsBlank(trimmed[end]))
        ++end;
    *text = Trim(trimmed.substr(end));
    return trimmed.substr(0, end);
}

std::string Upper(std::string word) {
    for (char &c : word) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return word;
}

// A value: the text between double quotes, or the rest of the line unquoted.
bool TakeValue(Reader *reader, std::string *rest, std::string *value) {
    const std::string text = Trim(*rest);
    if (text.empty() || text[0] != '"') {
        *value = text;
        rest->clear();
        return true;
    }
    const size_t close = text.find('"', 1);
    if (close == std::string::npos)
        return reader->Fail("the value " + text + " has no closing double quote");
    *value = text.substr(1, close - 1);
    *rest = Trim(text.substr(close + 1));
    return true;
}

// A text of the sheet in the ANSI code page.
bool ToAnsi(Reader *reader, const std::string &text, std::string *ansi) {
    std::u16string units;
    if (!platform::CodePageToWide(reader->codePage, text.data(), text.size(), &units) ||
        !platform::WideToAnsi(units.data(), units.size(), ansi))
        return reader->Fail("the text \"" + ShownText(text, reader->codePage) +
                            "\" cannot be written in " + CodePageName(platform::AnsiCodePage()) +
                            ", the code page in use" +
                            (platform::AnsiCodePage() != platform::kCodePageUtf8
                                 ? ": import with --codepage 65001, which writes every character"
                                 : std::string()));
    return true;
}

// mm:ss:ff, with seconds below 60 and frames below 75.
bool ParseTime(Reader *reader, const std::string &text, CueFrames *frames) {
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned frame = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%3u:%2u:%2u%c", &minutes, &seconds, &frame, &end) != 3 ||
        seconds >= 60 || frame >= kFramesPerSecond)
        return reader->Fail("\"" + text + "\" is not a time mm:ss:ff (seconds below 60, frames " +
                            "below 75)");
    *frames = (CueFrames(minutes) * 60 + seconds) * kFramesPerSecond + frame;
    return true;
}

struct SheetFile {
    std::string name;
    std::string type;
    CueFrames start = 0; // on the disc timeline, once placed
    bool placed = false;
};

// The parse state of the sheet: the FILEs, where the current one starts on the disc, and the
// silence PREGAP and POSTGAP added so far.
struct Timeline {
    std::vector<SheetFile> files;
    CueFrames silence = 0;
    CueFrames lastIndex = -1; // the last INDEX of the current FILE, to keep them in order
};

bool StartFile(Reader *reader, Timeline *timeline, const std::string &name, const std::string &type,
               const CueFileLength &fileLength) {
    SheetFile file;
    file.name = name;
    file.type = type;
    if (!timeline->files.empty()) {
        SheetFile &before = timeline->files.back();
        CueFrames length = 0;
        std::string reason;
        if (!fileLength(before.name, before.type, &length, &reason))
            return reader->Fail("FILE \"" + name + "\" follows FILE \"" + before.name +
                                "\", whose length is needed to place it on the disc: " + reason);
        if (timeline->lastIndex > length)
            return reader->Fail("an INDEX of FILE \"" + before.name + "\" lies past its end (" +
                                FramesText(length) + ")");
        file.start = before.start + length;
    }
    timeline->files.push_back(file);
    timeline->lastIndex = -1;
    return true;
}

bool AddIndex(Reader *reader, Timeline *timeline, CueTrack *track, bool *hasIndex01,
              std::string rest) {
    if (timeline->files.empty())
        return reader->Fail("INDEX before any FILE: the sheet must name its FILE first");
    const std::string number = TakeWord(&rest);
    const std::string time = TakeWord(&rest);
    unsigned index = 0;
    char end = 0;
    if (std::sscanf(number.c_str(), "%2u%c", &index, &end) != 1 || index > 99)
        return reader->Fail("INDEX needs a number 00 to 99 and a time mm:ss:ff");
    CueFrames at = 0;
    if (!ParseTime(reader, time, &at))
        return false;
    if (at < timeline->lastIndex)
        return reader->Fail("INDEX " + number + " at " + time +
                            " lies before the INDEX before it in the same FILE");
    timeline->lastIndex = at;
    if (index != 1)
        return true;
    if (*hasIndex01)
        return reader->Fail("track " + std::to_string(track->number) + " has a second INDEX 01");
    *hasIndex01 = true;
    track->start = timeline->files.back().start + at + timeline->silence;
    if (track->start > kLastPlaceable)
        return reader->Fail("track " + std::to_string(track->number) + " starts at " +
                            FramesText(track->start) +
                            " on the disc, past the 99:59:74 a project can hold");
    return true;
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

bool ReadCueSheet(const std::string &bytes, const CueFileLength &fileLength, CueDisc *disc,
                  std::string *error) {
    return ReadCueSheet(bytes, IsUtf8(bytes) ? platform::kCodePageUtf8 : platform::AnsiCodePage(),
                        fileLength, disc, error);
}

bool ReadCueSheet(const std::string &bytes, unsigned codePage, const CueFileLength &fileLength,
                  CueDisc *disc, std::string *error) {
    *disc = CueDisc();
    std::string text;
    std::string mark;
    if (!TextAfterByteOrderMark(bytes, &text, &mark, error))
        return false;
    Reader reader;
    reader.error = error;
    reader.codePage = !mark.empty() ? platform::kCodePageUtf8 : codePage;
    Timeline timeline;
    bool inTrack = false;
    bool hasIndex01 = false;
    CueTrack track;
    const auto finishTrack = [&]() {
        if (!inTrack)
            return true;
        if (!hasIndex01)
            return reader.Fail("track " + std::to_string(track.number) +
                               " has no INDEX 01, so it has no place on the disc");
        if (track.title.empty())
            track.title = "Track " + std::to_string(track.number);
        disc->tracks.push_back(track);
        return true;
    };
    for (std::string line : SplitLines(text)) {
        ++reader.line;
        // The project's texts end at a NUL byte, and its data at a Ctrl-Z: either would cut the
        // project short.
        if (line.find('\0') != std::string::npos)
            return reader.Fail("holds a NUL byte, which text does not: a sheet in UTF-16 needs "
                               "its byte-order mark (or save it as UTF-8)");
        if (line.find('\x1A') != std::string::npos)
            return reader.Fail("holds a Ctrl-Z byte (0x1A), which would end the project made "
                               "from the sheet there: remove it from the sheet");
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string rest = line;
        const std::string command = Upper(TakeWord(&rest));
        if (command.empty() || command == "REM")
            continue;
        if (command == "TITLE" || command == "PERFORMER") {
            std::string value;
            std::string ansi;
            if (!TakeValue(&reader, &rest, &value) || !ToAnsi(&reader, value, &ansi))
                return false;
            // A double quote would end the project's quoted text early.
            for (char &c : ansi) {
                if (c == '"')
                    c = '\'';
            }
            // A track's PERFORMER is not part of the project's track line.
            if (command == "TITLE")
                (inTrack ? track.title : disc->title) = ansi;
            else if (!inTrack)
                disc->performer = ansi;
        } else if (command == "FILE") {
            // FILE "name" TYPE, or an unquoted name: all words before the last.
            std::string name;
            std::string type;
            if (Trim(rest).compare(0, 1, "\"") == 0) {
                if (!TakeValue(&reader, &rest, &name))
                    return false;
                type = Upper(TakeWord(&rest));
            } else {
                const std::string all = Trim(rest);
                const size_t blank = all.find_last_of(" \t");
                name = blank == std::string::npos ? all : Trim(all.substr(0, blank));
                type = blank == std::string::npos ? "" : Upper(all.substr(blank + 1));
            }
            if (name.empty())
                return reader.Fail("FILE needs a file name");
            if (!StartFile(&reader, &timeline, name, type, fileLength))
                return false;
        } else if (command == "TRACK") {
            if (!finishTrack())
                return false;
            const std::string number = TakeWord(&rest);
            unsigned value = 0;
            char extra = 0;
            if (std::sscanf(number.c_str(), "%3u%c", &value, &extra) != 1 || value < 1 ||
                value > kMaxTrackNumber)
                return reader.Fail("TRACK needs a number 01 to 99");
            if (timeline.files.empty())
                return reader.Fail("TRACK before any FILE: the sheet must name its FILE first");
            track = CueTrack();
            track.number = static_cast<int>(value);
            inTrack = true;
            hasIndex01 = false;
        } else if (command == "INDEX") {
            if (!inTrack)
                return reader.Fail("INDEX outside a TRACK");
            if (!AddIndex(&reader, &timeline, &track, &hasIndex01, rest))
                return false;
        } else if (command == "PREGAP" || command == "POSTGAP") {
            if (!inTrack)
                return reader.Fail(command + " outside a TRACK");
            if (command == "PREGAP" && hasIndex01)
                return reader.Fail("PREGAP after the track's INDEX 01: it must come before");
            CueFrames length = 0;
            if (!ParseTime(&reader, TakeWord(&rest), &length))
                return false;
            timeline.silence += length;
        }
        // CATALOG, CDTEXTFILE, FLAGS, ISRC and SONGWRITER say nothing a project holds.
    }
    if (!finishTrack())
        return false;
    if (disc->tracks.empty()) {
        *error = "the sheet holds no TRACK";
        return false;
    }
    if (disc->title.empty())
        disc->warnings.push_back("the sheet has no disc TITLE; the project has none");
    return true;
}

std::string ProjectTextOf(const CueDisc &disc, const std::string &cover) {
    // A line with an empty quoted text would stop the reading of every line after it, so a
    // missing title or name is left out.
    std::string text;
    if (!disc.title.empty())
        text += "TITLE \"" + disc.title + "\"\r\n";
    if (!disc.performer.empty())
        text += "NAME \"" + disc.performer + "\"\r\n";
    if (!cover.empty())
        text += "COVERBMP " + cover + "\r\n";
    for (const CueTrack &track : disc.tracks)
        text += "INDEX AT " + FramesText(track.start) + " \"" + track.title + "\"\r\n";
    return text;
}

} // namespace host
