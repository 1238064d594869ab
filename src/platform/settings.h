// Process settings, by intent: named values a host sets for itself and the module it loads,
// which both read. On both targets they are the process's environment variables.
#pragma once

#include <string>

namespace platform {

// The setting's value; false when it is not set (value is then empty).
bool ReadSetting(const char *name, std::string *value);
// Sets it for this process and the modules it has loaded; false when the system refuses. The
// text services of this copy of the layer read their settings again (RereadTextSettings,
// text.h); a module's do so at its host's next call.
bool WriteSetting(const char *name, const std::string &value);
// Removes it, with the same rereading; false when the system refuses.
bool RemoveSetting(const char *name);

} // namespace platform
