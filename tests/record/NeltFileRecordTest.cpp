// Tests of the record buffer's fields: the bytes and type codes of every typed write, the
// decoding of every typed read, null arguments, and the reader's record with its origin.
#include "record/NeltFileRecord.h"

#include "record/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace recordtest;

// Checks the typed fields of a record from tables. A row of kWrites is a lambda run on a new
// record and compared by stored bytes and logged type codes; a row of kReads runs over given bytes
// and is compared by result, values and bytes consumed. kWrites serves three tests, with an
// open-ended record, a fixed record of exactly the right size and a reader's record without an
// origin, so a new row has to hold in all three. The remaining tests cover null sources, round
// trips, the origin and the passage of bytes through PutByte and FetchByte.
const Matrix kMatrix = {0x00010000, 2, 3, 4, 5, 6, 99, 99};
// Six little-endian int32 values, 24 bytes; the first, 0x00010000, gives 0, 0, 1, 0. The last two
// members of kMatrix, both 99, are not written, and a 99 in the output would give them away.
const Bytes kMatrixBytes = {0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0};
// A matrix has no code of its own: it logs code 3 for each of its six values.
const Bytes kSixInt32Codes = {3, 3, 3, 3, 3, 3};
// All eight bytes differ, so any byte in the wrong place shows in the interleaved form.
const Point kBytePoint = {0x01020304, 0x0A0B0C0D};
// Bytes of x and y in turn, x first, from the highest byte down to the lowest, unlike the
// little-endian order of the other fields.
const Bytes kInterleaved = {0x01, 0x0A, 0x02, 0x0B, 0x03, 0x0C, 0x04, 0x0D};
const uint8 kBlock[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Has no terminator, so its length of 3 has to be passed along. The zero in the middle is content
// and must not end the text.
const char16_t kEmbeddedZero[] = {u'a', 0, u'b'};

// ---- Writes ---------------------------------------------------------------------------------

struct WriteCase {
    const char *name;
    std::function<BOOL(CNeltFileRecord &)> write;
    // The bytes expected in the record. Their count is also the declared size in the test with
    // fixed records.
    Bytes body;
    // The type codes expected in the log. PutBytes puts its count behind code 8 as four
    // little-endian bytes, so 3 bytes log 8, 3, 0, 0, 0.
    Bytes log;
};

// Text writes store their terminator, so an empty text still takes one byte, or two when wide.
// Different calls can share a code: PutFixed16, PutAltInt32 and the ordinates log 3 like PutInt32,
// while PutAuxInt32 logs 14. PutMatrixOffset adds 10 and -6 to the last two values, 5 and 6, and
// stores 15 and 0.
const WriteCase kWrites[] = {
    {"PutByte", [](CNeltFileRecord &r) { return r.PutByte(0xAB); }, {0xAB}, {1}},
    {"PutUInt32",
     [](CNeltFileRecord &r) { return r.PutUInt32(0x12345678u); },
     {0x78, 0x56, 0x34, 0x12},
     {2}},
    {"PutInt32", [](CNeltFileRecord &r) { return r.PutInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}, {3}},
    {"PutAuxInt32", [](CNeltFileRecord &r) { return r.PutAuxInt32(1); }, {1, 0, 0, 0}, {14}},
    {"PutUInt16", [](CNeltFileRecord &r) { return r.PutUInt16(0xBEEF); }, {0xEF, 0xBE}, {4}},
    {"PutInt16", [](CNeltFileRecord &r) { return r.PutInt16(-1); }, {0xFF, 0xFF}, {5}},
    {"PutBytes",
     [](CNeltFileRecord &r) { return r.PutBytes("\x01\x02\x03", 3); },
     {1, 2, 3},
     {8, 3, 0, 0, 0}},
    {"PutBytes of none", [](CNeltFileRecord &r) { return r.PutBytes("", 0); }, {}, {8, 0, 0, 0, 0}},
    {"PutFloat32", [](CNeltFileRecord &r) { return r.PutFloat32(1.0f); }, {0, 0, 0x80, 0x3F}, {6}},
    {"PutDouble",
     [](CNeltFileRecord &r) { return r.PutDouble(-2.0); },
     {0, 0, 0, 0, 0, 0, 0, 0xC0},
     {7}},
    {"PutFixed16",
     [](CNeltFileRecord &r) { return r.PutFixed16(0x00018000); },
     {0x00, 0x80, 0x01, 0x00},
     {3}},
    {"PutAltInt32", [](CNeltFileRecord &r) { return r.PutAltInt32(7); }, {7, 0, 0, 0}, {3}},
    {"PutWideChar", [](CNeltFileRecord &r) { return r.PutWideChar(0x20AC); }, {0xAC, 0x20}, {9}},
    {"PutWideChars",
     [](CNeltFileRecord &r) {
         // Units are logged one by one, so two of them give code 9 twice, where a whole text logs
         // a single code.
         const uint16 units[] = {0x41, 0x42};
         return r.PutWideChars(units, 2);
     },
     {0x41, 0, 0x42, 0},
     {9, 9}},
    {"PutWideChars of none", [](CNeltFileRecord &r) { return r.PutWideChars(nullptr, 0); }, {}, {}},
    {"PutPoint",
     [](CNeltFileRecord &r) {
         // The -1 shows the sign being kept, as four 0xFF bytes. The point logs one code for both
         // coordinates.
         const Point p = {1, -1};
         return r.PutPoint(&p);
     },
     {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
     {12}},
    {"PutPointOffset wrapping around",
     [](CNeltFileRecord &r) {
         // 0x7FFFFFFF + 1 wraps to 0x80000000, stored as 0, 0, 0, 0x80. The sum must neither
         // saturate nor fail.
         const Point p = {std::numeric_limits<int32>::max(), 0};
         return r.PutPointOffset(&p, 1, 2);
     },
     {0, 0, 0, 0x80, 2, 0, 0, 0},
     {12}},
    {"PutPointInterleaved",
     [](CNeltFileRecord &r) { return r.PutPointInterleaved(&kBytePoint); },
     kInterleaved,
     {13}},
    {"PutPointInterleavedOffset",
     [](CNeltFileRecord &r) {
         // The offsets are added before the bytes are interleaved: 0x01020300 + 4 and 0x0A0B0C00 +
         // 0xD are the coordinates of kBytePoint, hence the same bytes.
         const Point p = {0x01020300, 0x0A0B0C00};
         return r.PutPointInterleavedOffset(&p, 4, 0xD);
     },
     kInterleaved,
     {13}},
    {"PutXOrdinate", [](CNeltFileRecord &r) { return r.PutXOrdinate(5); }, {5, 0, 0, 0}, {3}},
    {"PutYOrdinate", [](CNeltFileRecord &r) { return r.PutYOrdinate(6); }, {6, 0, 0, 0}, {3}},
    {"PutBlock10",
     [](CNeltFileRecord &r) { return r.PutBlock10(kBlock); },
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     Repeat(1, 10)},
    {"PutAsciiText", [](CNeltFileRecord &r) { return r.PutAsciiText("ab"); }, {'a', 'b', 0}, {10}},
    {"PutAsciiText of an empty text",
     [](CNeltFileRecord &r) { return r.PutAsciiText(""); },
     {0},
     {10}},
    {"PutWideFromAnsi",
     [](CNeltFileRecord &r) { return r.PutWideFromAnsi("Ab"); },
     {'A', 0, 'b', 0, 0, 0},
     {11}},
    {"PutWideFromAnsi of an empty text",
     [](CNeltFileRecord &r) { return r.PutWideFromAnsi(""); },
     {0, 0},
     {11}},
    {"PutWideBstr with an embedded zero",
     [](CNeltFileRecord &r) { return r.PutWideBstr(platform::SharedBstr(kEmbeddedZero, 3)); },
     {'a', 0, 0, 0, 'b', 0, 0, 0},
     {11}},
    {"PutWideBstr of an empty BSTR",
     [](CNeltFileRecord &r) { return r.PutWideBstr(platform::SharedBstr(u"")); },
     {0, 0},
     {11}},
    {"PutMatrix", [](CNeltFileRecord &r) { return r.PutMatrix(&kMatrix); }, kMatrixBytes,
     kSixInt32Codes},
    {"PutMatrixOffset", [](CNeltFileRecord &r) { return r.PutMatrixOffset(&kMatrix, 10, -6); },
     Concat({Bytes(kMatrixBytes.begin(), kMatrixBytes.end() - 8), {15, 0, 0, 0, 0, 0, 0, 0}}),
     kSixInt32Codes},
};

TEST(RecordBuffer, EachTypedWriteStoresItsLittleEndianBytesAndLogsItsCode) {
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        // The body of an open-ended record is just what was written, so a byte too many or too few
        // shows in the comparison.
        CNeltFileRecord record(kTag, kOpen);
        ASSERT_TRUE(record.Prepare(FALSE));
        EXPECT_TRUE(c.write(record));
        EXPECT_EQ(c.body, BodyOf(record));
        EXPECT_EQ(c.log, LogOf(record));
    }
}

TEST(RecordBuffer, EachTypedWriteFitsAFixedRecordOfExactlyItsSize) {
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        // There is no byte to spare, so a write that needed more room than it fills would fail
        // here. The byte after it has to be refused.
        CNeltFileRecord record(kTag, uint32(c.body.size()));
        ASSERT_TRUE(record.Prepare(FALSE));
        EXPECT_TRUE(c.write(record));
        EXPECT_EQ(c.body, BodyOf(record));
        EXPECT_FALSE(record.PutByte(0));
    }
}

