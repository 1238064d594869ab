// The COM run time's apartment calls on POSIX: there is no apartment to enter, so both succeed
// and do nothing.
#include "platform/com.h"

HRESULT CoInitialize(void *) {
    return S_OK;
}

void CoUninitialize() {}
