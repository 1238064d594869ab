// The code page setting on POSIX: SLEEVIO_CODEPAGE, else the locale's character set, and a
// test's choice over both. Windows has no such setting (the code page is the system's): the
// Windows build leaves this file out (Tests.cmake).
#include "platform/text.h"
#include "platform/texttesting.h"

#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

class CodePageSetting : public ::testing::Test {
protected:
    void TearDown() override { platform::SetAnsiCodePageForTesting(0); }
    void Use(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
};

struct SettingCase {
    const char *codePage;
    const char *lcAll;
    const char *lcCtype;
    const char *lang;
    uint32 expected;
};

TEST_F(CodePageSetting, ComesFromTheSettingElseFromTheLocale) {
    const SettingCase cases[] = {
        {"932", "C.UTF-8", nullptr, nullptr, 932},
        {"1252", nullptr, nullptr, "en_GB.UTF-8", 1252},
        {nullptr, "C.UTF-8", nullptr, nullptr, 65001},
        {nullptr, nullptr, "de_DE.utf8", "C", 65001},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 65001},
        {nullptr, "C", nullptr, "en_US.UTF-8", 1252},
        {nullptr, "POSIX", nullptr, nullptr, 1252},
        {nullptr, nullptr, nullptr, nullptr, 1252},
        {"", "C.UTF-8", nullptr, nullptr, 65001},
        {"cp932", "C", nullptr, nullptr, 1252},
        {"70000", "C.UTF-8", nullptr, nullptr, 65001},
    };
    for (const SettingCase &c : cases) {
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        environment.Set("LC_ALL", c.lcAll);
        environment.Set("LC_CTYPE", c.lcCtype);
        environment.Set("LANG", c.lang);
        EXPECT_EQ(platform::AnsiCodePage(), c.expected)
            << (c.codePage ? c.codePage : "-") << " " << (c.lcAll ? c.lcAll : "-");
    }
}

TEST_F(CodePageSetting, IsReadOnceAndAgainOnlyAfterAReread) {
    ScopedEnvironment environment;
    environment.Set("LC_ALL", "C.UTF-8");
    environment.Set("SLEEVIO_CODEPAGE", "932");
    ASSERT_EQ(platform::AnsiCodePage(), 932u);
    ASSERT_EQ(platform::LocaleCodePage(), 65001u);
    // Changed behind the layer, as a host's own copy of it changes the setting for a module.
    setenv("SLEEVIO_CODEPAGE", "1252", 1);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(platform::AnsiCodePage(), 932u);
    EXPECT_TRUE(platform::IsLeadByte(0x81));
    EXPECT_EQ(platform::LocaleCodePage(), 65001u);
    std::u16string wide;
    ASSERT_TRUE(platform::AnsiToWide("\x82\xa0", 2, &wide));
    EXPECT_EQ(wide, u"\u3042");
    platform::RereadTextSettings();
    EXPECT_EQ(platform::AnsiCodePage(), 1252u);
    EXPECT_FALSE(platform::IsLeadByte(0x81));
    EXPECT_EQ(platform::LocaleCodePage(), 1252u);
    ASSERT_TRUE(platform::AnsiToWide("\x82\xa0", 2, &wide));
    EXPECT_EQ(wide, u"\u201a\u00a0");
}

TEST_F(CodePageSetting, SetForTestingOverridesTheSetting) {
    ScopedEnvironment environment;
    environment.Set("SLEEVIO_CODEPAGE", "1252");
    Use(932);
    EXPECT_EQ(platform::AnsiCodePage(), 932u);
    Use(0);
    EXPECT_EQ(platform::AnsiCodePage(), 1252u);
}

} // namespace
