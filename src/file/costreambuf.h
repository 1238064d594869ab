// costreambuf: a standard stream buffer over a COM IStream, with a get area and a put area of
// 512 bytes each. The put area holds 511 bytes of pending output and keeps its last byte for
// the character that overflows it; reading first writes pending output, and writing pending
// output first gives unread input back by seeking the IStream backwards.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

#include <memory>
#include <streambuf>

class costreambuf : public std::streambuf {
public:
    // Attaches stream (when not null) without adding a reference; closing releases one.
    costreambuf(IStream *stream, uint32 bufferSize);
    costreambuf(const costreambuf &) = delete;
    // Closes an attached stream: pending output is written and the stream released.
    ~costreambuf() override;

    virtual BOOL HasStream();
    virtual IStream *StreamPointer();
    // The attached stream's open mode (and share value, when share is not null) from its
    // statistics.
    virtual HRESULT QueryOpenMode(int32 *mode, int32 *share);
    // CloneFrom.
    virtual costreambuf &operator=(const costreambuf &other);
    virtual HRESULT ResizeStream(uint32 size);
    virtual HRESULT AttachStream(IStream *stream);
    // Writes pending output, releases the stream and the storage.
    virtual HRESULT CloseStream();
    // Creates the compound document name and attaches its "CONTENTS" stream
    // (CompoundDocument.h), keeping the storage until the stream is closed.
    virtual HRESULT OpenDocument(const char *name, int32 mode, int32 share);
    // Creates the stream name inside storage and attaches it, at the end for ate or app (app
    // makes every write append), at the start for trunc.
    virtual HRESULT OpenSubStream(IStorage *storage, const char *name, int32 mode, int32 share);
    // The overflow step: ch (unless -1) into the reserved byte, then FlushBuffers.
    virtual HRESULT DrainPut(int32 ch);
    // The underflow step: the next byte in *ch, -1 at the end of the data (S_FALSE).
    virtual HRESULT FillGet(int32 *ch);
    virtual HRESULT FlushBuffers();
    // way 0, 1, 2: from the beginning, the current position, the end; which holds in (0x01)
    // or out (0x02). Positions of 4 GB and more are E_NOTIMPL.
    virtual HRESULT SeekStream(int32 position, int32 way, uint32 *result, int32 which);
    virtual HRESULT CloneFrom(const costreambuf &other);
    // The conversions of StorageFlags.h; a mode from flags has app when this buffer appends.
    virtual BOOL ModeToStorageFlags(int32 *mode, int32 *share, uint32 *flags);
    virtual BOOL StorageFlagsToMode(uint32 *flags, int32 *mode, int32 *share);

protected:
    int_type underflow() override;
    int_type overflow(int_type ch) override;
    int sync() override;
    // Transfers of 32 KB and more go between the caller's buffer and the IStream in one call
    // each, not 512 bytes at a time; smaller ones go through the areas.
    std::streamsize xsgetn(char *buffer, std::streamsize count) override;
    std::streamsize xsputn(const char *buffer, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    BOOL AllocateBuffers(uint32 bufferSize);
    void ResetAreas();
    // The put area after n bytes are still pending.
    void SetPending(uint32 n);

    IStream *m_pStream = nullptr;
    IStorage *m_pStorage = nullptr;
    int16 m_bAppend = 0;
    uint32 m_nBufferSize = 0;
    std::unique_ptr<char[]> m_pGetBuffer;
    std::unique_ptr<char[]> m_pPutBuffer;
};
