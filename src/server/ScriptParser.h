// The registration script syntax (.rgs): roots holding nested keys with optional default
// values, named values ("val"), and the rules ForceRemove, NoRemove and Delete. Parsing turns
// a script into a tree; CRegistrar applies it.
#pragma once

#include "platform/registry.h"
#include "platform/types.h"

#include <string>
#include <utility>
#include <vector>

struct RgsEntry {
    enum Rule { kNormal, kForceRemove, kNoRemove, kDelete };

    bool m_bValue = false; // a named value of the enclosing key, not a key
    Rule m_eRule = kNormal;
    std::string m_sName;
    bool m_bHasData = false; // a key's default value, always set for a named value
    uint32 m_nType = 0;      // a platform::RegistryType
    std::string m_sData;     // the bytes to store
    std::vector<RgsEntry> m_aEntries;
};

struct RgsRoot {
    platform::RegistryRoot m_eRoot = platform::RegistryRoot::ClassesRoot;
    std::vector<RgsEntry> m_aEntries;
};

// Names (without the percent signs, compared without regard to ASCII case) and their texts.
typedef std::vector<std::pair<std::string, std::string>> RgsReplacements;

// Parses script. Whitespace separates tokens; 'quoted' tokens may hold any text, '' standing
// for one quote; %NAME% anywhere in a token is replaced by its text, which is taken literally
// (so a module path holding quotes or braces cannot change the script), and %% is one percent
// sign. Data is s 'text', d 'number' (decimal or 0x hex) or b 'hex bytes'. Roots are HKCR,
// HKCU and HKLM or their long names. False, with roots empty, for any syntax error or unknown
// replacement name.
bool ParseRegistrationScript(const char *script, const RgsReplacements &replacements,
                             std::vector<RgsRoot> *roots);
