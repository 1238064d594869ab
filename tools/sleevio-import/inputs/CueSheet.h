// Cue sheets as rippers and burners write them, read into a converted disc: the disc's TITLE
// and PERFORMER, and for each audio TRACK its TITLE, PERFORMER, the place of its INDEX 01 on
// the disc and how long it lasts.
#pragma once

#include "inputs/InputConverter.h"

#include <functional>
#include <string>

namespace host {

// The length of a FILE of the sheet, asked for each FILE that another FILE follows, and for the
// last one: the file name as written and its type (WAVE, BINARY, ...). False, with the reason,
// when it cannot be known.
typedef std::function<bool(const std::string &file, const std::string &type, CueFrames *length,
                           std::string *reason)>
    CueFileLength;

// True when the text (after a byte-order mark) is a cue sheet: a line of it a FILE command or a
// TRACK with a number.
bool IsCueSheetText(const std::string &text);

// Reads the sheet's bytes, which are in codePage (UTF-8 after a UTF-8 byte-order mark, UTF-16
// after a UTF-16 one, whatever codePage says), into disc, its texts in UTF-8; data tracks are
// left out with a note. False with "line N: what is wrong" (or what cannot be placed on the
// disc timeline, or UTF-16 that is damaged).
bool ReadCueSheet(const std::string &bytes, unsigned codePage, const CueFileLength &fileLength,
                  ConvertedDisc *disc, std::string *error);
// The same, the bytes read as UTF-8 when they are UTF-8, else in the ANSI code page.
bool ReadCueSheet(const std::string &bytes, const CueFileLength &fileLength, ConvertedDisc *disc,
                  std::string *error);

// The converter of cue sheets: the lengths of the audio files from the files beside the
// sheet, the cover from --cover or beside it.
const InputConverter &CueSheetConverter();

} // namespace host
