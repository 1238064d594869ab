// The roots of the record handler tree: CNeltFileRecordHandler, the abstract handler the
// record file reader dispatches to, and MorvaneRecordHandler, which remembers the reader it is
// bound to. Handlers are list items so that the reader can keep them in a List; they see the
// reader only through CNeltFileServices.
#pragma once

#include "platform/types.h"
#include "support/List.h"

class CNeltFileServices;
class CNeltFileRecord;

// End of every handler's tag array.
const uint32 kEndOfTags = 0xFFFFFFFFu;

class CNeltFileRecordHandler : public ListItem {
public:
    // The virtual operations after those of ListItem, in slot order.
    // The tags this handler takes, ending with kEndOfTags.
    virtual const uint32 *HandledTags() = 0;
    virtual BOOL HandleRecord(CNeltFileRecord *record) = 0;
    // For handlers that read a record's body from the file themselves.
    virtual BOOL HandleStreamedRecord(CNeltFileServices *reader, uint32 tag, uint32 size,
                                      int32 sequenceNumber);
    virtual BOOL IsStreamed(uint32 tag) = 0;
    virtual BOOL ClaimsTag(uint32 tag);
    virtual BOOL BindReader(CNeltFileServices *reader);
    virtual BOOL PrepareToRead();
    // Hooks nothing calls; they keep their fixed answers.
    virtual BOOL SpareHookA();
    virtual BOOL SpareHookB(int32 value);
    virtual BOOL SpareHookC(int32 value);
};

class MorvaneRecordHandler : public CNeltFileRecordHandler {
public:
    MorvaneRecordHandler() : m_pReader(nullptr) {}

    BOOL IsStreamed(uint32 tag) override;
    BOOL BindReader(CNeltFileServices *reader) override;

    virtual BOOL SpareHookD();
    // Switches the bound reader's compressed reading on or off.
    virtual BOOL SetCompression(BOOL on);

protected:
    CNeltFileServices *Reader() const { return m_pReader; }

private:
    CNeltFileServices *m_pReader; // not owned
};
