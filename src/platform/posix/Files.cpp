// File services on POSIX: TMPDIR or /tmp for temporary files, which are created exclusively
// with mode 0600 by mkstemps, so no other process can take or read the name first. Paths are
// ANSI and converted to the system's names (FileNames.cpp) for each call.
#include "platform/files.h"

#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string TempDirectory() {
    const char *directory = std::getenv("TMPDIR");
    std::string path;
    if (!AnsiFileName(directory != nullptr && directory[0] != 0 ? directory : "/tmp", &path))
        return std::string();
    try {
        if (path.empty() || path.back() != '/')
            path += '/';
    } catch (const std::bad_alloc &) {
        path.clear();
    }
    return path;
}

bool CreateTempFile(const std::string &directory, const char *prefix, std::string *path) {
    if (path == nullptr)
        return false;
    path->clear();
    static const char kSuffix[] = ".tmp";
    static const char kUnique[] = "XXXXXX";
    std::string ansi;
    std::string name;
    try {
        ansi = directory;
        if (!ansi.empty() && ansi.back() != '/')
            ansi += '/';
        ansi += prefix != nullptr ? prefix : "";
        if (!SystemFileName(ansi.c_str(), &name))
            return false;
        name += kUnique;
        name += kSuffix;
    } catch (const std::bad_alloc &) {
        return false;
    }
    const int fd = mkstemps(&name[0], static_cast<int>(sizeof kSuffix - 1));
    if (fd < 0)
        return false;
    close(fd);
    try {
        // The unique part and the suffix are ASCII, the same in every code page.
        ansi.append(name, name.size() - (sizeof kUnique - 1) - (sizeof kSuffix - 1),
                    std::string::npos);
    } catch (const std::bad_alloc &) {
        unlink(name.c_str());
        return false;
    }
    path->swap(ansi);
    return true;
}

bool FileExists(const char *path) {
    std::string name;
    return SystemFileName(path, &name) && access(name.c_str(), F_OK) == 0;
}

bool IsSpecialFile(const char *path) {
    std::string name;
    struct stat status;
    return SystemFileName(path, &name) && stat(name.c_str(), &status) == 0 &&
           !S_ISREG(status.st_mode);
}

bool IsDosDeviceName(const char *) {
    return false;
}

} // namespace platform
