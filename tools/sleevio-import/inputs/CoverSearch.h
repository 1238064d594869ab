// The cover picture beside an input that names none: the files rippers, players and scanners
// leave in an album's folder, found whatever their case.
#pragma once

#include "inputs/InputConverter.h"

#include <string>
#include <vector>

namespace host {

// The largest JPEG or PNG picture in folder, or in its scans/ or artwork/ subfolder, named
// cover, folder, front, AlbumArt…Large, AlbumArtSmall or ownName (the sheet's or the folder's
// own name), with the extension .jpg, .jpeg or .png, in any case; empty when there is none.
// A candidate that is not a picture is passed over with a note.
std::string FindCoverFile(const std::string &folder, const std::string &ownName,
                          std::vector<std::string> *notes);

// The cover of a file input: --cover, else the one FindCoverFile finds beside it by the file's
// own name.
std::string CoverOfInput(const ConverterInput &input, std::vector<std::string> *notes);

} // namespace host
