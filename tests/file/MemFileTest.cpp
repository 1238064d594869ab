// Memory files: reading a caller's block, writing a growing owned block once the block
// manager is initialised, and the errors of both modes.
#include "file/MemFile.h"

#include "FileTestSupport.h"
#include "file/MemBlockManager.h"

#include <cstring>

namespace {

// The block manager is static and outlives each memory file. Ending it after every test means that
// a test starts without one and has to call Initialise itself if it writes.
class MemFileTest : public FileTest {
protected:
    void TearDown() override { MemBlockManager::Terminate(); }
};

TEST_F(MemFileTest, AReadPastTheEndCopiesWhatThereIsAndEndsTheFile) {
    char data[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    VkMemFile file(FALSE, FALSE);
    ASSERT_TRUE(file.OpenBlock(data, 8, 0));
    char buffer[10] = {};
    // Two bytes more than the block holds: the 8 are copied although the read counts as failed.
    file.ReadBytes(buffer, 10);
    EXPECT_EQ(0, std::memcmp(buffer, data, 8));
    EXPECT_EQ(kErrorMemReadPastEnd, LastError());
    EXPECT_EQ(8, file.ReadPosition());
    EXPECT_TRUE(file.AtEnd());
    EXPECT_TRUE(file.HasFailed());
    file.CloseFile();
}

TEST_F(MemFileTest, SeeksFromTheEndCountBackAndStopAtTheStart) {
    const struct {
        int32 offset;
        int32 origin;
        int32 position;
    } cases[] = {{3, 2, 5}, {10, 2, 0}, {6, 0, 6}, {-2, 1, 4}, {1, 7, 4}};
    char data[8] = {};
    VkMemFile file(FALSE, FALSE);
    ASSERT_TRUE(file.OpenBlock(data, 8, 0));
    for (const auto &c : cases) {
        file.SeekReadFrom(c.offset, c.origin);
        EXPECT_EQ(c.position, file.ReadPosition()) << c.offset << " " << c.origin;
    }
    EXPECT_TRUE(file.IsHealthy());
    // One past the end position 8 is refused, and the position stays at 4.
    file.SeekRead(9);
    EXPECT_EQ(kErrorMemSeekPastEnd, LastError());
    EXPECT_EQ(4, file.ReadPosition());
    file.CloseFile();
}

TEST_F(MemFileTest, EachModeRefusesTheOtherModesOperations) {
    const struct {
        int32 mode;
        uint32 readError;
        uint32 writeError;
    } cases[] = {{0, 0, kErrorMemWriteWhileReading}, {1, kErrorMemReadWhileWriting, 0}};
    MemBlockManager::Initialise();
    for (const auto &c : cases) {
        ResetErrorStateForTesting();
        char data[4] = {'w', 'x', 'y', 'z'};
        VkMemFile file(FALSE, FALSE);
        // Mode 0 reads the caller's block; mode 1 is given no data and takes a block from the
        // manager, hence the Initialise above.
        ASSERT_TRUE(file.OpenBlock(c.mode == 0 ? data : nullptr, 4, c.mode));
        char ch = 0;
        file.ReadChar(ch);
        EXPECT_EQ(c.readError, LastError()) << c.mode;
        // Clears the error of the read, so that the write is judged alone.
        ResetErrorStateForTesting();
        file.WriteBytes("ab", 2);
        EXPECT_EQ(c.writeError, LastError()) << c.mode;
        file.CloseFile();
    }
}

TEST_F(MemFileTest, OpeningForReadingNeedsDataAndASize) {
    const struct {
        bool data;
        uint32 size;
        uint32 error;
    } cases[] = {{true, 0, kErrorMemEmptyBlock}, {false, 8, kErrorMemNoData}};
    char data[8] = {};
    for (const auto &c : cases) {
        ResetErrorStateForTesting();
        VkMemFile file(FALSE, FALSE);
        EXPECT_FALSE(file.OpenBlock(c.data ? data : nullptr, c.size, 0));
        EXPECT_EQ(c.error, LastError());
        EXPECT_FALSE(file.IsUsable());
    }
}

TEST_F(MemFileTest, WritingNeedsAnInitialisedBlockManager) {
    VkMemFile file(FALSE, FALSE);
    EXPECT_FALSE(file.OpenBlock(nullptr, 0, 1));
    EXPECT_EQ(kErrorMemOutOfMemory, LastError());
    EXPECT_FALSE(file.IsUsable());
    ResetErrorStateForTesting();
    void *data = nullptr;
    uint32 size = 0;
    // After the failed opening there is no block to describe, and the same error is raised again.
    EXPECT_FALSE(file.BlockInfo(&data, &size));
    EXPECT_EQ(kErrorMemOutOfMemory, LastError());
}

TEST_F(MemFileTest, AWrittenBlockGrowsBy1024Bytes) {
    MemBlockManager::Initialise();
    VkMemFile file(FALSE, FALSE);
    ASSERT_TRUE(file.OpenBlock(nullptr, 0, 1));
    EXPECT_EQ(1024u, file.DataSize());
    // One byte more than the first 1024 makes the block grow once, to 2048. The z lands just
    // behind the old end, so the comparison covers the grown part too.
    std::string bytes(1025, 'q');
    bytes[1024] = 'z';
    file.WriteBytes(bytes.data(), 1025);
    EXPECT_EQ(2048u, file.DataSize());
    EXPECT_EQ(1025, file.WritePosition());
    void *data = nullptr;
    uint32 size = 0;
    ASSERT_TRUE(file.BlockInfo(&data, &size));
    // The size reported is that of the block, not the 1025 bytes written.
    EXPECT_EQ(2048u, size);
    EXPECT_EQ(bytes, std::string(static_cast<char *>(data), 1025));
    // Goes to index 1025, inside the grown block, so the address obtained above is still good.
    file.StoreChar('!');
    EXPECT_EQ('!', static_cast<char *>(data)[1025]);
    EXPECT_TRUE(file.IsHealthy());
    file.CloseFile();
    EXPECT_EQ(0, MemBlockManager::HandlesInUse());
}

TEST_F(MemFileTest, OperationsOnAClosedFileAreRefused) {
    VkMemFile file(FALSE, FALSE);
    char ch = 0;
    file.ReadChar(ch);
    EXPECT_EQ(kErrorMemNotOpen, LastError());
    EXPECT_TRUE(file.IsBroken());
    file.ClearState();
    EXPECT_TRUE(file.IsHealthy());
    EXPECT_FALSE(file.BeginCompressedSection());
    EXPECT_FALSE(file.SetCompressed(TRUE));
    EXPECT_EQ(nullptr, file.UnderlyingStream());
    EXPECT_EQ(-1, file.NativeHandle());
}

TEST_F(MemFileTest, DestroyingAnOpenFileIsReportedAndFreesItsBlock) {
    MemBlockManager::Initialise();
    {
        VkMemFile file(FALSE, FALSE);
        ASSERT_TRUE(file.OpenBlock(nullptr, 16, 1));
        EXPECT_EQ(1, MemBlockManager::HandlesInUse());
    }
    // The destructor raises the error but still gives the handle back.
    EXPECT_EQ(kErrorMemDestroyedOpen, LastError());
    EXPECT_EQ(0, MemBlockManager::HandlesInUse());
}

TEST_F(MemFileTest, ReopeningAWriteFileGivesBackItsBlock) {
    MemBlockManager::Initialise();
    VkMemFile file(FALSE, FALSE);
    ASSERT_TRUE(file.OpenBlock(nullptr, 0, 1));
    ASSERT_TRUE(file.OpenBlock(nullptr, 0, 1));
    // The second opening released the first block before claiming its own; otherwise two handles
    // would be in use.
    EXPECT_EQ(1, MemBlockManager::HandlesInUse());
    EXPECT_TRUE(file.OpenBlock(nullptr, 0, 7));
    file.CloseFile();
    EXPECT_EQ(0, MemBlockManager::HandlesInUse());
}

TEST_F(MemFileTest, TheManagerGivesTheHighestFreeHandleAndGrowsBy500) {
    MemBlockManager::Initialise();
    std::vector<int32> handles;
    for (int i = 0; i < 500; ++i)
        handles.push_back(MemBlockManager::Claim(8));
    // Handle 0 is not given out, as it stands for a failed claim. The first 500 handles therefore
    // serve 499 claims, 499 down to 1, and the next claim adds 500 more and gets 999.
    EXPECT_EQ(499, handles[0]);
    EXPECT_EQ(1, handles[498]);
    EXPECT_EQ(999, handles[499]);
    EXPECT_TRUE(MemBlockManager::Release(250));
    EXPECT_FALSE(MemBlockManager::Release(250));
    // The released 250 is free again, but 998 is higher and goes first.
    EXPECT_EQ(998, MemBlockManager::Claim(8));
    // Both are set to something other than null and 0, so that the checks below show Describe
    // clearing them for a free handle.
    void *address = &address;
    uint32 size = 1;
    EXPECT_FALSE(MemBlockManager::Describe(250, &address, &size));
    EXPECT_EQ(nullptr, address);
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(MemBlockManager::Increase(1, 100));
    EXPECT_TRUE(MemBlockManager::Describe(1, &address, &size));
    // Increase adds to the size: 8 + 100.
    EXPECT_EQ(108u, size);
    EXPECT_FALSE(MemBlockManager::Increase(0, 1));
}

TEST_F(MemFileTest, AnUninitialisedManagerClaimsNothing) {
    EXPECT_EQ(0, MemBlockManager::Claim(8));
    EXPECT_FALSE(MemBlockManager::Release(1));
}

TEST_F(MemFileTest, WithLineTrackingASeekStartsALineWhereItLands) {
    char data[8] = {'a', 'b', 'c', '\n', 'd', 'e', 'f', 'g'};
    VkMemFile file(FALSE, FALSE);
    ASSERT_TRUE(file.OpenBlock(data, 8, 0));
    file.SetLineTracking(TRUE, TRUE);
    // Index 4 is the byte after the newline, the true start of a line.
    file.SeekRead(4);
    EXPECT_EQ(4, file.LineStart());
    EXPECT_EQ(1, file.LineNumber());
    EXPECT_EQ(3, file.ReadPosition());
    EXPECT_EQ(4, file.WritePosition());
    EXPECT_EQ(0u, file.ConsumedCount());
    // Position 8 equals the size and is accepted, but no line is left there.
    file.SeekRead(8);
    EXPECT_TRUE(file.LinesExhausted());
    file.CloseFile();
}

} // namespace
