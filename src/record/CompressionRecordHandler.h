// CompressionRecordHandler: the records that open (30) and close (31) a compressed section.
// Both are streamed: the reader builds no record buffer for them, and switching compression
// on consumes exactly the start record's 4-byte body whatever its size field says.
#pragma once

#include "record/RecordHandler.h"
#include "record/RecordTags.h"

class CompressionRecordHandler : public MorvaneRecordHandler {
public:
    const uint32 *HandledTags() override;
    // Never valid: these records are never read into a buffer.
    BOOL HandleRecord(CNeltFileRecord *record) override;
    BOOL HandleStreamedRecord(CNeltFileServices *reader, uint32 tag, uint32 size,
                              int32 sequenceNumber) override;
    BOOL IsStreamed(uint32 tag) override;
};
