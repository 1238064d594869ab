// Reading a replacement picture whole: the record rewriter stores the bytes of the file a
// project names in the picture record it rebuilds, and never stores part of them.
#pragma once

#include "platform/types.h"

#include <memory>
#include <string>

struct PictureBytes {
    std::unique_ptr<uint8[]> data;
    uint32 size = 0;
};

// The bytes of the file at path (8-bit text of the ANSI code page) when it is a regular file
// of at most maxSize bytes and all of them could be read. False otherwise (no such file, not
// a regular file, unreadable, larger than maxSize, ending before the size it reported, or out
// of memory), with picture left empty.
bool ReadPictureFile(const char *path, uint64 maxSize, PictureBytes *picture);

// The picture files of one import, each read once for all the records that show it (a label
// shows its cover on the disc and in the booklet). The bytes of one file are kept at a time and
// dropped before another is read, so that no more is held than while a record is built.
class PictureReader {
public:
    // The file's bytes as ReadPictureFile reads them with maxSize; null when that fails.
    const PictureBytes *Read(const std::string &path, uint64 maxSize);
    // Forgets the bytes kept.
    void Clear();

private:
    std::string m_sPath;
    PictureBytes m_picture;
    bool m_bKept = false;
};
