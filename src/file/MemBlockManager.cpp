// The memory file's block manager: a table from handle to block, grown by 500 entries when
// every handle below its top is taken. Handle 0 is never given out.
#include "file/MemBlockManager.h"

#include "support/Memory.h"

namespace {

// A null address marks the entry free, so a handle is in use exactly while its address is set.
struct BlockEntry {
    void *m_pAddress;
    uint32 m_nSize;
};

const int32 kTableGrowth = 500;

struct BlockTable {
    BOOL m_bInitialised = FALSE;
    BlockEntry *m_pEntries = nullptr;
    int32 m_nEntries = 0;
    int32 m_nInUse = 0;
};

BlockTable theTable;

// The pointer holds only until the table next grows, because growing may move the array.
BlockEntry *EntryOf(int32 handle) {
    if (!theTable.m_bInitialised || handle <= 0 || handle >= theTable.m_nEntries)
        return nullptr;
    BlockEntry *entry = &theTable.m_pEntries[handle];
    return entry->m_pAddress != nullptr ? entry : nullptr;
}

// With an empty table the scan starts at -1 and ends at once, so 0 means both "no table yet" and
// "all taken".
int32 HighestFreeHandle() {
    for (int32 handle = theTable.m_nEntries - 1; handle > 0; --handle) {
        if (theTable.m_pEntries[handle].m_pAddress == nullptr)
            return handle;
    }
    return 0;
}

// The first growth gives 500 entries and handles 1 to 499, so the first claim gets 499. The new
// entries must be cleared before the count rises, or stray addresses would pass for blocks in use.
BOOL GrowTable() {
    const int32 count = theTable.m_nEntries + kTableGrowth;
    void *entries = ReallocBlock(theTable.m_pEntries, sizeof(BlockEntry) * count);
    if (entries == nullptr)
        return FALSE;
    theTable.m_pEntries = static_cast<BlockEntry *>(entries);
    for (int32 i = theTable.m_nEntries; i < count; ++i)
        theTable.m_pEntries[i] = BlockEntry{nullptr, 0};
    theTable.m_nEntries = count;
    return TRUE;
}

} // namespace

void MemBlockManager::Initialise() {
    theTable.m_bInitialised = TRUE;
}

// Resetting the whole table also clears the initialised flag, so handles given out earlier are
// refused afterwards.
void MemBlockManager::Terminate() {
    for (int32 handle = 1; handle < theTable.m_nEntries; ++handle)
        FreeBlock(theTable.m_pEntries[handle].m_pAddress);
    FreeBlock(theTable.m_pEntries);
    theTable = BlockTable();
}

BOOL MemBlockManager::IsInitialised() {
    return theTable.m_bInitialised;
}

int32 MemBlockManager::Claim(uint32 size) {
    if (!theTable.m_bInitialised)
        return 0;
    void *block = AllocBlock(size);
    if (block == nullptr)
        return 0;
    // The block already exists here, so ending without a handle means freeing it again.
    int32 handle = HighestFreeHandle();
    if (handle == 0 && GrowTable())
        handle = HighestFreeHandle();
    if (handle == 0) {
        FreeBlock(block);
        return 0;
    }
    theTable.m_pEntries[handle] = BlockEntry{block, size};
    ++theTable.m_nInUse;
    return handle;
}

BOOL MemBlockManager::Increase(int32 handle, uint32 extra) {
    BlockEntry *entry = EntryOf(handle);
    // Written as a subtraction so that the test cannot wrap: with 0xFFFFFC00 bytes held, 0x3FF
    // more are allowed and 0x400 are refused.
    if (entry == nullptr || extra > 0xFFFFFFFFu - entry->m_nSize)
        return FALSE;
    const uint32 size = entry->m_nSize + extra;
    // The entry changes only after success; a failed growth leaves its address and size as they
    // were.
    void *block = ReallocBlock(entry->m_pAddress, size);
    if (block == nullptr)
        return FALSE;
    entry->m_pAddress = block;
    entry->m_nSize = size;
    return TRUE;
}

BOOL MemBlockManager::Describe(int32 handle, void **address, uint32 *size) {
    const BlockEntry *entry = EntryOf(handle);
    if (address != nullptr)
        *address = entry != nullptr ? entry->m_pAddress : nullptr;
    if (size != nullptr)
        *size = entry != nullptr ? entry->m_nSize : 0;
    return entry != nullptr;
}

BOOL MemBlockManager::Release(int32 handle) {
    BlockEntry *entry = EntryOf(handle);
    // A second release of the same handle ends here, so the count in use drops once per block.
    if (entry == nullptr)
        return FALSE;
    FreeBlock(entry->m_pAddress);
    *entry = BlockEntry{nullptr, 0};
    --theTable.m_nInUse;
    return TRUE;
}

int32 MemBlockManager::HandlesInUse() {
    return theTable.m_nInUse;
}
