// The output's system services on POSIX. Temporary files come from mkstemp (mode 0600); the
// signal handler removes those still open, restores the default action and raises the signal
// again, using only async-signal-safe calls.
#include "OutputSystem.h"

#include "TemporaryTable.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

namespace {

// The signals that end a tool while it writes: interruption, termination, a closed terminal,
// a reader that went away, a file size limit.
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

void Unlink(const char *path) {
    unlink(path);
}

void RemoveFolder(const char *path) {
    rmdir(path);
}

extern "C" void RemoveTemporariesAndDie(int signal) {
    // Files first, then the folders they emptied; each call fails harmlessly on the other kind.
    RemoveRememberedTemporaries(&Unlink);
    RemoveRememberedTemporaries(&RemoveFolder);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

// Installed before each temporary file is made, on every ending signal whose action is the
// default one. A signal the tool was started with ignored stays ignored (nohup, a shell that
// ignores SIGPIPE): it ends nothing, and a write to a closed pipe then fails with EPIPE.
void InstallHandlers() {
    for (int signal : kEndingSignals) {
        struct sigaction previous = {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = RemoveTemporariesAndDie;
        sigemptyset(&action.sa_mask);
        for (int other : kEndingSignals)
            sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}

// The table is changed with the ending signals blocked, so the handler never sees half a name.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kEndingSignals)
            sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &m_previous);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsBlocked(const SignalsBlocked &) = delete;
    SignalsBlocked &operator=(const SignalsBlocked &) = delete;

private:
    sigset_t m_previous;
};

} // namespace

PathKind KindOfPath(const std::string &path, int *mode, std::string *error) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            *error = SystemReason(errno);
        return PathKind::kMissing;
    }
    if (S_ISDIR(status.st_mode))
        return PathKind::kFolder;
    if (!S_ISREG(status.st_mode))
        return PathKind::kOther;
    // Set-user-ID and set-group-ID are not handed on to a file the tool writes.
    *mode = int(status.st_mode & 0777);
    return PathKind::kRegular;
}

bool IdentifyFile(const std::string &path, FileIdentity *identity) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    identity->device = uint64(status.st_dev);
    identity->file = uint64(status.st_ino);
    return true;
}

bool IdentifyStream(FILE *stream, FileIdentity *identity) {
    struct stat status;
    if (stream == nullptr || fstat(fileno(stream), &status) != 0)
        return false;
    identity->device = uint64(status.st_dev);
    identity->file = uint64(status.st_ino);
    return true;
}

FILE *CreateTemporary(const std::string &folder, const std::string &base, std::string *path,
                      std::string *error) {
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    // Hidden, and named after the output, so that a file left by a killed run is recognised.
    name += "." + base + ".XXXXXX";
    InstallHandlers();
    SignalsBlocked blocked;
    const int fd = mkstemp(&name[0]);
    if (fd < 0) {
        *error = SystemReason(errno);
        return nullptr;
    }
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr || !RememberTemporary(name)) {
        *error = SystemReason(file == nullptr ? errno : ENAMETOOLONG);
        if (file != nullptr)
            std::fclose(file);
        else
            close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    *path = name;
    return file;
}

bool SetPermissions(const std::string &path, int mode, std::string *error) {
    if (mode < 0) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = int(0666 & ~mask);
    }
    if (chmod(path.c_str(), mode_t(mode)) != 0) {
        *error = SystemReason(errno);
        return false;
    }
    return true;
}

bool ReplaceWithTemporary(const std::string &temporary, const std::string &destination,
                          std::string *error) {
    SignalsBlocked blocked;
    if (rename(temporary.c_str(), destination.c_str()) != 0) {
        *error = SystemReason(errno);
        return false;
    }
    ForgetTemporary(temporary);
    return true;
}

void RemoveTemporary(const std::string &path) {
    SignalsBlocked blocked;
    unlink(path.c_str());
    ForgetTemporary(path);
}

void UseBinaryMode(FILE *) {}

void RemoveOnSignal(const std::string &path) {
    if (path.empty())
        return;
    InstallHandlers();
    SignalsBlocked blocked;
    RememberTemporary(path);
}

void KeepOnSignal(const std::string &path) {
    SignalsBlocked blocked;
    ForgetTemporary(path);
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

} // namespace tools
