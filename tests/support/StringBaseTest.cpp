// Tests of StringBase and String_256: bounded construction, appends, cuts and copies, and
// the inline storage that keeps short texts off the heap.
#include "support/StringBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// True when the string's text lies in the object itself, that is in its inline buffer.
bool IsInline(const String_256 &s) {
    // A heap block lies outside the object's own bytes, so comparing addresses tells the two kinds
    // of storage apart. The upper bound is exclusive, and the range is that of s itself: a copy
    // that pointed into another string's buffer would not count as inline.
    const char *begin = reinterpret_cast<const char *>(&s);
    return s.Text() >= begin && s.Text() < begin + sizeof(s);
}

// The count must not be negative, since the cast to size_t would turn -1 into a huge length.
// Callers take c_str() of the temporary inside the same full expression, which is as long as that
// pointer stays valid.
std::string Repeat(int32 count, char c = 'x') {
    return std::string(static_cast<size_t>(count), c);
}

TEST(String256, KeepsTheFirst513BytesOfALongerText) {
    const String_256 s(Repeat(600).c_str());
    // The capacity counts the terminating zero and the length does not, hence 514 against 513. The
    // other 87 of the 600 bytes are dropped.
    EXPECT_EQ(513, s.Length());
    EXPECT_EQ(514, s.Capacity());
    EXPECT_TRUE(IsInline(s));
}

// A null text still yields a readable empty string here, unlike a plain StringBase without
// storage, whose Text() is null.
TEST(String256, StartsEmptyFromANullText) {
    const String_256 s(nullptr);
    ASSERT_NE(nullptr, s.Text());
    EXPECT_STREQ("", s.Text());
}

TEST(String256, HoldsAFullTextAndItsAppendsInlineWithoutTheHeap) {
    String_256 s(Repeat(500).c_str());
    s += Repeat(13).c_str();
    // 500 + 13 already fills the 513 bytes, so this character is dropped and the length below
    // stays 513. The string is then copied at its fullest, where a buffer one byte too small would
    // show.
    s += 'y';
    String_256 copy(s);
    EXPECT_EQ(513, s.Length());
    EXPECT_TRUE(IsInline(s));
    EXPECT_TRUE(IsInline(copy));
    EXPECT_EQ(std::string(s.Text()), copy.Text());
}

TEST(String256, AppendsWholeWhenTheTextFitsAndCutsToOneLessWhenItDoesNot) {
    struct Case {
        int32 held;
        int32 appended;
        int32 expected;
    };
    // The limit is 513. 510 + 3 just fits, while 510 + 4 would make 514, so the result is cut to
    // 512 and not to 513. A text that is already full is left alone: 513 + 1 stays 513 and does
    // not shrink to 512.
    const Case cases[] = {
        {510, 3, 513}, {510, 4, 512}, {512, 1, 513}, {512, 2, 512},
        {513, 1, 513}, {0, 513, 513}, {0, 514, 512}, {0, 0, 0},
    };
    for (const Case &c : cases) {
        String_256 text(Repeat(c.held, 'a').c_str());
        // A heap string, so that even a text longer than 513 bytes is appended whole.
        StringBase other;
        // Reserve(n) gives 2n + 2 bytes, so 514 gives 1030, ample for the whole text. It has to
        // come before the append, because a plain StringBase has no storage and would ignore it.
        ASSERT_TRUE(other.Reserve(c.appended));
        other += Repeat(c.appended, 'b').c_str();
        // Copied before text grows, so that both forms of += start from the same content and must
        // end with the same bytes.
        String_256 byString(text);
        text += Repeat(c.appended, 'b').c_str();
        byString += other;
        EXPECT_EQ(c.expected, text.Length()) << c.held << " + " << c.appended;
        EXPECT_EQ(std::string(text.Text()), byString.Text()) << c.held << " + " << c.appended;
    }
}

// 512 + 1 reaches the limit, so 'y' lands at index 512, the last one. 'z' finds no room and is
// dropped without disturbing it.
TEST(String256, AppendsACharacterOnlyWhileThereIsRoom) {
    String_256 s(Repeat(512).c_str());
    s += 'y';
    EXPECT_EQ(513, s.Length());
    s += 'z';
    EXPECT_EQ(513, s.Length());
    EXPECT_EQ('y', s.CharAt(512));
}

TEST(String256, AppendsItself) {
    String_256 s("abc");
    // Source and destination are one buffer: the first byte appended overwrites the zero that ends
    // the source. A copy that ran until it met that zero would go on reading its own output, so
    // the length has to be fixed beforehand.
    s += s;
    EXPECT_STREQ("abcabc", s.Text());
}

