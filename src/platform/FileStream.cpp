// The file stream of both targets over the system's file that each target opens.
#include "platform/FileStream.h"

#include <cstdint>
#include <new>

namespace platform {

FileStream::~FileStream() {
    if (--m_pFile->m_nUsers == 0)
        delete m_pFile;
}

HRESULT FileStream::Read(void *buffer, ULONG count, ULONG *read) {
    if (read != nullptr)
        *read = 0;
    if (buffer == nullptr && count > 0)
        return STG_E_INVALIDPOINTER;
    ULONG total = 0;
    while (total < count) {
        ULONG got = 0;
        if (!m_pFile->ReadAt(m_nPosition + total, static_cast<char *>(buffer) + total,
                             count - total, &got))
            return STG_E_READFAULT;
        if (got == 0)
            break;
        total += got;
    }
    m_nPosition += total;
    if (read != nullptr)
        *read = total;
    return total < count ? S_FALSE : S_OK;
}

HRESULT FileStream::Write(const void *buffer, ULONG count, ULONG *written) {
    if (written != nullptr)
        *written = 0;
    if (count > 0 && buffer == nullptr)
        return STG_E_INVALIDPOINTER;
    if (ReadOnly())
        return STG_E_ACCESSDENIED;
    ULONG total = 0;
    HRESULT result = S_OK;
    while (total < count) {
        ULONG put = 0;
        result = m_pFile->WriteAt(m_nPosition + total, static_cast<const char *>(buffer) + total,
                                  count - total, &put);
        if (FAILED(result))
            break;
        if (put == 0) {
            result = STG_E_WRITEFAULT;
            break;
        }
        total += put;
    }
    m_nPosition += total;
    if (written != nullptr)
        *written = total;
    return result;
}

HRESULT FileStream::SetSize(ULARGE_INTEGER size) {
    if (ReadOnly())
        return STG_E_ACCESSDENIED;
    if (size.QuadPart > static_cast<uint64>(INT64_MAX))
        return STG_E_MEDIUMFULL;
    return m_pFile->Truncate(size.QuadPart);
}

StreamBase *FileStream::NewClone() {
    FileStream *copy = new (std::nothrow) FileStream(m_pFile, m_nMode);
    if (copy != nullptr)
        ++m_pFile->m_nUsers;
    return copy;
}

HRESULT HandOverFileStream(SharedFile *file, DWORD mode, IStream **stream) {
    FileStream *created = new (std::nothrow) FileStream(file, mode);
    if (created == nullptr) {
        delete file;
        return E_OUTOFMEMORY;
    }
    *stream = created;
    return S_OK;
}

} // namespace platform
