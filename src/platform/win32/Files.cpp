// File services on Windows: the system's temporary directory, GetTempFileNameA for unique
// temporary files (it creates the file, so no other process can take the name first), the C
// run-time's existence test and the DOS device table.
#include "platform/files.h"

#include <io.h>
#include <new>

namespace platform {

namespace {

// GetTempPathA and GetTempFileNameA work in buffers of MAX_PATH characters.
const DWORD kPathRoom = MAX_PATH + 1;

} // namespace

std::string TempDirectory() {
    char buffer[kPathRoom];
    const DWORD length = GetTempPathA(kPathRoom, buffer);
    std::string path;
    if (length == 0 || length >= kPathRoom)
        return path;
    try {
        path.assign(buffer, length);
        if (path.back() != '\\' && path.back() != '/')
            path += '\\';
    } catch (const std::bad_alloc &) {
        path.clear();
    }
    return path;
}

bool CreateTempFile(const std::string &directory, const char *prefix, std::string *path) {
    if (path == nullptr)
        return false;
    path->clear();
    char buffer[kPathRoom];
    // A unique number of 0 makes the system create the file and retry on a taken name.
    if (GetTempFileNameA(directory.c_str(), prefix != nullptr ? prefix : "", 0, buffer) == 0)
        return false;
    try {
        path->assign(buffer);
    } catch (const std::bad_alloc &) {
        DeleteFileA(buffer);
        return false;
    }
    return true;
}

bool FileExists(const char *path) {
    return path != nullptr && path[0] != 0 && _access(path, 0) == 0;
}

bool IsSpecialFile(const char *path) {
    if (path == nullptr || path[0] == 0)
        return false;
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

bool IsDosDeviceName(const char *name) {
    if (name == nullptr || name[0] == 0)
        return false;
    char target[kPathRoom];
    return QueryDosDeviceA(name, target, kPathRoom) != 0 ||
           GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

} // namespace platform
