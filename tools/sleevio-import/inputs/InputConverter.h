// The inputs a user has besides a Sleevio project (cue sheets, a burner's table of contents,
// audio files, a disc or disc image), each read by a converter of its own into one shape: a
// disc's title and performer, its tracks with their times, its cover and what the reading
// noticed. The project writer (DiscProject.h) turns that into the project the filter reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// A position or length in CD frames: 75 to the second.
typedef int64_t CueFrames;
const CueFrames kFramesPerSecond = 75;
// A time or position that the input does not tell.
const CueFrames kUnknownFrames = -1;

// mm:ss:ff of a position.
std::string FramesText(CueFrames frames);

struct ConvertedTrack {
    std::string title;                 // UTF-8; empty when the input names none
    std::string performer;             // UTF-8; empty when the input names none
    CueFrames start = kUnknownFrames;  // where the track starts on the disc
    CueFrames length = kUnknownFrames; // how long it plays
};

// A disc as an input describes it, all texts in UTF-8.
struct ConvertedDisc {
    std::string title;
    std::string performer;
    // The disc's number in a set of several (a folder of two discs), 0 for a disc alone.
    int number = 0;
    std::vector<ConvertedTrack> tracks;
    // The cover: a picture file (as the system names it), or the bytes of a picture the input
    // holds (an audio file's embedded cover) with the file name to give them (cover.jpg).
    std::string coverPath;
    std::string coverBytes;
    std::string coverName;
    // What the reading noticed: warnings are always shown, notes with -v; for a text input the
    // code page chosen for it (shown as a note even without -v) and whether a code page given
    // cannot read some of its characters.
    std::vector<std::string> warnings;
    std::vector<std::string> notes;
    std::string encodingNote;
    bool unreadableCharacters = false;
};

// What a converter is given.
struct ConverterInput {
    std::string path;               // the input as the system names it, absolute
    std::vector<std::string> files; // the audio files named with it, for the audio converter
    std::string bytes;              // a text input's bytes (read by the caller); else empty
    std::string cover;              // --cover, absolute; or empty
    unsigned codePage = 0;          // the code page the user gave, 0 for none
    bool verbose = false;
};

// One kind of input. Each converter says from the input's content whether it is its kind, and
// reads it into one disc, or several (a folder of a set of discs).
class InputConverter {
public:
    virtual ~InputConverter() = default;
    // The kind in messages: "cue sheet", "audio folder", ...
    virtual const char *Kind() const = 0;
    // True when the input is of this kind.
    virtual bool Claims(const ConverterInput &input) const = 0;
    // The discs the input describes; false with the reason (naming no file: the caller
    // names the input).
    virtual bool Convert(const ConverterInput &input, std::vector<ConvertedDisc> *discs,
                         std::string *reason) const = 0;
};

} // namespace host
