// VkMemFile: reading a caller's block or writing a growing block of the block manager, with
// one position shared by reads, writes and seeks.
#include "file/MemFile.h"

#include "file/FileErrors.h"
#include "file/MemBlockManager.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32 kDefaultBlockSize = 1024;
const uint32 kGrowthStep = 1024;

} // namespace

VkMemFile::VkMemFile(BOOL primary, BOOL secondary) : VkLexFile(primary, secondary) {}

// Only a block owned in write mode is freed; in read mode ReleaseBlock does nothing and the
// caller's data stays.
VkMemFile::~VkMemFile() {
    if (m_bOpen) {
        RaiseError(kErrorMemDestroyedOpen);
        ReleaseBlock();
    }
}

// An unknown mode returns the present open state, so TRUE can mean that an earlier block is still
// open.
BOOL VkMemFile::OpenBlock(void *data, uint32 size, int32 mode) {
    if (mode != kModeRead && mode != kModeWrite)
        return m_bOpen;
    // Reopening must not lose a block the file still owns.
    ReleaseBlock();
    // Set only after ReleaseBlock, which judges by the old mode whether there is an owned block to
    // free.
    m_nMode = mode;
    if (mode == kModeRead) {
        if (data == nullptr) {
            m_bOpen = FALSE;
            RaiseError(kErrorMemNoData);
            return FALSE;
        }
        m_pData = static_cast<uint8 *>(data);
        m_nPosition = 0;
        if (size == 0) {
            m_bOpen = FALSE;
            RaiseError(kErrorMemEmptyBlock);
            return FALSE;
        }
        m_nSize = size;
        m_bOpen = TRUE;
        return TRUE;
    }
    m_nSize = size != 0 ? size : kDefaultBlockSize;
    m_nBlockHandle = MemBlockManager::Claim(m_nSize);
    void *block = nullptr;
    // Describe also overwrites m_nSize, so the size kept is the one the manager recorded for the
    // block.
    if (m_nBlockHandle == 0 || !MemBlockManager::Describe(m_nBlockHandle, &block, &m_nSize)) {
        m_bOpen = FALSE;
        RaiseError(kErrorMemOutOfMemory);
        return FALSE;
    }
    m_pData = static_cast<uint8 *>(block);
    m_nPosition = 0;
    m_bOpen = TRUE;
    return TRUE;
}

// In read mode the handle is 0, so the answer is null, 0 and FALSE, with 29717 raised.
BOOL VkMemFile::BlockInfo(void **data, uint32 *size) {
    void *block = nullptr;
    uint32 blockSize = 0;
    const BOOL described = MemBlockManager::Describe(m_nBlockHandle, &block, &blockSize);
    if (data != nullptr)
        *data = block;
    if (size != nullptr)
        *size = blockSize;
    if (!described)
        RaiseError(kErrorMemOutOfMemory);
    return described;
}

BOOL VkMemFile::IsExternalFile() {
    return FALSE;
}

