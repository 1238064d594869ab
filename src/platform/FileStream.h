// The file stream of both targets: the stream's own position, the argument and access checks and
// the transfer loops over one block of buffered bytes. Each target supplies the system's file
// under it (SharedFile) and opens it.
#pragma once

#include "platform/StreamBase.h"

#include <memory>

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
    // The block the streams over the file share, so that clones see each other's bytes: read
    // ahead, or written and not yet on the file (dirty). Small transfers are gathered into it,
    // so the system is asked for whole blocks.
    std::unique_ptr<uint8[]> m_pBlock;
    uint64 m_nBlockStart = 0;
    ULONG m_nBlockFill = 0;
    bool m_bBlockDirty = false;
    // The first write the system refused: bytes a Write accepted are lost, so every later Write
    // and Commit fail with it.
    HRESULT m_hWriteFailure = S_OK;
};

class FileStream : public StreamBase {
public:
    // Takes over the caller's use of file; mode is STGM_READ or STGM_READWRITE.
    FileStream(SharedFile *file, DWORD mode) : StreamBase(mode), m_pFile(file) {}

    // S_FALSE when the end of the file comes first.
    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override;
    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    // Puts the written bytes still in the block on the file: S_OK only when every write since
    // the file was opened reached it.
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;

protected:
    bool Size(uint64 *size) override;
    StreamBase *NewClone() override;

private:
    ~FileStream() override;

    // The block, allocated at its first use; null when there is no memory for it (transfers
    // then go to the system directly).
    uint8 *Block();
    // Writes the dirty block to the file and empties the block; the write failure, if any.
    HRESULT FlushBlock();
    // Reads or writes straight between the caller's bytes and the file.
    HRESULT ReadDirect(uint64 offset, uint8 *buffer, ULONG count, ULONG *got);
    HRESULT WriteDirect(uint64 offset, const uint8 *buffer, ULONG count);

    SharedFile *m_pFile;
};

// Wraps an opened file in a new stream for the caller: S_OK with *stream set, or E_OUTOFMEMORY
// with the file closed.
HRESULT HandOverFileStream(SharedFile *file, DWORD mode, IStream **stream);

} // namespace platform
