// File services on POSIX: TMPDIR or /tmp for temporary files, which are created exclusively
// with mode 0600 by mkstemps, so no other process can take or read the name first.
#include "platform/files.h"

#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string TempDirectory() {
    const char *directory = std::getenv("TMPDIR");
    std::string path;
    try {
        path = directory != nullptr && directory[0] != 0 ? directory : "/tmp";
        if (path.back() != '/')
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
    std::string name;
    try {
        name = directory;
        if (!name.empty() && name.back() != '/')
            name += '/';
        name += prefix != nullptr ? prefix : "";
        name += "XXXXXX";
        name += kSuffix;
    } catch (const std::bad_alloc &) {
        return false;
    }
    const int fd = mkstemps(&name[0], static_cast<int>(sizeof kSuffix - 1));
    if (fd < 0)
        return false;
    close(fd);
    path->swap(name);
    return true;
}

bool FileExists(const char *path) {
    return path != nullptr && access(path, F_OK) == 0;
}

bool IsSpecialFile(const char *path) {
    struct stat status;
    return path != nullptr && stat(path, &status) == 0 && !S_ISREG(status.st_mode);
}

bool IsDosDeviceName(const char *) {
    return false;
}

} // namespace platform
