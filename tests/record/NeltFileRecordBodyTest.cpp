// Tests of the record buffer's body: declared sizes, preparing, growth and overflow, the
// reader's GrowBody, cloning and resetting.
#include "record/NeltFileRecord.h"

#include "record/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace recordtest;

// ---- Sizes, growth and overflow -------------------------------------------------------------

TEST(RecordBuffer, ADeclaredSizeOfZeroIsReadyWithoutABodyAndRefusesEveryWrite) {
    // Size 0 is a valid fixed size: Prepare succeeds without allocating, and the record is at its
    // end from the start.
    CNeltFileRecord record(kTag, 0);
    EXPECT_TRUE(record.Prepare(TRUE));
    EXPECT_EQ(nullptr, record.Body());
    EXPECT_EQ(0u, record.BodySize());
    EXPECT_TRUE(record.AtDataEnd());
    EXPECT_FALSE(record.PutByte(1));
    // Leaves open what PutBytes answers for no bytes; what matters is that the byte after it is
    // refused.
    EXPECT_FALSE(record.PutBytes("", 0) && record.PutByte(1));
}

TEST(RecordBuffer, AFixedRecordRefusesTheByteAfterItsDeclaredSizeAndEveryWriteAfterThat) {
    // The four bytes of PutUInt32 fill the record exactly, so the next byte is the first that
    // overflows.
    CNeltFileRecord record(kTag, 4);
    ASSERT_TRUE(record.Prepare(FALSE));
    EXPECT_TRUE(record.PutUInt32(0xDDCCBBAAu));
    EXPECT_FALSE(record.PutByte(1));
    // Room made by rewinding does not lift the overflow.
    record.Rewind();
    EXPECT_FALSE(record.PutByte(1));
    EXPECT_FALSE(record.PutUInt16(1));
    EXPECT_EQ((Bytes{0xAA, 0xBB, 0xCC, 0xDD}), BodyOf(record));
    // The overflow sticks to the record until Reset, which makes it writable again.
    ASSERT_TRUE(record.Reset(kTag, 4));
    EXPECT_TRUE(record.PutByte(1));
}

TEST(RecordBuffer, AnOpenEndedRecordGrowsBy256BytesAndReportsTheBytesWritten) {
    // An open-ended record has two lengths: the bytes written, which BodySize reports, and the
    // room, which grows in steps of 256. Reads are bounded by the room, so after 257 bytes 512 can
    // be read. AtDataEnd is true even before the first write.
    CNeltFileRecord record(kTag, kOpen);
    ASSERT_TRUE(record.Prepare(FALSE));
    EXPECT_EQ(0u, record.BodySize());
    EXPECT_TRUE(record.AtDataEnd());
    for (uint32 i = 0; i < 256; ++i)
        ASSERT_TRUE(record.PutByte(uint8(i)));
    EXPECT_EQ(256u, record.BodySize());
    // Reading to the end of the room leaves the cursor where writing stopped.
    record.Rewind();
    EXPECT_EQ(256u, Remaining(record));
    // This byte no longer fits into the first 256 and forces the second step. It has to land at
    // index 256, right behind the old content.
    ASSERT_TRUE(record.PutByte(0xEE));
    EXPECT_EQ(257u, record.BodySize());
    EXPECT_EQ(0xEE, record.Body()[256]);
    record.Rewind();
    EXPECT_EQ(512u, Remaining(record));
    EXPECT_TRUE(record.AtDataEnd());
}

TEST(RecordBuffer, AnUnpreparedRecordRefusesWritesAndReads) {
    // Until Prepare has run, both kinds of record lack body and log, and even the fixed one
    // reports size 0 instead of its 8.
    const uint32 sizes[] = {kOpen, 8};
    for (uint32 size : sizes) {
        SCOPED_TRACE(size);
        CNeltFileRecord record(kTag, size);
        EXPECT_FALSE(record.PutUInt32(1));
        EXPECT_EQ(nullptr, record.Body());
        EXPECT_EQ(nullptr, record.TypeList());
        EXPECT_EQ(0u, record.BodySize());
        uint8 byte;
        EXPECT_FALSE(record.FetchByte(&byte));
    }
}

TEST(RecordBuffer, PrepareRefusesFixedSizesFromTwoGibibytesOn) {
    // 0x80000000 is the first size that no longer fits a signed 32-bit number.
    const uint32 sizes[] = {0x80000000u, 0xFFFFFFFEu};
    for (uint32 size : sizes) {
        SCOPED_TRACE(size);
        CNeltFileRecord record(kTag, size);
        EXPECT_FALSE(record.Prepare(FALSE));
        EXPECT_EQ(nullptr, record.Body());
        EXPECT_EQ(nullptr, record.TypeList());
        // A refused Prepare does not spoil the record. Reset also prepares it, as the size of 16
        // shows: an unprepared record would report 0.
        EXPECT_TRUE(record.Reset(kTag, 16));
        EXPECT_EQ(16u, record.BodySize());
    }
}

