// The module's own file on POSIX alone: the program the dynamic loader names (its string table
// belongs to the filter: tests/filter/StringTableTest.cpp).
#include "platform/module.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Module, FilePathIsTheAbsolutePathOfTheFileHoldingTheCode) {
    // In this test program the platform code is linked into the program itself.
    char *program = realpath("/proc/self/exe", nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(platform::ModuleFilePath(), program);
    std::free(program);
}

} // namespace
