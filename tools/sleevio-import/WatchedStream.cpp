// The limit is on the end of the document, not on the bytes written: the filter may seek back
// and rewrite. A clone is watched as well.
#include "WatchedStream.h"

#include <new>

namespace host {

// Takes over the caller's reference to inner: nothing is added here, and the destructor releases
// it. The watch is only borrowed and must outlive this stream and its clones.
WatchedStream::WatchedStream(IStream *inner, WriteWatch *watch)
    : m_pInner(inner), m_pWatch(watch) {}

// The end is the offset just past the last byte, so a document of exactly the limit is allowed:
// with a limit of 100, an end of 100 passes and 101 is refused. An earlier failure stays recorded,
// since the first one is the cause to report.
bool WatchedStream::Refuse(uint64 end) {
    if (end <= m_pWatch->limit)
        return false;
    m_pWatch->limitReached = true;
    if (m_pWatch->failure == S_OK)
        m_pWatch->failure = STG_E_MEDIUMFULL;
    return true;
}

WatchedStream::~WatchedStream() {
    m_pInner->Release();
}

HRESULT STDMETHODCALLTYPE WatchedStream::QueryInterface(REFIID riid, void **object) {
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) ||
        IsEqualIID(riid, IID_IStream)) {
        *object = static_cast<IStream *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE WatchedStream::AddRef() {
    return ++m_nReferences;
}

ULONG STDMETHODCALLTYPE WatchedStream::Release() {
    // Kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --m_nReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE WatchedStream::Read(void *buffer, ULONG count, ULONG *read) {
    return m_pInner->Read(buffer, count, read);
}

HRESULT STDMETHODCALLTYPE WatchedStream::Write(const void *buffer, ULONG count, ULONG *written) {
    LARGE_INTEGER none = {};
    ULARGE_INTEGER position = {};
    // A move of zero from the current place only asks for the position, which is needed to know
    // where this write would end. At 90 with a limit of 100, a write of 20 is refused whole; no
    // part of it reaches the inner stream.
    HRESULT result = m_pInner->Seek(none, STREAM_SEEK_CUR, &position);
    if (SUCCEEDED(result) && Refuse(position.QuadPart + count))
        result = STG_E_MEDIUMFULL;
    else if (SUCCEEDED(result))
        result = m_pInner->Write(buffer, count, written);
    if (FAILED(result)) {
        if (written != nullptr)
            *written = 0;
        // A refusal has already been recorded by Refuse, so this catches failures of the inner
        // seek or write.
        if (m_pWatch->failure == S_OK)
            m_pWatch->failure = result;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE WatchedStream::Seek(LARGE_INTEGER move, DWORD origin,
                                              ULARGE_INTEGER *reached) {
    return m_pInner->Seek(move, origin, reached);
}

// Setting the size moves the document's end without a Write, so it must pass the same limit.
HRESULT STDMETHODCALLTYPE WatchedStream::SetSize(ULARGE_INTEGER size) {
    return Refuse(size.QuadPart) ? STG_E_MEDIUMFULL : m_pInner->SetSize(size);
}

// This stream is only the source here; the bytes go to the target, so the limit does not apply.
HRESULT STDMETHODCALLTYPE WatchedStream::CopyTo(IStream *target, ULARGE_INTEGER count,
                                                ULARGE_INTEGER *read, ULARGE_INTEGER *written) {
    return m_pInner->CopyTo(target, count, read, written);
}

// The file stream reports a write the system refused from its last block only here.
HRESULT STDMETHODCALLTYPE WatchedStream::Commit(DWORD flags) {
    const HRESULT result = m_pInner->Commit(flags);
    if (FAILED(result) && m_pWatch->failure == S_OK)
        m_pWatch->failure = result;
    return result;
}

HRESULT STDMETHODCALLTYPE WatchedStream::Revert() {
    return m_pInner->Revert();
}

HRESULT STDMETHODCALLTYPE WatchedStream::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                                    DWORD type) {
    return m_pInner->LockRegion(offset, count, type);
}

HRESULT STDMETHODCALLTYPE WatchedStream::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                                      DWORD type) {
    return m_pInner->UnlockRegion(offset, count, type);
}

HRESULT STDMETHODCALLTYPE WatchedStream::Stat(STATSTG *statistics, DWORD flags) {
    return m_pInner->Stat(statistics, flags);
}

HRESULT STDMETHODCALLTYPE WatchedStream::Clone(IStream **clone) {
    if (clone == nullptr)
        return E_POINTER;
    *clone = nullptr;
    IStream *inner = nullptr;
    const HRESULT result = m_pInner->Clone(&inner);
    // The clone shares the watch, so a failure through either stream is seen in one place.
    if (FAILED(result))
        return result;
    *clone = new (std::nothrow) WatchedStream(inner, m_pWatch);
    if (*clone == nullptr) {
        // No wrapper exists to own the inner clone, so its reference has to be given back here.
        inner->Release();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace host