// Has no expected bytes or codes, because each of these writes must leave both empty.
struct RefusedWrite {
    const char *name;
    std::function<BOOL(CNeltFileRecord &)> write;
};

// PutBytes refuses null even with a count of 0, whereas PutWideChars accepts null for no units, as
// a row of kWrites shows, and is refused here for a count of 1. A SharedBstr without a BSTR is
// refused too; an empty BSTR is a valid text.
const RefusedWrite kRefusedWrites[] = {
    {"PutBytes of null", [](CNeltFileRecord &r) { return r.PutBytes(nullptr, 0); }},
    {"PutBytes of null with a count", [](CNeltFileRecord &r) { return r.PutBytes(nullptr, 3); }},
    {"PutWideChars of null", [](CNeltFileRecord &r) { return r.PutWideChars(nullptr, 1); }},
    {"PutPoint", [](CNeltFileRecord &r) { return r.PutPoint(nullptr); }},
    {"PutPointOffset", [](CNeltFileRecord &r) { return r.PutPointOffset(nullptr, 1, 1); }},
    {"PutPointInterleaved", [](CNeltFileRecord &r) { return r.PutPointInterleaved(nullptr); }},
    {"PutPointInterleavedOffset",
     [](CNeltFileRecord &r) { return r.PutPointInterleavedOffset(nullptr, 1, 1); }},
    {"PutBlock10", [](CNeltFileRecord &r) { return r.PutBlock10(nullptr); }},
    {"PutAsciiText", [](CNeltFileRecord &r) { return r.PutAsciiText(nullptr); }},
    {"PutWideFromAnsi", [](CNeltFileRecord &r) { return r.PutWideFromAnsi(nullptr); }},
    {"PutWideBstr without a BSTR",
     [](CNeltFileRecord &r) { return r.PutWideBstr(platform::SharedBstr()); }},
    {"PutMatrix", [](CNeltFileRecord &r) { return r.PutMatrix(nullptr); }},
    {"PutMatrixOffset", [](CNeltFileRecord &r) { return r.PutMatrixOffset(nullptr, 1, 1); }},
};

