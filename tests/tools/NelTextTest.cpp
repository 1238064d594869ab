// Tests of the nel text form's parser and build: what each field writes, how records, blocks
// and sections are framed, and the message each mistake gets.
#include "NelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace neltest;

namespace {

// Checks the text form from both sides: texts that must build are compared byte for byte with the
// expected document, and texts with a mistake must fail with a message that begins with the file
// name and line. A built document starts with this signature unless the text gives its own, so the
// expected bytes leave it out where it is added or skipped by the helpers.
const Bytes kSignature = {'N', 'E', 'L', 'T', 0xA3, 0xA3, 0x0D, 0x0A};

// The body of the single record 5 that the fields give.
Bytes BodyOf(const std::string &fields) {
    const Bytes bytes = BuildOrFail("5 " + fields + "\n");
    // The body starts after 8 bytes of signature, 4 of tag and 4 of size. The size check keeps a
    // failed build, which may leave fewer bytes, from moving the iterator past the end.
    return bytes.size() >= 16 ? Bytes(bytes.begin() + 16, bytes.end()) : Bytes();
}

TEST(NelText, EachFieldTypeWritesItsLittleEndianBytes) {
    const struct {
        const char *fields;
        Bytes body;
    } cases[] = {
        {"u8 255 0x7f", {0xFF, 0x7F}},
        {"i8 -128", {0x80}},
        {"u16 0x0102", {0x02, 0x01}},
        {"i16 -2", {0xFE, 0xFF}},
        {"u32 0x01020304 1", {4, 3, 2, 1, 1, 0, 0, 0}},
        {"i32 -1", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"u64 1", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"i64 -9223372036854775808", {0, 0, 0, 0, 0, 0, 0, 0x80}},
        {"float 1.5", {0, 0, 0xC0, 0x3F}},
        {"double -2", {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"hex 0aFF 01 ab", {0x0A, 0xFF, 0x01, 0xAB}},
        {"chars \"QVD\"", {'Q', 'V', 'D'}},
        {"text \"A\" \"\"", {'A', 0, 0}},
        {"chars \"\\x80\\0\\\"\\\\\\n\\r\\t\"", {0x80, 0, '"', '\\', '\n', '\r', '\t'}},
        {"chars \"\xC3\xA9\"", {0xC3, 0xA9}},
        {"wchars \"A\xC3\xA9\"", {'A', 0, 0xE9, 0}},
        {"wtext \"A\"", {'A', 0, 0, 0}},
        {"wchars \"\xF0\x9F\x98\x80\"", {0x3D, 0xD8, 0x00, 0xDE}},
        {"wchars \"\\uD800\\x41\"", {0x00, 0xD8, 0x41, 0x00}},
        {"file \"tiny.bin\"", {'t', 'i', 'n', 'y', '\n'}},
        {"u8 1 # a comment, \"not a string\"", {1}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(BodyOf(c.fields), c.body);
    }
}

TEST(NelText, FramesRecordsBlocksAndSections) {
    // A record is its tag and its body size, 4 bytes each, then the body, so eof gives 3 and 0.
    // The @7 label writes nothing, raw writes bytes with no header, and size! states a size that
    // the body does not have to match.
    const struct {
        const char *text;
        Bytes bytes; // after the signature
    } cases[] = {
        {"@7 eof", {3, 0, 0, 0, 0, 0, 0, 0}},
        {"0x10 size 1 u8 9", {0x10, 0, 0, 0, 1, 0, 0, 0, 9}},
        {"endcompress size! 4", {31, 0, 0, 0, 4, 0, 0, 0}},
        {"raw hex 0102", {1, 2}},
        {"compress u32 0\nplain \"%%RQColourTable\"",
         {30,  0,   0,   0,   4,   0,   0,   0,   0,   0,   0,   0,   '%', '%',
          'R', 'Q', 'C', 'o', 'l', 'o', 'u', 'r', 'T', 'a', 'b', 'l', 'e', 0}},
        // An empty block: raw DEFLATE of nothing (03 00), then CRC-32 0 and length 0.
        {"compress u32 0 {\n}",
         {30, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Bytes expected = kSignature;
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(BuildOrFail(c.text), expected);
    }
    // A signature line replaces the usual one, and with no fields it leaves the document without
    // any.
    EXPECT_EQ(BuildOrFail("signature chars \"AB\"\neof\n"),
              (Bytes{'A', 'B', 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BuildOrFail("signature\n"), Bytes{});
}

TEST(NelText, NamesTheLineAndTheMistake) {
    using namespace std::string_literals;
    // The text is a std::string because the last rows hold zero bytes, at which a C string would
    // end. An unclosed block is reported at the line that opened it, 3 in that row, and not where
    // the text ends. The tag 4294967296 is one more than 32 bits can hold.
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"eof\n5 bogus 1", "test:2: unknown field type 'bogus'"},
        {"5 hex abc", "test:1: hex 'abc' has an odd number of digits"},
        {"5 size 3 u8 1", "test:1: size 3 does not match the 1 bytes of the body"},
        {"5 u8 256", "test:1: '256' does not fit in u8"},
        {"5 u32 -1", "test:1: '-1' does not fit in u32"},
        {"5 i8 -129", "test:1: '-129' does not fit in i8"},
        {"5 u32 12x", "test:1: '12x' is not a number"},
        {"5 u32", "test:1: 'u32' is followed by no value of its kind"},
        {"5 \"text\"", "test:1: a string needs a field type before it"},
        {"5 chars \"open", "test:1: the string is not closed on its line"},
        {"5 chars \"\\q\"", "test:1: unknown escape \\q"},
        {"5 chars \"\\u0041\"", "test:1: unknown escape \\u in an 8-bit string"},
        {"5 wchars \"\\x4\"", "test:1: \\x takes 2 hex digits"},
        {"5 wchars \"\xC3\"", "test:1: the string is not valid UTF-8"},
        {"5 wchars \"\xC0\x80\"", "test:1: the string is not valid UTF-8"},
        {"5 file \"missing.bin\"", "test:1: cannot open"},
        {"bogus", "test:1: 'bogus' is neither a tag number nor a tag name"},
        {"4294967296", "test:1: '4294967296' is neither a tag number nor a tag name"},
        {"@x eof", "test:1: '@x' is not a record number such as @12"},
        {"5 {", "test:1: only a compression start record (compress) opens a block"},
        {"5 u8 1 { u8 2", "test:1: '{' may only end a compression start record's line"},
        {"compress u32 0 {\ncompress u32 0 {", "test:2: compressed blocks do not nest"},
        {"eof\n\ncompress u32 0 {\n5", "test:3: the compressed block opened here is not closed"},
        {"}", "test:1: '}' without an open compressed block"},
        {"compress u32 0 {\n} eof", "test:2: '}' stands alone on its line"},
        {"plain \"%%RQColourTable\"", "test:1: 'plain' directly follows a compression start"},
        {"compress u32 0 {\nplain \"%%RQColourTable\"\n}",
         "test:2: 'plain' directly follows a compression start"},
        {"compress u32 0\nplain \"colours\"", "test:2: a plain section's text starts with"},
        {"compress u32 0\nplain \"%%RQColourTable\\0\"", "test:2: a plain section's text holds"},
        {"eof\nsignature", "test:2: 'signature' must come before every record"},
        {"5 size", "test:1: 'size' is followed by a size from 0 to 4294967295"},
        {"\"eof\"", "test:1: a line starts with a tag"},
        {"eof\0 x"s, "test:1: a zero byte outside a string"},
        {"\0"s, "test:1: a zero byte outside a string"},
        {"5 u8 1\0\n"s, "test:1: a zero byte outside a string"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(Build(c.text, &bytes, &error));
        // Only the beginning is compared, so a row may stop before the part of a message that
        // varies, such as a path.
        EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << error;
    }
}

} // namespace
