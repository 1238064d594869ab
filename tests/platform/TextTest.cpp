// Code page services on both targets: whole-string and one-character conversions in
// single-byte, double-byte and UTF-8 code pages, the refusal of what a code page cannot
// represent (no best-fit substitutes), lead bytes, character classes and upper case.
#include "platform/text.h"
#include "platform/texttesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CodePage : public ::testing::Test {
protected:
    void TearDown() override { platform::SetAnsiCodePageForTesting(0); }
    void Use(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
};

struct CharacterCase {
    uint32 codePage;
    const char *bytes;
    char16_t unit;
    bool leadByte; // the first byte
};

const CharacterCase kCharacters[] = {
    {932, "\x82\xa0", u'\x3042', true}, // hiragana a
    {932, "\x8a\xbf", u'\x6f22', true}, // kanji
    {932, "\xb1", u'\xff71', false},    // half-width katakana, a single byte
    {932, "A", u'A', false},
    {936, "\xd6\xd0", u'\x4e2d', true},
    {949, "\xc7\xd1", u'\xd55c', true},
    {950, "\xa4\xa4", u'\x4e2d', true},
    {1252, "\x80", u'\x20ac', false},
    {1252, "\xe9", u'\xe9', false},
    {1252, "\x81", u'\x81', false}, // undefined in the code page: Windows gives the C1 control
    {1252, "\x9d", u'\x9d', false},
    {65001, "\xc3\xa9", u'\xe9', false},
    {65001, "\xe2\x82\xac", u'\x20ac', false},
};

TEST_F(CodePage, ConvertsOneCharacterBothWays) {
    for (const CharacterCase &c : kCharacters) {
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
    }
}

TEST_F(CodePage, ConvertsWholeTextsBothWays) {
    for (const CharacterCase &c : kCharacters) {
        Use(c.codePage);
        // An embedded zero is a character like any other.
        const std::string ansi = std::string("x") + c.bytes + std::string("\0y", 2);
        const std::u16string wide = std::u16string(u"x") + c.unit + std::u16string(u"\0y", 2);
        std::u16string toWide;
        EXPECT_TRUE(platform::AnsiToWide(ansi.data(), ansi.size(), &toWide)) << c.codePage;
        EXPECT_EQ(toWide, wide) << c.codePage;
        std::string toAnsi;
        EXPECT_TRUE(platform::WideToAnsi(wide.data(), wide.size(), &toAnsi)) << c.codePage;
        EXPECT_EQ(toAnsi, ansi) << c.codePage;
    }
}

TEST_F(CodePage, KeepsEmbeddedZerosInWholeTexts) {
    Use(932);
    const std::string ansi("a\0\x82\xa0", 4);
    std::u16string wide;
    ASSERT_TRUE(platform::AnsiToWide(ansi.data(), ansi.size(), &wide));
    EXPECT_EQ(wide, std::u16string(u"a\0\x3042", 3));
}

struct FailureCase {
    uint32 codePage;
    const char *bytes;
    bool oneCharacter; // also refused as one character
};

TEST_F(CodePage, RefusesBytesTheCodePageDoesNotDefine) {
    const FailureCase cases[] = {
        {932, "\x82", true},    // a lead byte directly before the end
        {932, "a\x82", false},  // the same after a character
        {932, "\xa0", false},   // undefined single byte
        {65001, "\xc3", false}, // truncated sequence
        {65001, "\xff", true},  // never valid
        {1, "A", false},        // a code page the system does not have (Windows: the OEM alias)
        {1, "\xe9", true},
    };
    for (const FailureCase &c : cases) {
        Use(c.codePage);
        const std::string bytes(c.bytes);
        std::u16string wide = u"stale";
        EXPECT_FALSE(platform::AnsiToWide(bytes.data(), bytes.size(), &wide)) << c.codePage;
        EXPECT_TRUE(wide.empty());
        char16_t unit = 0;
        if (c.oneCharacter) {
            EXPECT_FALSE(platform::AnsiCharToUnit(bytes.data(), bytes.size(), &unit)) << c.codePage;
        }
    }
}

TEST_F(CodePage, RefusesUnitsTheCodePageCannotRepresent) {
    const struct {
        uint32 codePage;
        char16_t unit;
    } cases[] = {
        {1252, u'\x3042'}, // no best-fit substitute such as '?'
        {1252, u'\x0100'}, // not even a similar letter (A for A-macron)
        {932, u'\x20ac'},  {1252, u'\xd800'}, {65001, u'\xd800'}, {65001, u'\xdc00'}, {1, u'\xe9'},
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        char out[4];
        size_t length = 9;
        EXPECT_FALSE(platform::UnitToAnsiChar(c.unit, out, &length)) << c.codePage;
        EXPECT_EQ(length, 0u) << c.codePage;
        std::string ansi = "stale";
        EXPECT_FALSE(platform::WideToAnsi(&c.unit, 1, &ansi)) << c.codePage;
        EXPECT_TRUE(ansi.empty());
    }
}