TEST(RecordBuffer, WritesFromNullSourcesFailWithoutWritingOrLogging) {
    for (const RefusedWrite &c : kRefusedWrites) {
        SCOPED_TRACE(c.name);
        CNeltFileRecord record(kTag, kOpen);
        ASSERT_TRUE(record.Prepare(FALSE));
        EXPECT_FALSE(c.write(record));
        // A size of 0 in an open-ended record means that not even part of the field was stored
        // before the refusal.
        EXPECT_EQ(0u, record.BodySize());
        EXPECT_EQ(Bytes(), LogOf(record));
    }
}

TEST(RecordBuffer, LogsOnlyTheOutermostCodeOfEachWrite) {
    CNeltFileRecord record(kTag, kOpen);
    ASSERT_TRUE(record.Prepare(FALSE));
    ASSERT_TRUE(record.PutUInt32(1));
    ASSERT_TRUE(record.PutBytes("abc", 3));
    ASSERT_TRUE(record.PutAsciiText("xyz"));
    // 2 for the integer, 8 with its count of 3 in four bytes, then 10 for the text. The characters
    // of the text add nothing, although a direct PutByte logs code 1.
    EXPECT_EQ((Bytes{2, 8, 3, 0, 0, 0, 10}), LogOf(record));
}

// ---- Reads ----------------------------------------------------------------------------------

// A read gives its result and the values it produced; consumed counts the bytes it took.
struct ReadCase {
    const char *name;
    // The whole record, read from its start. Some rows add bytes behind the field to check that
    // the read stops in time.
    Bytes body;
    std::function<std::vector<int64>(CNeltFileRecord &)> read;
    std::vector<int64> expected; // the result first, then the values
    // Includes what a failed read took before it ran out, such as the 2 bytes of a cut-off
    // FetchUInt32.
    uint32 consumed;
};

