// The general handler: the file header is read for its form only (no value is kept), the
// end-of-file record sets the reader's flag, and every tag of a tag list record goes to the
// reader's list in file order.
#include "record/GeneralRecordHandler.h"

#include "record/InternalErrors.h"
#include "record/NeltFileRecord.h"
#include "record/NeltFileServices.h"
#include "record/TagLists.h"
#include "support/ErrorState.h"

#include <new>

namespace {
// Routes the structural records to a reader per tag. HandledTags offers the tag array, closed by
// kEndOfTags, and HandleRecord switches on the record's tag. The header and tag list readers then
// take fields from the body in order, so each fetch depends on the ones before it. What outlives a
// call sits in the bound reader: its end flag and its two tag lists.
const uint32 kGeneralTags[] = {kTagEndOfFile, kTagFileHeader, kTagAtomicTags, kTagEssentialTags,
                               kEndOfTags};
}

const uint32 *GeneralRecordHandler::HandledTags() {
    return kGeneralTags;
}

BOOL GeneralRecordHandler::HandleRecord(CNeltFileRecord *record) {
    if (record == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kGeneralWithoutRecord);
        return FALSE;
    }
    switch (record->Tag()) {
    case kTagFileHeader:
        return ReadFileHeader(record);
    case kTagEndOfFile:
        // Without a bound reader the record is still accepted; there is just no flag to set.
        if (Reader() != nullptr)
            Reader()->SetEndOfFile();
        return TRUE;
    case kTagAtomicTags:
        return ReadAtomicTags(record);
    case kTagEssentialTags:
        return ReadEssentialTags(record);
    default:
        return FALSE;
    }
}

// The fields follow each other without padding: 3 bytes, then three 4-byte numbers, so the texts
// begin at byte 15 of the body. Both locals are overwritten on each pass, since only a failing
// fetch matters.
BOOL GeneralRecordHandler::ReadFileHeader(CNeltFileRecord *record) {
    char typeCode[3];
    uint32 number = 0;
    char text[kHeaderTextRoom];
    if (!record->FetchBytes(typeCode, sizeof typeCode))
        return FALSE;
    for (int i = 0; i < 3; ++i) {
        if (!record->FetchUInt32(&number))
            return FALSE;
    }
    for (int i = 0; i < 3; ++i) {
        if (!record->FetchAsciiText(text, kHeaderTextRoom))
            return FALSE;
    }
    return TRUE;
}

// Callers can reach this directly, without the switch in HandleRecord, so it checks the record and
// its tag itself.
BOOL GeneralRecordHandler::ReadAtomicTags(CNeltFileRecord *record) {
    if (record == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kAtomicTagsWithoutRecord);
        return FALSE;
    }
    if (record->Tag() != kTagAtomicTags) {
        ReportInternalErrorAt(kReaderErrorSource, kAtomicTagsOtherTag);
        return FALSE;
    }
    // A 10-byte body gives offsets 0, 4 and 8: two tags are added, then the third fetch fails on
    // the 2 bytes left. An empty body adds nothing and succeeds.
    for (uint32 offset = 0; offset < record->BodySize(); offset += 4) {
        uint32 tag = 0;
        if (!record->FetchUInt32(&tag))
            return FALSE;
        AtomicTagListItem *item = new (std::nothrow) AtomicTagListItem(tag);
        if (item == nullptr)
            return FALSE;
        // The reader takes the item over; without one it is deleted here. Tags added before a
        // later failure stay in the list.
        if (Reader() != nullptr)
            Reader()->AddAtomicTag(item);
        else
            delete item;
    }
    return TRUE;
}

BOOL GeneralRecordHandler::ReadEssentialTags(CNeltFileRecord *record) {
    if (record == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kEssentialTagsWithoutRecord);
        return FALSE;
    }
    if (record->Tag() != kTagEssentialTags) {
        ReportInternalErrorAt(kReaderErrorSource, kEssentialTagsOtherTag);
        return FALSE;
    }
    for (uint32 offset = 0; offset < record->BodySize(); offset += 4) {
        uint32 tag = 0;
        if (!record->FetchUInt32(&tag))
            return FALSE;
        EssentialTagListItem *item = new (std::nothrow) EssentialTagListItem(tag);
        if (item == nullptr)
            return FALSE;
        if (Reader() != nullptr)
            Reader()->AddEssentialTag(item);
        else
            delete item;
    }
    return TRUE;
}
