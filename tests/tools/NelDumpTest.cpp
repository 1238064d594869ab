// Tests of nel dump: the text and JSON forms of what the engine reads, and where reading of a
// bad document stops.
#include "NelFormat.h"
#include "NelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace neltest;

namespace {

// The body is 34 bytes: 3 for the chars, which get no terminator, 12 for the three u32 values, and
// 14 + 4 + 1 for the texts, each ended by a zero byte. It is record 1 wherever it is used, so the
// records a test adds start at number 2.
const char kHeader[] = "header chars \"QVD\" u32 1 0 0 text \"SleevioFilter\" \"1.0\" \"\"\n";

TEST(NelDump, ShowsOneRecordALineWithNestingAndBlocks) {
    // The sizes in the expected dump follow from the field types. "Hi" as wchars is two 16-bit
    // units, 4 bytes. "#JPG_A" as wtext is six units and a zero unit, 14 bytes, and the 5 hex
    // bytes make 19.
    const Bytes bytes = BuildOrFail(std::string(kHeader) + "atomic u32 4000\n"
                                                           "down\n"
                                                           "2201 wchars \"Hi\"\n"
                                                           "67 wtext \"#JPG_A\" hex ffd8ffe0 01\n"
                                                           "up\n"
                                                           "compress u32 0 {\n"
                                                           "4000 hex 0102\n"
                                                           "endcompress\n"
                                                           "}\n"
                                                           "eof\n");
    // The down and up records stand at the outer level and only what lies between them is
    // indented. The brace that closes a compressed block is a line without a number, because it
    // stands for no record.
    EXPECT_EQ(DumpOrFail(bytes),
              "@1     header size 34 chars \"QVD\" u32 1 0 0 text \"SleevioFilter\" \"1.0\" \"\"\n"
              "@2     atomic size 4 u32 4000\n"
              "@3     down size 0\n"
              "@4       2201 size 4 wchars \"Hi\"\n"
              "@5       67 size 19 wtext \"#JPG_A\" hex ffd8ffe0 01\n"
              "@6     up size 0\n"
              "@7     compress size 4 u32 0 {\n"
              "@8       4000 size 2 hex 0102\n"
              "@9       endcompress size 0\n"
              "       }\n"
              "@10    eof size 0\n");
}

TEST(NelDump, WritesOneJsonObjectALine) {
    // The 2201 text ends in a lone surrogate, which no valid JSON text can carry. The dump writes
    // U+FFFD in its place and adds text_units, where 55296 (D800) keeps the real value.
    const Bytes bytes =
        BuildOrFail(std::string(kHeader) + "2201 wchars \"\\\"caf\xC3\xA9\\\"\\\\\\n\\uD800\"\n"
                                           "compress u32 9 {\n"
                                           "67 wtext \"#JPG_COVER1.JPG\"\n"
                                           "endcompress\n"
                                           "}\n"
                                           "compress u32 0\n"
                                           "plain \"%%RQColourTable\\x01\"\n"
                                           "endcompress\n"
                                           "eof\n");
    const std::string json = DumpOrFail(bytes, true);
    // Record 7 is a plain section's text, yet it has a tag and a size: its first eight bytes,
    // "%%RQColo", read as two little-endian u32 values. The compressed flag is set on the records
    // inside a block, endcompress included, while the level stays 0 there.
    const char *expected[] = {
        "{\"seq\":1,\"tag\":2,\"size\":34,\"level\":0,\"kind\":\"header\",\"header\":{\"type\":"
        "\"QVD\",\"numbers\":[1,0,0],\"texts\":[\"SleevioFilter\",\"1.0\",\"\"]},\"body\":"
        "\"515644010000000000000000000000536c656576696f46696c74657200312e300000\"}",
        "{\"seq\":2,\"tag\":2201,\"size\":18,\"level\":0,\"text\":"
        "\"\\\"caf\\u00e9\\\"\\\\\\u000a\\ufffd\",\"text_units\":[34,99,97,102,233,34,92,10,55296],"
        "\"body\":"
        "\"2200630061006600e90022005c000a0000d8\"}",
        "{\"seq\":3,\"tag\":30,\"size\":4,\"level\":0,\"kind\":\"compress\",\"word\":9,"
        "\"section\":\"compressed\"}",
        "{\"seq\":4,\"tag\":67,\"size\":32,\"level\":0,\"compressed\":true,\"name\":"
        "\"#JPG_COVER1.JPG\",\"body\":"
        "\"23004a00500047005f0043004f0056004500520031002e004a00500047000000\"}",
        "{\"seq\":5,\"tag\":31,\"size\":0,\"level\":0,\"kind\":\"endcompress\",\"compressed\":"
        "true}",
        "{\"seq\":6,\"tag\":30,\"size\":4,\"level\":0,\"kind\":\"compress\",\"word\":0,"
        "\"section\":\"plain\"}",
        "{\"seq\":7,\"tag\":1364337957,\"size\":1869377347,\"level\":0,\"plain\":true,\"text\":"
        "\"%%RQColourTable\\u0001\"}",
        "{\"seq\":8,\"tag\":31,\"size\":0,\"level\":0,\"kind\":\"endcompress\"}",
        "{\"seq\":9,\"tag\":3,\"size\":0,\"level\":0,\"kind\":\"eof\"}",
    };
    std::string all;
    for (const char *line : expected)
        all += std::string(line) + "\n";
    // Comparing the whole output, not line by line, also catches a line too many at the end.
    EXPECT_EQ(json, all);
}

TEST(NelDump, StopsWhereTheEngineStopsAndSaysWhy) {
    // "size!" writes a size field that need not match the body, and "raw" writes bytes without a
    // record header; together they make documents that ordinary records cannot. linesShown counts
    // what is still printed before the stop. A rejected record is shown, as with the 6-byte tag
    // list (2 lines), but one whose body cannot be read is not. After corrupt compressed data the
    // closing brace is still written, which makes 3.
    const struct {
        const char *name;
        std::string text;
        size_t linesShown;
        const char *error;
    } cases[] = {
        {"no end-of-file record", std::string(kHeader) + "4000\n", 2,
         "reading stopped after record 2: the data ends before the next record header"},
        {"truncated body", std::string(kHeader) + "4000 size! 9 hex 01\n", 1,
         "reading stopped at record 2 (tag 4000, size 9): the data ends inside its body"},
        {"size field of 2 GiB", "5 size! 2147483647 hex 01020304\n", 0,
         "reading stopped at record 1 (tag 5, size 2147483647): its body is larger than the "
         "record limit of 268435456 bytes (--max-record BYTES raises it)"},
        {"size field of 4 GiB", "5 size! 4294967295\n", 0,
         "reading stopped at record 1 (tag 5, size 4294967295): its size is more than a record "
         "can hold"},
        {"tag list of 6 bytes", std::string(kHeader) + "atomic hex 01000000 0200\neof\n", 2,
         "reading stopped at record 2 (tag 10 atomic, size 6): its handler rejected it"},
        {"corrupt compressed data", std::string(kHeader) + "compress u32 0\nraw hex ffff\n", 3,
         "reading stopped after record 2: the compressed section ends or is corrupt"},
        {"plain text without its zero byte",
         std::string(kHeader) + "compress u32 0\nraw chars \"%%RQColourTable and no end\"\n", 2,
         "reading stopped at record 3: the plain section's text ends without its zero byte"},
        {"wrong signature", "signature chars \"NELX\" hex a3a30d0a\neof\n", 0,
         "not a native document: it does not begin with the signature"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        std::string error;
        // Dump returns false but keeps in out what it wrote before the failure, so both outputs
        // are checked.
        EXPECT_FALSE(Dump(BuildOrFail(c.text), false, &out, &error));
        // Only the start is compared, so a message may go on after the expected words. One that is
        // shorter than them fails, since compare then gives a nonzero result.
        EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << error;
        EXPECT_EQ(size_t(std::count(out.begin(), out.end(), '\n')), c.linesShown) << out;
    }
}

// Hex of count zero bytes, as the text form writes them.
std::string Zeros(size_t count) {
    // Two digits a byte, without the spaces that the dump puts between groups of four.
    return std::string(2 * count, '0');
}

TEST(NelDump, StopsAtTheLimitsOfAnImportNamingTheOptionThatRaisesThem) {
    // The body of 2048 bytes is twice 1K and exactly 2K, so the same document fails under the
    // first limit and passes under the second: a body equal to the limit is allowed.
    const std::string record = std::string(kHeader) + "4000 hex " + Zeros(2048) + "\neof\n";
    // 200000 bytes unpacked from a few hundred: 2 times the smallest measure (64K) is less.
    const std::string section = std::string(kHeader) + "compress u32 0 {\n4000 hex " +
                                Zeros(200000) + "\nendcompress\n}\neof\n";
    // The text is 15 + 2000 = 2015 bytes long, over a limit of 1K. It has no size field to check
    // beforehand, so the limit has to apply while its end is being looked for.
    const std::string plain = std::string(kHeader) + "compress u32 0\nplain \"%%RQColourTable" +
                              std::string(2000, 'x') + "\"\nendcompress\neof\n";
    // The two ratio cases lie on either side of 200000: 2 * 65536 = 131072 is less, 4 * 65536 =
    // 262144 is more. With 3G the size of 2147483647 passes the record limit, and the error
    // becomes that the data ends. The last case fails before any record is read, so its message
    // names no record.
    const struct {
        const char *name;
        std::string text;
        std::vector<std::string> options;
        size_t linesShown;
        // After "nel: FILE: "; empty when the dump succeeds.
        const char *error;
    } cases[] = {
        {"a record past --max-record",
         record,
         {"--max-record", "1K"},
         1,
         "reading stopped at record 2 (tag 4000, size 2048): its body is larger than the record "
         "limit of 1024 bytes (--max-record BYTES raises it)"},
        {"the same as JSON",
         record,
         {"--json", "--max-record", "1K"},
         1,
         "reading stopped at record 2 (tag 4000, size 2048): its body is larger than the record "
         "limit of 1024 bytes (--max-record BYTES raises it)"},
        {"a record at --max-record", record, {"--max-record", "2K"}, 3, ""},
        {"a size field of 2 GiB under a limit raised past it",
         "5 size! 2147483647 hex 01\n",
         {"--max-record", "3G"},
         0,
         "reading stopped at record 1 (tag 5, size 2147483647): the data ends inside its body"},
        // The header, the start record and the brace that closes the block.
        {"sections unpacking past --max-ratio",
         section,
         {"--max-ratio", "2"},
         3,
         "reading stopped at record 3 (tag 4000, size 200000): the compressed sections unpack "
         "into more than 2 times the document's size, past the decompression limit (--max-ratio "
         "N raises it)"},
        {"sections unpacking within --max-ratio", section, {"--max-ratio", "4"}, 6, ""},
        {"a plain section's text past --max-record",
         plain,
         {"--max-record", "1K"},
         2,
         "reading stopped at record 3: the plain section's text is longer than the record limit "
         "of 1024 bytes (--max-record BYTES raises it)"},
        {"a file past --max-input",
         record,
         {"--max-input", "2000"},
         0,
         "larger than the input limit of 2000 bytes (--max-input BYTES raises it)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file(BuildOrFail(c.text));
        std::vector<std::string> arguments = {"dump"};
        // The options go before the path, so each case also shows that dump takes them ahead of
        // its file.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(file.Path());
        const NelRun run(arguments);
        // An empty expected error means success: status 0 and, in the next check, nothing at all
        // on the error stream.
        EXPECT_EQ(run.status, *c.error != 0 ? 1 : 0);
        EXPECT_EQ(run.errors, *c.error != 0 ? "nel: " + file.Path() + ": " + c.error + "\n" : "");
        EXPECT_EQ(size_t(std::count(run.output.begin(), run.output.end(), '\n')), c.linesShown)
            << run.output;
    }
}

TEST(NelDump, WritesHexInPiecesGroupedAsTheWholeRun) {
    uint8 bytes[13];
    // Multiples of 17 give bytes with two equal digits, 00, 11 up to cc, so a lost or swapped byte
    // is easy to see in a failure.
    for (uint8 i = 0; i < 13; ++i)
        bytes[i] = uint8(i * 17);
    EXPECT_EQ(nel::HexBytes(bytes, 13), "00112233 44556677 8899aabb cc");
    for (const bool grouped : {true, false}) {
        std::string whole;
        nel::AppendHex(&whole, bytes, 0, 13, grouped);
        // Each way to split the 13 bytes into three pieces is tried, empty ones included. The
        // space between groups depends on the position in the whole run, not in the piece: a split
        // at 4 must give one space before 44, and an empty piece at 4 must not add a second. That
        // is why AppendHex takes both ends of a range and not a pointer to the piece.
        for (size_t first = 0; first <= 13; ++first) {
            for (size_t second = first; second <= 13; ++second) {
                std::string pieces;
                nel::AppendHex(&pieces, bytes, 0, first, grouped);
                nel::AppendHex(&pieces, bytes, first, second, grouped);
                nel::AppendHex(&pieces, bytes, second, 13, grouped);
                ASSERT_EQ(pieces, whole) << first << " " << second << " " << grouped;
            }
        }
    }
}

TEST(NelDump, WritesLongBodiesThatBuildBackIntoTheSameRecords) {
    // Texts and bodies longer than the pieces the dump writes them in, with a surrogate pair, a
    // lone surrogate and escapes on the borders between pieces.
    std::string text;
    // Each round adds one character, since "\\t" is two bytes in the text form but one unit in the
    // record. What follows this text therefore starts at unit 16383, and a surrogate pair there
    // takes units 16383 and 16384, on both sides of a multiple of 16384.
    for (int i = 0; i < 16383; ++i)
        text += i % 100 == 0 ? "\\t" : "a";
    const std::string pair = text + "\xF0\x9F\x98\x80" + text;
    const std::string lone = text + "\\uD800" + text;
    std::string tags;
    for (int tag = 1; tag <= 20000; ++tag)
        tags += " " + std::to_string(tag);
    // 40001 is one more than a multiple of four, so that body ends in a group of a single byte.
    // The 70000 bytes after eof belong to no record and must survive the round trip too.
    const Bytes bytes = BuildOrFail(std::string(kHeader) + "2201 wchars \"" + pair + "\"\n" +
                                    "compress u32 0 {\n67 wtext \"" + lone + "\" hex " +
                                    Zeros(40001) + "\nendcompress\n}\natomic u32" + tags +
                                    "\neof\nraw hex " + Zeros(70000) + "\n");
    const std::string dump = DumpOrFail(bytes);
    // The pair must come out as one four-byte UTF-8 character. Halves converted separately would
    // each be a lone surrogate.
    EXPECT_NE(dump.find("\xF0\x9F\x98\x80"), std::string::npos);
    EXPECT_EQ(BuildOrFail(dump), bytes);
    const std::string json = DumpOrFail(bytes, true);
    // The lone surrogate is in a name here, so the exact units are given under name_units, as
    // text_units does for a text.
    EXPECT_NE(json.find(",\"name_units\":["), std::string::npos);
    // Seven records and the raw bytes after them. Closing braces belong to the text form only and
    // add no line.
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 8);
}

TEST(NelDump, KeepsTheBytesAfterTheEndOfFileRecordAsRaw) {
    // Reading ends at eof, but a dump that dropped the five bytes behind it could not be built
    // back into the same document. They appear as a raw line without a record number.
    const Bytes bytes = BuildOrFail("eof\nraw hex 01020304 05\n");
    const std::string text = DumpOrFail(bytes);
    EXPECT_NE(text.find("\nraw hex 01020304 05\n"), std::string::npos) << text;
    EXPECT_EQ(BuildOrFail(text), bytes);
}

} // namespace
