// The default handler: hands each record to the installed callback, or drops it when there
// is none.
#include "record/StandardDefaultRecordHandler.h"

#include "record/InternalErrors.h"
#include "support/ErrorState.h"

namespace {
const uint32 kNoTags[] = {kEndOfTags};
}

const uint32 *StandardDefaultRecordHandler::HandledTags() {
    return kNoTags;
}

BOOL StandardDefaultRecordHandler::HandleRecord(CNeltFileRecord *record) {
    if (record == nullptr) {
        ReportInternalErrorAt(kReaderErrorSource, kDefaultWithoutRecord);
        return FALSE;
    }
    if (m_pCallback == nullptr)
        return TRUE;
    return m_pCallback(m_pContext, record) >= 0;
}
