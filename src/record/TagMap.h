// CNeltFileMapTagToHandler: the tag-to-handler map the record file reader consults before
// scanning its handler list. A fixed table of 65 chained buckets that never rehashes; entries
// come from blocks of 10 and are recycled through a free list.
#pragma once

#include "platform/types.h"

class CNeltFileRecordHandler;

class CNeltFileMapTagToHandler {
public:
    static constexpr uint32 kBucketCount = 65;
    static constexpr uint32 kEntriesPerBlock = 10;

    CNeltFileMapTagToHandler();
    CNeltFileMapTagToHandler(const CNeltFileMapTagToHandler &) = delete;
    CNeltFileMapTagToHandler &operator=(const CNeltFileMapTagToHandler &) = delete;
    virtual ~CNeltFileMapTagToHandler();

    // Maps tag to handler, replacing the handler of an existing entry for the tag. A null
    // handler adds nothing. False when memory runs out.
    BOOL Add(uint32 tag, CNeltFileRecordHandler *handler);
    CNeltFileRecordHandler *Lookup(uint32 tag) const {
        if (m_pBuckets == nullptr)
            return nullptr;
        for (const Entry *entry = m_pBuckets[tag % kBucketCount]; entry != nullptr;
             entry = entry->pNext) {
            if (entry->nTag == tag)
                return entry->pHandler;
        }
        return nullptr;
    }

private:
    struct Entry {
        Entry *pNext;
        uint32 nTag;
        uint32 nBucket;
        CNeltFileRecordHandler *pHandler;
    };
    // Entries are carved from blocks; the blocks are chained for the destructor.
    struct Block {
        Block *pNext;
        Entry aEntries[kEntriesPerBlock];
    };

    Entry *NewEntry();

    Entry **m_pBuckets; // kBucketCount chain heads, allocated on the first Add
    Entry *m_pFreeList;
    Block *m_pBlocks;
};
