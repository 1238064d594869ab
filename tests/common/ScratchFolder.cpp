// The platform layer creates the unique temporary files (mode 0600 on POSIX); a folder takes the
// name of one with ".d" added.
#include "common/ScratchFolder.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// A new temporary file's path; empty, and the test failed, when there is none.
std::string CreateScratchFile() {
    std::string path;
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The test goes on
    // after a failure, so the constructors check for an empty path themselves.
    EXPECT_TRUE(platform::CreateTempFile(platform::TempDirectory(), "tst", &path))
        << "no temporary file in " << platform::TempDirectory();
    return path;
}

void WriteBytes(const std::string &path, const void *data, size_t size) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot write " << path;
        return;
    }
    EXPECT_EQ(std::fwrite(data, 1, size, file), size) << path;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    EXPECT_EQ(std::fclose(file), 0) << path;
}

} // namespace

ScratchFolder::ScratchFolder() : m_sMarker(CreateScratchFile()) {
    if (m_sMarker.empty())
        return;
    const std::string path = m_sMarker + ".d";
    std::error_code failure;
    // Also false, without an error, when the folder already exists: it is then not adopted, and
    // since m_sPath is still empty the destructor does not delete it.
    if (!fs::create_directory(path, failure)) {
        ADD_FAILURE() << "cannot make " << path << ": " << failure.message();
        return;
    }
    // Replaces whatever the umask left by access for the owner alone. A failure here still sets
    // m_sPath, so the folder gets removed.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, failure);
    EXPECT_FALSE(failure) << path << ": " << failure.message();
    m_sPath = path;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The folder goes before its marker, which holds the name until the folder is gone. The
    // error_code overloads keep the destructor from throwing.
    if (!m_sPath.empty())
        fs::remove_all(m_sPath, ignored);
    if (!m_sMarker.empty())
        fs::remove(m_sMarker, ignored);
}

std::string ScratchFolder::operator/(const std::string &name) const {
    // Without a folder, no path: nothing is then written to the root or the current folder.
    return m_sPath.empty() ? std::string() : m_sPath + platform::kPathSeparator + name;
}

std::string ScratchFolder::Write(const std::string &name, const std::string &bytes) const {
    const std::string path = *this / name;
    std::error_code ignored;
    // The result can be ignored: if a folder is missing, or the path is empty for want of a
    // scratch folder, opening the file fails and WriteBytes fails the test.
    fs::create_directories(fs::path(path).parent_path(), ignored);
    WriteBytes(path, bytes.data(), bytes.size());
    return path;
}

std::string ScratchFolder::Write(const std::string &name, const std::vector<uint8> &bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    std::error_code failure;
    // A folder that cannot be opened gives an end iterator and so an empty list. The iteration
    // order is unspecified, hence the sort.
    for (const auto &entry : fs::directory_iterator(m_sPath, failure))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ScratchFolder::Files() const {
    std::vector<std::string> names;
    std::error_code failure;
    // A link is named where it lies, whatever it leads to (a link that goes round among them).
    for (const auto &entry : fs::recursive_directory_iterator(m_sPath, failure)) {
        std::error_code unknown;
        // is_directory follows links: a link to a folder is left out, and by default the iterator
        // does not descend into it. A dangling or circular link yields false and is listed.
        if (!entry.is_directory(unknown))
            names.push_back(entry.path().lexically_relative(m_sPath).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

ScratchFile::ScratchFile(const std::string &bytes) : m_sPath(CreateScratchFile()) {
    if (!m_sPath.empty() && !bytes.empty())
        Write(bytes);
}

ScratchFile::ScratchFile(const std::vector<uint8> &bytes)
    : ScratchFile(std::string(bytes.begin(), bytes.end())) {}

ScratchFile::~ScratchFile() {
    // The result is ignored, so a test may delete the file itself.
    if (!m_sPath.empty())
        std::remove(m_sPath.c_str());
}

void ScratchFile::Write(const std::string &bytes) const {
    WriteBytes(m_sPath, bytes.data(), bytes.size());
}

std::string ScratchFile::Read() const {
    std::string bytes;
    FILE *file = std::fopen(m_sPath.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char piece[4096];
    size_t count;
    // Only a count of 0 ends the loop: 5000 bytes arrive as 4096 and then 904.
    while ((count = std::fread(piece, 1, sizeof piece, file)) > 0)
        bytes.append(piece, count);
    std::fclose(file);
    return bytes;
}

} // namespace testsupport
