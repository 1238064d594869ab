// The compression handler switches the bound reader's file in and out of compressed reading;
// the file layer does the decoding and checks what ends a section.
#include "record/CompressionRecordHandler.h"

#include "record/InternalErrors.h"
#include "support/ErrorState.h"

namespace {
const uint32 kCompressionTags[] = {kTagStartCompression, kTagEndCompression, kEndOfTags};
}

const uint32 *CompressionRecordHandler::HandledTags() {
    return kCompressionTags;
}

BOOL CompressionRecordHandler::HandleRecord(CNeltFileRecord *record) {
    ReportInternalErrorAt(kCompressionErrorSource,
                          record == nullptr ? kCompressionWithoutRecord : kCompressionGivenRecord);
    return FALSE;
}

BOOL CompressionRecordHandler::HandleStreamedRecord(CNeltFileServices *, uint32 tag, uint32,
                                                    int32) {
    switch (tag) {
    case 0:
        ReportInternalErrorAt(kCompressionErrorSource, kCompressionTagZero);
        return FALSE;
    case kTagStartCompression:
        return SetCompression(TRUE);
    case kTagEndCompression:
        return SetCompression(FALSE);
    default:
        return FALSE;
    }
}

BOOL CompressionRecordHandler::IsStreamed(uint32) {
    return TRUE;
}
