// File services on Windows alone: the temporary directory is the system's, and the DOS device
// table is the system's. The shared contract is tests/platform/FilesTest.cpp.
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

TEST(WindowsDosDevices, AreTheNamesTheSystemKnows) {
    EXPECT_TRUE(platform::IsDosDeviceName("C:"));
    EXPECT_TRUE(platform::IsDosDeviceName("NUL"));
    for (const char *name : {"", "Templates", "C:\\Filters", "sleevio-no-such-device"})
        EXPECT_FALSE(platform::IsDosDeviceName(name)) << name;
    EXPECT_FALSE(platform::IsDosDeviceName(nullptr));
}

} // namespace
