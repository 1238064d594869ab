// Tests of the intrusive list: pushing, popping, unlinking and inserting by item and by
// index, the results for empty lists and missing items, and who deletes the items.
#include "support/List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises an intrusive list, whose links live inside the items, with items that carry a letter
// so that a whole list can be compared as a string such as "ABC". Names() does the comparing and
// checks the links on its way, so calling it after an operation also proves the list consistent.
// Most items are locals or members of a test and must outlive the list that links them. An item
// given a log appends its letter when it is destroyed, which shows who deleted what and in which
// order.
struct Named : ListItem {
    explicit Named(char c, std::string *deleted = nullptr) : name(c), log(deleted) {}
    ~Named() override {
        if (log)
            *log += name;
    }
    char name;
    std::string *log;
};

// The cast is unchecked and holds because the tests put nothing but Named items into their lists.
// No item gives '-', so a failure message can still be printed.
char NameOf(const ListItem *item) {
    return item ? static_cast<const Named *>(item)->name : '-';
}

// The names from head to tail; checks on the way that the backward links, the tail and the
// count agree with the forward walk.
std::string Names(const List &list) {
    std::string names;
    const ListItem *previous = nullptr;
    for (const ListItem *item = list.Front(); item; item = item->Next()) {
        EXPECT_EQ(previous, item->Previous()) << "before " << NameOf(item);
        names += NameOf(item);
        previous = item;
    }
    // After the walk this is the last item visited, or null if there was none, so an empty list
    // must also answer null for its tail.
    EXPECT_EQ(previous, list.Back());
    EXPECT_EQ(static_cast<int32>(names.size()), list.Count());
    EXPECT_EQ(names.empty(), list.IsEmpty() != FALSE);
    return names;
}

class ListOfThree : public testing::Test {
protected:
    void SetUp() override {
        list.PushBack(&a);
        list.PushBack(&b);
        list.PushBack(&c);
    }
    Named a{'A'}, b{'B'}, c{'C'}, x{'X'};
    // Declared after the items so that it is destroyed before them: its destructor clears the
    // links of the items still in it.
    List list;
};

TEST(List, StartsEmptyWithIndexesOfMinusTwo) {
    List list;
    EXPECT_EQ("", Names(list));
    EXPECT_EQ(nullptr, list.Front());
    // An empty list answers -2 for both ends, the same value that InsertAtIndex and
    // InsertAfterIndex accept as the place for a first item.
    EXPECT_EQ(-2, list.FirstIndex());
    EXPECT_EQ(-2, list.LastIndex());
}

TEST(List, PopOnAnEmptyListGivesNothing) {
    List list;
    EXPECT_EQ(nullptr, list.PopFront());
    EXPECT_EQ(nullptr, list.PopBack());
    EXPECT_EQ("", Names(list));
}

TEST(List, PopsInPushOrderFromTheFront) {
    Named a('A'), b('B');
    List list;
    list.PushBack(&a);
    list.PushBack(&b);
    EXPECT_EQ(&a, list.PopFront());
    EXPECT_EQ("B", Names(list));
    EXPECT_EQ(&b, list.PopFront());
    EXPECT_EQ(nullptr, list.PopFront());
    EXPECT_EQ("", Names(list));
}

TEST(List, PushFrontAndPopBackWorkFromTheOtherEnds) {
    Named a('A'), b('B'), c('C');
    List list;
    EXPECT_EQ(&a, list.PushFront(&a));
    list.PushFront(&b);
    list.PushBack(&c);
    EXPECT_EQ("BAC", Names(list));
    EXPECT_EQ(0, list.FirstIndex());
    EXPECT_EQ(2, list.LastIndex());
    EXPECT_EQ(&c, list.PopBack());
    EXPECT_EQ("BA", Names(list));
    // Pushing no item is refused with null and leaves the list as it was.
    EXPECT_EQ(nullptr, list.PushBack(nullptr));
    EXPECT_EQ("BA", Names(list));
}

TEST(List, UnlinkOfTheOnlyItemLeavesAnEmptyListAndAFreeItem) {
    Named a('A');
    List list;
    list.PushBack(&a);
    EXPECT_EQ(&a, list.Unlink(&a));
    EXPECT_EQ("", Names(list));
    EXPECT_EQ(nullptr, list.Front());
    // Unlink clears the links of the item it removes, whereas PopFront leaves them in place.
    EXPECT_EQ(nullptr, a.Next());
    EXPECT_EQ(nullptr, a.Previous());
}

