// File services: the temporary directory setting, exclusive private temporary files, the
// existence test and device names.
#include "platform/files.h"

#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sleevio-files-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_sDirectory = std::string(pattern) + "/";
    }
    void TearDown() override {
        for (const std::string &path : m_aCreated)
            unlink(path.c_str());
        rmdir(m_sDirectory.c_str());
    }

    std::string m_sDirectory;
    std::set<std::string> m_aCreated;
};

TEST(TempDirectory, ComesFromTmpdirWithATrailingSlash) {
    const struct {
        const char *tmpdir;
        const char *expected;
    } cases[] = {
        {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {"", "/tmp/"}, {nullptr, "/tmp/"}};
    for (const auto &c : cases) {
        ScopedEnvironment environment;
        environment.Set("TMPDIR", c.tmpdir);
        EXPECT_EQ(platform::TempDirectory(), c.expected);
    }
}

TEST_F(TempFiles, CreatesNewEmptyPrivateFilesWithThePrefix) {
    for (int i = 0; i < 3; ++i) {
        std::string path;
        ASSERT_TRUE(platform::CreateTempFile(m_sDirectory, "FLI", &path));
        EXPECT_TRUE(m_aCreated.insert(path).second) << "name given twice: " << path;
        EXPECT_EQ(path.rfind(m_sDirectory + "FLI", 0), 0u) << path;
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
    }
}

TEST_F(TempFiles, AcceptsADirectoryWithoutTrailingSlash) {
    std::string path;
    const std::string directory = m_sDirectory.substr(0, m_sDirectory.size() - 1);
    ASSERT_TRUE(platform::CreateTempFile(directory, "FLI", &path));
    m_aCreated.insert(path);
    EXPECT_EQ(path.rfind(m_sDirectory + "FLI", 0), 0u) << path;
}

TEST_F(TempFiles, FailsInADirectoryThatDoesNotExist) {
    std::string path = "stale";
    EXPECT_FALSE(platform::CreateTempFile(m_sDirectory + "missing/", "FLI", &path));
    EXPECT_TRUE(path.empty());
}

TEST_F(TempFiles, FileExistsOnlyForAnExistingPath) {
    std::string path;
    ASSERT_TRUE(platform::CreateTempFile(m_sDirectory, "FLI", &path));
    m_aCreated.insert(path);
    EXPECT_TRUE(platform::FileExists(path.c_str()));
    EXPECT_FALSE(platform::FileExists((path + "x").c_str()));
    EXPECT_FALSE(platform::FileExists(""));
    EXPECT_FALSE(platform::FileExists(nullptr));
}

TEST(DosDevices, DoNotExistOnThisSystem) {
    for (const char *name : {"NUL", "COM1", "lpt2:", "AUX", "\\\\.\\pipe", "/dev/null"})
        EXPECT_FALSE(platform::IsDosDeviceName(name)) << name;
}

} // namespace
