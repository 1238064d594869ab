// The module's own file and its compiled-in string table.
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

TEST(Module, StringTableHoldsTheTemplatePathAndCaptions) {
    const struct {
        uint32 id;
        const char *text;
    } cases[] = {
        {513, "/Templates/ENG"}, {515, "CD-Cover"},
        {516, "CD-Inlay"},       {517, "CD-Label"},
        {518, "CD-Booklet"},     {519, "DVD-Cover"},
        {520, "DVD-Inlay"},      {521, "DVD-Label"},
        {522, "DVD-Booklet"},    {800, "CD Jewelbox Cover+Inlay+Label (A4).nel"},
    };
    for (const auto &c : cases) {
        const char *text = platform::LoadModuleString(c.id);
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_STREQ(text, c.text);
    }
}

TEST(Module, StringTableHasNoOtherEntries) {
    for (uint32 id : {0u, 512u, 514u, 523u, 799u, 801u, 101u})
        EXPECT_EQ(platform::LoadModuleString(id), nullptr) << id;
}

} // namespace
