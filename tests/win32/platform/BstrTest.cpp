// BSTRs of the system (oleaut32) as the engine uses them: the spare-room BSTRs that texts grow
// in, and the whole-string, case-sensitive comparison the substitution tables rely on.
#include "platform/bstrroom.h"
#include "platform/com.h"

#include <gtest/gtest.h>

namespace {

// Grows a BSTR in place and checks that the system's own functions still accept it, then compares
// pairs of BSTRs for equality with VarBstrCmp. The tests share no state, and each frees the
// strings it allocates.
TEST(WindowsBstr, RoomyBstrsAreOrdinaryBstrsOfTheirSetLength) {
    BSTR text = platform::AllocBstrWithRoom(64);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 0u);
    // The letters start over after z, so index 26 holds "a" again. The length follows each write,
    // as it would while a text grows.
    for (uint32 i = 0; i < 40; ++i) {
        text[i] = static_cast<OLECHAR>(L'a' + i % 26);
        platform::SetBstrLength(text, i + 1);
    }
    EXPECT_EQ(SysStringLen(text), 40u);
    // The byte length counts two bytes for each of the 40 units.
    EXPECT_EQ(SysStringByteLen(text), 80u);
    // The loop writes no terminator, so the room functions have to provide it.
    EXPECT_EQ(text[40], 0);
    BSTR copy = SysAllocStringLen(text, SysStringLen(text));
    EXPECT_EQ(VarBstrCmp(text, copy, LOCALE_USER_DEFAULT, 0), static_cast<HRESULT>(VARCMP_EQ));
    SysFreeString(copy);
    SysFreeString(text);
    // One unit above the limit is refused with null, which leaves nothing to free.
    EXPECT_EQ(platform::AllocBstrWithRoom(platform::kMaxBstrLength + 1), nullptr);
}

TEST(WindowsBstr, CompareWholeStringsCaseSensitivelyWithNullEqualToEmpty) {
    BSTR title = SysAllocString(L"#TXT_TITLE");
    BSTR lower = SysAllocString(L"#txt_title");
    BSTR prefix = SysAllocString(L"#TXT_");
    BSTR empty = SysAllocString(L"");
    const struct {
        BSTR left;
        BSTR right;
        bool equal;
    } cases[] = {
        {title, title, true},   {title, lower, false},  {title, prefix, false},
        {nullptr, empty, true}, {empty, nullptr, true}, {nullptr, title, false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const HRESULT result = VarBstrCmp(cases[i].left, cases[i].right, LOCALE_USER_DEFAULT, 0);
        // VARCMP_LT and VARCMP_GT are success codes as well, so only a comparison with VARCMP_EQ
        // tells equal from different.
        EXPECT_EQ(result == VARCMP_EQ, cases[i].equal) << "case " << i << ": " << result;
    }
    SysFreeString(title);
    SysFreeString(lower);
    SysFreeString(prefix);
    SysFreeString(empty);
}

} // namespace
