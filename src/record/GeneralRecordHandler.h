// GeneralRecordHandler: the structural records of the format. It checks the file header's
// form, marks the end of the file and collects the atomic and essential tag lists into the
// reader.
#pragma once

#include "record/RecordHandler.h"
#include "record/RecordTags.h"

class GeneralRecordHandler : public MorvaneRecordHandler {
public:
    // Room for each header text, terminator included.
    static constexpr int32 kHeaderTextRoom = 100;

    const uint32 *HandledTags() override;
    BOOL HandleRecord(CNeltFileRecord *record) override;

    // Append every tag of a tag list record (tag 10, respectively 11) to the bound reader's
    // list; a body that is not a whole number of tags fails after the whole tags.
    BOOL ReadAtomicTags(CNeltFileRecord *record);
    BOOL ReadEssentialTags(CNeltFileRecord *record);

private:
    BOOL ReadFileHeader(CNeltFileRecord *record);
};
