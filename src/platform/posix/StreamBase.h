// The part the POSIX streams share: reference counting, the interfaces they answer to, and the
// IStream methods that do not depend on where the bytes live.
#pragma once

#include "platform/com.h"

namespace platform {

class StreamBase : public IStream {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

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
    StreamBase() = default;
    virtual ~StreamBase() = default;

    // The new position of a seek from position, size or 0 by origin; false when it would be
    // negative or the origin is unknown.
    static bool SeekTarget(uint64 position, uint64 size, LARGE_INTEGER move, DWORD origin,
                           uint64 *target);

private:
    ULONG m_nReferences = 1;
};

} // namespace platform
