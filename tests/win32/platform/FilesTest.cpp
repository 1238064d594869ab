// File services on Windows alone: ANSI paths are the system's names, the temporary directory is
// the system's, and the DOS device table is the system's. The shared contract is
// tests/platform/FilesTest.cpp.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsTempDirectory, IsTheSystemsWithATrailingBackslash) {
    char expected[MAX_PATH + 1];
    ASSERT_NE(GetTempPathA(sizeof expected, expected), 0u);
    const std::string directory = platform::TempDirectory();
    EXPECT_EQ(directory, expected);
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
}

TEST(WindowsFileNames, AreTheAnsiPathsThemselves) {
    for (const char *path : {"C:\\Filters\\Caf\xe9.toc", "\\\\server\\share\\x", ""}) {
        std::string name;
        ASSERT_TRUE(platform::SystemFileName(path, &name)) << path;
        EXPECT_EQ(name, path);
        ASSERT_TRUE(platform::AnsiFileName(path, &name)) << path;
        EXPECT_EQ(name, path);
    }
    std::string name = "stale";
    EXPECT_FALSE(platform::SystemFileName(nullptr, &name));
    EXPECT_EQ(name, "");
}

TEST(WindowsDosDevices, AreTheNamesTheSystemKnows) {
    EXPECT_TRUE(platform::IsDosDeviceName("C:"));
    EXPECT_TRUE(platform::IsDosDeviceName("NUL"));
    for (const char *name : {"", "Templates", "C:\\Filters", "sleevio-no-such-device"})
        EXPECT_FALSE(platform::IsDosDeviceName(name)) << name;
    EXPECT_FALSE(platform::IsDosDeviceName(nullptr));
}

} // namespace
