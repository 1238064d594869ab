// File services on Windows: ANSI names taken as they are by the C run-time and the "A"
// functions, the system's temporary directory, GetTempFileNameA for unique temporary files (it
// creates the file, so no other process can take the name first), the C run-time's existence
// test and the DOS device table.
#include "platform/files.h"

#include <io.h>
#include <new>

namespace platform {

namespace {

// GetTempPathA and GetTempFileNameA work in buffers of MAX_PATH characters.
const DWORD kPathRoom = MAX_PATH + 1;

bool Copy(const char *text, std::string *out) {
    if (out == nullptr)
        return false;
    out->clear();
    if (text == nullptr)
        return false;
    try {
        out->assign(text);
        return true;
    } catch (const std::bad_alloc &) {
        out->clear();
        return false;
    }
}

} // namespace

// The "A" functions take ANSI names: the system's names are the engine's.
bool SystemFileName(const char *path, std::string *name) {
    return Copy(path, name);
}

bool AnsiFileName(const char *name, std::string *path) {
    return Copy(name, path);
}

std::FILE *OpenFile(const char *path, const char *mode) {
    return path != nullptr && mode != nullptr ? std::fopen(path, mode) : nullptr;
}

bool OpenFileBuffer(std::fstream *file, const char *path, std::ios_base::openmode mode) {
    if (file == nullptr)
        return false;
    if (path == nullptr) {
        file->setstate(std::ios_base::failbit);
        return false;
    }
    file->open(path, mode);
    return file->is_open() && !file->fail();
}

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
