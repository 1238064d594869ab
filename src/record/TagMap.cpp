// The tag map: 65 buckets chosen by tag modulo 65, each a chain with the newest entry at its
// head.
#include "record/TagMap.h"

#include <new>

CNeltFileMapTagToHandler::CNeltFileMapTagToHandler()
    : m_pBuckets(nullptr), m_pFreeList(nullptr), m_pBlocks(nullptr) {}

// Entries live inside the blocks, so deleting the blocks frees them whether chained or on the free
// list. The handlers are not owned and stay alive.
CNeltFileMapTagToHandler::~CNeltFileMapTagToHandler() {
    delete[] m_pBuckets;
    while (m_pBlocks != nullptr) {
        Block *next = m_pBlocks->pNext;
        delete m_pBlocks;
        m_pBlocks = next;
    }
}

BOOL CNeltFileMapTagToHandler::Add(uint32 tag, CNeltFileRecordHandler *handler) {
    if (handler == nullptr)
        return TRUE;
    if (m_pBuckets == nullptr) {
        // The empty braces set every chain head to null, which the walks here and in Lookup need
        // to stop.
        m_pBuckets = new (std::nothrow) Entry *[kBucketCount] {};
        if (m_pBuckets == nullptr)
            return FALSE;
    }
    const uint32 bucket = tag % kBucketCount;
    // Tags 10 and 75 share bucket 10, so the full tag is compared. Searching before inserting
    // keeps one entry per tag.
    for (Entry *entry = m_pBuckets[bucket]; entry != nullptr; entry = entry->pNext) {
        if (entry->nTag == tag) {
            entry->pHandler = handler;
            return TRUE;
        }
    }
    Entry *entry = NewEntry();
    if (entry == nullptr)
        return FALSE;
    entry->nTag = tag;
    entry->nBucket = bucket;
    entry->pHandler = handler;
    entry->pNext = m_pBuckets[bucket];
    m_pBuckets[bucket] = entry;
    return TRUE;
}

// The entry comes back with its fields unset or stale; Add must fill all four before linking it.
CNeltFileMapTagToHandler::Entry *CNeltFileMapTagToHandler::NewEntry() {
    if (m_pFreeList == nullptr) {
        Block *block = new (std::nothrow) Block;
        if (block == nullptr)
            return nullptr;
        block->pNext = m_pBlocks;
        m_pBlocks = block;
        // Threads the new block onto the empty free list, leaving its last entry to be handed out
        // first.
        for (uint32 i = 0; i < kEntriesPerBlock; ++i) {
            block->aEntries[i].pNext = m_pFreeList;
            m_pFreeList = &block->aEntries[i];
        }
    }
    Entry *entry = m_pFreeList;
    m_pFreeList = entry->pNext;
    return entry;
}
