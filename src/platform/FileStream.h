// The file stream of both targets: the stream's own position, the argument and access checks and
// the transfer loops. Each target supplies the system's file under it (SharedFile) and opens it.
#pragma once

#include "platform/StreamBase.h"

namespace platform {

// The system's open file under a file stream and its clones, closed with the last of them. Every
// transfer names its offset, so that the streams sharing the file keep positions of their own.
class SharedFile {
public:
    virtual ~SharedFile() = default;

    // Reads up to count bytes at offset (fewer is fine); *got is 0 at the end of the file.
    // False on a read fault.
    virtual bool ReadAt(uint64 offset, void *buffer, ULONG count, ULONG *got) = 0;
    // Writes up to count bytes at offset (fewer is fine); on failure, the stream error of the
    // system's reason.
    virtual HRESULT WriteAt(uint64 offset, const void *buffer, ULONG count, ULONG *put) = 0;
    // Cuts or extends the file to size bytes, which is at most INT64_MAX.
    virtual HRESULT Truncate(uint64 size) = 0;
    virtual bool Size(uint64 *size) = 0;

    ULONG m_nUsers = 1;
};

class FileStream : public StreamBase {
public:
    // Takes over the caller's use of file; mode is STGM_READ or STGM_READWRITE.
    FileStream(SharedFile *file, DWORD mode) : StreamBase(mode), m_pFile(file) {}

    // S_FALSE when the end of the file comes first.
    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override;
    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;

protected:
    bool Size(uint64 *size) override { return m_pFile->Size(size); }
    StreamBase *NewClone() override;

private:
    ~FileStream() override;

    SharedFile *m_pFile;
};

// Wraps an opened file in a new stream for the caller: S_OK with *stream set, or E_OUTOFMEMORY
// with the file closed.
HRESULT HandOverFileStream(SharedFile *file, DWORD mode, IStream **stream);

} // namespace platform
