// Lets tests choose the ANSI code page without touching the environment.
#pragma once

#include "platform/types.h"

namespace platform {

// Makes AnsiCodePage() answer codePage for the whole process; 0 goes back to the setting.
void SetAnsiCodePageForTesting(uint32 codePage);

} // namespace platform
