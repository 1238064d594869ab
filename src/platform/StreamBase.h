// The part every stream of the platform shares, on both targets: reference counting, the
// interfaces they answer to, the position with its Seek arithmetic, Stat, Clone, CopyTo and the
// methods of direct mode. A stream adds where its bytes live.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

namespace platform {

class StreamBase : public IStream {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *reached) override;
    // Size and access mode; the name and times stay empty.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG *statistics, DWORD flags) override;
    // A stream over the same bytes at the same position, moving on its own from then on.
    HRESULT STDMETHODCALLTYPE Clone(IStream **clone) override;
    // Reads from this stream and writes to target, in pieces.
    HRESULT STDMETHODCALLTYPE CopyTo(IStream *target, ULARGE_INTEGER count, ULARGE_INTEGER *read,
                                     ULARGE_INTEGER *written) override;
    // Direct mode: nothing to commit or revert, no regions to lock.
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                         DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                           DWORD type) override;

protected:
    explicit StreamBase(DWORD mode) : m_nMode(mode) {}
    virtual ~StreamBase() = default;

    // The size of the bytes now; false when the system cannot tell.
    virtual bool Size(uint64 *size) = 0;
    // A new stream sharing this one's bytes, or null when there is no memory for it.
    virtual StreamBase *NewClone() = 0;

    bool ReadOnly() const { return (m_nMode & 0x3) == STGM_READ; }

    // The STGM access flags that Stat reports.
    const DWORD m_nMode;
    uint64 m_nPosition = 0;

private:
    ULONG m_nReferences = 1;
};

} // namespace platform
