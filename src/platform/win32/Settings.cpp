// Settings on Windows: the process's environment block, through the "A" functions, which the
// module and its host share whatever C run-time each of them has.
#include "platform/settings.h"

#include <windows.h>

namespace platform {

bool ReadSetting(const char *name, std::string *value) {
    value->clear();
    // The size asked for counts the terminator; 0 means the setting is not there.
    const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
    if (needed == 0)
        return false;
    std::string text(needed, '\0');
    const DWORD length = GetEnvironmentVariableA(name, &text[0], needed);
    if (length == 0 || length >= needed)
        return false;
    text.resize(length);
    *value = text;
    return true;
}

bool WriteSetting(const char *name, const std::string &value) {
    return SetEnvironmentVariableA(name, value.c_str()) != 0;
}

bool RemoveSetting(const char *name) {
    return SetEnvironmentVariableA(name, nullptr) != 0;
}

} // namespace platform
