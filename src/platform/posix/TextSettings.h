// What the POSIX text services share about their settings (text.h, RereadTextSettings): a count
// of the rereads, so that a service which derives something of its own from the settings (the
// character set of file names) knows when to derive it again.
#pragma once

#include "platform/types.h"

namespace platform {

// Changes at each RereadTextSettings; never 0.
uint32 TextSettingsGeneration();

} // namespace platform