// Starts the variable at initial, so that a row can tell a value left alone from one written: the
// cut-off FetchUInt32 starts at 9 and has to end at 9. The conversion to int64 drops fractions, so
// the float and double rows use whole numbers.
template <typename T, typename F> std::vector<int64> One(F fetch, T initial = T()) {
    T value = initial;
    const BOOL ok = fetch(&value);
    return {ok, int64(value)};
}

std::vector<int64> PointResult(BOOL ok, const Point &p) {
    return {ok, p.x, p.y};
}

// Includes kind and spare, which have no bytes in the record, to show what the fetch itself puts
// there.
std::vector<int64> MatrixResult(BOOL ok, const Matrix &m) {
    return {ok, m.a, m.b, m.c, m.d, m.e, m.f, m.kind, m.spare};
}

// The value that the largest int32 plus 1 wraps around to.
const int32 kMin32 = std::numeric_limits<int32>::min();

// A scalar fetch that runs out of bytes fails and leaves its variable alone, but the bytes it took
// are gone. An OrKeep fetch also succeeds when the record is already at its end, and then keeps
// the old value; a field cut off in the middle is still a failure. Text fetches need room for the
// terminator as well as for the characters.
const ReadCase kReads[] = {
    {"FetchByte",
     {0xAB},
     [](CNeltFileRecord &r) { return One<uint8>([&](uint8 *v) { return r.FetchByte(v); }); },
     {1, 0xAB},
     1},
    {"FetchByteAlt",
     {0xAB},
     [](CNeltFileRecord &r) { return One<uint8>([&](uint8 *v) { return r.FetchByteAlt(v); }); },
     {1, 0xAB},
     1},
    {"FetchByte at the end",
     {},
     [](CNeltFileRecord &r) { return One<uint8>([&](uint8 *v) { return r.FetchByte(v); }, 7); },
     {0, 7},
     0},
    {"FetchUInt32",
     {0x78, 0x56, 0x34, 0x12},
     [](CNeltFileRecord &r) { return One<uint32>([&](uint32 *v) { return r.FetchUInt32(v); }); },
     {1, 0x12345678},
     4},
    {"FetchUInt32 of two bytes",
     {1, 2},
     [](CNeltFileRecord &r) { return One<uint32>([&](uint32 *v) { return r.FetchUInt32(v); }, 9); },
     {0, 9},
     2},
    {"FetchInt32",
     {0xFE, 0xFF, 0xFF, 0xFF},
     [](CNeltFileRecord &r) { return One<int32>([&](int32 *v) { return r.FetchInt32(v); }); },
     {1, -2},
     4},
    {"FetchInt32OrKeep",
     {0xFE, 0xFF, 0xFF, 0xFF},
     [](CNeltFileRecord &r) {
         // All four bytes are there, so 77 is replaced just as by a plain fetch.
         return One<int32>([&](int32 *v) { return r.FetchInt32OrKeep(v); }, 77);
     },
     {1, -2},
     4},
    {"FetchInt32OrKeep at the end",
     {},
     [](CNeltFileRecord &r) {
         // Nothing is left to read: 77 stays and the result is still 1.
         return One<int32>([&](int32 *v) { return r.FetchInt32OrKeep(v); }, 77);
     },
     {1, 77},
     0},
    {"FetchInt32OrKeep of two bytes",
     {1, 2},
     [](CNeltFileRecord &r) {
         // Two of four bytes are not the end of the data but a broken field: the result is 0, 77
         // stays and both bytes are used up.
         return One<int32>([&](int32 *v) { return r.FetchInt32OrKeep(v); }, 77);
     },
     {0, 77},
     2},
    {"FetchUInt16",
     {0xEF, 0xBE},
     [](CNeltFileRecord &r) { return One<uint16>([&](uint16 *v) { return r.FetchUInt16(v); }); },
     {1, 0xBEEF},
     2},
    {"FetchInt16",
     {0xFF, 0xFF},
     [](CNeltFileRecord &r) { return One<int16>([&](int16 *v) { return r.FetchInt16(v); }); },
     {1, -1},
     2},
    {"FetchFloat32",
     {0, 0, 0x80, 0x3F},
     [](CNeltFileRecord &r) { return One<float>([&](float *v) { return r.FetchFloat32(v); }); },
     {1, 1},
     4},
    {"FetchDouble",
     {0, 0, 0, 0, 0, 0, 0, 0xC0},
     [](CNeltFileRecord &r) { return One<double>([&](double *v) { return r.FetchDouble(v); }); },
     {1, -2},
     8},
    {"FetchDoubleOrKeep at the end",
     {},
     [](CNeltFileRecord &r) {
         return One<double>([&](double *v) { return r.FetchDoubleOrKeep(v); }, 3.0);
     },
     {1, 3},
     0},
    {"FetchBytesOrKeep at the end",
     {},
     [](CNeltFileRecord &r) {
         // The buffer is filled beforehand because its old content, 5 and 6, is what has to come
         // back at the end of the data.
         uint8 bytes[2] = {5, 6};
         const BOOL ok = r.FetchBytesOrKeep(bytes, 2);
         return std::vector<int64>{ok, bytes[0], bytes[1]};
     },
     {1, 5, 6},
     0},
    {"FetchFixed16",
     {0x00, 0x80, 0x01, 0x00},
     [](CNeltFileRecord &r) { return One<int32>([&](int32 *v) { return r.FetchFixed16(v); }); },
     {1, 0x18000},
     4},
    {"FetchAltInt32",
     {7, 0, 0, 0},
     [](CNeltFileRecord &r) { return One<int32>([&](int32 *v) { return r.FetchAltInt32(v); }); },
     {1, 7},
     4},
    {"FetchWideChar",
     {0xAC, 0x20},
     [](CNeltFileRecord &r) { return One<uint16>([&](uint16 *v) { return r.FetchWideChar(v); }); },
     {1, 0x20AC},
     2},
    {"FetchPoint",
     {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
     [](CNeltFileRecord &r) {
         Point p = {};
         const BOOL ok = r.FetchPoint(&p);
         return PointResult(ok, p);
     },
     {1, 1, -1},
     8},
    {"FetchPointOffset wrapping around",
     {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0},
     [](CNeltFileRecord &r) {
         // Offsets are added on reading as they are on writing: 0x7FFFFFFF + 1 wraps to the
         // smallest int32, and 0 + 2 is 2.
         Point p = {};
         const BOOL ok = r.FetchPointOffset(&p, 1, 2);
         return PointResult(ok, p);
     },
     {1, kMin32, 2},
     8},
    {"FetchPoint of six bytes",
     {1, 0, 0, 0, 2, 0},
     [](CNeltFileRecord &r) {
         // x is complete and y has two of its four bytes. Only the result is compared, so the row
         // says nothing about the point after a failure.
         Point p = {};
         return std::vector<int64>{r.FetchPoint(&p)};
     },
     {0},
     6},
    {"FetchPointInterleaved",
     kInterleaved,
     [](CNeltFileRecord &r) {
         Point p = {};
         const BOOL ok = r.FetchPointInterleaved(&p);
         return PointResult(ok, p);
     },
     {1, 0x01020304, 0x0A0B0C0D},
     8},
    {"FetchPointInterleavedOffset",
     kInterleaved,
     [](CNeltFileRecord &r) {
         // Negative offsets undo those of the write row: 0x01020304 - 4 is 0x01020300, and
         // 0x0A0B0C0D - 0xD is 0x0A0B0C00.
         Point p = {};
         const BOOL ok = r.FetchPointInterleavedOffset(&p, -4, -0xD);
         return PointResult(ok, p);
     },
     {1, 0x01020300, 0x0A0B0C00},
     8},
    {"FetchPointInterleaved into null",
     kInterleaved,
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchPointInterleaved(nullptr)}; },
     {1},
     0},
    {"FetchXOrdinate",
     {5, 0, 0, 0},
     [](CNeltFileRecord &r) { return One<int32>([&](int32 *v) { return r.FetchXOrdinate(v); }); },
     {1, 5},
     4},
    {"FetchYOrdinate",
     {6, 0, 0, 0},
     [](CNeltFileRecord &r) { return One<int32>([&](int32 *v) { return r.FetchYOrdinate(v); }); },
     {1, 6},
     4},
    {"FetchBlock10",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     [](CNeltFileRecord &r) {
         // The record has an eleventh byte, which must be left unread.
         uint8 block[10] = {};
         const BOOL ok = r.FetchBlock10(block);
         return std::vector<int64>{ok, block[0], block[9]};
     },
     {1, 0, 9},
     10},
    {"FetchMatrix",
     kMatrixBytes,
     [](CNeltFileRecord &r) {
         // Starts with zeros, so the 5 expected in kind was set by the fetch; the bytes of the
         // record end with f.
         Matrix m = {};
         const BOOL ok = r.FetchMatrix(&m);
         return MatrixResult(ok, m);
     },
     {1, 0x10000, 2, 3, 4, 5, 6, 5, 0},
     24},
    {"FetchMatrixOffset",
     kMatrixBytes,
     [](CNeltFileRecord &r) {
         // The offsets reach e and f alone: 5 + 10 is 15 and 6 - 6 is 0, while a to d come back as
         // stored.
         Matrix m = {};
         const BOOL ok = r.FetchMatrixOffset(&m, 10, -6);
         return MatrixResult(ok, m);
     },
     {1, 0x10000, 2, 3, 4, 15, 0, 5, 0},
     24},
    {"FetchMatrix of ten bytes",
     Bytes(kMatrixBytes.begin(), kMatrixBytes.begin() + 10),
     [](CNeltFileRecord &r) {
         // Ten of 24 bytes hold two whole values and half of the third. All ten are used up before
         // the fetch fails.
         Matrix m = {};
         return std::vector<int64>{r.FetchMatrix(&m)};
     },
     {0},
     10},
    {"FetchAsciiText",
     {'a', 'b', 0, 'c'},
     [](CNeltFileRecord &r) {
         // Filled with ones so that the terminator can be seen being written. Reading stops behind
         // the zero and leaves the 'c'.
         char text[3] = {1, 1, 1};
         const BOOL ok = r.FetchAsciiText(text, 3);
         return std::vector<int64>{ok, text[0], text[1], text[2]};
     },
     {1, 'a', 'b', 0},
     3},
    {"FetchAsciiText too long",
     {'a', 'b', 0, 'c'},
     [](CNeltFileRecord &r) {
         // With room for 2, 'a' and 'b' are stored; the zero is read but finds no place, so three
         // bytes are consumed and the last element stays 1. After such a failure the text has no
         // terminator.
         char text[3] = {1, 1, 1};
         const BOOL ok = r.FetchAsciiText(text, 2);
         return std::vector<int64>{ok, text[0], text[1], text[2]};
     },
     {0, 'a', 'b', 1},
     3},
    {"FetchAsciiText unterminated",
     {'a', 'b'},
     [](CNeltFileRecord &r) {
         // The data ends before a zero comes, which is a failure even with room left in the
         // buffer.
         char text[8] = {};
         return std::vector<int64>{r.FetchAsciiText(text, 8)};
     },
     {0},
     2},
    {"FetchWideToAnsi",
     {'A', 0, 'b', 0, 0, 0, 'c', 0},
     [](CNeltFileRecord &r) {
         // Each character comes from a two-byte unit, so two characters and the terminator use 6
         // bytes but need only 3 places.
         char text[3] = {1, 1, 1};
         const BOOL ok = r.FetchWideToAnsi(text, 3);
         return std::vector<int64>{ok, text[0], text[1], text[2]};
     },
     {1, 'A', 'b', 0},
     6},
    {"FetchWideToAnsi too long",
     {'A', 0, 'b', 0, 0, 0},
     [](CNeltFileRecord &r) {
         // 'A' takes the only place. 'b' is read before the lack of room shows, so 4 bytes are
         // consumed and text[1] stays as it was.
         char text[3] = {1, 1, 1};
         const BOOL ok = r.FetchWideToAnsi(text, 1);
         return std::vector<int64>{ok, text[0], text[1]};
     },
     {0, 'A', 1},
     4},
    {"FetchWideToAnsi into no room",
     {0, 0},
     [](CNeltFileRecord &r) {
         // Even an empty text needs a place for its terminator. One unit is read, nothing is
         // stored and the 1 stays.
         char text[1] = {1};
         return std::vector<int64>{r.FetchWideToAnsi(text, 0), text[0]};
     },
     {0, 1},
     2},
    // Null destinations: nothing is read.
    {"FetchByte into null",
     {1},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchByte(nullptr)}; },
     {0},
     0},
    {"FetchUInt32 into null",
     {1, 2, 3, 4},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchUInt32(nullptr)}; },
     {0},
     0},
    {"FetchBytes into null",
     {1},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchBytes(nullptr, 0)}; },
     {0},
     0},
    {"FetchBytesOrKeep into null",
     {},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchBytesOrKeep(nullptr, 1)}; },
     {0},
     0},
    {"FetchDoubleOrKeep into null",
     {},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchDoubleOrKeep(nullptr)}; },
     {0},
     0},
    {"FetchPoint into null",
     kInterleaved,
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchPoint(nullptr)}; },
     {0},
     0},
    {"FetchMatrix into null",
     kMatrixBytes,
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchMatrix(nullptr)}; },
     {0},
     0},
    {"FetchBlock10 into null",
     Repeat(0, 10),
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchBlock10(nullptr)}; },
     {0},
     0},
    {"FetchAsciiText into null",
     {0},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchAsciiText(nullptr, 1)}; },
     {0},
     0},
    {"FetchWideToAnsi into null",
     {0, 0},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchWideToAnsi(nullptr, 1)}; },
     {0},
     0},
    {"FetchWideToString into null",
     {0, 0},
     [](CNeltFileRecord &r) { return std::vector<int64>{r.FetchWideToString(nullptr)}; },
     {0},
     0},
};

