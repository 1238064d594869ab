// Text services on Windows: the system's code page and classes, conversions in a chosen code
// page, and the refusal of what a code page cannot represent (no best-fit substitutes).
#include "platform/text.h"
#include "platform/texttesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WindowsText : public ::testing::Test {
protected:
    void TearDown() override { platform::SetAnsiCodePageForTesting(0); }
    void Use(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
};

TEST_F(WindowsText, CodePageIsTheSystemsUnlessATestChoseOne) {
    EXPECT_EQ(platform::AnsiCodePage(), GetACP());
    EXPECT_EQ(platform::IsDbcsEnabled() != FALSE, GetSystemMetrics(SM_DBCSENABLED) != 0);
    Use(932);
    EXPECT_EQ(platform::AnsiCodePage(), 932u);
    EXPECT_TRUE(platform::IsDbcsEnabled());
    Use(1252);
    EXPECT_FALSE(platform::IsDbcsEnabled());
}

struct CharacterCase {
    uint32 codePage;
    const char *bytes;
    char16_t unit;
    bool leadByte;
};

TEST_F(WindowsText, ConvertsCharactersAndTextsOfTheChosenCodePage) {
    const CharacterCase cases[] = {
        {932, "\x82\xa0", u'\x3042', true}, {932, "\xb1", u'\xff71', false},
        {936, "\xd6\xd0", u'\x4e2d', true}, {949, "\xc7\xd1", u'\xd55c', true},
        {950, "\xa4\xa4", u'\x4e2d', true}, {1252, "\x80", u'\x20ac', false},
        {1252, "\xe9", u'\xe9', false},     {65001, "\xe2\x82\xac", u'\x20ac', false},
    };
    for (const CharacterCase &c : cases) {
        Use(c.codePage);
        const std::string bytes(c.bytes);
        EXPECT_EQ(platform::IsLeadByte(static_cast<uint8>(bytes[0])) != FALSE, c.leadByte)
            << c.codePage;
        char16_t unit = 0;
        EXPECT_TRUE(platform::AnsiCharToUnit(bytes.data(), bytes.size(), &unit)) << c.codePage;
        EXPECT_EQ(unit, c.unit) << c.codePage;
        char out[4];
        size_t length = 0;
        EXPECT_TRUE(platform::UnitToAnsiChar(c.unit, out, &length)) << c.codePage;
        EXPECT_EQ(std::string(out, length), bytes) << c.codePage;

        const std::string ansi = "x" + bytes + std::string("\0y", 2);
        const std::u16string wide = std::u16string(u"x") + c.unit + std::u16string(u"\0y", 2);
        std::u16string toWide;
        EXPECT_TRUE(platform::AnsiToWide(ansi.data(), ansi.size(), &toWide)) << c.codePage;
        EXPECT_EQ(toWide, wide) << c.codePage;
        std::string toAnsi;
        EXPECT_TRUE(platform::WideToAnsi(wide.data(), wide.size(), &toAnsi)) << c.codePage;
        EXPECT_EQ(toAnsi, ansi) << c.codePage;
    }
}

TEST_F(WindowsText, RefusesWhatTheCodePageCannotRepresent) {
    const struct {
        uint32 codePage;
        std::string ansi;
        std::u16string wide;
    } cases[] = {
        {1252, "", u"\x3042"},  // no best-fit substitute such as '?'
        {1252, "", u"\x0100"},  // not even a similar letter (A for A-macron)
        {932, "\x82", u""},     // a lead byte without its trail byte
        {65001, "\xff", u""},   // not UTF-8
        {65001, "", u"\xd800"}, // a lone surrogate
        {1, "\xe9", u"\xe9"},   // the system's alias of the OEM code page
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        if (!c.ansi.empty()) {
            std::u16string wide = u"stale";
            EXPECT_FALSE(platform::AnsiToWide(c.ansi.data(), c.ansi.size(), &wide)) << c.codePage;
            EXPECT_TRUE(wide.empty());
            char16_t unit = 0;
            EXPECT_FALSE(platform::AnsiCharToUnit(c.ansi.data(), c.ansi.size(), &unit));
        }
        if (!c.wide.empty()) {
            std::string ansi = "stale";
            EXPECT_FALSE(platform::WideToAnsi(c.wide.data(), c.wide.size(), &ansi)) << c.codePage;
            EXPECT_TRUE(ansi.empty());
            char out[4];
            size_t length = 9;
            EXPECT_FALSE(platform::UnitToAnsiChar(c.wide[0], out, &length)) << c.codePage;
            EXPECT_EQ(length, 0u);
        }
    }
}

TEST_F(WindowsText, ClassifiesAndUpperCasesWithTheSystemsAnsiFunctions) {
    EXPECT_TRUE(platform::IsAlphaChar('q'));
    EXPECT_FALSE(platform::IsAlphaChar('7'));
    EXPECT_TRUE(platform::IsAlphaNumericChar('7'));
    EXPECT_FALSE(platform::IsAlphaNumericChar('-'));
    char text[] = "c:\\filters\\a-z.toc";
    platform::UpperCaseAnsi(text);
    EXPECT_STREQ(text, "C:\\FILTERS\\A-Z.TOC");
}

TEST_F(WindowsText, ClassifiesAndUpperCasesInTheChosenCodePage) {
    Use(1252);
    EXPECT_TRUE(platform::IsAlphaChar(0xe9));
    EXPECT_FALSE(platform::IsAlphaNumericChar(0xd7)); // the multiplication sign
    char western[] = "\xe9t\xe9";
    platform::UpperCaseAnsi(western);
    EXPECT_STREQ(western, "\xc9T\xc9");

    // The trail byte of a double-byte character may look like a lower-case letter.
    Use(932);
    char japanese[] = "a\x83\x61z";
    platform::UpperCaseAnsi(japanese);
    EXPECT_STREQ(japanese, "A\x83\x61Z");
}

TEST_F(WindowsText, ComparesMultiByteTextsWhole) {
    EXPECT_TRUE(platform::MultiByteEqual("Templates", "Templates"));
    EXPECT_FALSE(platform::MultiByteEqual("Templates", "templates"));
    EXPECT_FALSE(platform::MultiByteEqual("Templates", "Template"));
    EXPECT_FALSE(platform::MultiByteEqual(nullptr, ""));
}

} // namespace
