// Sets or removes environment variables for one test and puts back what was there before.
#pragma once

#include <cstdlib>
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
                setenv(it->m_sName.c_str(), it->m_sValue.c_str(), 1);
            else
                unsetenv(it->m_sName.c_str());
        }
    }

    // Sets name to value; a null value removes the variable.
    void Set(const char *name, const char *value) {
        const char *old = std::getenv(name);
        m_aSaved.push_back({name, old != nullptr ? old : "", old != nullptr});
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    struct Saved {
        std::string m_sName;
        std::string m_sValue;
        bool m_bWasSet;
    };
    std::vector<Saved> m_aSaved;
};