BOOL VkMemFile::IsUsable() {
    return m_bOpen;
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end. With 100 bytes
// and origin 2, offset 30 goes to 70, offset 130 is held at 0, and offset -1 asks for 101, which
// Seek refuses.
VkFile &VkMemFile::SeekReadFrom(int32 offset, int32 origin) {
    switch (origin) {
    case 0:
        Seek(offset);
        break;
    case 1:
        // Added in 64 bits so that the sum cannot wrap; Seek then refuses a result below 0 or past
        // the end.
        Seek(static_cast<int64>(m_nPosition) + offset);
        break;
    case 2: {
        // A positive offset counts back from the end.
        const int64 position = static_cast<int64>(m_nSize) - offset;
        Seek(position < 0 ? 0 : position);
        break;
    }
    default:
        break;
    }
    return *this;
}

VkFile &VkMemFile::SeekRead(int32 position) {
    Seek(position);
    return *this;
}

int32 VkMemFile::ReadPosition() {
    // With line tracking on, the block position is not consulted: line start 200 and column 5 give
    // 204.
    if (m_bLineTracking)
        return m_nLineStart + m_nColumn - 1;
    return static_cast<int32>(m_nPosition);
}

VkFile &VkMemFile::SeekWrite(int32 position) {
    Seek(position);
    return *this;
}

int32 VkMemFile::WritePosition() {
    return static_cast<int32>(m_nPosition);
}

// On each error ch keeps its old value and the position does not move.
VkFile &VkMemFile::ReadChar(char &ch) {
    if (!m_bOpen)
        RaiseError(kErrorMemNotOpen);
    else if (m_nMode == kModeWrite)
        RaiseError(kErrorMemReadWhileWriting);
    else if (m_nPosition >= m_nSize)
        RaiseError(kErrorMemReadPastEnd);
    else {
        ch = static_cast<char>(m_pData[m_nPosition++]);
        ++m_nBytesRead;
    }
    return *this;
}

VkFile &VkMemFile::ReadLine(StringBase *) {
    return *this;
}

VkFile &VkMemFile::ReadBytes(void *buffer, uint32 count) {
    if (!m_bOpen) {
        RaiseError(kErrorMemNotOpen);
        return *this;
    }
    if (m_nMode == kModeWrite) {
        RaiseError(kErrorMemReadWhileWriting);
        return *this;
    }
    const uint32 available = m_nPosition < m_nSize ? m_nSize - m_nPosition : 0;
    // A null buffer copies nothing, so any count above 0 then ends in the read-past-end error.
    const uint32 copied = buffer != nullptr ? std::min(count, available) : 0;
    if (copied > 0)
        std::memcpy(buffer, m_pData + m_nPosition, copied);
    m_nPosition += copied;
    // A short read still delivers what there is: at position 90 of 100, a read of 20 copies 10
    // bytes, moves to 100 and raises 29704.
    if (copied < count)
        RaiseError(kErrorMemReadPastEnd);
    return *this;
}

VkFile &VkMemFile::WriteChar(const char &) {
    return *this;
}

VkFile &VkMemFile::WriteText(const StringBase &, uint32) {
    return *this;
}

VkFile &VkMemFile::WriteBytes(const void *buffer, uint32 count) {
    if (!m_bOpen) {
        RaiseError(kErrorMemNotOpen);
        return *this;
    }
    if (m_nMode != kModeWrite) {
        RaiseError(kErrorMemWriteWhileReading);
        return *this;
    }
    void *block = nullptr;
    // The manager is asked afresh for address and size, so the copy below never relies on a
    // pointer kept from an earlier call.
    if (!MemBlockManager::Describe(m_nBlockHandle, &block, &m_nSize)) {
        RaiseError(kErrorMemOutOfMemory);
        return *this;
    }
    m_pData = static_cast<uint8 *>(block);
    if (buffer == nullptr)
        return *this;
    const uint8 *next = static_cast<const uint8 *>(buffer);
    uint32 remaining = count;
    while (remaining > 0) {
        // The block grows only once it is full. At position 1000 of 1024, a write of 100 first
        // copies 24 bytes, then grows the block by 1024 and copies the other 76.
        if (m_nPosition >= m_nSize) {
            // Grown in steps of 1024 bytes; all the steps this write needs come at once.
            const uint64 missing = static_cast<uint64>(m_nPosition) + remaining - m_nSize;
            // Rounds up to whole steps: 1500 missing bytes become 2048. The 64-bit sum cannot
            // wrap, so a need beyond 32 bits is caught by the next test.
            const uint64 extra = (missing + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
            if (extra > 0xFFFFFFFFu ||
                !MemBlockManager::Increase(m_nBlockHandle, static_cast<uint32>(extra))) {
                // Failed growth closes the file to further reads and writes. Bytes copied before
                // it stay in the block, and the position stands behind them.
                m_bOpen = FALSE;
                RaiseError(kErrorMemOutOfMemory);
                return *this;
            }
            // Increase may have moved the block, so the address must be fetched again before
            // copying.
            if (!MemBlockManager::Describe(m_nBlockHandle, &block, &m_nSize)) {
                RaiseError(kErrorMemOutOfMemory);
                return *this;
            }
            m_pData = static_cast<uint8 *>(block);
        }
        const uint32 piece = std::min(remaining, m_nSize - m_nPosition);
        std::memcpy(m_pData + m_nPosition, next, piece);
        next += piece;
        remaining -= piece;
        m_nPosition += piece;
    }
    return *this;
}

uint32 VkMemFile::DataSize() {
    return m_nSize;
}

// In write mode the end is that of the allocation, not of the data: after 10 bytes written into a
// 1024-byte block this is still FALSE.
BOOL VkMemFile::AtEnd() {
    return m_nPosition >= m_nSize;
}

// Size and position keep their values, so DataSize still answers after closing; reads, writes and
// seeks are refused through m_bOpen.
void VkMemFile::CloseFile() {
    m_bOpen = FALSE;
    ReleaseBlock();
}

// This and the next two questions read one flag, which MarkBroken sets and ClearState clears.
BOOL VkMemFile::IsHealthy() {
    return !m_bError;
}

BOOL VkMemFile::IsBroken() {
    return m_bError;
}

BOOL VkMemFile::HasFailed() {
    return m_bError;
}

void VkMemFile::MarkBroken() {
    m_bError = TRUE;
}

void VkMemFile::ClearState() {
    m_bError = FALSE;
}

std::iostream *VkMemFile::UnderlyingStream() {
    return nullptr;
}

VkFile &VkMemFile::FlushOutput() {
    return *this;
}

int32 VkMemFile::NativeHandle() {
    return -1;
}

// Like the two section calls below, this refuses without raising an error.
BOOL VkMemFile::OpenDecoder(int32) {
    return FALSE;
}

BOOL VkMemFile::BeginCompressedSection() {
    return FALSE;
}

BOOL VkMemFile::EndCompressedSection() {
    return FALSE;
}

void VkMemFile::Seek(int64 position) {
    if (!m_bOpen) {
        RaiseError(kErrorMemNotOpen);
        return;
    }
    // The position just behind the last byte is allowed, since a write may go on from there: with
    // 100 bytes, 100 is accepted and 101 raises 29705.
    if (position < 0 || position > m_nSize) {
        RaiseError(kErrorMemSeekPastEnd);
        return;
    }
    m_nPosition = static_cast<uint32>(position);
    // The position must be set first, because ResetLineState goes on to the next line from there.
    if (m_bLineTracking && m_bRecordLineStarts)
        ResetLineState(static_cast<int32>(m_nPosition));
}

// The mode decides ownership: in read mode m_pData belongs to the caller. Zeroing the handle makes
// a repeated call do nothing.
void VkMemFile::ReleaseBlock() {
    if (m_nMode == kModeWrite && m_nBlockHandle != 0)
        MemBlockManager::Release(m_nBlockHandle);
    if (m_nMode == kModeWrite) {
        m_nBlockHandle = 0;
        m_pData = nullptr;
    }
}
