// Sets or removes environment variables for one test and puts back what was there before,
// through the platform layer, so that its text services read the code page and the locale again.
#pragma once

#include "platform/settings.h"

#include <string>
#include <vector>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    ~ScopedEnvironment() {
        for (auto it = m_aSaved.rbegin(); it != m_aSaved.rend(); ++it) {
            if (it->m_bWasSet)
                platform::WriteSetting(it->m_sName.c_str(), it->m_sValue);
            else
                platform::RemoveSetting(it->m_sName.c_str());
        }
    }

    // Sets name to value; a null value removes the variable.
    void Set(const char *name, const char *value) {
        std::string old;
        const bool wasSet = platform::ReadSetting(name, &old);
        m_aSaved.push_back({name, old, wasSet});
        if (value != nullptr)
            platform::WriteSetting(name, value);
        else
            platform::RemoveSetting(name);
    }

private:
    struct Saved {
        std::string m_sName;
        std::string m_sValue;
        bool m_bWasSet;
    };
    std::vector<Saved> m_aSaved;
};
