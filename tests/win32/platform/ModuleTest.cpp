// The module's own file on Windows: here the test program (its string table belongs to the
// filter: tests/filter).
#include "platform/module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsModule, FilePathIsTheFileHoldingTheCode) {
    char program[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(platform::ModuleFilePath(), std::string(program, length));
}

} // namespace
