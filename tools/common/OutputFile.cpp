// The temporary file lies in the target's own folder, so the rename that replaces the target
// stays on one file system and is atomic; it is 0600 until that rename, when it takes the
// target's permission bits (without set-user-ID and set-group-ID) or a new file's.
#include "OutputFile.h"

#include "OutputSystem.h"
#include "platform/files.h"

#include <cerrno>
#include <filesystem>

namespace tools {

namespace {

// The folder the temporary file is made in; a bare name such as inlay.svg has an empty parent path
// and gives "." instead.
std::string FolderOf(const std::string &path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string FileNameOf(const std::string &path) {
    return std::filesystem::path(path).filename().string();
}

// Why no temporary file could be made in the destination's folder: the folder is at fault, not
// the file that does not exist yet, so the reason names it and says whether it is missing.
std::string FolderReason(const std::string &folder, const std::string &reason) {
    int mode = 0;
    std::string unknown;
    // KindOfPath answers kMissing both for a folder that is absent and for one it could not look
    // at; only an empty unknown means the first.
    if (KindOfPath(folder, &mode, &unknown) == PathKind::kMissing && unknown.empty())
        return "its folder " + folder + " does not exist";
    return "no file can be made in its folder " + folder + ": " + reason;
}

std::string Shown(const std::string &destination) {
    return destination == "-" ? std::string("standard output") : destination;
}

} // namespace

OutputFile::OutputFile(const std::string &destination, FILE *standardOutput, Staging staging)
    : m_sDestination(destination), m_pStandardOutput(standardOutput), m_staging(staging) {}

OutputFile::~OutputFile() {
    Discard();
}

// The constant false lets a caller write return Refuse(...), or good || Refuse(...) so that error
// is filled on failure only.
bool OutputFile::Refuse(const std::string &reason, std::string *error) const {
    *error = Shown(m_sDestination) + ": cannot be written: " + reason;
    return false;
}

bool IsApartFromInputs(const std::string &destination, FILE *standardOutput,
                       const std::vector<std::string> &inputs, std::string *error) {
    FileIdentity identity;
    // Files are compared by identity, not by name, so a hard link or a link to an input is caught,
    // as is standard output redirected into one. A destination that does not exist yet is no
    // input.
    const bool exists = destination == "-" ? IdentifyStream(standardOutput, &identity)
                                           : IdentifyFile(destination, &identity);
    for (const std::string &input : inputs) {
        FileIdentity other;
        if (exists && input != "-" && IdentifyFile(input, &other) && other == identity) {
            *error = Shown(destination) + ": cannot be written: it is the input " + input +
                     " itself (name another output)";
            return false;
        }
    }
    return true;
}

bool OutputFile::Open(const std::vector<std::string> &inputs, std::string *error) {
    if (!IsApartFromInputs(m_sDestination, m_pStandardOutput, inputs, error))
        return false;
    std::string reason;
    if (m_sDestination == "-") {
        m_bToFile = false;
    } else {
        // The path is made absolute before its links are followed, so a later change of the
        // current folder does not move the target.
        if (!FollowOutputLinks(AbsolutePath(m_sDestination), &m_sTarget, &reason))
            return Refuse(reason, error);
        switch (KindOfPath(m_sTarget, &m_nMode, &reason)) {
        case PathKind::kFolder:
            return Refuse(SystemReason(EISDIR), error);
        case PathKind::kOther:
            m_bToFile = false;
            break;
        case PathKind::kMissing:
            // A reason here means the path could not be looked at, which is refused; without one
            // the name is free and a new file will be made.
            if (!reason.empty())
                return Refuse(reason, error);
            m_nMode = -1;
            break;
        case PathKind::kRegular:
            break;
        }
    }
    // With kStaged, a destination that cannot be renamed over goes on to get a temporary file too,
    // in the temporary folder, and Commit copies it across.
    if (!m_bToFile && m_staging == kDirect)
        return OpenDestination(error);
    const std::string folder = m_bToFile ? FolderOf(m_sTarget) : platform::TempDirectory();
    const std::string base = m_bToFile ? FileNameOf(m_sTarget) : "output";
    m_pFile = CreateTemporary(folder, base, &m_sTemporary, &reason);
    if (m_pFile == nullptr)
        return Refuse(m_bToFile ? FolderReason(folder, reason) : reason, error);
    if (m_staging == kStaged) {
        // The writer opens the file by its name.
        std::fclose(m_pFile);
        // Only the name is kept: with no stream, Write refuses with EBADF and Commit has nothing
        // to flush before it moves the file.
        m_pFile = nullptr;
    }
    return true;
}

// Reached from Open for kDirect and from CopyToDestination for kStaged, so a staged destination is
// not opened until its output is ready.
bool OutputFile::OpenDestination(std::string *error) {
    if (m_sDestination == "-") {
        UseBinaryMode(m_pStandardOutput);
        m_pFile = m_pStandardOutput;
        return true;
    }
    m_pFile = std::fopen(m_sTarget.c_str(), "wb");
    return m_pFile != nullptr || Refuse(SystemReason(errno), error);
}

bool OutputFile::Write(const void *data, size_t size, std::string *error) {
    if (m_pFile == nullptr)
        return Refuse(SystemReason(EBADF), error);
    // fwrite need not set errno, so it is cleared first and EIO stands in when it stays 0. Bytes
    // may still sit in the stream's buffer after a success; Commit's flush reports their failure.
    errno = 0;
    if (std::fwrite(data, 1, size, m_pFile) != size)
        return Refuse(SystemReason(errno != 0 ? errno : EIO), error);
    return true;
}

bool OutputFile::CopyToDestination(std::string *error) {
    FILE *in = std::fopen(m_sTemporary.c_str(), "rb");
    if (in == nullptr)
        return Refuse(SystemReason(errno), error);
    // The temporary file is opened first, so failing to read it leaves the destination unopened.
    if (!OpenDestination(error)) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool good = true;
    size_t count = 0;
    errno = 0;
    // A count of 0 ends the loop at the end of the file or on a read error, which ferror tells
    // apart below. 150000 bytes go as 65536, 65536 and 18928.
    while (good && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        good = std::fwrite(buffer, 1, count, m_pFile) == count;
    good = good && !std::ferror(in) && std::fflush(m_pFile) == 0;
    // Taken before the fclose calls, which may change errno.
    const int reason = errno != 0 ? errno : EIO;
    std::fclose(in);
    if (m_pFile != m_pStandardOutput && std::fclose(m_pFile) != 0 && good) {
        good = false;
    }
    m_pFile = nullptr;
    return good || Refuse(SystemReason(reason), error);
}

bool OutputFile::Commit(std::string *error) {
    bool done = true;
    // An empty m_sTemporary is the mark of direct writing: there is nothing to move, only buffered
    // bytes to push out.
    if (m_sTemporary.empty()) {
        // Written straight to the destination.
        errno = 0;
        if (m_pFile != nullptr) {
            const bool flushed = std::fflush(m_pFile) == 0 && !std::ferror(m_pFile);
            // Standard output belongs to the caller, so it is flushed but left open.
            const bool closed = m_pFile == m_pStandardOutput || std::fclose(m_pFile) == 0;
            m_pFile = nullptr;
            done = (flushed && closed) || Refuse(SystemReason(errno != 0 ? errno : EIO), error);
        }
        return done;
    }
    if (m_pFile != nullptr) {
        errno = 0;
        const bool flushed = std::fflush(m_pFile) == 0 && !std::ferror(m_pFile);
        const bool closed = std::fclose(m_pFile) == 0;
        m_pFile = nullptr;
        // Buffered bytes can fail as late as the flush or the close, so both must succeed before
        // the rename; otherwise an incomplete file would replace the target.
        if (!flushed || !closed) {
            Refuse(SystemReason(errno != 0 ? errno : EIO), error);
            Discard();
            return false;
        }
    }
    std::string reason;
    if (!m_bToFile) {
        done = CopyToDestination(error);
    } else if (!SetPermissions(m_sTemporary, m_nMode, &reason) ||
               !ReplaceWithTemporary(m_sTemporary, m_sTarget, &reason)) {
        done = Refuse(reason, error);
    } else {
        // The temporary name no longer exists after the rename; clearing it keeps Discard from
        // removing anything there.
        m_sTemporary.clear();
    }
    Discard();
    return done;
}

// Both members are reset, so a second call, such as the destructor's after Commit, does nothing.
// The stream is closed before the removal, which Windows can refuse for an open file.
void OutputFile::Discard() {
    if (m_pFile != nullptr && m_pFile != m_pStandardOutput)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    if (m_sTemporary.empty())
        return;
    RemoveTemporary(m_sTemporary);
    m_sTemporary.clear();
}

} // namespace tools
