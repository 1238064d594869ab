// BSTR functions on both targets: the block layout (byte length before the units, zero unit
// after), length limits, BSTRs with spare room, and the whole-string comparison.
#include "platform/bstr.h"
#include "platform/bstrroom.h"
#include "platform/com.h"
#include "platform/types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Puts the four bytes before the units together, lowest first: 6, 0, 0, 0 gives 6. The top byte is
// cast before the shift, since as an int a value of 128 or more would run into the sign bit.
uint32 PrefixOf(BSTR text) {
    const uint8 *bytes = reinterpret_cast<const uint8 *>(text) - 4;
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32>(bytes[3]) << 24;
}

TEST(Bstr, HoldsItsByteLengthBeforeTheUnitsAndAZeroUnitAfterThem) {
    // The zero in the middle shows that the length comes from the count given and not from a
    // search for a terminator.
    const char16_t units[] = {u'a', 0, u'\x3042'};
    BSTR text = SysAllocStringLen(platform::AsOle(units), 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(PrefixOf(text), 6u);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 6u);
    // Compares the three units, 6 bytes; the zero unit after them is checked on its own.
    EXPECT_EQ(0, std::memcmp(text, units, sizeof units));
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);
}

TEST(Bstr, FromAZeroTerminatedTextStopsAtTheTerminator) {
    BSTR text = SysAllocString(platform::AsOle(u"Title"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(std::u16string(platform::Units(text)), u"Title");
    SysFreeString(text);
}

TEST(Bstr, WithoutUnitsIsZeroFilled) {
    BSTR text = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    // Runs to 3 inclusive, so the terminator is checked with the units.
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(text[i], 0);
    SysFreeString(text);
}

TEST(Bstr, NullStandsForTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    // Freeing null must do nothing.
    SysFreeString(nullptr);
}

TEST(Bstr, LengthWhoseBlockWouldNotFitThirtyTwoBitsGivesNull) {
    // The last length is just too large: 0x7FFFFFFD units take 0xFFFFFFFA bytes, and 4 for the
    // prefix and 2 for the zero unit make 2 to the power of 32. Computed in 32 bits, the sizes
    // would wrap round to a tiny block.
    const uint32 lengths[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFDu};
    for (uint32 length : lengths)
        EXPECT_EQ(SysAllocStringLen(nullptr, length), nullptr) << length;
}

TEST(Bstr, WithRoomIsAnOrdinaryBstrOfItsSetLength) {
    BSTR text = platform::AllocBstrWithRoom(64);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 0u);
    // Fills 40 of the 64 units one at a time, setting the length after each unit as a caller that
    // appends would.
    for (uint32 i = 0; i < 40; ++i) {
        text[i] = static_cast<OLECHAR>(u'a' + i % 26);
        platform::SetBstrLength(text, i + 1);
    }
    EXPECT_EQ(SysStringLen(text), 40u);
    EXPECT_EQ(SysStringByteLen(text), 80u);
    EXPECT_EQ(PrefixOf(text), 80u);
    // The terminator follows the set length, not the end of the room.
    EXPECT_EQ(text[40], 0);
    // The copy is made by the ordinary function from the set length, and an equal comparison shows
    // that the spare room is not part of the string.
    BSTR copy = SysAllocStringLen(text, SysStringLen(text));
    EXPECT_EQ(VarBstrCmp(text, copy, LOCALE_USER_DEFAULT, 0), static_cast<HRESULT>(VARCMP_EQ));
    SysFreeString(copy);
    SysFreeString(text);
    EXPECT_EQ(platform::AllocBstrWithRoom(platform::kMaxBstrLength + 1), nullptr);
}

// A pair of strings and the expected order. The lengths are explicit because some texts contain a
// zero unit: "a\0b" with 3 units is greater than "a" with 1.
struct CompareCase {
    const char16_t *left;
    uint32 leftLength;
    const char16_t *right;
    uint32 rightLength;
    HRESULT expected;
};

TEST(Bstr, ComparesWholeStringsCaseSensitivelyWithNullEqualToEmpty) {
    const CompareCase cases[] = {
        {nullptr, 0, nullptr, 0, VARCMP_EQ},
        {nullptr, 0, u"", 0, VARCMP_EQ},
        {u"", 0, nullptr, 0, VARCMP_EQ},
        {u"a", 1, nullptr, 0, VARCMP_GT},
        {nullptr, 0, u"a", 1, VARCMP_LT},
        {u"#TXT_TITLE", 10, u"#TXT_TITLE", 10, VARCMP_EQ},
        {u"ab", 2, u"a", 1, VARCMP_GT},
        {u"a", 1, u"ab", 2, VARCMP_LT},
        {u"a\0b", 3, u"a\0c", 3, VARCMP_LT},
        {u"a\0b", 3, u"a", 1, VARCMP_GT},
        {u"#TXT_TITLE", 10, u"#TXT_", 5, VARCMP_GT},
        {nullptr, 0, u"#TXT_TITLE", 10, VARCMP_LT},
    };
    for (const CompareCase &c : cases) {
        // A null text stays a null BSTR, while an empty text becomes an allocated BSTR of length
        // 0; the rows need both kinds.
        BSTR left =
            c.left != nullptr ? SysAllocStringLen(platform::AsOle(c.left), c.leftLength) : nullptr;
        BSTR right = c.right != nullptr ? SysAllocStringLen(platform::AsOle(c.right), c.rightLength)
                                        : nullptr;
        // VARCMP_EQ is 1 and VARCMP_LT is 0, so the result must be compared with the constants and
        // not tested against zero as with strcmp.
        EXPECT_EQ(VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0), c.expected)
            << c.leftLength << " vs " << c.rightLength;
        SysFreeString(left);
        SysFreeString(right);
    }
    // Texts that differ only in case are unequal; which comes first is the locale's rule.
    BSTR upper = SysAllocString(platform::AsOle(u"#TXT_TITLE"));
    BSTR lower = SysAllocString(platform::AsOle(u"#txt_title"));
    EXPECT_NE(VarBstrCmp(upper, lower, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    SysFreeString(upper);
    SysFreeString(lower);
}

} // namespace