TEST(List, UnlinkJoinsTheNeighboursAtAnyPosition) {
    // The head, the middle and the tail each need different repairs: Front() moves, the two
    // neighbours are joined, or Back() moves.
    const struct {
        char name;
        const char *expected;
    } cases[] = {{'A', "BC"}, {'B', "AC"}, {'C', "AB"}};
    for (const auto &test : cases) {
        Named items[] = {Named('A'), Named('B'), Named('C')};
        List three;
        for (Named &item : items)
            three.PushBack(&item);
        // The letters run on from 'A', so a name doubles as an index: 'C' - 'A' is 2.
        Named &target = items[test.name - 'A'];
        EXPECT_EQ(&target, three.Unlink(&target));
        EXPECT_EQ(test.expected, Names(three));
        EXPECT_EQ(nullptr, target.Next());
        EXPECT_EQ(nullptr, target.Previous());
    }
}

TEST_F(ListOfThree, UnlinkRefusesNoItemAndAnItemInNoList) {
    EXPECT_EQ(nullptr, list.Unlink(nullptr));
    EXPECT_EQ(nullptr, list.Unlink(&x));
    EXPECT_EQ("ABC", Names(list));
    List empty;
    // An empty list refuses the item even though it is linked in the other list at this moment.
    EXPECT_EQ(nullptr, empty.Unlink(&a));
}

TEST(List, InsertsBeforeAndAfterItems) {
    // Before 'A' and after 'C' the new item becomes the head or the tail; in the other four rows
    // it has a neighbour on both sides.
    const struct {
        bool after;
        char position;
        const char *expected;
    } cases[] = {{false, 'A', "XABC"}, {false, 'B', "AXBC"}, {false, 'C', "ABXC"},
                 {true, 'A', "AXBC"},  {true, 'B', "ABXC"},  {true, 'C', "ABCX"}};
    for (const auto &test : cases) {
        Named items[] = {Named('A'), Named('B'), Named('C')};
        Named item('X');
        List three;
        for (Named &named : items)
            three.PushBack(&named);
        ListItem *position = &items[test.position - 'A'];
        ListItem *result = test.after ? three.InsertAfterItem(position, &item)
                                      : three.InsertBeforeItem(position, &item);
        EXPECT_EQ(&item, result);
        EXPECT_EQ(test.expected, Names(three))
            << (test.after ? "after " : "before ") << test.position;
    }
}

TEST_F(ListOfThree, InsertByItemRefusesMissingArgumentsAndPositionsInNoList) {
    Named y('Y');
    EXPECT_EQ(nullptr, list.InsertBeforeItem(nullptr, &x));
    EXPECT_EQ(nullptr, list.InsertBeforeItem(&a, nullptr));
    EXPECT_EQ(nullptr, list.InsertAfterItem(nullptr, &x));
    EXPECT_EQ(nullptr, list.InsertAfterItem(&a, nullptr));
    // A position that is in no list is refused as a missing one is; otherwise the new item would
    // be tied to something the list cannot reach.
    EXPECT_EQ(nullptr, list.InsertBeforeItem(&y, &x));
    EXPECT_EQ(nullptr, list.InsertAfterItem(&y, &x));
    EXPECT_EQ("ABC", Names(list));
    List empty;
    EXPECT_EQ(nullptr, empty.InsertBeforeItem(&a, &x));
    EXPECT_EQ(nullptr, empty.InsertAfterItem(&a, &x));
    EXPECT_EQ("", Names(empty));
}

// One row: a list of size items named from 'A', the index to insert at or after, and whether an
// item is passed at all. The result is the index the new item got, -3 for an index that does not
// fit or -4 for a missing item.
struct IndexCase {
    int32 size;
    bool after;
    int32 index;
    bool withItem;
    int32 result;
    const char *expected;
};

class ListIndexInsertion : public testing::TestWithParam<IndexCase> {};

