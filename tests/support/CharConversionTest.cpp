// Single-character conversions between ANSI character codes and UTF-16 units in single-byte,
// double-byte and UTF-8 code pages, and the split of a code into its bytes.
#include "support/CharConversion.h"

#include "platform/texttesting.h"

#include <gtest/gtest.h>

namespace {

// Sets the ANSI code page through a testing hook and checks the conversions in both directions
// under it. The setting reaches beyond a single test, so TearDown passes 0 after each one to keep
// a chosen page from leaking into the next. A two-byte code carries its lead byte in the high
// half, and 0x80 is the answer for whatever cannot be converted. Splitting a code depends on no
// code page and is tested without the fixture.
class CharConversion : public ::testing::Test {
protected:
    void TearDown() override { platform::SetAnsiCodePageForTesting(0); }
    void Use(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
};

TEST_F(CharConversion, DoubleByteSupportIsOnForTheFourDoubleByteCodePages) {
    // UTF-8 (65001) counts as FALSE even though its characters may take several bytes.
    const struct {
        uint32 codePage;
        BOOL enabled;
    } cases[] = {{932, TRUE}, {936, TRUE}, {949, TRUE}, {950, TRUE}, {1252, FALSE}, {65001, FALSE}};
    for (const auto &c : cases) {
        Use(c.codePage);
        EXPECT_EQ(IsDbcsEnabled(), c.enabled) << c.codePage;
    }
}

TEST_F(CharConversion, ConvertsRepresentableCharactersBothWays) {
    // A code below 0x100 is a single byte even in a double-byte page: 0xB1 in 932 is the
    // half-width katakana U+FF71. In 1252 the byte 0x81 has no character of its own and maps to
    // the unit of the same value.
    const struct {
        uint32 codePage;
        uint16 code;
        uint16 unit;
    } cases[] = {
        {932, 0x82A0, 0x3042}, {932, 0x8ABF, 0x6F22}, {932, 0x00B1, 0xFF71}, {932, 0x0041, 0x41},
        {936, 0xD6D0, 0x4E2D}, {949, 0xC7D1, 0xD55C}, {950, 0xA4A4, 0x4E2D}, {1252, 0x80, 0x20AC},
        {1252, 0xE9, 0xE9},    {1252, 0x9F, 0x178},   {1252, 0x81, 0x81},
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        EXPECT_EQ(WideCharToAnsi(c.unit), c.code) << c.codePage << " " << c.unit;
        EXPECT_EQ(AnsiCharToWide(c.code), c.unit) << c.codePage << " " << c.code;
    }
}

TEST_F(CharConversion, UnitsBelow0x80PassUnchangedWhateverTheCodePage) {
    Use(1); // a code page the system cannot convert
    for (uint16 unit : {0x00, 0x41, 0x5C, 0x7F})
        EXPECT_EQ(WideCharToAnsi(unit), unit);
    // From 0x80 on the code page is needed, and one that cannot be used gives the failure answer.
    EXPECT_EQ(WideCharToAnsi(0xE9), 0x80);
}

TEST_F(CharConversion, UnitsTheCodePageCannotRepresentGive0x80) {
    // 0xD800 and 0xDC00 are halves of surrogate pairs and stand for no character alone. In 1252
    // the result 0x80 is also the code of the euro sign, so the result alone does not prove a
    // failure.
    const struct {
        uint32 codePage;
        uint16 unit;
    } cases[] = {{1252, 0x3042}, {932, 0x20AC}, {936, 0xD800}, {1252, 0xDC00}};
    for (const auto &c : cases) {
        Use(c.codePage);
        EXPECT_EQ(WideCharToAnsi(c.unit), 0x80) << c.codePage << " " << c.unit;
    }
}

TEST_F(CharConversion, CodesThatDoNotConvertGive0x80) {
    const struct {
        uint32 codePage;
        uint16 code;
    } cases[] = {
        {932, 0x0082},   // a lead byte with nothing after it
        {932, 0x8200},   // a lead byte before the terminator
        {932, 0x00A0},   // undefined single byte
        {65001, 0x00C3}, // first byte of a longer sequence
    };
    for (const auto &c : cases) {
        Use(c.codePage);
        EXPECT_EQ(AnsiCharToWide(c.code), 0x80) << c.codePage << " " << c.code;
    }
}

TEST_F(CharConversion, SingleByteCodeIgnoresAHighByteThatIsNoLeadByte) {
    Use(1252);
    // 0x41 is no lead byte in either page, so only the low byte is converted.
    EXPECT_EQ(AnsiCharToWide(0x4141), 0x41);
    Use(932);
    EXPECT_EQ(AnsiCharToWide(0x4141), 0x41);
    EXPECT_EQ(AnsiCharToWide(0x0000), 0x00);
}

TEST_F(CharConversion, Utf8GivesTheFirstByteOfTheSequence) {
    Use(65001);
    // U+00E9 is C3 A9 in UTF-8 and only C3 is returned, which does not convert back on its own.
    EXPECT_EQ(WideCharToAnsi(0xE9), 0xC3);
}

TEST(SplitCharCode, StoresEachByteThroughItsPointerWhenGiven) {
    uint8 lead = 0;
    uint8 trail = 0;
    SplitCharCode(0x82A0, &lead, &trail);
    EXPECT_EQ(lead, 0x82);
    EXPECT_EQ(trail, 0xA0);
    // A null pointer leaves out that half: 0x1234 still stores 0x34 as the trail byte.
    SplitCharCode(0x1234, nullptr, &trail);
    EXPECT_EQ(trail, 0x34);
    SplitCharCode(0x5678, &lead, nullptr);
    EXPECT_EQ(lead, 0x56);
    SplitCharCode(0, nullptr, nullptr);
}

} // namespace
