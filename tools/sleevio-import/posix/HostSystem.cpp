// The host tool's system services on POSIX: the dynamic loader, /proc/self/exe for the
// program's folder, mkstemp for the output's temporary file, mkdtemp for a private folder and
// SLEEVIO_CODEPAGE for the code page of a run.
#include "HostSystem.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// What the signal handler removes: fixed buffers, since a handler may not allocate.
struct SignalCleanup {
    char folder[PATH_MAX];
    char files[2][PATH_MAX];
};
SignalCleanup g_cleanup;
volatile sig_atomic_t g_cleanupArmed = 0;
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

void CopyPath(char *to, const std::string &from) {
    const size_t length = from.size() < PATH_MAX - 1 ? from.size() : PATH_MAX - 1;
    std::memcpy(to, from.data(), length);
    to[length] = 0;
}

extern "C" void RemoveAndEnd(int signal) {
    if (g_cleanupArmed) {
        for (const char *file : g_cleanup.files)
            unlink(file);
        rmdir(g_cleanup.folder);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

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

bool CreatePrivateDirectory(std::string *path, std::string *error) {
    // Named as the system names it (TMPDIR, else /tmp).
    std::error_code failure;
    std::string name = std::filesystem::temp_directory_path(failure).string();
    if (failure || name.empty())
        name = "/tmp";
    if (name.back() != '/')
        name += '/';
    name += "sleevio-import.XXXXXX";
    // mkdtemp creates the folder with mode 0700, whatever the umask.
    if (mkdtemp(&name[0]) == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    *path = name;
    return true;
}

CodePageChoice::~CodePageChoice() {
    if (!m_bChanged)
        return;
    if (m_bHadSetting)
        setenv("SLEEVIO_CODEPAGE", m_sPrevious.c_str(), 1);
    else
        unsetenv("SLEEVIO_CODEPAGE");
}

bool CodePageChoice::Choose(unsigned codePage, std::string *error) {
    if (!m_bChanged) {
        const char *previous = std::getenv("SLEEVIO_CODEPAGE");
        m_bHadSetting = previous != nullptr;
        m_sPrevious = previous != nullptr ? previous : "";
    }
    if (setenv("SLEEVIO_CODEPAGE", std::to_string(codePage).c_str(), 1) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    m_bChanged = true;
    return true;
}

void RemoveOnSignal(const std::string &folder, const std::string &file,
                    const std::string &otherFile) {
    g_cleanupArmed = 0;
    CopyPath(g_cleanup.folder, folder);
    CopyPath(g_cleanup.files[0], file);
    CopyPath(g_cleanup.files[1], otherFile);
    g_cleanupArmed = 1;
    for (const int signal : kCleanupSignals) {
        struct sigaction action = {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        struct sigaction previous = {};
        // A signal the caller ignores stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

void ForgetOnSignal() {
    g_cleanupArmed = 0;
}

} // namespace host
