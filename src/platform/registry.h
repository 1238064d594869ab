// The system registry, by intent: keys below the predefined roots, typed values, enumeration,
// and the per-process redirection of the classes root that per-user registration relies on.
// Windows maps it onto advapi32; POSIX keeps two hive files of REGEDIT4 text (see below).
#pragma once

#include "platform/com.h"
#include "platform/types.h"

#include <string>

// Results are Win32 error numbers on both targets: ERROR_SUCCESS (0), ERROR_FILE_NOT_FOUND (2)
// for a missing key or value, ERROR_ACCESS_DENIED (5), ERROR_INVALID_PARAMETER (87),
// ERROR_NO_MORE_ITEMS (259) past the end of an enumeration, and these:
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009 // a hive file that is not well-formed REGEDIT4 text
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018 // the open key was deleted meanwhile
#endif

// POSIX hives. The machine hive holds HKEY_LOCAL_MACHINE; its SOFTWARE\Classes is the classes
// root. The per-user hive holds HKEY_CURRENT_USER. Their files are named by the environment:
//   SLEEVIO_MACHINE_HIVE  default /var/lib/sleevio/machine.reg
//   SLEEVIO_USER_HIVE     default $XDG_CONFIG_HOME/sleevio/user.reg, else
//                         $HOME/.config/sleevio/user.reg
// Each file is REGEDIT4 text (CR LF line ends) that a Windows registry editor imports as is. A
// change takes an exclusive flock on "<hive>.lock", reads the hive, and replaces it whole by a
// temporary file renamed over it, so readers never see a partial file and a failed write leaves
// the previous hive. A hive may be written when its file and directory are writable or can be
// created. The classes root is not a merged view: without redirection it is the machine's.

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// Access asked for when a key is opened.
enum RegistryAccess : uint32 {
    kRegistryRead = 1,
    kRegistryWrite = 2,
    kRegistryAllAccess = kRegistryRead | kRegistryWrite
};

// Value types, numbered as the system numbers them.
enum RegistryType : uint32 {
    kRegistryNone = 0,
    kRegistryString = 1,
    kRegistryExpandString = 2,
    kRegistryBinary = 3,
    kRegistryDword = 4,
    kRegistryMultiString = 7
};

// An open key, closed when the handle is destroyed. Paths below a key name one key per
// component, separated by '\'; an empty path names the key itself. Names compare without
// regard to ASCII case. A null or empty value name is the key's default value.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;
    RegistryKey(RegistryKey &&other) noexcept;
    RegistryKey &operator=(RegistryKey &&other) noexcept;
    ~RegistryKey();

    // A handle on a predefined root; open with full access until destroyed.
    static RegistryKey Root(RegistryRoot root);

    // Opens path below parent, creating the keys that are missing.
    int32 Create(const RegistryKey &parent, const char *path, uint32 access = kRegistryAllAccess);
    // Opens an existing key; ERROR_FILE_NOT_FOUND when there is none.
    int32 Open(const RegistryKey &parent, const char *path, uint32 access = kRegistryRead);
    void Close();
    bool IsOpen() const { return m_pImpl != nullptr; }

    // A string value is stored with its terminating zero, as the system stores it.
    int32 SetString(const char *name, const char *value);
    int32 SetDword(const char *name, uint32 value);
    int32 SetValue(const char *name, uint32 type, const void *data, uint32 size);
    // The stored bytes and type of a value.
    int32 QueryValue(const char *name, uint32 *type, std::string *data) const;
    // ERROR_INVALID_DATA (13) when the value is not of the asked type.
    int32 QueryString(const char *name, std::string *value) const;
    int32 QueryDword(const char *name, uint32 *value) const;
    int32 DeleteValue(const char *name);

    // Deletes the key at path, which must have no subkeys (ERROR_ACCESS_DENIED otherwise).
    int32 DeleteSubKey(const char *path);
    // Deletes the key at path with all its subkeys.
    int32 DeleteTree(const char *path);

    // The index-th subkey or value name; ERROR_NO_MORE_ITEMS from the count on.
    int32 EnumKey(uint32 index, std::string *name) const;
    int32 EnumValue(uint32 index, std::string *name, uint32 *type) const;

    struct Impl;

private:
    friend int32 RegistryOverrideClassesRoot(const RegistryKey *key);

    explicit RegistryKey(Impl *impl) : m_pImpl(impl) {}

    Impl *m_pImpl = nullptr;
};

// Redirects the classes root of this process to key (RegOverridePredefKey); null removes the
// redirection. Keys opened before keep what they refer to.
int32 RegistryOverrideClassesRoot(const RegistryKey *key);

// Where the keys of root are kept, for messages: the hive file on POSIX, the root key's name
// on Windows.
std::string RegistryRootLocation(RegistryRoot root);

// The text form by which the registry names a class or an interface: its groups in upper-case
// hexadecimal digits within braces, "{A17CDB4A-BFB8-41A8-9316-317C5B0B2497}".
std::string RegistryGuidText(REFGUID guid);

} // namespace platform
