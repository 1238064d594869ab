// costream: the standard stream over its costreambuf; failed forwarded operations set the
// fail bit.
#include "file/costream.h"

#include <new>

// The base starts with a null buffer, and so bad, because m_pBuffer is built after it; installing
// the real buffer with rdbuf clears that state, even when no stream is attached.
costream::costream(IStream *stream)
    : std::iostream(nullptr), m_pBuffer(new (std::nothrow) costreambuf(stream, 512)) {
    // Without a buffer the stream stays bad.
    if (m_pBuffer)
        rdbuf(m_pBuffer.get());
}

costream::~costream() = default;

BOOL costream::HasStream() {
    return m_pBuffer && m_pBuffer->HasStream();
}

IStream *costream::StreamPointer() {
    return m_pBuffer ? m_pBuffer->StreamPointer() : nullptr;
}

costreambuf *costream::Buffer() {
    return m_pBuffer.get();
}

// A query that fails, for instance with no stream attached, also sets the fail bit, so later reads
// and writes fail until the state is cleared.
BOOL costream::QueryOpenMode(int32 *mode, int32 *share) {
    const HRESULT result =
        m_pBuffer ? m_pBuffer->QueryOpenMode(mode, share) : STG_E_INSUFFICIENTMEMORY;
    return SUCCEEDED(Checked(result));
}

costreambuf *costream::SetBuffer(char *buffer, int32 size) {
    if (!m_pBuffer || m_pBuffer->HasStream() || m_pBuffer->pubsetbuf(buffer, size) == nullptr) {
        SetFailure();
        return nullptr;
    }
    return m_pBuffer.get();
}

HRESULT costream::ResizeStream(uint32 size) {
    return Checked(m_pBuffer ? m_pBuffer->ResizeStream(size) : STG_E_INSUFFICIENTMEMORY);
}

// On failure, as when a stream is already attached, the caller still owns its reference.
HRESULT costream::AttachStream(IStream *stream) {
    return Checked(m_pBuffer ? m_pBuffer->AttachStream(stream) : STG_E_INSUFFICIENTMEMORY);
}

HRESULT costream::CloseStream() {
    const HRESULT result = Checked(m_pBuffer ? m_pBuffer->CloseStream() : STG_E_INSUFFICIENTMEMORY);
    // When the final flush fails the bits stay, although the buffer has released the stream and
    // dropped the unwritten output all the same.
    if (SUCCEEDED(result))
        clear();
    return result;
}

HRESULT costream::OpenDocument(const char *name, int32 mode, int32 share) {
    return Checked(m_pBuffer ? m_pBuffer->OpenDocument(name, mode, share)
                             : STG_E_INSUFFICIENTMEMORY);
}

HRESULT costream::OpenSubStream(IStorage *storage, const char *name, int32 mode, int32 share) {
    return Checked(m_pBuffer ? m_pBuffer->OpenSubStream(storage, name, mode, share)
                             : STG_E_INSUFFICIENTMEMORY);
}

void costream::SetFailure() {
    setstate(std::ios_base::failbit);
}

HRESULT costream::Checked(HRESULT result) {
    // Success codes such as S_FALSE leave the state alone, and a bit from an earlier failure is
    // not cleared here.
    if (FAILED(result))
        SetFailure();
    return result;
}
