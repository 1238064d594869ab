// RecordCallback: the function through which a reader hands each content record to its
// caller. A negative result (HRESULT style) makes the read of that record fail.
#pragma once

#include "platform/types.h"

class CNeltFileRecord;

typedef int32 (*RecordCallback)(void *context, CNeltFileRecord *record);
