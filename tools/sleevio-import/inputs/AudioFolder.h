// An album as audio files: a folder of them (and of its discs' subfolders), or the files
// themselves, read with TagLib (AudioTags.h) into one disc, or one a disc of a set.
#pragma once

#include "inputs/InputConverter.h"

namespace host {

// The most audio files one input is read from.
const size_t kMaxAudioFiles = 999;

// The converter of audio folders and files: it claims a folder, or the files named with the
// input (ConverterInput::files).
const InputConverter &AudioFolderConverter();

// True when the file (as the system names it) is an audio file TagLib reads.
bool IsAudioFile(const std::string &path);

} // namespace host
