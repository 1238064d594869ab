// The output's system services on POSIX. Temporary files come from mkstemp (mode 0600); the
// signal handler removes those still open, restores the default action and raises the signal
// again, using only async-signal-safe calls.
#include "OutputSystem.h"

#include "TemporaryTable.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tools {

namespace {

// The signals whose default action ends the process and that can be caught; the real-time
// signals, whose default action ends it too, are added to them (EndingSignals).
const int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,    SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals)
        sigaddset(&set, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        sigaddset(&set, signal);
    return set;
}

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
// ignores SIGPIPE): it ends nothing, and a write to a closed pipe then fails with EPIPE. One
// handled already (a sanitizer's for faults) keeps its handler.
void InstallHandlers() {
    const sigset_t ending = EndingSignals();
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction previous = {};
        if (sigismember(&ending, signal) != 1 || sigaction(signal, nullptr, &previous) != 0 ||
            previous.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = RemoveTemporariesAndDie;
        action.sa_mask = ending;
        sigaction(signal, &action, nullptr);
    }
}

// The table is changed with the ending signals blocked, so the handler never sees half a name.
class SignalsBlocked {
public:
    SignalsBlocked() {
        const sigset_t ending = EndingSignals();
        sigprocmask(SIG_BLOCK, &ending, &m_previous);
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

std::string AbsolutePath(const std::string &path) {
    if (path.empty() || path[0] == '/')
        return path;
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr)
        return path;
    const std::string base = folder;
    return base + (base.back() == '/' ? "" : "/") + path;
}

bool FollowOutputLinks(const std::string &path, std::string *target, std::string *error) {
    // The parts still to walk, the next one last; the walked part holds no link, so ".." after
    // it is its true parent.
    std::vector<std::string> parts;
    const auto push = [&parts](const std::string &text) {
        for (size_t end = text.size(); end > 0;) {
            const size_t start = text.rfind('/', end - 1);
            const size_t first = start == std::string::npos ? 0 : start + 1;
            if (end > first)
                parts.push_back(text.substr(first, end - first));
            end = start == std::string::npos ? 0 : start;
        }
    };
    push(path);
    std::string walked = !path.empty() && path[0] == '/' ? "/" : "";
    const auto join = [](const std::string &folder, const std::string &name) {
        return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    };
    int links = 0;
    bool lastIsLink = false; // the last part came out of a link
    while (!parts.empty()) {
        const std::string name = parts.back();
        parts.pop_back();
        if (name == ".")
            continue;
        const std::string next = join(walked, name);
        struct stat status;
        const bool looked = name != ".." && lstat(next.c_str(), &status) == 0;
        if (!looked && name != ".." && errno == ENOENT && parts.empty() && lastIsLink) {
            // A link of /proc names a pipe, a terminal or a socket by a text that leads nowhere
            // ("pipe:[7]"), and the system follows it all the same: such a destination is
            // written to, never renamed over.
            struct stat reached;
            if (stat(path.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode) &&
                !S_ISDIR(reached.st_mode)) {
                *target = path;
                return true;
            }
            *error = "it is a link to " + next +
                     ", which does not exist; no file is made through a link (name the file "
                     "itself)";
            return false;
        }
        if (!looked || !S_ISLNK(status.st_mode)) {
            walked = next;
            continue;
        }
        if (++links > 40) {
            *error = SystemReason(ELOOP);
            return false;
        }
        const std::string folder = walked.empty() ? "." : walked;
        struct stat owner;
        if (stat(folder.c_str(), &owner) == 0 && (owner.st_mode & S_ISVTX) != 0 &&
            (owner.st_mode & S_IWOTH) != 0 && status.st_uid != geteuid() &&
            status.st_uid != owner.st_uid) {
            *error = next + " is a link another user owns in the shared folder " + folder +
                     " (sticky, anyone may write there), and is not followed; name a file of "
                     "your own";
            return false;
        }
        std::vector<char> content(size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(next.c_str(), content.data(), content.size());
        if (length < 0 || size_t(length) >= content.size()) {
            *error = SystemReason(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string link(content.data(), size_t(length));
        lastIsLink = lastIsLink || parts.empty();
        push(link);
        if (!link.empty() && link[0] == '/')
            walked = "/";
    }
    // A final slash asks for a folder, as the system reads it.
    *target = walked.empty() ? "." : walked;
    if (!path.empty() && path.back() == '/' && target->back() != '/')
        *target += '/';
    return true;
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
    std::string name = AbsolutePath(folder.empty() ? "." : folder);
    if (name.back() != '/')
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

bool IsTerminal(FILE *stream) {
    return stream != nullptr && isatty(fileno(stream)) == 1;
}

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
