// The folder is named after a unique temporary file the platform layer creates, which is
// removed again: the name stays the test's own.
#include "common/ScratchFolder.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace testsupport {

ScratchFolder::ScratchFolder() {
    std::string file;
    EXPECT_TRUE(platform::CreateTempFile(platform::TempDirectory(), "tst", &file));
    std::error_code failure;
    std::filesystem::remove(file, failure);
    m_sPath = file + ".d";
    EXPECT_TRUE(std::filesystem::create_directories(m_sPath, failure)) << failure.message();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_sPath, ignored);
}

std::string ScratchFolder::Path(const std::string &name) const {
    return (std::filesystem::path(m_sPath) / name).string();
}

void ScratchFolder::Write(const std::string &name, const std::string &bytes) const {
    FILE *file = std::fopen(Path(name).c_str(), "wb");
    ASSERT_NE(file, nullptr) << Path(name);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fclose(file), 0);
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    std::error_code failure;
    for (const auto &entry : std::filesystem::directory_iterator(m_sPath, failure))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
