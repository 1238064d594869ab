// The filter's string list and track table: owned copies, first-match lookup by whole,
// case-sensitive equality, and clearing.
#include "filter/StringList.h"
#include "filter/TrackTable.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Covers the ways to append: a BSTR, units with a count, and null, which still adds an element.
TEST(StringList, AppendKeepsItsOwnCopyInOrder) {
    StringList list;
    platform::BstrHolder first = MakeBstr(u"#TXT_TITLE");
    ASSERT_TRUE(list.Append(first.Get()));
    ASSERT_TRUE(list.Append(u"second", 6));
    ASSERT_TRUE(list.Append(nullptr));
    // Freed before the list is read, so an element that merely pointed at the caller's BSTR would
    // be caught here.
    first.Reset();
    EXPECT_EQ((std::vector<std::u16string>{u"#TXT_TITLE", u"second", u""}), Elements(list));
    // An empty element reads as null, just like an index out of range, so a caller has to use
    // Count and not a null result to find the end.
    EXPECT_EQ(nullptr, list.Element(2));
    EXPECT_EQ(nullptr, list.Element(3));
    EXPECT_EQ(nullptr, list.Element(-1));
}

TEST(StringList, GrowsPastItsFirstBlock) {
    StringList list;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(list.Append(u"x", 1));
    EXPECT_EQ(1000, list.Count());
}

TEST(StringList, FindReturnsTheFirstWholeCaseSensitiveMatch) {
    StringList list;
    // The title stands at 1 and again at 3, so a search from the end would show; the empty text at
    // 2 is an element that can be found.
    for (const char16_t *text : {u"#1", u"#TXT_TITLE", u"", u"#TXT_TITLE", u"#TXT_TITLE2"})
        list.Append(text, std::char_traits<char16_t>::length(text));
    const struct {
        const char16_t *text;
        int32 index;
    } cases[] = {
        {u"#TXT_TITLE", 1},  {u"#txt_title", -1}, {u"#TXT_TITL", -1},
        {u"#TXT_TITLE2", 4}, {u"#1", 0},          {u"", 2},
    };
    for (const auto &c : cases) {
        platform::BstrHolder text = MakeBstr(c.text);
        // The length is printed to tell the rows apart in a failure message.
        EXPECT_EQ(c.index, list.Find(text.Get())) << ToU16(text.Get()).size();
    }
    EXPECT_EQ(2, list.Find(nullptr)) << "a null BSTR equals the empty one";
}

TEST(StringList, RemoveAllEmptiesTheListForReuse) {
    StringList list;
    list.Append(u"a", 1);
    list.Append(u"b", 1);
    // Takes off "b" alone; "a" must stay in place.
    list.RemoveLast();
    EXPECT_EQ(std::vector<std::u16string>{u"a"}, Elements(list));
    list.RemoveAll();
    EXPECT_EQ(0, list.Count());
    platform::BstrHolder a = MakeBstr(u"a");
    EXPECT_EQ(-1, list.Find(a.Get()));
    list.Append(u"c", 1);
    EXPECT_EQ(std::vector<std::u16string>{u"c"}, Elements(list));
}

TEST(TrackTable, LookupFindsTheListAddedUnderAnEqualKey) {
    TrackTable table;
    for (const char16_t *key : {u"#1", u"#2", u"#3"}) {
        auto list = std::make_unique<StringList>();
        // Each list holds its own key as its one element, so the lookup result shows which list
        // was found.
        list->Append(key, 2);
        platform::BstrHolder bstr = MakeBstr(key);
        ASSERT_TRUE(table.Add(bstr.Get(), std::move(list)));
    }
    EXPECT_EQ(3, table.Count());
    // A new BSTR with the same text, so the match has to come from the units and not from the
    // pointer.
    platform::BstrHolder two = MakeBstr(u"#2");
    EXPECT_EQ(std::vector<std::u16string>{u"#2"}, Elements(table.Lookup(two.Get())));
    platform::BstrHolder other = MakeBstr(u"#4");
    EXPECT_EQ(nullptr, table.Lookup(other.Get()));
    table.Clear();
    EXPECT_EQ(0, table.Count());
    // The same key was found before Clear.
    EXPECT_EQ(nullptr, table.Lookup(two.Get()));
}

} // namespace