TEST(RecordBuffer, EachTypedReadDecodesLittleEndianBytesAtTheCursor) {
    for (const ReadCase &c : kReads) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CNeltFileRecord> record = RecordOf(c.body);
        EXPECT_EQ(c.expected, c.read(*record));
        // What can still be read shows where the cursor stopped, after failures as well: two bytes
        // less two consumed leave 0 for the cut-off FetchUInt32.
        EXPECT_EQ(c.body.size() - c.consumed, Remaining(*record));
    }
}

TEST(RecordBuffer, ReadsBackWhatEachWriteStored) {
    CNeltFileRecord record(kTag, kOpen);
    ASSERT_TRUE(record.Prepare(FALSE));
    const Point point = {-7, 0x7FFFFFFF};
    // The fetches below have to follow the order of these writes, because the body holds nothing
    // that separates or names its fields. The && chain runs from left to right and stops at the
    // first failure.
    ASSERT_TRUE(record.PutFloat32(-0.375f) && record.PutDouble(1e300) &&
                record.PutPointInterleaved(&point) && record.PutMatrix(&kMatrix) &&
                record.PutWideFromAnsi("hi") && record.PutInt16(-300));
    record.Rewind();
    float f = 0;
    double d = 0;
    Point p = {};
    Matrix m = {};
    char text[3] = {};
    int16 s = 0;
    ASSERT_TRUE(record.FetchFloat32(&f) && record.FetchDouble(&d) &&
                record.FetchPointInterleaved(&p) && record.FetchMatrix(&m) &&
                record.FetchWideToAnsi(text, 3) && record.FetchInt16(&s));
    // A float holds -0.375 exactly, as -(1/4 + 1/8), so comparing for equality is right.
    EXPECT_EQ(-0.375f, f);
    EXPECT_EQ(1e300, d);
    EXPECT_EQ(point.x, p.x);
    EXPECT_EQ(point.y, p.y);
    // f is the last of the six values, so it comes out right only if the ones before it took their
    // exact size.
    EXPECT_EQ(kMatrix.f, m.f);
    EXPECT_STREQ("hi", text);
    EXPECT_EQ(-300, s);
}

