// The Windows file stream: a file handle under the shared file stream, read and written at the
// stream's own position (each transfer names its offset), and its opening.
#include "platform/streams.h"

#include "platform/FileStream.h"

#include <new>

namespace platform {

namespace {

// One ReadFile or WriteFile moves at most this much, so a count always fits a DWORD.
const DWORD kMaxTransfer = 1u << 30;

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

// A file handle read and written with ReadFile and WriteFile at offsets of their own.
class HandleFile : public SharedFile {
public:
    ~HandleFile() override {
        if (m_hFile != INVALID_HANDLE_VALUE)
            CloseHandle(m_hFile);
    }

    bool ReadAt(uint64 offset, void *buffer, ULONG count, ULONG *got) override {
        OVERLAPPED where = At(offset);
        DWORD moved = 0;
        if (!ReadFile(m_hFile, buffer, count < kMaxTransfer ? count : kMaxTransfer, &moved,
                      &where)) {
            if (GetLastError() != ERROR_HANDLE_EOF)
                return false;
            moved = 0;
        }
        *got = moved;
        return true;
    }

    HRESULT WriteAt(uint64 offset, const void *buffer, ULONG count, ULONG *put) override {
        OVERLAPPED where = At(offset);
        DWORD moved = 0;
        if (!WriteFile(m_hFile, buffer, count < kMaxTransfer ? count : kMaxTransfer, &moved,
                       &where))
            return ResultOfError(GetLastError(), STG_E_WRITEFAULT);
        *put = moved;
        return S_OK;
    }

    HRESULT Truncate(uint64 size) override {
        // The handle's own file pointer is used for nothing else, so moving it is harmless.
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        if (!SetFilePointerEx(m_hFile, end, nullptr, FILE_BEGIN) || !SetEndOfFile(m_hFile))
            return ResultOfError(GetLastError(), STG_E_WRITEFAULT);
        return S_OK;
    }

    bool Size(uint64 *size) override {
        LARGE_INTEGER bytes;
        if (!GetFileSizeEx(m_hFile, &bytes))
            return false;
        *size = static_cast<uint64>(bytes.QuadPart);
        return true;
    }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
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
    HandleFile *file = new (std::nothrow) HandleFile;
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
    return HandOverFileStream(file, streamMode, stream);
}

// The system's narrow names are ANSI names on Windows.
HRESULT OpenSystemFileStream(const char *path, FileStreamMode mode, IStream **stream) {
    return OpenFileStream(path, mode, stream);
}

} // namespace platform
