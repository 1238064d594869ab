// costream: a standard bidirectional stream over a COM IStream through the costreambuf it owns.
// Forwarded operations that fail set the stream's fail bit and return their HRESULT.
#pragma once

#include "file/costreambuf.h"

#include <iostream>
#include <memory>

class costream : public std::iostream {
public:
    // Attaches stream without adding a reference.
    explicit costream(IStream *stream);
    ~costream() override;

    virtual BOOL HasStream();
    virtual IStream *StreamPointer();
    virtual costreambuf *Buffer();
    virtual BOOL QueryOpenMode(int32 *mode, int32 *share);
    // Hands buffer to the stream buffer; refused (null) while a stream is attached.
    virtual costreambuf *SetBuffer(char *buffer, int32 size);
    virtual HRESULT ResizeStream(uint32 size);
    virtual HRESULT AttachStream(IStream *stream);
    // On success the stream's state is cleared.
    virtual HRESULT CloseStream();
    virtual HRESULT OpenDocument(const char *name, int32 mode, int32 share);
    virtual HRESULT OpenSubStream(IStorage *storage, const char *name, int32 mode, int32 share);
    // Sets the fail bit (and the bad bit when there is no buffer).
    virtual void SetFailure();

private:
    HRESULT Checked(HRESULT result);

    std::unique_ptr<costreambuf> m_pBuffer;
};
