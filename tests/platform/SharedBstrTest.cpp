// SharedBstr and BstrHolder: sharing between copies, changes that stay with their handle,
// growth unit by unit, and ownership handed over and back.
#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::BstrHolder;
using platform::SharedBstr;

// The tests compare pointers where sharing or ownership matters and contents where the text
// matters. Content builds its string from the pointer and the stored length, so zero units inside
// the text take part in the comparison. Copies of a SharedBstr start out with the same BSTR, and a
// change moves the changed handle to its own. A BSTR enters a handle through Attach or a
// constructor and leaves through Copy or Detach, after which the caller frees it.
std::u16string Content(const SharedBstr &text) {
    return std::u16string(platform::Units(text.Get()), text.Length());
}

TEST(SharedBstr, HoldsNoneByDefaultAndFromANullText) {
    const SharedBstr empty;
    const SharedBstr fromNull(nullptr);
    for (const SharedBstr *text : {&empty, &fromNull}) {
        EXPECT_FALSE(text->HasBstr());
        EXPECT_EQ(text->Get(), nullptr);
        EXPECT_EQ(text->Length(), 0u);
        EXPECT_EQ(text->Copy(), nullptr);
    }
}

// Empty text and no text are different states: here there is a BSTR of length 0, where a null text
// gives a null pointer.
TEST(SharedBstr, HoldsAnEmptyBstrForAnEmptyText) {
    const SharedBstr text(u"");
    EXPECT_TRUE(text.HasBstr());
    ASSERT_NE(text.Get(), nullptr);
    EXPECT_EQ(SysStringLen(text.Get()), 0u);
}

TEST(SharedBstr, KeepsEmbeddedZeroUnits) {
    // Without the length, a scan for the terminator would stop after the first unit.
    const SharedBstr text(u"a\0b", 3);
    EXPECT_EQ(text.Length(), 3u);
    EXPECT_EQ(Content(text), std::u16string(u"a\0b", 3));
}

TEST(SharedBstr, CopiesShareOneBstrUntilOneOfThemChanges) {
    SharedBstr original(u"Title");
    SharedBstr copy = original;
    EXPECT_EQ(copy.Get(), original.Get());

    ASSERT_TRUE(copy.Append(u'!'));
    EXPECT_EQ(Content(copy), u"Title!");
    EXPECT_EQ(Content(original), u"Title");

    SharedBstr second = original;
    second.Clear();
    EXPECT_FALSE(second.HasBstr());
    EXPECT_EQ(Content(original), u"Title");

    SharedBstr third = original;
    ASSERT_TRUE(third.Assign(u"Other", 5));
    EXPECT_EQ(Content(original), u"Title");
}

TEST(SharedBstr, GrowsUnitByUnitIntoAValidBstr) {
    SharedBstr text;
    std::u16string expected;
    for (uint32 i = 0; i < 1000; ++i) {
        // The letters repeat after 26 units, so a unit lost or misplaced while the text grows
        // shows up in the comparison.
        const char16_t unit = static_cast<char16_t>(u'A' + i % 26);
        ASSERT_TRUE(text.Append(unit));
        expected += unit;
    }
    EXPECT_EQ(SysStringLen(text.Get()), 1000u);
    // The terminator lies just past the counted units and has to be there after growth too.
    EXPECT_EQ(text.Get()[1000], 0);
    EXPECT_EQ(Content(text), expected);
}

TEST(SharedBstr, AssignsFromItsOwnContent) {
    SharedBstr text(u"abcdef");
    // The source lies inside the text's own buffer, at units 2 to 4, so the units must not be
    // overwritten or freed before they are copied.
    ASSERT_TRUE(text.Assign(platform::Units(text.Get()) + 2, 3));
    EXPECT_EQ(Content(text), u"cde");
}

TEST(SharedBstr, CopyGivesTheCallerAnIndependentBstr) {
    SharedBstr text(u"Cover");
    BSTR copy = text.Copy();
    ASSERT_NE(copy, nullptr);
    // A different address means a separate allocation, which the test frees itself below.
    EXPECT_NE(copy, text.Get());
    EXPECT_EQ(VarBstrCmp(copy, text.Get(), LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    SysFreeString(copy);
}

TEST(SharedBstr, AttachTakesOwnershipOfTheBstr) {
    SharedBstr text(u"old");
    BSTR owned = SysAllocString(platform::AsOle(u"new"));
    text.Attach(owned);
    // The same pointer shows that the BSTR was adopted and not copied, so the test must not free
    // it.
    EXPECT_EQ(text.Get(), owned);
    ASSERT_TRUE(text.Append(u'!'));
    EXPECT_EQ(Content(text), u"new!");
    text.Attach(nullptr);
    EXPECT_FALSE(text.HasBstr());
}

TEST(BstrHolder, FreesWhatItHoldsAndHandsItOverOnRequest) {
    BstrHolder holder(SysAllocString(platform::AsOle(u"one")));
    *holder.Receive() = SysAllocString(platform::AsOle(u"two"));
    EXPECT_EQ(std::u16string(platform::Units(holder.Get())), u"two");

    BstrHolder moved(std::move(holder));
    // The move empties its source, which leaves the BSTR with one owner.
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(moved.Length(), 3u);

    // Detach gives up ownership, so the test has to free the result.
    BSTR detached = moved.Detach();
    EXPECT_EQ(moved.Get(), nullptr);
    SysFreeString(detached);
}

} // namespace
