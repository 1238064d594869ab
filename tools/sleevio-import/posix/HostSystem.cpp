// The host tool's system services on POSIX: the dynamic loader, /proc/self/exe for the
// program's folder, and mkstemp for the output's temporary file.
#include "HostSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

LoadedLibrary::~LoadedLibrary() {
    Unload();
}

bool LoadedLibrary::Load(const std::string &path, std::string *error) {
    Unload();
    // A name without a slash would be searched for on the library path; this one is a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    m_pHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pHandle == nullptr) {
        const char *reason = dlerror();
        *error = reason != nullptr ? reason : "cannot be loaded";
        return false;
    }
    return true;
}

void *LoadedLibrary::Symbol(const char *name) const {
    return m_pHandle != nullptr ? dlsym(m_pHandle, name) : nullptr;
}

void LoadedLibrary::Unload() {
    if (m_pHandle != nullptr)
        dlclose(m_pHandle);
    m_pHandle = nullptr;
}

const char *ModuleFileName() {
    return "SleevioFilter.so";
}

std::string ProgramDirectory() {
    char *resolved = realpath("/proc/self/exe", nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string path = resolved;
    std::free(resolved);
    return path.substr(0, path.rfind('/') + 1);
}

std::filesystem::path FilePath(const std::string &name) {
    return std::filesystem::path(name);
}

std::string FileName(const std::filesystem::path &path) {
    return path.string();
}

const char *CodePageAdvice() {
    return "set SLEEVIO_CODEPAGE to a code page that has its characters (65001, UTF-8, has them "
           "all)";
}

bool IsTerminal(FILE *stream) {
    return stream != nullptr && isatty(fileno(stream)) == 1;
}

void UseBinaryMode(FILE *) {}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool ChangeDirectory(const std::string &path) {
    return chdir(path.c_str()) == 0;
}

bool CreateOutputFile(const std::string &directory, const std::string &destination,
                      std::string *path, std::string *error) {
    std::string name = directory;
    if (!name.empty() && name.back() != '/')
        name += '/';
    // Hidden, and named after the output, so that a file left by a killed run is recognised.
    const size_t slash = destination.rfind('/');
    name += "." + destination.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat existing;
    mode_t mode = 0;
    if (stat(destination.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    close(fd);
    *path = name;
    return true;
}

} // namespace host
