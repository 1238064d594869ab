// The two POSIX hive files: where they are, reading one, and changing one atomically under
// its lock.
#pragma once

#include "platform/posix/RegistryHive.h"
#include "platform/types.h"

#include <string>

namespace platform {

enum class HiveKind { Machine, User };

// The hive's file from the environment or its default; empty when none can be formed.
std::string HivePath(HiveKind kind);

// A hive as it names its keys: the root ("HKEY_LOCAL_MACHINE") and the keys that always exist.
RegistryHive MakeHive(HiveKind kind);

// Reads the hive; a missing file is an empty hive, a malformed one ERROR_BADDB.
int32 LoadHive(HiveKind kind, RegistryHive *hive);

// True when this process may change the hive: its directory is writable or can be created
// and an existing hive file is writable.
bool CanWriteHive(HiveKind kind);

// One change to a hive: Begin takes the hive's lock and reads it, Commit replaces the file by
// a complete new one; the lock is released on destruction.
class HiveWriter {
public:
    explicit HiveWriter(HiveKind kind);
    HiveWriter(const HiveWriter &) = delete;
    HiveWriter &operator=(const HiveWriter &) = delete;
    ~HiveWriter();

    int32 Begin();
    RegistryHive &Hive() { return m_hive; }
    int32 Commit();

private:
    HiveKind m_eKind;
    std::string m_sPath;
    RegistryHive m_hive;
    int m_nLockFile = -1;
};

} // namespace platform
