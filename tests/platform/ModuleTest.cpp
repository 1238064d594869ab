// The module's own file on both targets: in a test program the platform code is linked into
// the program itself, so its path names an existing file, the test program.
#include "platform/module.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Module, FilePathNamesTheExistingFileOfTheTestProgram) {
    const std::string path = platform::ModuleFilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(platform::FileExists(path.c_str())) << path;
    size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(path[start - 1]))
        --start;
    ASSERT_GT(start, 0u) << "not a full path: " << path;
    const std::string program = "platform_tests"; // with ".exe" on Windows
    EXPECT_EQ(path.compare(start, program.size(), program), 0) << path;
}

} // namespace
