// The module services on Windows: the file holding the code (here the test program, which
// carries the module's string table) and the texts of that string table.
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

TEST(WindowsModule, StringTableHoldsTheTemplateFolderAndCaptions) {
    const struct {
        uint32 id;
        const char *text;
    } cases[] = {
        {513, "\\Templates\\ENG"}, {515, "CD-Cover"},
        {516, "CD-Inlay"},         {517, "CD-Label"},
        {518, "CD-Booklet"},       {519, "DVD-Cover"},
        {520, "DVD-Inlay"},        {521, "DVD-Label"},
        {522, "DVD-Booklet"},      {800, "CD Jewelbox Cover+Inlay+Label (A4).nel"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            const char *text = platform::LoadModuleString(c.id);
            ASSERT_NE(text, nullptr) << c.id;
            EXPECT_STREQ(text, c.text);
        }
    }
}

TEST(WindowsModule, StringTableHasNoOtherEntries) {
    for (uint32 id : {0u, 512u, 514u, 523u, 799u, 801u, 101u, 0x10000u + 515u})
        EXPECT_EQ(platform::LoadModuleString(id), nullptr) << id;
}

} // namespace
