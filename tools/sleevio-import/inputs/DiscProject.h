// The project a converted disc becomes: its title line made of the performer and the title
// (--title-format), a compilation's track performers in the track titles, the times shown
// (--times), texts a project can hold, in the ANSI code page of the run.
#pragma once

#include "inputs/InputConverter.h"

#include <string>
#include <vector>

namespace host {

// The times the track lines carry (--times).
enum class TrackTimes {
    kAuto,   // the lengths when every one is known, else the start positions
    kLength, // each track's length
    kStart,  // where each track starts on the disc
};

// The title line when the disc has both: %p the performer, %t the title, %% a percent sign.
extern const char kDefaultTitleFormat[];

struct ProjectStyle {
    TrackTimes times = TrackTimes::kAuto;
    std::string titleFormat = kDefaultTitleFormat; // UTF-8
};

// True when format is a title format; else false with the reason.
bool CheckTitleFormat(const std::string &format, std::string *reason);

// The project text of the disc in the form Sleevio writes (CR LF line ends) and in the ANSI
// code page of the run; cover is the COVERBMP path (in that code page), or empty for none.
// Notes say what was changed for the project (double quotes, unknown lengths). False with the
// reason when a text cannot be written in the code page or a time does not fit a project.
bool DiscProjectText(const ConvertedDisc &disc, const ProjectStyle &style, const std::string &cover,
                     std::string *text, std::vector<std::string> *notes, std::string *reason);

} // namespace host
