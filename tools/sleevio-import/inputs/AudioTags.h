// What an audio file tells of itself: its tags (album, artists, title, track and disc numbers),
// its playing length and its embedded cover, read with TagLib (Debian: libtag1-dev) from the
// file's content, whatever its extension. POSIX only: the Windows build says so.
#pragma once

#include "inputs/InputConverter.h"

#include <string>
#include <vector>

namespace host {

struct AudioFacts {
    // UTF-8; empty when the file has no such tag.
    std::string title;
    std::string artist;
    std::string albumArtist;
    std::string album;
    int track = 0; // 0 when not tagged
    int disc = 0;  // likewise
    CueFrames length = kUnknownFrames;
    // The front cover's bytes, else those of the first picture the file holds; empty for none.
    std::string picture;
    bool frontCover = false;
};

// True when audio files can be read on this system; else false with the reason.
bool AudioFilesReadable(std::string *reason);

// The extensions (lower case, with the dot) of the audio files TagLib reads, by which a folder's
// audio files are told from its other files.
std::vector<std::string> AudioFileExtensions();

// Reads the file (as the system names it), a regular file only. False with the reason when it
// is not one, cannot be read, or TagLib reads no audio in it; withPicture asks for the cover.
bool ReadAudioFile(const std::string &path, bool withPicture, AudioFacts *facts,
                   std::string *reason);

} // namespace host
