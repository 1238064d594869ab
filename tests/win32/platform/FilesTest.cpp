// File services on Windows: the system's temporary directory, unique "FLI" temporary files,
// the existence test and the DOS device table.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class WindowsTempFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH + 1];
        ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
        m_sDirectory = std::string(base) + "sleevio-files-test\\";
        RemoveAll();
        ASSERT_TRUE(CreateDirectoryA(m_sDirectory.c_str(), nullptr));
    }
    void TearDown() override { RemoveAll(); }

    void RemoveAll() {
        for (const std::string &path : m_aCreated)
            DeleteFileA(path.c_str());
        RemoveDirectoryA(m_sDirectory.c_str());
    }

    std::string m_sDirectory;
    std::set<std::string> m_aCreated;
};

TEST(WindowsTempDirectory, IsTheSystemsWithATrailingBackslash) {
    char expected[MAX_PATH + 1];
    ASSERT_NE(GetTempPathA(sizeof expected, expected), 0u);
    const std::string directory = platform::TempDirectory();
    EXPECT_EQ(directory, expected);
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
}

TEST_F(WindowsTempFiles, CreatesNewEmptyFilesWithThePrefix) {
    for (int i = 0; i < 3; ++i) {
        std::string path;
        ASSERT_TRUE(platform::CreateTempFile(m_sDirectory, "FLI", &path));
        EXPECT_TRUE(m_aCreated.insert(path).second) << "name given twice: " << path;
        EXPECT_EQ(path.rfind(m_sDirectory + "FLI", 0), 0u) << path;
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
        EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        EXPECT_EQ(data.nFileSizeLow, 0u);
    }
}

TEST_F(WindowsTempFiles, AcceptsADirectoryWithoutTrailingBackslash) {
    std::string path;
    ASSERT_TRUE(
        platform::CreateTempFile(m_sDirectory.substr(0, m_sDirectory.size() - 1), "FLI", &path));
    m_aCreated.insert(path);
    EXPECT_EQ(path.rfind(m_sDirectory + "FLI", 0), 0u) << path;
}

TEST_F(WindowsTempFiles, FailsInADirectoryThatDoesNotExist) {
    std::string path = "stale";
    EXPECT_FALSE(platform::CreateTempFile(m_sDirectory + "missing\\", "FLI", &path));
    EXPECT_TRUE(path.empty());
}

TEST_F(WindowsTempFiles, FileExistsOnlyForAnExistingPath) {
    std::string path;
    ASSERT_TRUE(platform::CreateTempFile(m_sDirectory, "FLI", &path));
    m_aCreated.insert(path);
    EXPECT_TRUE(platform::FileExists(path.c_str()));
    EXPECT_FALSE(platform::FileExists((path + "x").c_str()));
    EXPECT_FALSE(platform::FileExists(""));
    EXPECT_FALSE(platform::FileExists(nullptr));
}

TEST(WindowsDosDevices, AreTheNamesTheSystemKnows) {
    EXPECT_TRUE(platform::IsDosDeviceName("C:"));
    EXPECT_TRUE(platform::IsDosDeviceName("NUL"));
    for (const char *name : {"", "Templates", "C:\\Filters", "sleevio-no-such-device"})
        EXPECT_FALSE(platform::IsDosDeviceName(name)) << name;
    EXPECT_FALSE(platform::IsDosDeviceName(nullptr));
}

} // namespace
