// Checked blocks: size 0, contents kept across a resize, and a failed allocation that leaves
// the old block valid and records error 103 instead of aborting.
#include "support/Memory.h"

#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <gtest/gtest.h>

#include <cstring>

// Under AddressSanitizer an impossible allocation must fail as it does elsewhere, with a null
// result, rather than stop the test program.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

// More than any heap can give, yet a valid size.
const size_t kImpossibleSize = static_cast<size_t>(-1) / 2;

class Memory : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorStateForTesting(); }
    void TearDown() override { ResetErrorStateForTesting(); }
};

TEST_F(Memory, SizeZeroGivesNoneAndRecordsNothing) {
    EXPECT_EQ(AllocBlock(0), nullptr);
    void *block = AllocBlock(8);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 8);
    EXPECT_EQ(ReallocBlock(block, 0), nullptr);
    // The block was not freed: it is still there to use and to free.
    EXPECT_EQ(static_cast<uint8 *>(block)[7], 0x5A);
    FreeBlock(block);
    EXPECT_TRUE(TheErrorState().m_bFresh);
}

TEST_F(Memory, ResizeKeepsTheContentUpToTheSmallerSize) {
    auto *block = static_cast<uint8 *>(AllocBlock(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcd", 4);
    block = static_cast<uint8 *>(ReallocBlock(block, 512));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(0, std::memcmp(block, "abcd", 4));
    block = static_cast<uint8 *>(ReallocBlock(block, 2));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(0, std::memcmp(block, "ab", 2));
    FreeBlock(block);
}

TEST_F(Memory, ResizingNoBlockAllocatesOne) {
    void *block = ReallocBlock(nullptr, 16);
    EXPECT_NE(block, nullptr);
    FreeBlock(block);
    FreeBlock(nullptr);
}

TEST_F(Memory, FailedAllocationGivesNoneAndRecords103) {
    EXPECT_EQ(AllocBlock(kImpossibleSize), nullptr);
    EXPECT_EQ(TheErrorState().m_nErrorNumber, kErrorAllocationFailed);
    EXPECT_EQ(TheErrorState().m_nErrorKind, 2);
}

TEST_F(Memory, FailedResizeLeavesTheBlockValidAndUnchanged) {
    auto *block = static_cast<uint8 *>(AllocBlock(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "keep", 4);
    EXPECT_EQ(ReallocBlock(block, kImpossibleSize), nullptr);
    EXPECT_EQ(TheErrorState().m_nErrorNumber, kErrorAllocationFailed);
    EXPECT_EQ(0, std::memcmp(block, "keep", 4));
    FreeBlock(block);
}

} // namespace
