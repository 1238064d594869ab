// Test access to the error state: a way back to its state at load, which the library itself
// never returns to, and a way to make it busy so the re-entry rule can be seen.
#pragma once

#include "platform/types.h"

void ResetErrorStateForTesting();
void SetErrorBusyCountForTesting(int32 count);
