// Reading a replacement picture whole: the record rewriter stores the bytes of the file a
// project names in the picture record it rebuilds, and never stores part of them.
#pragma once

#include "platform/types.h"

#include <memory>

struct PictureBytes {
    std::unique_ptr<uint8[]> data;
    uint32 size = 0;
};

// The bytes of the file at path (8-bit text of the ANSI code page) when it is a regular file
// of at most maxSize bytes and all of them could be read. False otherwise (no such file, not
// a regular file, unreadable, larger than maxSize, ending before the size it reported, or out
// of memory), with picture left empty.
bool ReadPictureFile(const char *path, uint64 maxSize, PictureBytes *picture);
