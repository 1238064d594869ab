// VkOleStream: a stream file over a COM IStream, through a costream it creates. The exporter
// writes the new document into the host's stream through it.
#pragma once

#include "file/StreamFile.h"
#include "platform/com.h"

class costream;

class VkOleStream : public VkStreamFile {
public:
    // Attaches stream without adding a reference (closing the file releases one) and takes
    // the open mode from the stream's statistics.
    VkOleStream(IStream *stream, uint32 bufferSize, BOOL primary, BOOL secondary);
    ~VkOleStream() override;

    BOOL IsExternalFile() override;
    BOOL IsUsable() override;
    // The low 32 bits of the stream's size (IStream::Stat); 0 when it is not known.
    uint32 DataSize() override;
    // Flushes the pending output and releases the IStream.
    void CloseFile() override;

    // Creates the compound document named by path and its "CONTENTS" stream. Structured
    // storage exists on Windows only: elsewhere this is FALSE with 29703.
    virtual BOOL OpenPath(PathName path, int32 mode, int32 share);
    // Attaches stream when none is attached yet.
    virtual BOOL AttachStream(IStream *stream);

private:
    // The costream, or null when the stream was replaced by another kind.
    costream *ComStream();
    void TakeOpenMode();
};
