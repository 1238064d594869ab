// The disc timeline: the FILEs of a sheet lie one after the other on the disc, each starting
// where the one before ends, so the length of every FILE that another follows is needed; an
// INDEX is a position within the FILE it follows. PREGAP and POSTGAP are silence that no file
// holds, added to the timeline before the track's INDEX 01 and after the track's data. INDEX 00
// marks where a track's pregap in the file begins; the track itself starts at INDEX 01. A track
// lasts until the next one's INDEX 01, the last one until the end of its FILE. A quoted value
// runs to the last double quote of its line, so that a title may hold double quotes.
#include "inputs/CueSheet.h"

#include "EncodingCheck.h"
#include "HostSystem.h"
#include "inputs/AudioLength.h"
#include "inputs/CoverSearch.h"
#include "inputs/InputText.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>

namespace host {

namespace {

// The project's track positions are read as two-digit minutes.
const CueFrames kLastPlaceable = (99 * 60 + 59) * kFramesPerSecond + 74;
const int kMaxTrackNumber = 99;

// A track of the sheet as it is read: its number, texts and place, and whether it holds audio.
struct CueTrack {
    int number = 0;
    bool audio = true;
    std::string type;
    ConvertedTrack converted;
};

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

// A value: the text between the first double quote and the last one of the line (writers put
// a title's own quotes inside), or the rest of the line unquoted.
bool TakeValue(Reader *reader, std::string *rest, std::string *value) {
    const std::string text = Trim(*rest);
    if (text.empty() || text[0] != '"') {
        *value = text;
        rest->clear();
        return true;
    }
    const size_t close = text.rfind('"');
    if (close == 0)
        return reader->Fail("the value " + ShownText(text, reader->codePage) +
                            " has no closing double quote");
    *value = text.substr(1, close - 1);
    *rest = Trim(text.substr(close + 1));
    return true;
}

// A text of the sheet in UTF-8.
bool ToUtf8(Reader *reader, const std::string &text, std::string *utf8) {
    if (!InputTextToUtf8(text, reader->codePage, utf8))
        return reader->Fail("the text \"" + ShownText(text, reader->codePage) +
                            "\" cannot be read in " + CodePageName(reader->codePage));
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
        return reader->Fail("\"" + ShownText(text, reader->codePage) +
                            "\" is not a time mm:ss:ff (seconds below 60, frames below 75)");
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
            return reader->Fail("FILE \"" + ShownText(name, reader->codePage) +
                                "\" follows FILE \"" + ShownText(before.name, reader->codePage) +
                                "\", whose length is needed to place it on the disc: " + reason);
        if (timeline->lastIndex > length)
            return reader->Fail("an INDEX of FILE \"" + ShownText(before.name, reader->codePage) +
                                "\" lies past its end (" + FramesText(length) + ")");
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
    track->converted.start = timeline->files.back().start + at + timeline->silence;
    if (track->converted.start > kLastPlaceable)
        return reader->Fail("track " + std::to_string(track->number) + " starts at " +
                            FramesText(track->converted.start) +
                            " on the disc, past the 99:59:74 a project can hold");
    return true;
}

} // namespace

bool ReadCueSheet(const std::string &bytes, const CueFileLength &fileLength, ConvertedDisc *disc,
                  std::string *error) {
    return ReadCueSheet(bytes, IsUtf8(bytes) ? platform::kCodePageUtf8 : platform::AnsiCodePage(),
                        fileLength, disc, error);
}

bool ReadCueSheet(const std::string &bytes, unsigned codePage, const CueFileLength &fileLength,
                  ConvertedDisc *disc, std::string *error) {
    *disc = ConvertedDisc();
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
    std::vector<CueTrack> tracks;
    const auto finishTrack = [&]() {
        if (!inTrack)
            return true;
        if (!hasIndex01)
            return reader.Fail("track " + std::to_string(track.number) +
                               " has no INDEX 01, so it has no place on the disc");
        tracks.push_back(track);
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
            std::string utf8;
            if (!TakeValue(&reader, &rest, &value) || !ToUtf8(&reader, value, &utf8))
                return false;
            if (command == "TITLE")
                (inTrack ? track.converted.title : disc->title) = utf8;
            else
                (inTrack ? track.converted.performer : disc->performer) = utf8;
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
            track.type = Upper(TakeWord(&rest));
            track.audio = track.type == "AUDIO";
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
    if (tracks.empty()) {
        *error = "the sheet holds no TRACK";
        return false;
    }
    // Each track lasts until the next one, a data track's too; the last one until the end of
    // its FILE, when that file's length is known.
    for (size_t i = 0; i + 1 < tracks.size(); ++i)
        tracks[i].converted.length = tracks[i + 1].converted.start - tracks[i].converted.start;
    const SheetFile &last = timeline.files.back();
    CueFrames length = 0;
    std::string reason;
    if (fileLength(last.name, last.type, &length, &reason) &&
        last.start + length >= tracks.back().converted.start)
        tracks.back().converted.length = last.start + length - tracks.back().converted.start;
    else
        disc->notes.push_back("the length of the last track is not known: FILE \"" +
                              ShownText(last.name, reader.codePage) +
                              "\": " + (reason.empty() ? "ends before the track starts" : reason));
    for (const CueTrack &read : tracks) {
        if (read.audio)
            disc->tracks.push_back(read.converted);
        else
            disc->notes.push_back("track " + std::to_string(read.number) + " (" +
                                  ShownText(read.type, reader.codePage) +
                                  ") holds data, not audio: left out");
    }
    if (disc->tracks.empty()) {
        *error = "the sheet holds no AUDIO track";
        return false;
    }
    if (disc->title.empty())
        disc->warnings.push_back("the sheet has no disc TITLE; the project has none");
    return true;
}

bool IsCueSheetText(const std::string &text) {
    for (std::string line : SplitLines(text)) {
        const std::string command = Upper(TakeWord(&line));
        unsigned number = 0;
        if (command == "FILE" ||
            (command == "TRACK" && std::sscanf(TakeWord(&line).c_str(), "%3u", &number) == 1))
            return true;
    }
    return false;
}

namespace {

class CueSheetReader : public InputConverter {
public:
    const char *Kind() const override { return "cue sheet"; }

    bool Claims(const ConverterInput &input) const override {
        std::string text;
        std::string mark;
        std::string ignored;
        return !input.bytes.empty() &&
               TextAfterByteOrderMark(input.bytes, &text, &mark, &ignored) && IsCueSheetText(text);
    }

    bool Convert(const ConverterInput &input, std::vector<ConvertedDisc> *discs,
                 std::string *reason) const override {
        ConvertedDisc said;
        EncodingDecision decision;
        if (!DecideInputEncoding(input.bytes, input.codePage, input.verbose, &decision, &said,
                                 reason))
            return false;
        const std::filesystem::path sheet = FilePath(input.path);
        const std::string folder = FileName(sheet.parent_path());
        const CueFileLength length = [&](const std::string &file, const std::string &type,
                                         CueFrames *frames, std::string *why) {
            const std::string found = FindSheetFile(folder, file);
            if (found.empty()) {
                *why = "the file is not there";
                return false;
            }
            return AudioFileLength(found, type, frames, why);
        };
        ConvertedDisc disc;
        if (!ReadCueSheet(decision.text, decision.codePage, length, &disc, reason))
            return false;
        TakeEncodingSay(said, &disc);
        disc.coverPath = CoverOfInput(input, &disc.notes);
        discs->push_back(disc);
        return true;
    }
};

} // namespace

const InputConverter &CueSheetConverter() {
    static const CueSheetReader converter;
    return converter;
}

} // namespace host
