// The in-memory tree of one POSIX registry hive and its REGEDIT4 text form: keys with typed
// values, names compared without regard to ASCII case, subkeys kept in name order.
#pragma once

#include "platform/types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct HiveValue {
    std::string m_sName; // empty: the default value
    uint32 m_nType = 0;
    std::string m_sData; // the stored bytes
};

// Orders names without regard to ASCII case.
struct FoldedLess {
    bool operator()(const std::string &a, const std::string &b) const;
};

class HiveKey {
public:
    typedef std::map<std::string, std::unique_ptr<HiveKey>, FoldedLess> SubKeyMap;

    explicit HiveKey(const std::string &name) : m_sName(name) {}

    const std::string &Name() const { return m_sName; }
    const SubKeyMap &SubKeys() const { return m_mapSubKeys; }
    // In the order they were first set.
    const std::vector<HiveValue> &Values() const { return m_aValues; }

    HiveKey *FindSubKey(const std::string &name) const;
    // The subkey of that name, added when missing.
    HiveKey *AddSubKey(const std::string &name);
    bool RemoveSubKey(const std::string &name);

    const HiveValue *FindValue(const std::string &name) const;
    void SetValue(const std::string &name, uint32 type, const std::string &data);
    bool RemoveValue(const std::string &name);

private:
    std::string m_sName;
    std::vector<HiveValue> m_aValues;
    // Lookups stay logarithmic however many values or subkeys a hive file gives one key.
    std::map<std::string, size_t, FoldedLess> m_mapValueIndex;
    SubKeyMap m_mapSubKeys;
};

// Limits that keep a hive, and anything read from a hive file, bounded.
const uint32 kMaxKeyNameBytes = 255;
const uint32 kMaxValueNameBytes = 16383;
const uint32 kMaxKeyDepth = 512;
const uint32 kMaxValueBytes = 1024 * 1024;
const uint32 kMaxHiveBytes = 16 * 1024 * 1024;

// Splits a key path into its components; false for an empty component, a component too long
// or holding control characters, or a path too deep. An empty path has no components.
bool SplitKeyPath(const char *path, std::vector<std::string> *components);

class RegistryHive {
public:
    // rootName is the first component of every key path in the text ("HKEY_CURRENT_USER");
    // skeleton the keys below it that always exist ("Software\\Classes").
    RegistryHive(const char *rootName, const char *skeleton);

    HiveKey &Root() { return m_root; }
    // The key at the components below the root, or null.
    HiveKey *Find(const std::vector<std::string> &components);

    // Replaces the tree with the one the text describes; empty text is an empty hive. False
    // (tree then empty) for text that is not REGEDIT4 of this hive.
    bool Parse(const std::string &text);
    std::string Format() const;

private:
    void AddSkeleton();

    HiveKey m_root;
    std::string m_sSkeleton;
};

} // namespace platform
