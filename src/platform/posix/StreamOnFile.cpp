// The POSIX file stream: reads and writes a file descriptor at the stream's own position
// (pread, pwrite), so that clones share the file and keep positions of their own.
#include "platform/streams.h"

#include "platform/posix/StreamBase.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct SharedFile {
    int m_nDescriptor = -1;
    ULONG m_nUsers = 1;

    ~SharedFile() {
        if (m_nDescriptor >= 0)
            close(m_nDescriptor);
    }
};

HRESULT ResultOfErrno(int error) {
    switch (error) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return STG_E_ACCESSDENIED;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENOSPC:
    case EFBIG:
        return STG_E_MEDIUMFULL;
    case ENOMEM:
        return E_OUTOFMEMORY;
    case EISDIR:
        return STG_E_INVALIDNAME;
    default:
        return E_FAIL;
    }
}

class FileStream : public StreamBase {
public:
    FileStream(SharedFile *file, DWORD mode) : m_pFile(file), m_nMode(mode) {}

    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override {
        if (read != nullptr)
            *read = 0;
        if (buffer == nullptr && count > 0)
            return STG_E_INVALIDPOINTER;
        ULONG total = 0;
        while (total < count) {
            const ssize_t n = pread(m_pFile->m_nDescriptor, static_cast<char *>(buffer) + total,
                                    count - total, static_cast<off_t>(m_nPosition + total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return STG_E_READFAULT;
            if (n == 0)
                break;
            total += static_cast<ULONG>(n);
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
            const ssize_t n =
                pwrite(m_pFile->m_nDescriptor, static_cast<const char *>(buffer) + total,
                       count - total, static_cast<off_t>(m_nPosition + total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                result = n < 0 ? ResultOfErrno(errno) : STG_E_WRITEFAULT;
                if (result == E_FAIL)
                    result = STG_E_WRITEFAULT;
                break;
            }
            total += static_cast<ULONG>(n);
        }
        m_nPosition += total;
        if (written != nullptr)
            *written = total;
        return result;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *reached) override {
        uint64 size = 0;
        if (origin == STREAM_SEEK_END && !Size(&size))
            return STG_E_SEEKERROR;
        uint64 target = 0;
        if (!SeekTarget(m_nPosition, size, move, origin, &target))
            return STG_E_INVALIDFUNCTION;
        m_nPosition = target;
        if (reached != nullptr)
            reached->QuadPart = target;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
        if ((m_nMode & 0x3) == STGM_READ)
            return STG_E_ACCESSDENIED;
        if (size.QuadPart > static_cast<uint64>(INT64_MAX))
            return STG_E_MEDIUMFULL;
        if (ftruncate(m_pFile->m_nDescriptor, static_cast<off_t>(size.QuadPart)) != 0)
            return ResultOfErrno(errno);
        return S_OK;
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
    ~FileStream() override {
        if (--m_pFile->m_nUsers == 0)
            delete m_pFile;
    }

    bool Size(uint64 *size) {
        struct stat status;
        if (fstat(m_pFile->m_nDescriptor, &status) != 0)
            return false;
        *size = static_cast<uint64>(status.st_size);
        return true;
    }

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
    // Non-blocking only while opening: a FIFO would otherwise block the open until a writer
    // comes, before the test below could refuse it.
    int flags = O_CLOEXEC | O_NONBLOCK;
    DWORD access = STGM_READWRITE;
    switch (mode) {
    case kFileStreamRead:
        flags |= O_RDONLY;
        access = STGM_READ;
        break;
    case kFileStreamReadWrite:
        flags |= O_RDWR;
        break;
    case kFileStreamCreate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    default:
        return STG_E_INVALIDFLAG;
    }
    SharedFile *file = new (std::nothrow) SharedFile;
    if (file == nullptr)
        return E_OUTOFMEMORY;
    do {
        file->m_nDescriptor = open(path, flags, 0666);
    } while (file->m_nDescriptor < 0 && errno == EINTR);
    if (file->m_nDescriptor < 0) {
        const HRESULT result = ResultOfErrno(errno);
        delete file;
        return result;
    }
    struct stat status;
    if (fstat(file->m_nDescriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(file->m_nDescriptor, F_SETFL, fcntl(file->m_nDescriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        delete file;
        return STG_E_INVALIDNAME;
    }
    FileStream *created = new (std::nothrow) FileStream(file, access);
    if (created == nullptr) {
        delete file;
        return E_OUTOFMEMORY;
    }
    *stream = created;
    return S_OK;
}

} // namespace platform
