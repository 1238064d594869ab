// The part every stream of the platform shares.
#include "platform/StreamBase.h"

#include <cstdint>

namespace platform {

HRESULT StreamBase::QueryInterface(REFIID riid, void **object) {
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

ULONG StreamBase::AddRef() {
    return ++m_nReferences;
}

ULONG StreamBase::Release() {
    const ULONG left = --m_nReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT StreamBase::CopyTo(IStream *target, ULARGE_INTEGER count, ULARGE_INTEGER *read,
                           ULARGE_INTEGER *written) {
    if (target == nullptr)
        return STG_E_INVALIDPOINTER;
    uint8 piece[4096];
    uint64 totalRead = 0;
    uint64 totalWritten = 0;
    HRESULT result = S_OK;
    while (totalRead < count.QuadPart) {
        const uint64 left = count.QuadPart - totalRead;
        const ULONG want = left < sizeof piece ? static_cast<ULONG>(left) : sizeof piece;
        ULONG got = 0;
        result = Read(piece, want, &got);
        if (FAILED(result) || got == 0)
            break;
        totalRead += got;
        ULONG put = 0;
        result = target->Write(piece, got, &put);
        totalWritten += put;
        if (FAILED(result) || put < got)
            break;
    }
    if (read != nullptr)
        read->QuadPart = totalRead;
    if (written != nullptr)
        written->QuadPart = totalWritten;
    return FAILED(result) ? result : S_OK;
}

HRESULT StreamBase::Commit(DWORD) {
    return S_OK;
}

HRESULT StreamBase::Revert() {
    return S_OK;
}

HRESULT StreamBase::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT StreamBase::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT StreamBase::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *reached) {
    int64 base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64>(m_nPosition);
        break;
    case STREAM_SEEK_END: {
        uint64 size = 0;
        if (!Size(&size))
            return STG_E_SEEKERROR;
        base = static_cast<int64>(size);
        break;
    }
    default:
        return STG_E_INVALIDFUNCTION;
    }
    const int64 offset = move.QuadPart;
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        return STG_E_INVALIDFUNCTION;
    m_nPosition = static_cast<uint64>(base + offset);
    if (reached != nullptr)
        reached->QuadPart = m_nPosition;
    return S_OK;
}

HRESULT StreamBase::Stat(STATSTG *statistics, DWORD) {
    if (statistics == nullptr)
        return STG_E_INVALIDPOINTER;
    uint64 size = 0;
    if (!Size(&size))
        return STG_E_ACCESSDENIED;
    *statistics = STATSTG();
    statistics->type = STGTY_STREAM;
    statistics->cbSize.QuadPart = size;
    statistics->grfMode = m_nMode;
    return S_OK;
}

HRESULT StreamBase::Clone(IStream **clone) {
    if (clone == nullptr)
        return STG_E_INVALIDPOINTER;
    StreamBase *copy = NewClone();
    if (copy == nullptr) {
        *clone = nullptr;
        return E_OUTOFMEMORY;
    }
    copy->m_nPosition = m_nPosition;
    *clone = copy;
    return S_OK;
}

} // namespace platform
