// The playing length of an audio file a cue sheet or a burner's table names: whatever TagLib
// reads (AudioTags.h: WAVE, FLAC, MP3, Ogg, AIFF, ...), and BINARY (raw CD audio, 2352 bytes a
// frame) by its size.
#pragma once

#include "inputs/InputConverter.h"

#include <string>

namespace host {

// The length of the file path (as the system names it) of the cue type given; false with the
// reason, which names the file.
bool AudioFileLength(const std::string &path, const std::string &type, CueFrames *length,
                     std::string *reason);

// The file a sheet's FILE names: the name relative to the sheet's folder (or absolute), or,
// when nothing has that name, the same name with the extension .flac or .wav, as rippers keep
// the sheet when they convert the audio. Empty when none exists; a name that is there but no
// regular file is returned, for AudioFileLength to say what it is.
std::string FindSheetFile(const std::string &sheetFolder, const std::string &name);

} // namespace host
