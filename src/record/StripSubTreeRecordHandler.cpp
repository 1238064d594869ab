// The subtree stripper counts down (1) and up (0) records while it strips and stops when the
// level returns to 0, so the matching up record is the last one it takes.
#include "record/StripSubTreeRecordHandler.h"

#include "record/InternalErrors.h"
#include "record/NeltFileRecord.h"
#include "record/RecordTags.h"
#include "support/ErrorState.h"

namespace {
const uint32 kNoTags[] = {kEndOfTags};
}

const uint32 *StripSubTreeRecordHandler::HandledTags() {
    return kNoTags;
}

BOOL StripSubTreeRecordHandler::HandleRecord(CNeltFileRecord *record) {
    if (!m_bStripping)
        return TRUE;
    if (record == nullptr) {
        ReportInternalErrorAt(kHandlerErrorSource, kStripWithoutRecord);
        return FALSE;
    }
    if (record->Tag() == kTagDown) {
        ++m_nLevel;
    } else if (record->Tag() == kTagUp) {
        if (m_nLevel > 0)
            --m_nLevel;
        if (m_nLevel == 0)
            StopStripping();
    }
    return TRUE;
}

BOOL StripSubTreeRecordHandler::ClaimsTag(uint32 tag) {
    if (!m_bStripping)
        return FALSE;
    if (tag == kTagDown || m_nLevel > 0)
        return TRUE;
    StopStripping();
    return FALSE;
}

BOOL StripSubTreeRecordHandler::PrepareToRead() {
    StopStripping();
    m_nLevel = 0;
    return TRUE;
}

void StripSubTreeRecordHandler::StartStripping() {
    m_bStripping = TRUE;
}

void StripSubTreeRecordHandler::StopStripping() {
    m_bStripping = FALSE;
}

BOOL StripSubTreeRecordHandler::IsStripping() {
    return m_bStripping;
}
