// A disc burner's table of contents (cdrdao's .toc: CD_DA, CD_TEXT blocks, TRACK AUDIO, FILE
// "…" start length), which shares the extension with Sleevio's projects: the disc's and the
// tracks' titles and performers from CD-Text language 0, the lengths from the FILE, SILENCE,
// ZERO and PREGAP lines, data tracks left out.
#pragma once

#include "inputs/InputConverter.h"

#include <functional>
#include <string>

namespace host {

// The playing length of a file the table names, for a FILE line without one; false with the
// reason.
typedef std::function<bool(const std::string &file, CueFrames *length, std::string *reason)>
    TocFileLength;

// True when the text is a burner's table of contents: its first statement a disc type (CD_DA,
// CD_ROM, CD_ROM_XA, CD_I) or a TRACK of a mode (TRACK AUDIO).
bool IsBurnerToc(const std::string &text);

// Reads the table (its text in codePage) into disc, texts in UTF-8. False with "line N: what is
// wrong".
bool ReadBurnerToc(const std::string &text, unsigned codePage, const TocFileLength &fileLength,
                   ConvertedDisc *disc, std::string *error);

// The converter of burners' tables: the lengths a FILE line leaves out from the files beside
// the table, the cover from --cover or beside it.
const InputConverter &BurnerTocConverter();

} // namespace host
