// The module's string table as the filter reads it through the platform layer: the captions
// and the template's file name the same on both targets, the template folder written with the
// platform's separator.
#include "platform/module.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTable, HoldsTheTemplatePathAndCaptions) {
    const char separator = platform::kPathSeparator;
    const std::string folder = std::string(1, separator) + "Templates" + separator + "ENG";
    const struct {
        uint32 id;
        std::string text;
    } cases[] = {
        {513, folder},        {515, "CD-Cover"},
        {516, "CD-Inlay"},    {517, "CD-Label"},
        {518, "CD-Booklet"},  {519, "DVD-Cover"},
        {520, "DVD-Inlay"},   {521, "DVD-Label"},
        {522, "DVD-Booklet"}, {800, "CD Jewelbox Cover+Inlay+Label (A4).nel"},
    };
    // The second round reads the texts the first one loaded.
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            const char *text = platform::LoadModuleString(c.id);
            ASSERT_NE(text, nullptr) << c.id;
            EXPECT_EQ(text, c.text) << c.id;
        }
    }
}

TEST(StringTable, HasNoOtherEntries) {
    for (uint32 id : {0u, 512u, 514u, 523u, 799u, 801u, 101u, 0x10000u + 515u})
        EXPECT_EQ(platform::LoadModuleString(id), nullptr) << id;
}

} // namespace