TEST(RecordBuffer, PreparingAgainKeepsTheBodyZeroingItOnRequestWithAFreshLog) {
    CNeltFileRecord record(kTag, 4);
    ASSERT_TRUE(record.Prepare(FALSE));
    // Sets only the first two bytes. The other two are expected to be 0 although Prepare was
    // called with FALSE, so a new body starts out zeroed.
    ASSERT_TRUE(record.PutUInt16(0xFFFF));
    uint8 *body = record.Body();
    ASSERT_TRUE(record.Prepare(FALSE));
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0, 0}), BodyOf(record));
    EXPECT_EQ(Bytes(), LogOf(record));
    ASSERT_TRUE(record.Prepare(TRUE));
    // Zeroing works in place: the pointer taken earlier stays valid when a prepared record is
    // prepared again.
    EXPECT_EQ(body, record.Body());
    EXPECT_EQ(Repeat(0, 4), BodyOf(record));
}

TEST(RecordBuffer, PutBytesStoresWhatFitsAFixedRecordAndGrowsAnOpenEndedOne) {
    CNeltFileRecord fixed(kTag, 4);
    ASSERT_TRUE(fixed.Prepare(TRUE));
    EXPECT_TRUE(fixed.PutBytes("\x01\x02", 2));
    // Two bytes of room are left for three: 3 and 4 are stored, 5 is dropped and the call fails. A
    // failed PutBytes can thus have changed the body.
    EXPECT_FALSE(fixed.PutBytes("\x03\x04\x05", 3));
    EXPECT_EQ((Bytes{1, 2, 3, 4}), BodyOf(fixed));
    EXPECT_FALSE(fixed.PutBytes("", 0) && fixed.PutByte(6));

    CNeltFileRecord open(kTag, kOpen);
    ASSERT_TRUE(open.Prepare(FALSE));
    const Bytes many = Repeat(0x5A, 100000);
    // The single byte in front shifts the large block off the start of the body, so growing must
    // keep earlier content and the write must start at the cursor.
    ASSERT_TRUE(open.PutByte(1));
    ASSERT_TRUE(open.PutBytes(many.data(), static_cast<uint32>(many.size())));
    Bytes expected = many;
    expected.insert(expected.begin(), 1);
    EXPECT_EQ(expected, BodyOf(open));
}

TEST(RecordBuffer, AtDataEndOnlyOnceAFixedRecordIsReadToItsEnd) {
    std::unique_ptr<CNeltFileRecord> record = RecordOf({1, 2});
    EXPECT_FALSE(record->AtDataEnd());
    uint16 value;
    ASSERT_TRUE(record->FetchUInt16(&value));
    EXPECT_TRUE(record->AtDataEnd());
}

TEST(RecordBuffer, GrowBodyLengthensAFixedRecordKeepingItsContent) {
    // On a fixed record GrowBody raises the declared size itself. New bytes are 0 and the cursor
    // stays put, so five bytes can be written from the start and a sixth is refused.
    std::unique_ptr<CNeltFileRecord> record = RecordOf({1, 2});
    ASSERT_TRUE(record->GrowBody(5));
    EXPECT_EQ((Bytes{1, 2, 0, 0, 0}), BodyOf(*record));
    EXPECT_TRUE(record->PutBytes("\x07\x08\x09\x0A\x0B", 5));
    EXPECT_FALSE(record->PutByte(0));
    EXPECT_EQ((Bytes{7, 8, 9, 10, 11}), BodyOf(*record));

    // The present size is accepted and changes nothing. A smaller size or one from 2 GiB on is
    // refused, and the size stays 5.
    EXPECT_TRUE(record->GrowBody(5));
    EXPECT_FALSE(record->GrowBody(4));
    EXPECT_FALSE(record->GrowBody(0x80000000u));
    EXPECT_EQ(5u, record->BodySize());

    // Growing needs a prepared record, but not one with a body: a prepared record of size 0 gets
    // its first three bytes this way.
    CNeltFileRecord unprepared(kTag, 2);
    EXPECT_FALSE(unprepared.GrowBody(4));
    CNeltFileRecord empty(kTag, 0);
    ASSERT_TRUE(empty.Prepare(FALSE));
    ASSERT_TRUE(empty.GrowBody(3));
    EXPECT_EQ(Repeat(0, 3), BodyOf(empty));
}