// ---- The reader's record and derived records -------------------------------------------------

TEST(RecordBuffer, TheReadersRecordAppliesItsOriginToCoordinatesOnly) {
    struct Case {
        const char *name;
        std::function<BOOL(CNeltFileRecord &)> write;
        Bytes body; // with origin 100, -50
    };
    // The origin is subtracted on writing: 110 - 100 is 10 and -40 - (-50) is 10, so both
    // coordinates are stored as 10.
    const Point point = {110, -40};
    Matrix matrix = kMatrix;
    // Only e and f count as coordinates. 105 - 100 is 5 and -44 + 50 is 6, which gives the bytes
    // of the plain kMatrix.
    matrix.e = 105;
    matrix.f = -44;
    const Case cases[] = {
        {"PutPoint",
         [&](CNeltFileRecord &r) { return r.PutPoint(&point); },
         {10, 0, 0, 0, 10, 0, 0, 0}},
        {"PutPointInterleaved",
         [&](CNeltFileRecord &r) { return r.PutPointInterleaved(&point); },
         {0, 0, 0, 0, 0, 0, 10, 10}},
        {"PutXOrdinate", [](CNeltFileRecord &r) { return r.PutXOrdinate(101); }, {1, 0, 0, 0}},
        {"PutYOrdinate", [](CNeltFileRecord &r) { return r.PutYOrdinate(-49); }, {1, 0, 0, 0}},
        {"PutMatrix", [&](CNeltFileRecord &r) { return r.PutMatrix(&matrix); }, kMatrixBytes},
        {"PutInt32", [](CNeltFileRecord &r) { return r.PutInt32(101); }, {101, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MorvaneFileRecord record(kTag, kOpen);
        // The origin is set before Prepare and has to survive it.
        record.SetOrigin(100, -50);
        ASSERT_TRUE(record.Prepare(FALSE));
        ASSERT_TRUE(c.write(record));
        EXPECT_EQ(c.body, BodyOf(record));
    }

    MorvaneFileRecord record(kTag, kOpen);
    record.SetOrigin(100, -50);
    ASSERT_TRUE(record.Prepare(FALSE));
    ASSERT_TRUE(record.PutPoint(&point) && record.PutPointInterleaved(&point) &&
                record.PutXOrdinate(101) && record.PutYOrdinate(-49) && record.PutMatrix(&matrix));
    record.Rewind();
    Point p1 = {}, p2 = {};
    int32 x = 0, y = 0;
    Matrix m = {};
    // Reading adds the origin back, so the callers' values return although the record holds 10, 1,
    // 5 and 6 in their place.
    ASSERT_TRUE(record.FetchPoint(&p1) && record.FetchPointInterleaved(&p2) &&
                record.FetchXOrdinate(&x) && record.FetchYOrdinate(&y) && record.FetchMatrix(&m));
    EXPECT_EQ((std::vector<int64>{110, -40, 110, -40, 101, -49, 105, -44}),
              (std::vector<int64>{p1.x, p1.y, p2.x, p2.y, x, y, m.e, m.f}));
}

TEST(RecordBuffer, TheReadersRecordWithoutAnOriginMatchesThePlainRecord) {
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        // With no call of SetOrigin the origin is 0,0, so subtracting it changes nothing and the
        // expectations of kWrites hold as they are.
        MorvaneFileRecord record(kTag, kOpen);
        ASSERT_TRUE(record.Prepare(FALSE));
        EXPECT_TRUE(c.write(record));
        EXPECT_EQ(c.body, BodyOf(record));
        EXPECT_EQ(c.log, LogOf(record));
    }
}

// Counts the bytes that pass through the two byte operations.
class CountingRecord : public CNeltFileRecord {
public:
    // Open-ended, so that the mix of writes fits and BodySize can be compared with puts.
    CountingRecord() : CNeltFileRecord(kTag, kOpen) {}
    BOOL PutByte(uint8 value) override {
        // Counts before the base class decides, so a refused byte would be counted too and make
        // puts differ from the body size.
        ++puts;
        return CNeltFileRecord::PutByte(value);
    }
    BOOL FetchByte(uint8 *value) override {
        // Attempts that fail count as well, so a fetch that tried for a byte too many would show.
        ++fetches;
        return CNeltFileRecord::FetchByte(value);
    }
    uint32 puts = 0;
    uint32 fetches = 0;
};

TEST(RecordBuffer, EveryByteWrittenOrReadPassesThroughTheByteOperations) {
    CountingRecord record;
    ASSERT_TRUE(record.Prepare(FALSE));
    const Point point = {1, 2};
    ASSERT_TRUE(record.PutMatrix(&kMatrix) && record.PutPointInterleaved(&point) &&
                record.PutWideBstr(platform::SharedBstr(u"ab")) && record.PutDouble(1.0) &&
                record.PutBytes("xyz", 3));
    // 24 for the matrix, 8 for the point, 6 for two characters and a terminator of two bytes each,
    // 8 for the double and 3 plain bytes: 49 in all.
    EXPECT_EQ(24u + 8 + 6 + 8 + 3, record.puts);
    // Equal numbers mean that no byte got into the body past PutByte. An override in a derived
    // record can rely on seeing them all.
    EXPECT_EQ(record.puts, record.BodySize());
    record.Rewind();
    Matrix m;
    Point p;
    platform::SharedBstr text;
    double d;
    char bytes[3];
    ASSERT_TRUE(record.FetchMatrix(&m) && record.FetchPointInterleaved(&p) &&
                record.FetchWideBstr(text, 10) && record.FetchDouble(&d) &&
                record.FetchBytes(bytes, 3));
    // 49 again: reading past the terminator of the text, or around FetchByte, would make the two
    // counts differ.
    EXPECT_EQ(record.puts, record.fetches);
}

} // namespace
