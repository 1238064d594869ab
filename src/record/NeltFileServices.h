// CNeltFileServices: the few operations of the record file reader that its handlers call back.
// Handlers are bound to a reader through this interface alone: the reader includes the
// handlers it creates, and no handler includes the reader.
#pragma once

#include "platform/types.h"

class AtomicTagListItem;
class EssentialTagListItem;

class CNeltFileServices {
public:
    // Switches the reader's file into (on) or out of compressed reading.
    virtual BOOL SetCompression(BOOL on) = 0;
    // Take ownership of the item; false (the item deleted) when it cannot be kept.
    virtual BOOL AddAtomicTag(AtomicTagListItem *item) = 0;
    virtual BOOL AddEssentialTag(EssentialTagListItem *item) = 0;
    // Marks the end-of-file record as read; never cleared.
    virtual void SetEndOfFile() = 0;
    // Raw reads of a streamed record's body from the reader's file.
    virtual BOOL ReadBytes(void *buffer, uint32 count) = 0;
    virtual BOOL ReadByte(uint8 *destination) = 0;

protected:
    // The reader is never deleted through this interface.
    ~CNeltFileServices() = default;
};