TEST(RecordBuffer, GrowBodyGivesAnOpenEndedRecordRoomWithoutChangingItsSize) {
    CNeltFileRecord record(kTag, kOpen);
    ASSERT_TRUE(record.Prepare(FALSE));
    ASSERT_TRUE(record.PutByte(5));
    // Adds room only: BodySize stays at the 1 byte written, while reads can now go up to 1000, not
    // rounded to a step of 256.
    ASSERT_TRUE(record.GrowBody(1000));
    EXPECT_EQ((Bytes{5}), BodyOf(record));
    EXPECT_FALSE(record.GrowBody(kOpen));
    record.Rewind();
    EXPECT_EQ(1000u, Remaining(record));
}

// ---- Clone and Reset ------------------------------------------------------------------------

TEST(RecordBuffer, CloneOfAnOpenEndedRecordIsFixedAtTheBytesWritten) {
    MorvaneFileRecord record(kTag, kOpen);
    ASSERT_TRUE(record.Prepare(FALSE));
    ASSERT_TRUE(record.PutBytes("0123456789", 10));
    record.SetSequenceNumber(9);
    std::unique_ptr<CNeltFileRecord> copy(record.Clone());
    ASSERT_NE(nullptr, copy);
    // The clone is a plain CNeltFileRecord whatever the type of its source, so the origin of a
    // MorvaneFileRecord does not go along.
    EXPECT_EQ(nullptr, dynamic_cast<MorvaneFileRecord *>(copy.get()));
    EXPECT_EQ(kTag, copy->Tag());
    EXPECT_EQ(9, copy->SequenceNumber());
    EXPECT_EQ(BodyOf(record), BodyOf(*copy));
    EXPECT_EQ(Bytes(), LogOf(*copy));
    EXPECT_NE(record.Body(), copy->Body());
    // The clone starts with its cursor at the beginning, although that of the source stands behind
    // its ten bytes. Ten bytes can therefore be overwritten and the eleventh is refused.
    EXPECT_FALSE(copy->AtDataEnd());
    ASSERT_TRUE(copy->PutBytes("abcdefghij", 10));
    EXPECT_FALSE(copy->PutByte(0));
}

TEST(RecordBuffer, CloneOfAnEmptyRecordIsUnprepared) {
    // Each case has no bytes to copy, and the clone then has neither body nor log, even where the
    // source was prepared.
    struct Case {
        const char *name;
        uint32 size;
        BOOL prepare;
    };
    const Case cases[] = {{"open-ended, nothing written", kOpen, TRUE},
                          {"fixed at 0", 0, TRUE},
                          {"fixed, never prepared", 8, FALSE}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CNeltFileRecord record(kTag, c.size);
        if (c.prepare) {
            ASSERT_TRUE(record.Prepare(FALSE));
        }
        std::unique_ptr<CNeltFileRecord> copy(record.Clone());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(nullptr, copy->Body());
        EXPECT_EQ(nullptr, copy->TypeList());
        EXPECT_EQ(0u, copy->BodySize());
        EXPECT_EQ(0, copy->SequenceNumber());
    }
}

TEST(RecordBuffer, CloneKeepsOnlyAPositiveSequenceNumber) {
    std::unique_ptr<CNeltFileRecord> record = RecordOf({1});
    // A number that is not positive is dropped, and the clone has 0, the number of a new record.
    record->SetSequenceNumber(-3);
    std::unique_ptr<CNeltFileRecord> copy(record->Clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0, copy->SequenceNumber());
}

TEST(RecordBuffer, ResetTurnsTheRecordIntoAFreshlyPreparedOne) {
    CNeltFileRecord record(kTag, 2);
    ASSERT_TRUE(record.Prepare(FALSE));
    record.SetSequenceNumber(12);
    ASSERT_TRUE(record.PutUInt16(1));
    // Overflows the record on purpose, so that the writes after Reset show that the overflow is
    // cleared along with tag, size, number and log.
    ASSERT_FALSE(record.PutByte(1));
    ASSERT_TRUE(record.Reset(67, kOpen));
    EXPECT_EQ(67u, record.Tag());
    EXPECT_EQ(0, record.SequenceNumber());
    EXPECT_EQ(0u, record.BodySize());
    EXPECT_NE(nullptr, record.TypeList());
    EXPECT_TRUE(record.PutByte(3));
    EXPECT_EQ((Bytes{3}), BodyOf(record));
    EXPECT_EQ((Bytes{1}), LogOf(record));
}

} // namespace
