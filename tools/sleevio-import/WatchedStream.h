// The stream an import writes its document to: it passes every call to the file stream below
// and keeps what the filter does not report, the first write that failed and why, and it
// refuses to let the document grow past the output limit.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

namespace host {

// What the streams of one document saw; shared by a stream and its clones.
struct WriteWatch {
    uint64 limit = 0;          // the most bytes the document may have
    HRESULT failure = S_OK;    // the result of the first write that failed
    bool limitReached = false; // a write was refused because it would pass the limit
};

class WatchedStream final : public IStream {
public:
    // Takes over the caller's reference to inner; watch outlives the stream.
    WatchedStream(IStream *inner, WriteWatch *watch);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override;
    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *reached) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream *target, ULARGE_INTEGER count, ULARGE_INTEGER *read,
                                     ULARGE_INTEGER *written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                         DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                           DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG *statistics, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream **clone) override;

private:
    ~WatchedStream();

    bool Refuse(uint64 end);

    IStream *m_pInner;
    WriteWatch *m_pWatch;
    ULONG m_nReferences = 1;
};

} // namespace host