TEST_F(CodePage, DoubleByteSupportAndLeadBytesFollowTheCodePage) {
    const struct {
        uint32 codePage;
        BOOL dbcs;
        uint8 leadByte;
        uint8 notLeadByte;
    } cases[] = {
        {932, TRUE, 0x81, 0xA0}, {932, TRUE, 0xFC, 0xFD}, {932, TRUE, 0xE0, 0xDF},
        {936, TRUE, 0xFE, 0x80}, {949, TRUE, 0x81, 0x7F}, {950, TRUE, 0xA4, 0xFF},
        {1252, FALSE, 0, 0x81},  {65001, FALSE, 0, 0xC3},
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        EXPECT_EQ(platform::AnsiCodePage(), c.codePage);
        EXPECT_EQ(platform::IsDbcsEnabled(), c.dbcs) << c.codePage;
        if (c.dbcs) {
            EXPECT_TRUE(platform::IsLeadByte(c.leadByte)) << c.codePage;
        }
        EXPECT_FALSE(platform::IsLeadByte(c.notLeadByte)) << c.codePage;
    }
}

TEST_F(CodePage, ClassifiesCharactersOfTheCodePage) {
    const struct {
        uint32 codePage;
        int32 ch;
        BOOL alpha;
        BOOL alphaNumeric;
    } cases[] = {
        {1252, 'a', TRUE, TRUE},     {1252, 'Z', TRUE, TRUE},   {1252, '7', FALSE, TRUE},
        {1252, ':', FALSE, FALSE},   {1252, 0xE9, TRUE, TRUE},  {1252, -23, TRUE, TRUE},
        {1252, 0xD7, FALSE, FALSE}, // the multiplication sign
        {65001, 0xE9, FALSE, FALSE}, {932, 0x82, FALSE, FALSE}, {932, 'q', TRUE, TRUE},
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        EXPECT_EQ(platform::IsAlphaChar(c.ch), c.alpha) << c.codePage << " " << c.ch;
        EXPECT_EQ(platform::IsAlphaNumericChar(c.ch), c.alphaNumeric) << c.codePage << " " << c.ch;
    }
}

TEST_F(CodePage, UpperCasesInPlaceKeepingDoubleByteCharacters) {
    const struct {
        uint32 codePage;
        const char *text;
        const char *expected;
    } cases[] = {
        {1252, "lpt1:", "LPT1:"},
        {1252, "\xe9t\xe9 \xff", "\xc9T\xc9 \x9f"},
        {1252,
         "stra\xdf"
         "e \xb5",
         "STRA\xdf"
         "E \xb5"},
        {65001, "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"},
        {65001, "a\xc3", "A\xc3"},
        {932,
         "a\x82\xa0"
         "b",
         "A\x82\xa0"
         "B"},
        {932,
         "\x82"
         "ab",
         "\x82"
         "aB"},
        {932, "com\x82", "COM\x82"},
        // The trail byte of a double-byte character may look like a lower-case letter.
        {932, "a\x83\x61z", "A\x83\x61Z"},
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        std::string text = c.text;
        platform::UpperCaseAnsi(&text[0]);
        EXPECT_EQ(text, c.expected) << c.codePage << " " << c.text;
    }
    platform::UpperCaseAnsi(nullptr);
}

TEST_F(CodePage, ComparesMultiByteTextsWhole) {
    Use(932);
    EXPECT_TRUE(platform::MultiByteEqual("\x82\xa0"
                                         "a",
                                         "\x82\xa0"
                                         "a"));
    EXPECT_FALSE(platform::MultiByteEqual("\x82\xa0"
                                          "a",
                                          "\x82\xa0"
                                          "A"));
    EXPECT_FALSE(platform::MultiByteEqual("a", "ab"));
    EXPECT_FALSE(platform::MultiByteEqual(nullptr, "a"));
}

// The code page in force when no test chose one: the system's on Windows, the setting's or the
// locale's on POSIX; ASCII behaves the same in all of them.
TEST(DefaultCodePage, ClassifiesUpperCasesAndComparesAscii) {
    EXPECT_TRUE(platform::IsAlphaChar('q'));
    EXPECT_FALSE(platform::IsAlphaChar('7'));
    EXPECT_TRUE(platform::IsAlphaNumericChar('7'));
    EXPECT_FALSE(platform::IsAlphaNumericChar('-'));
    char text[] = "c:\\filters\\a-z.toc";
    platform::UpperCaseAnsi(text);
    EXPECT_STREQ(text, "C:\\FILTERS\\A-Z.TOC");
    EXPECT_TRUE(platform::MultiByteEqual("Templates", "Templates"));
    EXPECT_FALSE(platform::MultiByteEqual("Templates", "templates"));
    EXPECT_FALSE(platform::MultiByteEqual("Templates", "Template"));
    EXPECT_FALSE(platform::MultiByteEqual(nullptr, ""));
}

} // namespace
