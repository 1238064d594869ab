// StandardDefaultRecordHandler: the reader's handler of last resort. It passes every record
// that no other handler takes (the content of a document) to the caller's callback.
#pragma once

#include "record/RecordCallback.h"
#include "record/RecordHandler.h"

class StandardDefaultRecordHandler : public MorvaneRecordHandler {
public:
    StandardDefaultRecordHandler() : m_pCallback(nullptr), m_pContext(nullptr) {}

    const uint32 *HandledTags() override;
    // True when the callback accepts the record (result 0 or more) or none is installed.
    BOOL HandleRecord(CNeltFileRecord *record) override;

    void SetCallback(void *context, RecordCallback callback) {
        m_pContext = context;
        m_pCallback = callback;
    }

private:
    RecordCallback m_pCallback;
    void *m_pContext;
};
