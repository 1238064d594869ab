// The output's system services on Windows: file attributes for the kind of a name, the volume
// serial number and file index for its identity, CREATE_NEW for a temporary file of this run
// alone and MoveFileEx for the replacement. Ctrl+C, termination and an abort remove the
// temporary files through the C runtime's signals.
#include "OutputSystem.h"

#include "TemporaryTable.h"
#include "WindowsReason.h"
#include "platform/files.h"

#include <windows.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <io.h>

namespace tools {

namespace {

// Windows takes both slashes, so a folder that ends in either gets no second one.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

void Delete(const char *path) {
    DeleteFileA(path);
}

void RemoveFolder(const char *path) {
    RemoveDirectoryA(path);
}

// Both passes go over the same names: files go first, because RemoveDirectoryA takes only an empty
// folder. With the default action back in place, the raise ends the process instead of entering
// this handler again.
extern "C" void RemoveTemporariesAndDie(int signal) {
    RemoveRememberedTemporaries(&Delete);
    RemoveRememberedTemporaries(&RemoveFolder);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Called before a name is noted; the first call installs the handlers and later ones return at
// once.
void InstallHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal : {SIGINT, SIGTERM, SIGBREAK, SIGABRT})
        std::signal(signal, RemoveTemporariesAndDie);
}

bool IdentifyHandle(HANDLE handle, FileIdentity *identity) {
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information))
        return false;
    identity->device = information.dwVolumeSerialNumber;
    // The high half is widened before the shift, as a DWORD has only 32 bits: high 1 and low 2
    // give 4294967298.
    identity->file = uint64(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    return true;
}

} // namespace

PathKind KindOfPath(const std::string &path, int *mode, std::string *error) {
    if (platform::IsDosDeviceName(path.c_str()))
        return PathKind::kOther;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        // A name that is simply not there leaves error untouched. Other failures also return
        // kMissing but fill error, so the caller has to look at both.
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            *error = WindowsReason(code);
        return PathKind::kMissing;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::kFolder;
    *mode = -1;
    return PathKind::kRegular;
}

std::string AbsolutePath(const std::string &path) {
    if (path.empty())
        return path;
    // Asked with no buffer, the call returns the size with the final null; the second call returns
    // the length without it. For C:\a that is 5, then 4, so a length of size or more means the
    // result did not fit.
    const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::string full(size, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

bool FollowOutputLinks(const std::string &path, std::string *target, std::string *error) {
    *target = path;
    // These are the attributes of the link itself, not of what it leads to. A name that does not
    // exist yet passes as it is, so a new file can be made under it.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;
    // A link: the file it leads to is the one replaced, and there must be one.
    HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        *error = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                     ? "it is a link to a file that does not exist; no file is made through a "
                       "link (name the file itself)"
                     : WindowsReason(code);
        return false;
    }
    char final[MAX_PATH + 8];
    const DWORD length =
        GetFinalPathNameByHandleA(handle, final, sizeof final, FILE_NAME_NORMALIZED);
    // The error code is read before CloseHandle, which could change it. A length that is not zero
    // but too large is the size the buffer would have needed, and then no system error is set.
    const DWORD code = length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
    CloseHandle(handle);
    if (length == 0 || length >= sizeof final) {
        *error = WindowsReason(code);
        return false;
    }
    *target = std::string(final, length);
    // "\\?\C:\..." names the file C:\... names.
    if (target->compare(0, 4, "\\\\?\\") == 0 && target->size() > 6 && (*target)[5] == ':')
        target->erase(0, 4);
    // A share's name, \\?\UNC\server\..., keeps its prefix, because its character at index 5 is N
    // and not a colon.
    return true;
}

bool IdentifyFile(const std::string &path, FileIdentity *identity) {
    HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // An open that failed needs no test of its own here: IdentifyHandle returns false for the
    // invalid handle.
    const bool known = IdentifyHandle(handle, identity);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    return known;
}

bool IdentifyStream(FILE *stream, FileIdentity *identity) {
    if (stream == nullptr)
        return false;
    // The handle still belongs to the stream, so it is not closed here.
    return IdentifyHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), identity);
}

FILE *CreateTemporary(const std::string &folder, const std::string &base, std::string *path,
                      std::string *error) {
    std::string prefix = AbsolutePath(folder.empty() ? "." : folder);
    if (!prefix.empty() && !IsSeparator(prefix.back()))
        prefix += '\\';
    // Named after the output, so that a file left by a killed run is recognised; a counter
    // and the process number make the name unique, CREATE_NEW makes it this run's alone.
    prefix += "~" + base + "." + std::to_string(GetCurrentProcessId()) + ".";
    InstallHandlers();
    DWORD lastError = ERROR_FILE_EXISTS;
    // Only a name already taken leads to another attempt; any other error ends the loop through
    // its condition. For base a.pdf in process 4242 the first name is ~a.pdf.4242.0.tmp, the next
    // ~a.pdf.4242.1.tmp.
    for (unsigned attempt = 0; attempt < 1000 && lastError == ERROR_FILE_EXISTS; ++attempt) {
        const std::string name = prefix + std::to_string(attempt) + ".tmp";
        HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            lastError = GetLastError();
            continue;
        }
        // Ownership moves from the handle to fd and then to the stream, so the failure path closes
        // only the last one that was made.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        FILE *file = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
        if (file == nullptr || !RememberTemporary(name)) {
            if (file != nullptr)
                std::fclose(file);
            else if (fd >= 0)
                _close(fd);
            else
                CloseHandle(handle);
            // Deleted after the close, since the handle was opened without FILE_SHARE_DELETE and
            // the deletion would fail while it is open.
            DeleteFileA(name.c_str());
            *error = SystemReason(ENAMETOOLONG);
            return nullptr;
        }
        *path = name;
        return file;
    }
    *error = WindowsReason(lastError);
    return nullptr;
}

// Nothing is changed and success is reported; KindOfPath likewise gives -1 as the mode of a
// regular file.
bool SetPermissions(const std::string &, int, std::string *) {
    return true;
}

bool ReplaceWithTemporary(const std::string &temporary, const std::string &destination,
                          std::string *error) {
    // The temporary's stream must be closed before this. Without MOVEFILE_COPY_ALLOWED a move to
    // another volume fails, so the temporary has to be on the destination's volume.
    if (!MoveFileExA(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *error = WindowsReason(GetLastError());
        return false;
    }
    // Dropped from the table only once the move has succeeded; after a failure the temporary stays
    // noted and can still be removed.
    ForgetTemporary(temporary);
    return true;
}

void RemoveTemporary(const std::string &path) {
    DeleteFileA(path.c_str());
    ForgetTemporary(path);
}

// In text mode the C runtime would write each \n as \r\n and so damage binary output.
void UseBinaryMode(FILE *stream) {
    if (stream != nullptr)
        _setmode(_fileno(stream), _O_BINARY);
}

bool IsTerminal(FILE *stream) {
    return stream != nullptr && _isatty(_fileno(stream)) != 0;
}

// The path stays noted until KeepOnSignal drops it. It may be a file or an empty folder, since the
// handler tries both removals.
void RemoveOnSignal(const std::string &path) {
    if (path.empty())
        return;
    InstallHandlers();
    RememberTemporary(path);
}

void KeepOnSignal(const std::string &path) {
    ForgetTemporary(path);
}

// Takes errno values; codes from GetLastError go through WindowsReason instead.
std::string SystemReason(int error) {
    return std::strerror(error);
}

} // namespace tools
