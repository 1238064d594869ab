// VkDiskFile: a stream file over a disk file it opens by path name, through a std::fstream
// created with the file. The importer reads templates through it.
#pragma once

#include "file/StreamFile.h"

#include <fstream>

class VkDiskFile : public VkStreamFile {
public:
    VkDiskFile(uint32 bufferSize, BOOL primary, BOOL secondary);
    ~VkDiskFile() override;

    BOOL IsExternalFile() override;
    BOOL IsUsable() override;
    // The size of the named file, measured apart from the file's own stream; 0 when it
    // cannot be opened.
    uint32 DataSize() override;
    void CloseFile() override;
    // The path, or when it is too long the file's name, cut at its front behind "...".
    BOOL DescribeName(StringBase *out) override;
    PathName FilePath() override;
    int32 NativeHandle() override;

    // Opens the file named by path with the open-mode bits of mode plus binary, others
    // allowed to read and write it; share is not used. FALSE with 29703 when it fails.
    virtual BOOL OpenPath(PathName path, int32 mode, int32 share);

private:
    // The file stream, or null when the stream was replaced by another kind.
    std::fstream *FileStream();

    PathName m_path;
};
