// StripSubTreeRecordHandler: makes the reader skip the children of a record. Once started it
// claims a down record and every record up to the matching up record, and discards them.
#pragma once

#include "record/RecordHandler.h"

class StripSubTreeRecordHandler : public MorvaneRecordHandler {
public:
    StripSubTreeRecordHandler() : m_bStripping(FALSE), m_nLevel(0) {}

    const uint32 *HandledTags() override;
    BOOL HandleRecord(CNeltFileRecord *record) override;
    // While stripping: a down record, or anything inside the subtree. A first record that
    // is not a down record means there is no subtree, and stripping ends.
    BOOL ClaimsTag(uint32 tag) override;
    BOOL PrepareToRead() override;

    virtual void StartStripping();
    virtual void StopStripping();
    virtual BOOL IsStripping();

private:
    BOOL m_bStripping;
    uint32 m_nLevel;
};
