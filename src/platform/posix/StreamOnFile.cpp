// The POSIX file stream: a file descriptor under the shared file stream, read and written with
// pread and pwrite at the stream's own position, and its opening.
#include "platform/streams.h"

#include "platform/FileStream.h"
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens regular files as streams and does their reading, writing and resizing on a descriptor,
// turning errno values into HRESULTs. A caller's path goes through SystemFileName to
// OpenSystemFileStream, which opens the descriptor, refuses what is not a regular file and passes
// the DescriptorFile to HandOverFileStream. Each read or write names its own offset, so the
// descriptor's file position plays no part. An errno without a case of its own becomes E_FAIL,
// which WriteAt narrows further.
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

// A file descriptor read and written with pread and pwrite.
class DescriptorFile : public SharedFile {
public:
    // A failed open leaves -1 in the descriptor, so deleting the object then closes nothing.
    ~DescriptorFile() override {
        if (m_nDescriptor >= 0)
            close(m_nDescriptor);
    }

    // A read that a signal interrupts before any byte arrives is repeated. At the end of the file
    // the result is true with *got 0; on failure *got is left as it was.
    bool ReadAt(uint64 offset, void *buffer, ULONG count, ULONG *got) override {
        ssize_t n;
        do {
            n = pread(m_nDescriptor, buffer, count, static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return false;
        *got = static_cast<ULONG>(n);
        return true;
    }

    HRESULT WriteAt(uint64 offset, const void *buffer, ULONG count, ULONG *put) override {
        ssize_t n;
        do {
            n = pwrite(m_nDescriptor, buffer, count, static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            const HRESULT result = ResultOfErrno(errno);
            // An error with no code of its own, such as EIO, is reported as a write fault, while
            // ENOSPC stays STG_E_MEDIUMFULL.
            return result == E_FAIL ? STG_E_WRITEFAULT : result;
        }
        *put = static_cast<ULONG>(n);
        return S_OK;
    }

    // ftruncate lengthens a file too, and the added part reads as zeros.
    HRESULT Truncate(uint64 size) override {
        if (ftruncate(m_nDescriptor, static_cast<off_t>(size)) != 0)
            return ResultOfErrno(errno);
        return S_OK;
    }

    bool Size(uint64 *size) override {
        struct stat status;
        if (fstat(m_nDescriptor, &status) != 0)
            return false;
        *size = static_cast<uint64>(status.st_size);
        return true;
    }

    int m_nDescriptor = -1;
};

} // namespace

HRESULT OpenFileStream(const char *path, FileStreamMode mode, IStream **stream) {
    if (stream == nullptr)
        return E_POINTER;
    *stream = nullptr;
    std::string name;
    if (path == nullptr || path[0] == 0 || !SystemFileName(path, &name))
        return STG_E_INVALIDNAME;
    return OpenSystemFileStream(name.c_str(), mode, stream);
}

HRESULT OpenSystemFileStream(const char *path, FileStreamMode mode, IStream **stream) {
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
    DescriptorFile *file = new (std::nothrow) DescriptorFile;
    if (file == nullptr)
        return E_OUTOFMEMORY;
    do {
        // The permissions count only when O_CREAT makes the file, and the umask still narrows
        // them.
        file->m_nDescriptor = open(path, flags, 0666);
    } while (file->m_nDescriptor < 0 && errno == EINTR);
    if (file->m_nDescriptor < 0) {
        // Taken before the delete, which may change errno.
        const HRESULT result = ResultOfErrno(errno);
        delete file;
        return result;
    }
    struct stat status;
    // Tests the open descriptor, not the path, so the file examined is the one that was opened.
    // The other status flags are kept when O_NONBLOCK is taken off.
    if (fstat(file->m_nDescriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(file->m_nDescriptor, F_SETFL, fcntl(file->m_nDescriptor, F_GETFL) & ~O_NONBLOCK) !=
            0) {
        delete file;
        return STG_E_INVALIDNAME;
    }
    // From here on file is not deleted by this function, even when the call fails.
    return HandOverFileStream(file, access, stream);
}

} // namespace platform
