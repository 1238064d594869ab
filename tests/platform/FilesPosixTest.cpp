// File services on POSIX alone: the TMPDIR setting, temporary files private to their owner,
// and no DOS device names. The shared contract is tests/platform/FilesTest.cpp.
#include "platform/files.h"

#include "common/ScratchFolder.h"
#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Checks what the platform's file functions do on POSIX only: how TMPDIR shapes the temporary
// directory, which mode and size a new temporary file has, and that no name counts as a DOS
// device. An empty TMPDIR counts as unset, so both give "/tmp/".
TEST(TempDirectorySetting, ComesFromTmpdirWithATrailingSlash) {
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

TEST(PrivateTempFiles, AreRegularFilesOnlyTheirOwnerMayReadOrWrite) {
    const testsupport::ScratchFolder folder;
    const std::string directory = folder.Path() + "/";
    for (int i = 0; i < 3; ++i) {
        std::string path;
        ASSERT_TRUE(platform::CreateTempFile(directory, "FLI", &path));
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // The mask drops the file type bits and keeps the permissions: 0600 is read and write for
        // the owner, nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
    }
}

TEST(DosDevices, DoNotExistOnThisSystem) {
    // "/dev/null" is a device on this system, yet no DOS name.
    for (const char *name : {"NUL", "COM1", "lpt2:", "AUX", "\\\\.\\pipe", "/dev/null"})
        EXPECT_FALSE(platform::IsDosDeviceName(name)) << name;
}

} // namespace