TEST_P(ListIndexInsertion, GivesTheNewIndexOrAnErrorAndLeavesTheListConsistent) {
    const IndexCase &test = GetParam();
    std::vector<Named> items;
    for (int32 i = 0; i < test.size; ++i)
        items.emplace_back(static_cast<char>('A' + i));
    Named x('X');
    List list;
    // Linking waits until the vector is complete, because a growing vector moves its items and the
    // list would keep their old addresses.
    for (Named &item : items)
        list.PushBack(&item);
    ListItem *item = test.withItem ? &x : nullptr;
    const int32 result =
        test.after ? list.InsertAfterIndex(test.index, item) : list.InsertAtIndex(test.index, item);
    EXPECT_EQ(test.result, result);
    EXPECT_EQ(test.expected, Names(list));
}

// InsertAtIndex does not append: index 3 of three items gives -3, while inserting after index 2
// puts the item there. Negative indexes do not count from the end. In a list that has items a
// missing item outranks a bad index, so index 7 without an item gives -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListIndexInsertion,
    testing::Values(
        // At an index of a list of three.
        IndexCase{3, false, 0, true, 0, "XABC"}, IndexCase{3, false, 1, true, 1, "AXBC"},
        IndexCase{3, false, 2, true, 2, "ABXC"}, IndexCase{3, false, 3, true, -3, "ABC"},
        IndexCase{3, false, -1, true, -3, "ABC"}, IndexCase{3, false, -2, true, -3, "ABC"},
        // After an index of a list of three.
        IndexCase{3, true, 0, true, 1, "AXBC"}, IndexCase{3, true, 1, true, 2, "ABXC"},
        IndexCase{3, true, 2, true, 3, "ABCX"}, IndexCase{3, true, 3, true, -3, "ABC"},
        IndexCase{3, true, -1, true, -3, "ABC"},
        // An empty list takes its first item only at the index it answers, -2.
        IndexCase{0, false, -2, true, 0, "X"}, IndexCase{0, false, 0, true, -3, ""},
        IndexCase{0, false, -1, true, -3, ""}, IndexCase{0, false, 1, true, -3, ""},
        IndexCase{0, true, -2, true, 0, "X"}, IndexCase{0, true, 0, true, -3, ""},
        // No item: -4, except for an index beyond an empty list.
        IndexCase{3, false, 1, false, -4, "ABC"}, IndexCase{3, true, 7, false, -4, "ABC"},
        IndexCase{0, false, -2, false, -4, ""}, IndexCase{0, true, 0, false, -4, ""},
        IndexCase{0, false, 1, false, -3, ""}, IndexCase{0, true, 1, false, -3, ""}));

TEST(List, DestroyingAListDeletesNoneOfItsItemsAndFreesThem) {
    // Declared before the items, because their destructors still append to it when the test ends.
    std::string deleted;
    Named a('A', &deleted), b('B', &deleted);
    {
        List list;
        list.PushBack(&a);
        list.PushBack(&b);
    }
    EXPECT_EQ("", deleted);
    EXPECT_EQ(nullptr, a.Next());
    EXPECT_EQ(nullptr, b.Previous());
}

TEST(List, DeleteAllItemsDeletesEveryItemLastFirst) {
    std::string deleted;
    List list;
    // These items come from the heap because DeleteAllItems deletes them; a local item would be
    // destroyed twice.
    for (char name : std::string("ABC"))
        list.PushBack(new Named(name, &deleted));
    list.DeleteAllItems();
    EXPECT_EQ("CBA", deleted);
    EXPECT_EQ("", Names(list));
}

TEST(ListItem, StartsUnlinkedAndAnswersItself) {
    Named a('A');
    EXPECT_EQ(&a, a.Itself());
    EXPECT_EQ(nullptr, a.Next());
    EXPECT_EQ(nullptr, a.Previous());
}

TEST(ListItem, KeepsItsLinksWhenPoppedUntilTheyAreCleared) {
    Named a('A'), b('B');
    List list;
    list.PushBack(&a);
    list.PushBack(&b);
    EXPECT_EQ(&a, list.PopFront());
    // A popped item still points at its old neighbour, so its links do not tell whether it is in a
    // list until ClearLinks has run.
    EXPECT_EQ(&b, a.Next());
    EXPECT_EQ(nullptr, b.Previous());
    EXPECT_EQ(0, a.ClearLinks());
    EXPECT_EQ(nullptr, a.Next());
    EXPECT_EQ("B", Names(list));
}

} // namespace