// Reserve discards the text it finds, so whoever needs the old content must save it first. With 2
// * 10 + 2 = 22 bytes the limit is 21 characters; 30 do not fit, and the append cuts to one less,
// 20.
TEST(String256, ReserveMovesToAnEmptyHeapBlockOf2nPlus2Bytes) {
    String_256 s("inline text");
    ASSERT_TRUE(s.Reserve(10));
    EXPECT_EQ(22, s.Capacity());
    EXPECT_STREQ("", s.Text());
    EXPECT_FALSE(IsInline(s));
    s += Repeat(30).c_str();
    EXPECT_EQ(20, s.Length());
}

TEST(StringBase, ReserveGivesAPlainStringItsStorage) {
    StringBase s;
    EXPECT_EQ(nullptr, s.Text());
    ASSERT_TRUE(s.Reserve(10));
    EXPECT_EQ(22, s.Capacity());
    EXPECT_STREQ("", s.Text());
    // The right side is a temporary that dies at the end of this statement, so the text read below
    // has to be in the block that Reserve gave s.
    s = String_256("abc");
    EXPECT_STREQ("abc", s.Text());
}

// The formula 2n + 2 would give 0 bytes for -1. The refusal leaves the string as it was, without
// storage.
TEST(StringBase, ReserveRefusesANegativeSize) {
    StringBase s;
    EXPECT_FALSE(s.Reserve(-1));
    EXPECT_EQ(nullptr, s.Text());
    EXPECT_EQ(0, s.Capacity());
}

TEST(StringBase, WithoutStorageEveryOperationDoesNothing) {
    StringBase empty;
    String_256 other("abc");
    empty = other;
    empty += "def";
    empty += other;
    empty += 'g';
    empty.Cut(0, 1);
    empty.CopyHead(&other, 2);
    // Here the string without storage is the output, while the call above has it as the source.
    // Neither direction may touch other, which is checked last.
    other.CopyHead(&empty, 2);
    EXPECT_EQ(nullptr, empty.Text());
    EXPECT_EQ(0, empty.Length());
    EXPECT_EQ(0, empty.CharAt(0));
    // Having no text differs from having an empty one: String_256().Equals("") is true.
    EXPECT_FALSE(empty.Equals(""));
    EXPECT_STREQ("abc", other.Text());
}

TEST(StringBase, AssignCutsToTheCapacity) {
    String_256 s;
    // 2 * 2 + 2 = 6 bytes hold five characters and the zero. Assignment fills all five, whereas +=
    // would have cut to one less than the limit.
    ASSERT_TRUE(s.Reserve(2));
    s = String_256("abcdefgh");
    EXPECT_STREQ("abcde", s.Text());

    String_256 full;
    full = String_256(Repeat(513).c_str());
    EXPECT_EQ(513, full.Length());
}

TEST(StringBase, CutRemovesTheRangeClippedToTheText) {
    struct Case {
        int32 position;
        int32 count;
        const char *expected;
    };
    // The range is clipped at both ends before anything is removed. Cut(-2, 3) covers positions -2
    // to 0, so only 'a' goes; Cut(-5, 2) ends before the text and removes nothing. A negative
    // count also removes nothing.
    const Case cases[] = {
        {2, 3, "abfgh"},    {0, 3, "defgh"},   {5, 10, "abcde"},    {0, 8, ""},
        {-2, 3, "bcdefgh"}, {-2, 20, ""},      {8, 1, "abcdefgh"},  {20, 1, "abcdefgh"},
        {0, 0, "abcdefgh"}, {7, 1, "abcdefg"}, {2, -1, "abcdefgh"}, {-5, 2, "abcdefgh"},
    };
    for (const Case &c : cases) {
        String_256 s("abcdefgh");
        s.Cut(c.position, c.count);
        EXPECT_STREQ(c.expected, s.Text()) << "Cut(" << c.position << ", " << c.count << ")";
    }
}

TEST(StringBase, CopyHeadAndCopyTailGiveTheFirstOrLastBytes) {
    struct Case {
        bool tail;
        int32 n;
        const char *expected;
    };
    const Case cases[] = {
        {false, 0, ""},          {false, 3, "abc"},      {false, 8, "abcdefgh"},
        {false, 20, "abcdefgh"}, {true, 0, ""},          {true, 3, "fgh"},
        {true, 8, "abcdefgh"},   {true, 20, "abcdefgh"}, {false, -1, "unchanged"},
        {true, -1, "unchanged"},
    };
    const String_256 s("abcdefgh");
    for (const Case &c : cases) {
        // The starting text separates two outcomes: a count of 0 empties the output, a negative
        // count leaves it as it was.
        String_256 out("unchanged");
        if (c.tail)
            s.CopyTail(&out, c.n);
        else
            s.CopyHead(&out, c.n);
        EXPECT_STREQ(c.expected, out.Text()) << (c.tail ? "tail " : "head ") << c.n;
    }
}

