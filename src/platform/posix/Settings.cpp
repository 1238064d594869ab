// Settings on POSIX: the environment, through getenv, setenv and unsetenv. The text services
// keep what they read of it, and are told to read it again when it changes.
#include "platform/settings.h"

#include "platform/text.h"

#include <cstdlib>

namespace platform {

bool ReadSetting(const char *name, std::string *value) {
    const char *text = std::getenv(name);
    value->assign(text != nullptr ? text : "");
    return text != nullptr;
}

bool WriteSetting(const char *name, const std::string &value) {
    const bool written = setenv(name, value.c_str(), 1) == 0;
    RereadTextSettings();
    return written;
}

bool RemoveSetting(const char *name) {
    const bool removed = unsetenv(name) == 0;
    RereadTextSettings();
    return removed;
}

} // namespace platform
