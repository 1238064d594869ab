// Hive files on POSIX. Readers take no lock: a hive is only ever replaced whole by rename, so a
// reader sees the old file or the new one. Writers serialise on flock of "<hive>.lock", which
// lives beside the hive because the hive file itself is replaced by every change.
#include "platform/posix/RegistryFile.h"

#include "platform/com.h"
#include "platform/registry.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

const int32 kErrorWriteFault = 29;
const int32 kErrorReadFault = 30;
const int32 kErrorDiskFull = 112;
const int32 kErrorNotEnoughQuota = 1816;

// The machine hive is readable by everyone, the user's only by its owner.
mode_t FileMode(HiveKind kind) {
    return kind == HiveKind::Machine ? 0644 : 0600;
}

mode_t DirectoryMode(HiveKind kind) {
    return kind == HiveKind::Machine ? 0755 : 0700;
}

int32 ErrorFromErrno(int error, int32 fallback) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case ENOMEM:
        return ERROR_OUTOFMEMORY;
    default:
        return fallback;
    }
}

std::string EnvironmentPath(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string DirectoryOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LockPath(const std::string &path) {
    return path + ".lock";
}

// Creates the directory and its missing parents.
int32 MakeDirectories(const std::string &directory, mode_t mode) {
    struct stat st;
    if (stat(directory.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
    const std::string parent = DirectoryOf(directory);
    if (parent != directory) {
        const int32 result = MakeDirectories(parent, mode);
        if (result != ERROR_SUCCESS)
            return result;
    }
    if (mkdir(directory.c_str(), mode) != 0 && errno != EEXIST)
        return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    return ERROR_SUCCESS;
}

int32 ReadWhole(const std::string &path, std::string *text) {
    text->clear();
    // Non-blocking, so that a FIFO in the hive's place cannot hold the open; the type check
    // below refuses it. Reads of a regular file do not block either way.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ERROR_SUCCESS
                                                   : ErrorFromErrno(errno, kErrorReadFault);
    struct stat st;
    int32 result = ERROR_SUCCESS;
    if (fstat(fd, &st) != 0)
        result = kErrorReadFault;
    else if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kMaxHiveBytes))
        result = ERROR_BADDB;
    char buffer[65536];
    while (result == ERROR_SUCCESS) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = kErrorReadFault;
        else if (n == 0)
            break;
        else if (text->size() + static_cast<size_t>(n) > kMaxHiveBytes)
            result = ERROR_BADDB; // grew while being read
        else
            text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return result;
}

bool WriteAll(int fd, const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes text to a new file beside path and renames it over path.
int32 ReplaceFile(const std::string &path, const std::string &text, mode_t newMode) {
    struct stat st;
    const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : newMode;
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return ErrorFromErrno(errno, kErrorWriteFault);
    bool ok = WriteAll(fd, text) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int writeError = errno;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.data(), path.c_str()) == 0)
        return ERROR_SUCCESS;
    const int32 result = ErrorFromErrno(ok ? errno : writeError, kErrorWriteFault);
    unlink(temp.data());
    return result;
}

} // namespace

std::string HivePath(HiveKind kind) {
    if (kind == HiveKind::Machine) {
        const std::string path = EnvironmentPath("SLEEVIO_MACHINE_HIVE");
        return path.empty() ? "/var/lib/sleevio/machine.reg" : path;
    }
    std::string path = EnvironmentPath("SLEEVIO_USER_HIVE");
    if (!path.empty())
        return path;
    // The XDG base directory rules: a relative XDG_CONFIG_HOME is ignored.
    const std::string config = EnvironmentPath("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
        return config + "/sleevio/user.reg";
    const std::string home = EnvironmentPath("HOME");
    return home.empty() ? "" : home + "/.config/sleevio/user.reg";
}

RegistryHive MakeHive(HiveKind kind) {
    return kind == HiveKind::Machine ? RegistryHive("HKEY_LOCAL_MACHINE", "SOFTWARE\\Classes")
                                     : RegistryHive("HKEY_CURRENT_USER", "Software\\Classes");
}

int32 LoadHive(HiveKind kind, RegistryHive *hive) {
    const std::string path = HivePath(kind);
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    std::string text;
    const int32 result = ReadWhole(path, &text);
    if (result != ERROR_SUCCESS)
        return result;
    return hive->Parse(text) ? ERROR_SUCCESS : ERROR_BADDB;
}

bool CanWriteHive(HiveKind kind) {
    const std::string path = HivePath(kind);
    if (path.empty())
        return false;
    const std::string directory = DirectoryOf(path);
    // A directory still to be created: its nearest existing ancestor decides.
    std::string existing = directory;
    struct stat st;
    while (stat(existing.c_str(), &st) != 0) {
        const std::string parent = DirectoryOf(existing);
        if (errno != ENOENT || parent == existing)
            return false;
        existing = parent;
    }
    if (!S_ISDIR(st.st_mode) || access(existing.c_str(), W_OK | X_OK) != 0)
        return false;
    if (existing != directory)
        return true;
    for (const std::string &file : {path, LockPath(path)})
        if (access(file.c_str(), W_OK) != 0 && errno != ENOENT)
            return false;
    return true;
}

HiveWriter::HiveWriter(HiveKind kind) : m_eKind(kind), m_hive(MakeHive(kind)) {}

HiveWriter::~HiveWriter() {
    if (m_nLockFile >= 0)
        close(m_nLockFile); // releases the flock
}

int32 HiveWriter::Begin() {
    m_sPath = HivePath(m_eKind);
    if (m_sPath.empty())
        return ERROR_PATH_NOT_FOUND;
    if (!CanWriteHive(m_eKind))
        return ERROR_ACCESS_DENIED;
    const int32 made = MakeDirectories(DirectoryOf(m_sPath), DirectoryMode(m_eKind));
    if (made != ERROR_SUCCESS)
        return made;
    m_nLockFile = open(LockPath(m_sPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, FileMode(m_eKind));
    if (m_nLockFile < 0)
        return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    while (flock(m_nLockFile, LOCK_EX) != 0)
        if (errno != EINTR)
            return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    return LoadHive(m_eKind, &m_hive);
}

int32 HiveWriter::Commit() {
    if (m_nLockFile < 0)
        return ERROR_INVALID_PARAMETER;
    const std::string text = m_hive.Format();
    if (text.size() > kMaxHiveBytes)
        return kErrorNotEnoughQuota;
    return ReplaceFile(m_sPath, text, FileMode(m_eKind));
}

} // namespace platform
