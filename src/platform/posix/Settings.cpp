// Settings on POSIX: the environment, through getenv, setenv and unsetenv.
#include "platform/settings.h"

#include <cstdlib>

namespace platform {

bool ReadSetting(const char *name, std::string *value) {
    const char *text = std::getenv(name);
    value->assign(text != nullptr ? text : "");
    return text != nullptr;
}

bool WriteSetting(const char *name, const std::string &value) {
    return setenv(name, value.c_str(), 1) == 0;
}

bool RemoveSetting(const char *name) {
    return unsetenv(name) == 0;
}

} // namespace platform
