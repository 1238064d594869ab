// RecordCallback: the function through which a reader hands each content record to its
// caller. A negative result (HRESULT style) makes the read of that record fail.
#pragma once

#include "platform/types.h"

class CNeltFileRecord;

typedef int32 (*RecordCallback)(void *context, CNeltFileRecord *record);

// Lets a reader's caller take records it would write unchanged straight from the reader's
// buffer, before they are read into a record buffer: the reader asks `copies` of each record
// whose header and body are already buffered and whose handler would be the default one; a
// true answer stands for the callback's own handling of the record (the caller counts it as
// written then), and the record never reaches the callback. The records so answered, which
// stand side by side in the document, go to `take` as one run of their headers and bodies,
// before any other record is read. Both run inside the reader: they must not change its
// handlers (start a subtree's stripping, say).
typedef BOOL (*RecordCopyTest)(void *context, uint32 tag, const uint8 *body, uint32 size,
                               int32 sequenceNumber);
typedef void (*RecordRunTaker)(void *context, const uint8 *records, uint32 size, uint32 count);
struct RecordCopy {
    void *context = nullptr;
    RecordCopyTest copies = nullptr;
    RecordRunTaker take = nullptr;
};
