// The Windows file stream: a file handle read and written at the stream's own position (each
// transfer names its offset), so that clones share the file and keep positions of their own.
#include "platform/streams.h"

#include <new>

namespace platform {

namespace {

// One ReadFile or WriteFile moves at most this much, so a count always fits a DWORD.
const DWORD kMaxTransfer = 1u << 30;

struct SharedFile {
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    ULONG m_nUsers = 1;

    ~SharedFile() {
        if (m_hFile != INVALID_HANDLE_VALUE)
            CloseHandle(m_hFile);
    }
};

HRESULT ResultOfError(DWORD error, HRESULT otherwise) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return STG_E_FILENOTFOUND;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return STG_E_PATHNOTFOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return STG_E_ACCESSDENIED;
    case ERROR_SHARING_VIOLATION:
        return STG_E_SHAREVIOLATION;
    case ERROR_LOCK_VIOLATION:
        return STG_E_LOCKVIOLATION;
    case ERROR_TOO_MANY_OPEN_FILES:
        return STG_E_TOOMANYOPENFILES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return STG_E_MEDIUMFULL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return E_OUTOFMEMORY;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return STG_E_INVALIDNAME;
    default:
        return otherwise;
    }
}

OVERLAPPED At(uint64 offset) {
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

class FileStream : public IStream {
public:
    FileStream(SharedFile *file, DWORD mode) : m_pFile(file), m_nMode(mode) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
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

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nReferences; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_nReferences;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override {
        if (read != nullptr)
            *read = 0;
        if (buffer == nullptr && count > 0)
            return STG_E_INVALIDPOINTER;
        ULONG total = 0;
        while (total < count) {
            const DWORD want = count - total < kMaxTransfer ? count - total : kMaxTransfer;
            OVERLAPPED where = At(m_nPosition + total);
            DWORD got = 0;
            if (!ReadFile(m_pFile->m_hFile, static_cast<char *>(buffer) + total, want, &got,
                          &where)) {
                if (GetLastError() == ERROR_HANDLE_EOF)
                    break;
                return STG_E_READFAULT;
            }
            if (got == 0)
                break;
            total += got;
        }
        m_nPosition += total;
        if (read != nullptr)
            *read = total;
        return total < count ? S_FALSE : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override {
        if (written != nullptr)
            *written = 0;
        if (count > 0 && buffer == nullptr)
            return STG_E_INVALIDPOINTER;
        if ((m_nMode & 0x3) == STGM_READ)
            return STG_E_ACCESSDENIED;
        ULONG total = 0;
        HRESULT result = S_OK;
        while (total < count) {
            const DWORD want = count - total < kMaxTransfer ? count - total : kMaxTransfer;
            OVERLAPPED where = At(m_nPosition + total);
            DWORD put = 0;
            if (!WriteFile(m_pFile->m_hFile, static_cast<const char *>(buffer) + total, want, &put,
                           &where)) {
                result = ResultOfError(GetLastError(), STG_E_WRITEFAULT);
                break;
            }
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

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *reached) override {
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

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
        if ((m_nMode & 0x3) == STGM_READ)
            return STG_E_ACCESSDENIED;
        if (size.QuadPart > static_cast<uint64>(INT64_MAX))
            return STG_E_MEDIUMFULL;
        // The handle's own file pointer is used for nothing else, so moving it is harmless.
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size.QuadPart);
        if (!SetFilePointerEx(m_pFile->m_hFile, end, nullptr, FILE_BEGIN) ||
            !SetEndOfFile(m_pFile->m_hFile))
            return ResultOfError(GetLastError(), STG_E_WRITEFAULT);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream *target, ULARGE_INTEGER count, ULARGE_INTEGER *read,
                                     ULARGE_INTEGER *written) override {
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

    // Direct mode: nothing to commit or revert, no regions to lock.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG *statistics, DWORD) override {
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

    HRESULT STDMETHODCALLTYPE Clone(IStream **clone) override {
        if (clone == nullptr)
            return STG_E_INVALIDPOINTER;
        FileStream *copy = new (std::nothrow) FileStream(m_pFile, m_nMode);
        if (copy == nullptr) {
            *clone = nullptr;
            return E_OUTOFMEMORY;
        }
        ++m_pFile->m_nUsers;
        copy->m_nPosition = m_nPosition;
        *clone = copy;
        return S_OK;
    }

private:
    virtual ~FileStream() {
        if (--m_pFile->m_nUsers == 0)
            delete m_pFile;
    }

    bool Size(uint64 *size) {
        LARGE_INTEGER bytes;
        if (!GetFileSizeEx(m_pFile->m_hFile, &bytes))
            return false;
        *size = static_cast<uint64>(bytes.QuadPart);
        return true;
    }

    ULONG m_nReferences = 1;
    SharedFile *m_pFile;
    DWORD m_nMode;
    uint64 m_nPosition = 0;
};

} // namespace

HRESULT OpenFileStream(const char *path, FileStreamMode mode, IStream **stream) {
    if (stream == nullptr)
        return E_POINTER;
    *stream = nullptr;
    if (path == nullptr || path[0] == 0)
        return STG_E_INVALIDNAME;
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    DWORD streamMode = STGM_READWRITE;
    switch (mode) {
    case kFileStreamRead:
        access = GENERIC_READ;
        streamMode = STGM_READ;
        break;
    case kFileStreamReadWrite:
        break;
    case kFileStreamCreate:
        disposition = CREATE_ALWAYS;
        break;
    default:
        return STG_E_INVALIDFLAG;
    }
    SharedFile *file = new (std::nothrow) SharedFile;
    if (file == nullptr)
        return E_OUTOFMEMORY;
    file->m_hFile = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file->m_hFile == INVALID_HANDLE_VALUE) {
        HRESULT result = ResultOfError(GetLastError(), E_FAIL);
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            result = STG_E_INVALIDNAME;
        delete file;
        return result;
    }
    // Only disk files: a directory, a device or a pipe is no stream of bytes to seek in.
    if (GetFileType(file->m_hFile) != FILE_TYPE_DISK) {
        delete file;
        return STG_E_INVALIDNAME;
    }
    FileStream *created = new (std::nothrow) FileStream(file, streamMode);
    if (created == nullptr) {
        delete file;
        return E_OUTOFMEMORY;
    }
    *stream = created;
    return S_OK;
}

} // namespace platform