TEST(StringBase, CopiesNoMoreThanTheOutputCanHold) {
    const String_256 s("abcdefgh");
    String_256 out;
    // 2 * 1 + 2 = 4 bytes, so three characters and the zero.
    ASSERT_TRUE(out.Reserve(1));
    s.CopyHead(&out, 20);
    EXPECT_STREQ("abc", out.Text());
    // The tail is chosen first and cut afterwards: the last five bytes are "defgh", of which the
    // first three fit. The result is therefore not the last three bytes of the source.
    s.CopyTail(&out, 5);
    EXPECT_STREQ("def", out.Text());
    s.CopyHead(nullptr, 3);
}

// Output and source are the same object, so clearing the output before reading the source would
// lose the text.
TEST(StringBase, CopiesOntoItself) {
    String_256 head("abcdefgh");
    head.CopyHead(&head, 3);
    EXPECT_STREQ("abc", head.Text());
    String_256 tail("abcdefgh");
    tail.CopyTail(&tail, 3);
    EXPECT_STREQ("fgh", tail.Text());
}

TEST(StringBase, CharAtGivesSignedBytesAndZeroOutsideTheText) {
    const String_256 s("a\xE4z");
    // The byte E4 is 228, which as a signed char is 228 - 256 = -28. Positions 3, 4 and -1 are the
    // terminator, past it and before the text; all give 0.
    const struct {
        int32 position;
        int32 expected;
    } cases[] = {{0, 'a'}, {1, -28}, {2, 'z'}, {3, 0}, {4, 0}, {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, s.CharAt(c.position)) << c.position;
}

// A prefix is not enough in either direction: both the shorter and the longer name must differ.
TEST(StringBase, EqualsComparesTheWholeText) {
    const String_256 s("report.nel");
    EXPECT_TRUE(s.Equals("report.nel"));
    EXPECT_FALSE(s.Equals("report.ne"));
    EXPECT_FALSE(s.Equals("report.nelx"));
    EXPECT_FALSE(s.Equals(nullptr));
    EXPECT_TRUE(String_256().Equals(""));
}

TEST(StringHelpers, CopyBoundedCopiesAtMostNBytesAndATerminator) {
    char buffer[8] = "-------";
    EXPECT_STREQ("abc", CopyBounded(buffer, "abcdef", 3));
    EXPECT_STREQ("ab", CopyBounded(buffer, "ab", 5));
    EXPECT_STREQ("", CopyBounded(buffer, "ab", 0));
    CopyBounded(buffer, "xy", -1);
    EXPECT_STREQ("", buffer);
}

TEST(StringHelpers, AppendBoundedKeepsTheTextWithinTheLimit) {
    struct Case {
        const char *dst;
        const char *src;
        int32 limit;
        const char *expected;
    };
    // The limit counts characters without the zero, and the cut follows the rule of +=: "abc" +
    // "def" makes 6, over 5, so 4 remain. A text already longer than the limit, such as "abcdef"
    // with 3, is not shortened.
    const Case cases[] = {
        {"abc", "de", 5, "abcde"}, {"abc", "def", 5, "abcd"},    {"abc", "de", 4, "abc"},
        {"abc", "", 3, "abc"},     {"abcdef", "x", 3, "abcdef"}, {"", "abc", 2, "a"},
    };
    for (const Case &c : cases) {
        char buffer[16] = {};
        // 15 bytes and the terminator fill the 16 of the buffer exactly.
        CopyBounded(buffer, c.dst, 15);
        EXPECT_STREQ(c.expected, AppendBounded(buffer, c.src, c.limit))
            << c.dst << " + " << c.src << " within " << c.limit;
    }
}

TEST(StringHelpers, IsNumeralCharAcceptsDigitsOnly) {
    EXPECT_TRUE(IsNumeralChar('7'));
    EXPECT_TRUE(IsNumeralChar('0'));
    EXPECT_FALSE(IsNumeralChar('A'));
    EXPECT_FALSE(IsNumeralChar('_'));
    EXPECT_FALSE(IsNumeralChar(' '));
}

} // namespace
