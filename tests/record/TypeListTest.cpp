// Tests of FTTypeList: codes, lengths, the busy rule and the exact growth amounts.
#include "record/TypeList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the bytes in use and leaves out spare capacity, so logs that grew differently can still
// compare equal.
std::vector<uint8> Logged(const FTTypeList &log) {
    return std::vector<uint8>(log.Data(), log.Data() + log.Length());
}

} // namespace

TEST(TypeList, StartsEmptyWithoutAnyBuffer) {
    FTTypeList log;
    EXPECT_EQ(0u, log.Length());
    EXPECT_EQ(0u, log.Capacity());
    EXPECT_FALSE(log.IsBusy());
}

TEST(TypeList, RefusesASecondCodeUntilBusyIsCleared) {
    FTTypeList log;
    EXPECT_TRUE(log.AddCode(2));
    EXPECT_TRUE(log.IsBusy());
    // The refused code must leave no trace: the log ends as 2, 3 with the single 3 that was added
    // after ClearBusy.
    EXPECT_FALSE(log.AddCode(3));
    log.ClearBusy();
    EXPECT_TRUE(log.AddCode(3));
    EXPECT_EQ((std::vector<uint8>{2, 3}), Logged(log));
}

TEST(TypeList, GrowsBySixteenBytesWhenACodeFindsItFull) {
    FTTypeList log;
    // Sixteen codes fill the first block exactly, so the next one has to grow it to 32. Busy is
    // cleared after each code because AddCode refuses while it is set.
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(log.AddCode(1));
        log.ClearBusy();
    }
    EXPECT_EQ(16u, log.Capacity());
    ASSERT_TRUE(log.AddCode(1));
    EXPECT_EQ(32u, log.Capacity());
    EXPECT_EQ(17u, log.Length());
}

TEST(TypeList, AddsARunOfCodesAsThatManyCodesWouldAllOrNone) {
    // Both logs already hold one code, so a run of 15 just fills the 16 bytes, 16 is the first to
    // need a second block, and 40 makes 41 bytes in a capacity of 48.
    for (const uint32 count : {1u, 15u, 16u, 17u, 40u}) {
        SCOPED_TRACE(count);
        FTTypeList one;
        FTTypeList run;
        for (FTTypeList *log : {&one, &run}) {
            ASSERT_TRUE(log->AddCode(2));
            log->ClearBusy();
        }
        for (uint32 i = 0; i < count; ++i) {
            ASSERT_TRUE(one.AddCode(5));
            one.ClearBusy();
        }
        ASSERT_TRUE(run.AddCodes(5, count));
        EXPECT_EQ(Logged(one), Logged(run));
        EXPECT_EQ(one.Capacity(), run.Capacity());
        // Unlike a single AddCode, a run leaves the log free for the next code.
        EXPECT_FALSE(run.IsBusy());
    }
    FTTypeList busy;
    ASSERT_TRUE(busy.AddCode(2));
    EXPECT_FALSE(busy.AddCodes(5, 3));
    EXPECT_EQ((std::vector<uint8>{2}), Logged(busy));
}

TEST(TypeList, AppendsALengthLeastSignificantByteFirstGrowingByExactlyFour) {
    FTTypeList log;
    ASSERT_TRUE(log.AddLength(0x04030201u));
    EXPECT_EQ(4u, log.Capacity());
    // The code finds the 4 bytes full and grows them by 16 to 20. It also leaves the log busy,
    // which does not stop the AddLength that follows; that one fits, ending at 9 bytes of 20.
    ASSERT_TRUE(log.AddCode(8));
    ASSERT_TRUE(log.AddLength(0xAABBCCDDu));
    EXPECT_EQ((std::vector<uint8>{1, 2, 3, 4, 8, 0xDD, 0xCC, 0xBB, 0xAA}), Logged(log));
    EXPECT_EQ(20u, log.Capacity());
}

TEST(TypeList, EnsureRoomGrowsByExactlyTheRequestOnlyWhenShort) {
    FTTypeList log;
    ASSERT_TRUE(log.EnsureRoom(5));
    EXPECT_EQ(5u, log.Capacity());
    ASSERT_TRUE(log.EnsureRoom(5));
    EXPECT_EQ(5u, log.Capacity());
    // One of the 5 bytes is now used and 4 are free, one too few. The growth is the whole request
    // of 5, giving 10, and not the one missing byte.
    ASSERT_TRUE(log.AddCode(1));
    ASSERT_TRUE(log.EnsureRoom(5));
    EXPECT_EQ(10u, log.Capacity());
}

TEST(TypeList, RefusesGrowthPastFourGibibytes) {
    FTTypeList log;
    ASSERT_TRUE(log.EnsureRoom(1));
    // 1 + 0xFFFFFFFF is 2^32, which would wrap to 0 in 32 bits. The request is refused and the
    // capacity stays as it was.
    EXPECT_FALSE(log.EnsureRoom(0xFFFFFFFFu));
    EXPECT_EQ(1u, log.Capacity());
}
