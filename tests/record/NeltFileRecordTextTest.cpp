// Tests of the record buffer's text fields: capacities and terminators, the BSTR limit and
// the conversions by character of the ANSI code page, double-byte code page 932 included.
#include "record/NeltFileRecord.h"

#include "platform/ScopedCodePage.h"
#include "record/RecordTestSupport.h"
#include "support/StringBase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace recordtest;

TEST(RecordBuffer, AsciiTextFillsTheBufferOnlyWithItsTerminatorIncluded) {
    struct Case {
        size_t characters;
        BOOL ok;
        uint32 consumed;
    };
    const Case cases[] = {{99, TRUE, 100}, {100, FALSE, 101}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        std::unique_ptr<CNeltFileRecord> record =
            RecordOf(Concat({Repeat('x', c.characters), {0}, {'!'}, Repeat(0, 8)}));
        char buffer[100];
        EXPECT_EQ(c.ok, record->FetchAsciiText(buffer, sizeof buffer));
        EXPECT_EQ(c.characters + 10 - c.consumed, Remaining(*record));
    }
}

TEST(RecordBuffer, WideTextIntoAStringUsesHalfItsCapacity) {
    // A String_256 has 514 bytes: room for 256 characters and the terminator.
    struct Case {
        size_t characters;
        BOOL ok;
    };
    const Case cases[] = {{256, TRUE}, {257, FALSE}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        Bytes body;
        for (size_t i = 0; i < c.characters; ++i)
            body.insert(body.end(), {'w', 0});
        body.insert(body.end(), {0, 0});
        std::unique_ptr<CNeltFileRecord> record = RecordOf(body);
        String_256 text;
        EXPECT_EQ(c.ok, record->FetchWideToString(&text));
        if (c.ok) {
            EXPECT_EQ(std::string(c.characters, 'w'), text.Text());
        }
    }
}

TEST(RecordBuffer, WideTextIntoABstrStopsAtTheLimitLeavingTheRestUnread) {
    struct Case {
        const char *name;
        size_t characters;
        bool terminated;
        int32 limit;
        BOOL ok;
        uint32 length;
        uint32 unitsLeft;
    };
    const Case cases[] = {
        {"longer than the limit", 250, true, 200, TRUE, 200, 51},
        {"as long as the limit", 200, true, 200, TRUE, 200, 1},
        {"shorter than the limit", 20, true, 200, TRUE, 20, 0},
        {"a limit of 0 still reads one unit", 3, true, 0, TRUE, 1, 3},
        {"an empty text", 0, true, 200, TRUE, 0, 0},
        {"unterminated", 5, false, 200, FALSE, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body;
        for (size_t i = 0; i < c.characters; ++i)
            body.insert(body.end(), {uint8('A' + i % 26), 0});
        if (c.terminated)
            body.insert(body.end(), {0, 0});
        std::unique_ptr<CNeltFileRecord> record = RecordOf(body);
        // What the wrapper held before is replaced, never appended to.
        platform::SharedBstr text(u"stale", 5);
        EXPECT_EQ(c.ok, record->FetchWideBstr(text, c.limit));
        ASSERT_TRUE(text.HasBstr());
        EXPECT_EQ(c.length, text.Length());
        EXPECT_EQ(2 * c.unitsLeft, Remaining(*record));
        for (uint32 i = 0; i < text.Length(); ++i)
            ASSERT_EQ(char16_t('A' + i % 26), text.Get()[i]);
    }
}

// ---- Text in the ANSI code page ----------------------------------------------------------------

struct CodePageCase {
    uint32 codePage;
    const char *ansi;
    Bytes wide; // terminator included
};

const CodePageCase kCodePageTexts[] = {
    {932,
     "\x82\xA0"
     "A",
     {0x42, 0x30, 'A', 0, 0, 0}},
    // A lead byte right before the terminator stands alone; alone it cannot be converted.
    {932, "A\x82", {'A', 0, 0x80, 0, 0, 0}},
    {1252, "\xE9", {0xE9, 0, 0, 0}},
};

TEST(RecordBuffer, ConvertsAnsiTextToWideByCharacterOfTheCodePage) {
    for (const CodePageCase &c : kCodePageTexts) {
        SCOPED_TRACE(c.codePage);
        ScopedCodePage codePage(c.codePage);
        CNeltFileRecord record(kTag, kOpen);
        ASSERT_TRUE(record.Prepare(FALSE));
        EXPECT_TRUE(record.PutWideFromAnsi(c.ansi));
        EXPECT_EQ(c.wide, BodyOf(record));
        EXPECT_EQ((Bytes{11}), LogOf(record));
    }
}

TEST(RecordBuffer, ConvertsWideTextToAnsiNeedingRoomForBothBytesOfADoubleByteCharacter) {
    struct Case {
        uint32 codePage;
        Bytes wide;
        int32 capacity;
        BOOL ok;
        std::string ansi; // what the buffer holds afterwards, up to the capacity
    };
    const Case cases[] = {
        {932,
         {0x42, 0x30, 'A', 0, 0, 0},
         4,
         TRUE,
         std::string("\x82\xA0"
                     "A\0",
                     4)},
        {932, {0x42, 0x30, 0, 0}, 2, FALSE, "\x82\xA0"},
        {932, {'A', 0, 0x42, 0x30, 0, 0}, 2, FALSE, "A?"},
        {1252, {0xE9, 0, 0x42, 0x30, 0, 0}, 3, TRUE, std::string("\xE9\x80\0", 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage);
        ScopedCodePage codePage(c.codePage);
        std::unique_ptr<CNeltFileRecord> record = RecordOf(c.wide);
        std::string buffer(size_t(c.capacity), '?');
        EXPECT_EQ(c.ok, record->FetchWideToAnsi(&buffer[0], c.capacity));
        EXPECT_EQ(c.ansi, buffer);
    }
}

} // namespace
