// The readers of audio files (TagLib) and of discs and disc images (libcdio) as the tool loads
// them. TagLib is a large C++ library whose loading, with libcdio's, costs every process that
// links them more than the rest of a small import's start, so the readers are a module of their
// own, SleevioMedia.so, loaded only by a run that reads such an input (as the renderer is).
// The module and the tool come from one build, so the entry takes the readers' own C++ types.
#pragma once

#include "inputs/AudioTags.h"
#include "inputs/DiscImage.h"

namespace host {

// The module's file name; it sits beside the tools, in the build tree as when installed.
constexpr char kMediaModuleName[] = "SleevioMedia.so";
// Its one export, with C linkage so that it is found by this name: it gives the readers.
constexpr char kMediaEntryName[] = "SleevioMediaReaders";

struct MediaReaders {
    std::vector<std::string> (*audioFileExtensions)();
    bool (*readAudioFile)(const std::string &path, bool withPicture, AudioFacts *facts,
                          std::string *reason);
    bool (*readDiscContents)(const std::string &source, DiscContents *contents,
                             std::string *reason);
};
typedef const MediaReaders *(*MediaEntry)();

} // namespace host
