// Rename within one folder replaces the destination in one step; the temporary file carries
// the permissions the destination has or would get.
#include "OutputFile.h"

#include "HostSystem.h"
#include "platform/streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

namespace {

// A bare name such as "out.nel" has an empty parent, so "." stands in for it; "docs/out.nel" gives
// "docs".
std::string FolderOf(const std::string &path) {
    const std::filesystem::path parent = FilePath(path).parent_path();
    return parent.empty() ? std::string(".") : FileName(parent);
}

// Copies in blocks of up to 64 KiB and stops at the first short write. A failure partway leaves
// the bytes already written in out, and out stays open for the caller.
bool CopyToStream(const std::string &path, FILE *out, std::string *error) {
    FILE *in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    bool good = true;
    size_t count = 0;
    while (good && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        good = std::fwrite(buffer, 1, count, out) == count;
    // fread returns 0 both at the end of the file and on a read error, so ferror tells them apart.
    // The flush brings out write errors that buffering would otherwise hold back until after
    // success was reported.
    good = good && !std::ferror(in) && std::fflush(out) == 0;
    std::fclose(in);
    if (!good)
        *error = "the document cannot be written to standard output";
    return good;
}

} // namespace

OutputFile::OutputFile(const std::string &destination, FILE *toStandardOutput)
    : m_sDestination(destination), m_pStandardOutput(toStandardOutput) {}

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Open(IStream **stream, std::string *error) {
    *stream = nullptr;
    const bool toStandardOutput = m_sDestination == "-";
    std::string folder = FolderOf(m_sDestination);
    if (toStandardOutput) {
        // The tool's own file, named as the system names it (TMPDIR on POSIX).
        std::error_code failure;
        folder = FileName(std::filesystem::temp_directory_path(failure));
        if (failure) {
            *error = "no folder for temporary files: " + failure.message();
            return false;
        }
    }
    if (!CreateOutputFile(folder, toStandardOutput ? "sleevio-import.nel" : m_sDestination,
                          &m_sTemporary, error)) {
        *error = "cannot create a file in " + folder + ": " + *error;
        return false;
    }
    const HRESULT result =
        platform::OpenSystemFileStream(m_sTemporary.c_str(), platform::kFileStreamCreate, stream);
    if (FAILED(result)) {
        *error = "cannot open " + m_sTemporary + " for writing";
        // The file already exists on disk at this point, so it is removed before the failure is
        // returned.
        Discard();
        return false;
    }
    return true;
}

// Works once per successful Open: every path out leaves m_sTemporary empty, so a second call fails
// with "nothing was written".
bool OutputFile::Commit(std::string *error) {
    if (m_sTemporary.empty()) {
        *error = "nothing was written";
        return false;
    }
    if (m_sDestination == "-") {
        UseBinaryMode(m_pStandardOutput);
        const bool copied = CopyToStream(m_sTemporary, m_pStandardOutput, error);
        Discard();
        return copied;
    }
    std::error_code failure;
    std::filesystem::rename(FilePath(m_sTemporary), FilePath(m_sDestination), failure);
    if (failure) {
        *error = "cannot write " + m_sDestination + ": " + failure.message();
        Discard();
        return false;
    }
    // The temporary name no longer belongs to this object after the rename; clearing it turns the
    // destructor's Discard into a no-op.
    m_sTemporary.clear();
    return true;
}

// An empty m_sTemporary means no file is owned, which makes repeated calls harmless. A failed
// removal is ignored and the name is forgotten anyway.
void OutputFile::Discard() {
    if (m_sTemporary.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(FilePath(m_sTemporary), ignored);
    m_sTemporary.clear();
}

} // namespace host
