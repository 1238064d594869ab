// The file stream of both targets over the system's file that each target opens. Transfers
// smaller than a block go through the block the file's streams share: a run of small writes
// becomes one system write per block, small reads are served from one system read per block.
#include "platform/FileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Large enough that the system calls cost little beside the copying; transfers of a block or
// more bypass it.
const ULONG kBlockSize = 256 * 1024;

} // namespace

FileStream::~FileStream() {
    if (--m_pFile->m_nUsers == 0) {
        // The last chance for bytes still in the block; a failure here is reported only to a
        // caller that asked with Commit before releasing.
        FlushBlock();
        delete m_pFile;
    }
}

uint8 *FileStream::Block() {
    if (!m_pFile->m_pBlock)
        m_pFile->m_pBlock.reset(new (std::nothrow) uint8[kBlockSize]);
    return m_pFile->m_pBlock.get();
}

HRESULT FileStream::FlushBlock() {
    SharedFile &file = *m_pFile;
    if (file.m_bBlockDirty) {
        const HRESULT result =
            WriteDirect(file.m_nBlockStart, file.m_pBlock.get(), file.m_nBlockFill);
        if (FAILED(result) && SUCCEEDED(file.m_hWriteFailure))
            file.m_hWriteFailure = result;
    }
    file.m_bBlockDirty = false;
    file.m_nBlockFill = 0;
    return file.m_hWriteFailure;
}

HRESULT FileStream::ReadDirect(uint64 offset, uint8 *buffer, ULONG count, ULONG *got) {
    ULONG total = 0;
    while (total < count) {
        ULONG piece = 0;
        if (!m_pFile->ReadAt(offset + total, buffer + total, count - total, &piece)) {
            *got = total;
            return STG_E_READFAULT;
        }
        if (piece == 0)
            break;
        total += piece;
    }
    *got = total;
    return S_OK;
}

HRESULT FileStream::WriteDirect(uint64 offset, const uint8 *buffer, ULONG count) {
    ULONG total = 0;
    while (total < count) {
        ULONG put = 0;
        const HRESULT result =
            m_pFile->WriteAt(offset + total, buffer + total, count - total, &put);
        if (FAILED(result))
            return result;
        if (put == 0)
            return STG_E_WRITEFAULT;
        total += put;
    }
    return S_OK;
}

HRESULT FileStream::Read(void *buffer, ULONG count, ULONG *read) {
    if (read != nullptr)
        *read = 0;
    if (buffer == nullptr && count > 0)
        return STG_E_INVALIDPOINTER;
    SharedFile &file = *m_pFile;
    // Bytes written and not yet on the file are read from the file once they are there.
    if (file.m_bBlockDirty && FAILED(FlushBlock()))
        return file.m_hWriteFailure;
    uint8 *out = static_cast<uint8 *>(buffer);
    ULONG total = 0;
    HRESULT result = S_OK;
    while (total < count) {
        const uint64 at = m_nPosition + total;
        if (at >= file.m_nBlockStart && at < file.m_nBlockStart + file.m_nBlockFill) {
            const ULONG offset = static_cast<ULONG>(at - file.m_nBlockStart);
            const ULONG piece = std::min(file.m_nBlockFill - offset, count - total);
            std::memcpy(out + total, file.m_pBlock.get() + offset, piece);
            total += piece;
            continue;
        }
        uint8 *block = count - total < kBlockSize ? Block() : nullptr;
        if (block == nullptr) {
            ULONG got = 0;
            result = ReadDirect(at, out + total, count - total, &got);
            total += got;
            break;
        }
        ULONG got = 0;
        file.m_nBlockFill = 0;
        if (!file.ReadAt(at, block, kBlockSize, &got)) {
            result = STG_E_READFAULT;
            break;
        }
        if (got == 0)
            break;
        file.m_nBlockStart = at;
        file.m_nBlockFill = got;
    }
    // A read fault moves nothing.
    if (FAILED(result))
        return result;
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
    SharedFile &file = *m_pFile;
    if (FAILED(file.m_hWriteFailure))
        return file.m_hWriteFailure;
    // Bytes read ahead may be about to change.
    if (!file.m_bBlockDirty)
        file.m_nBlockFill = 0;
    const uint8 *in = static_cast<const uint8 *>(buffer);
    ULONG total = 0;
    HRESULT result = S_OK;
    while (total < count) {
        const uint64 at = m_nPosition + total;
        if (file.m_bBlockDirty && at == file.m_nBlockStart + file.m_nBlockFill &&
            file.m_nBlockFill < kBlockSize) {
            const ULONG piece = std::min(kBlockSize - file.m_nBlockFill, count - total);
            std::memcpy(file.m_pBlock.get() + file.m_nBlockFill, in + total, piece);
            file.m_nBlockFill += piece;
            total += piece;
            continue;
        }
        result = FlushBlock();
        if (FAILED(result))
            break;
        uint8 *block = count - total < kBlockSize ? Block() : nullptr;
        if (block == nullptr) {
            result = WriteDirect(at, in + total, count - total);
            if (FAILED(result)) {
                file.m_hWriteFailure = result;
                break;
            }
            total = count;
            break;
        }
        file.m_nBlockStart = at;
        file.m_nBlockFill = 0;
        file.m_bBlockDirty = true;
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
    const HRESULT flushed = FlushBlock();
    if (FAILED(flushed))
        return flushed;
    return m_pFile->Truncate(size.QuadPart);
}

HRESULT FileStream::Commit(DWORD) {
    return FlushBlock();
}

bool FileStream::Size(uint64 *size) {
    // The written bytes count once they are on the file.
    if (m_pFile->m_bBlockDirty)
        FlushBlock();
    return m_pFile->Size(size);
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
