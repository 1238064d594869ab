// A disc in a drive, or a disc image (a cue sheet with its BIN file, a burner's .toc with its
// data file, an NRG image): its table of contents and CD-Text read with libcdio (Debian:
// libcdio-dev). POSIX only: the Windows build says so.
#pragma once

#include "inputs/InputConverter.h"

#include <string>
#include <vector>

namespace host {

struct DiscTrackEntry {
    int number = 0;
    bool audio = true;
    CueFrames start = 0;  // from the disc's first sector
    CueFrames length = 0; // to the next track's start, or the lead-out
    std::string title;    // CD-Text, UTF-8; empty without
    std::string performer;
};

struct DiscContents {
    bool cdText = false;
    std::string title; // CD-Text, UTF-8
    std::string performer;
    std::vector<DiscTrackEntry> tracks;
};

// Reads the disc in source: a device, an image file libcdio opens, or empty for the system's
// CD drive. False with the reason (libcdio's own words where it gives some).
bool ReadDiscContents(const std::string &source, DiscContents *contents, std::string *reason);

// The converter of discs and disc images (--disc): the input is a device or an image, or empty
// for the system's drive.
const InputConverter &DiscImageConverter();

} // namespace host
