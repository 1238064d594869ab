// Cue sheets as rippers and burners write them, turned into Sleevio projects: the disc's TITLE
// and PERFORMER, and for each TRACK its TITLE and the place of its INDEX 01 on the disc.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

// A position or length in CD frames: 75 to the second.
typedef int64_t CueFrames;
const CueFrames kFramesPerSecond = 75;

struct CueTrack {
    int number = 0;
    std::string title;   // in the ANSI code page
    CueFrames start = 0; // INDEX 01 on the disc timeline
};

struct CueDisc {
    std::string title;     // in the ANSI code page; empty when the sheet has none
    std::string performer; // likewise
    std::vector<CueTrack> tracks;
    std::vector<std::string> warnings;
};

// The length of a FILE of the sheet, asked for each FILE that another FILE follows: the file
// name as written and its type (WAVE, BINARY, ...). False, with the reason, when it cannot be
// known.
typedef std::function<bool(const std::string &file, const std::string &type, CueFrames *length,
                           std::string *reason)>
    CueFileLength;

// Reads the sheet's bytes, which are in codePage (UTF-8 after a UTF-8 byte-order mark, UTF-16
// after a UTF-16 one, whatever codePage says); its texts are converted to the ANSI code page.
// False with "line N: what is wrong" (or what cannot be placed on the disc timeline, or UTF-16
// that is damaged).
bool ReadCueSheet(const std::string &bytes, unsigned codePage, const CueFileLength &fileLength,
                  CueDisc *disc, std::string *error);
// The same, the bytes read as UTF-8 when they are UTF-8, else in the ANSI code page.
bool ReadCueSheet(const std::string &bytes, const CueFileLength &fileLength, CueDisc *disc,
                  std::string *error);

// The project text of the disc, in the form Sleevio writes (CR LF line ends); cover is the
// COVERBMP path, or empty for none.
std::string ProjectTextOf(const CueDisc &disc, const std::string &cover);

// mm:ss:ff of a position.
std::string FramesText(CueFrames frames);

} // namespace host
