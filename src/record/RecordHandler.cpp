// The base behaviour shared by every record handler: claiming by tag array, binding to the
// reader and the spare hooks.
#include "record/RecordHandler.h"

#include "record/InternalErrors.h"
#include "record/NeltFileServices.h"
#include "support/ErrorState.h"

// A handler whose IsStreamed can answer true must override this: the base reads none of the body
// and fails.
BOOL CNeltFileRecordHandler::HandleStreamedRecord(CNeltFileServices *, uint32, uint32, int32) {
    ReportInternalErrorAt(kHandlerErrorSource, kStreamedNotStreaming);
    return FALSE;
}

// Scans the handler's own array in order, so a subclass that claims by state rather than by a
// fixed list overrides this, as the subtree stripper does.
BOOL CNeltFileRecordHandler::ClaimsTag(uint32 tag) {
    const uint32 *tags = HandledTags();
    if (tags == nullptr) {
        ReportInternalErrorAt(kHandlerErrorSource, kClaimWithoutTags);
        return FALSE;
    }
    // The end mark is tested before the tag, so an array holding nothing else claims nothing, and
    // one without the mark would be read past its end.
    for (; *tags != kEndOfTags; ++tags) {
        if (*tags == tag)
            return TRUE;
    }
    return FALSE;
}

BOOL CNeltFileRecordHandler::BindReader(CNeltFileServices *) {
    return TRUE;
}

BOOL CNeltFileRecordHandler::PrepareToRead() {
    return TRUE;
}

BOOL CNeltFileRecordHandler::SpareHookA() {
    return TRUE;
}

BOOL CNeltFileRecordHandler::SpareHookB(int32) {
    return FALSE;
}

BOOL CNeltFileRecordHandler::SpareHookC(int32) {
    return FALSE;
}

BOOL MorvaneRecordHandler::IsStreamed(uint32) {
    return FALSE;
}

// A null reader is refused before the assignment, so an earlier binding survives the failed call.
BOOL MorvaneRecordHandler::BindReader(CNeltFileServices *reader) {
    if (reader == nullptr) {
        ReportInternalErrorAt(kHandlerErrorSource, kBindWithoutReader);
        return FALSE;
    }
    m_pReader = reader;
    return TRUE;
}

BOOL MorvaneRecordHandler::SpareHookD() {
    return TRUE;
}

// Before a successful BindReader this answers false without reporting an error.
BOOL MorvaneRecordHandler::SetCompression(BOOL on) {
    return m_pReader != nullptr && m_pReader->SetCompression(on);
}
