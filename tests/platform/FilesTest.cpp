// File services on both targets: the temporary directory, unique "FLI" temporary files, the
// existence test and opening by path. What only one target has (the TMPDIR setting, private modes,
// DOS devices) is tested in files of its own.
#include "platform/files.h"
#include "platform/paths.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// A folder of its own below the temporary directory, with the separator that ends its path.
class TempFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a path
    // built from an empty folder name.
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }

    const testsupport::ScratchFolder m_folder;
    // Built from m_folder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const std::string m_sDirectory = m_folder.Path() + platform::kPathSeparator;
};

TEST(TempDirectory, EndsWithTheSeparator) {
    const std::string directory = platform::TempDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), platform::kPathSeparator);
    EXPECT_TRUE(std::filesystem::is_directory(directory)) << directory;
}

TEST_F(TempFiles, CreatesNewEmptyFilesWithThePrefix) {
    std::set<std::string> created;
    for (int i = 0; i < 3; ++i) {
        std::string path;
        ASSERT_TRUE(platform::CreateTempFile(m_sDirectory, "FLI", &path));
        // The set's insert reports false for a path it already holds, which is how a repeated name
        // shows.
        EXPECT_TRUE(created.insert(path).second) << "name given twice: " << path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(path.rfind(m_sDirectory + "FLI", 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_EQ(std::filesystem::file_size(path), 0u) << path;
    }
}

TEST_F(TempFiles, AcceptsADirectoryWithoutTrailingSeparator) {
    std::string path;
    // Cuts off the one separator character; the result must still lie inside the folder, not
    // beside it under a name that begins with the folder's.
    const std::string directory = m_sDirectory.substr(0, m_sDirectory.size() - 1);
    ASSERT_TRUE(platform::CreateTempFile(directory, "FLI", &path));
    EXPECT_EQ(path.rfind(m_sDirectory + "FLI", 0), 0u) << path;
}

TEST_F(TempFiles, FailsInADirectoryThatDoesNotExist) {
    // The old text shows that a failed call empties the output instead of leaving it alone.
    std::string path = "stale";
    EXPECT_FALSE(platform::CreateTempFile(m_sDirectory + "missing" + platform::kPathSeparator,
                                          "FLI", &path));
    EXPECT_TRUE(path.empty());
}

TEST_F(TempFiles, FileExistsOnlyForAnExistingPath) {
    std::string path;
    ASSERT_TRUE(platform::CreateTempFile(m_sDirectory, "FLI", &path));
    EXPECT_TRUE(platform::FileExists(path.c_str()));
    EXPECT_FALSE(platform::FileExists((path + "x").c_str()));
    EXPECT_FALSE(platform::FileExists(""));
    EXPECT_FALSE(platform::FileExists(nullptr));
}

TEST_F(TempFiles, OpensFilesByTheirPaths) {
    const std::string path = m_sDirectory + "project.toc";
    std::FILE *file = platform::OpenFile(path.c_str(), "wb");
    // Must be fatal, as the calls below would use a null FILE.
    ASSERT_NE(file, nullptr);
    std::fputs("TITLE", file);
    std::fclose(file);
    EXPECT_TRUE(platform::FileExists(path.c_str()));
    std::fstream buffer;
    ASSERT_TRUE(platform::OpenFileBuffer(&buffer, path.c_str(), std::ios::in | std::ios::binary));
    EXPECT_EQ(buffer.get(), 'T');
    // Closed before the stream is used again, so that the failure expected below comes from the
    // null path and not from a file still open.
    buffer.close();
    EXPECT_EQ(platform::OpenFile(nullptr, "rb"), nullptr);
    EXPECT_EQ(platform::OpenFile((path + "x").c_str(), "rb"), nullptr);
    EXPECT_FALSE(platform::OpenFileBuffer(&buffer, nullptr, std::ios::in));
    EXPECT_TRUE(buffer.fail());
}

} // namespace
