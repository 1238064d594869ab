// Registry keys on POSIX. A key handle names a hive and a path in it and reads the hive file at
// every use, so handles in different processes see each other's changes as on Windows; every
// change is one locked read-change-replace of the hive file.
#include "platform/registry.h"

#include "platform/posix/RegistryFile.h"

#include <iterator>
#include <mutex>
#include <new>

namespace platform {

// Implements key handles that hold a place in a hive, not an open file. An operation turns its
// handle into a Location through Resolve; reads then load the hive and inspect the key in ReadKey,
// while changes go through ChangeAt, which edits the key and commits. Access bits are stored in
// the handle and tested before the hive is touched. The one piece of state shared between handles
// is the redirection of the classes root, guarded by its own mutex. Inner helpers let
// std::bad_alloc pass, and Guarded turns it into a result code at the operation's edge.
struct RegistryKey::Impl {
    // Selects which fields count: when true m_eRoot is resolved anew at each use, when false
    // m_eHive and m_aPath are the fixed place.
    bool m_bPredefined = false;
    RegistryRoot m_eRoot = RegistryRoot::ClassesRoot;
    HiveKind m_eHive = HiveKind::Machine;
    std::vector<std::string> m_aPath;
    uint32 m_nAccess = kRegistryAllAccess;
};

namespace {

// The result for a handle without an Impl: one that was closed, failed to open, or got no memory
// in Root.
const int32 kErrorInvalidHandle = 6;

struct Location {
    HiveKind m_eHive = HiveKind::Machine;
    std::vector<std::string> m_aPath;
};

// Process-wide target of the classes root. m_target has meaning only while m_bActive is true, and
// both are read and written under m_mutex.
struct Redirection {
    std::mutex m_mutex;
    bool m_bActive = false;
    Location m_target;
};

Redirection &ClassesRootRedirection() {
    static Redirection redirection;
    return redirection;
}

// Where a key handle points now; a predefined root follows the current redirection.
Location Resolve(const RegistryKey::Impl &key) {
    if (!key.m_bPredefined)
        return Location{key.m_eHive, key.m_aPath};
    switch (key.m_eRoot) {
    case RegistryRoot::CurrentUser:
        return Location{HiveKind::User, {}};
    case RegistryRoot::LocalMachine:
        return Location{HiveKind::Machine, {}};
    case RegistryRoot::ClassesRoot:
        break;
    }
    // Only ClassesRoot gets here. The target is copied out while the lock is held, so the caller
    // works on its own Location even if another thread changes the redirection.
    Redirection &redirection = ClassesRootRedirection();
    std::lock_guard<std::mutex> lock(redirection.m_mutex);
    if (redirection.m_bActive)
        return redirection.m_target;
    return Location{HiveKind::Machine, {"SOFTWARE", "Classes"}};
}

// Null passes because ValueName turns it into the empty name. A name of exactly kMaxValueNameBytes
// bytes is accepted; the test fails at the first byte beyond that.
bool ValidValueName(const char *name) {
    if (name == nullptr)
        return true;
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
        if (name[length] == '\r' || name[length] == '\n' || length >= kMaxValueNameBytes)
            return false;
    return true;
}

std::string ValueName(const char *name) {
    return name != nullptr ? name : "";
}

// Runs a registry operation, turning an exhausted heap into the system's result for it.
template <typename Operation> int32 Guarded(Operation operation) {
    try {
        return operation();
    } catch (const std::bad_alloc &) {
        return ERROR_OUTOFMEMORY;
    }
}

// Reads the key's hive and hands the key to inspect; ERROR_KEY_DELETED when it is gone.
template <typename Inspect> int32 ReadKey(const RegistryKey::Impl *impl, Inspect inspect) {
    if (impl == nullptr)
        return kErrorInvalidHandle;
    if ((impl->m_nAccess & kRegistryRead) == 0)
        return ERROR_ACCESS_DENIED;
    return Guarded([&]() -> int32 {
        const Location where = Resolve(*impl);
        RegistryHive hive = MakeHive(where.m_eHive);
        const int32 result = LoadHive(where.m_eHive, &hive);
        if (result != ERROR_SUCCESS)
            return result;
        const HiveKey *key = hive.Find(where.m_aPath);
        return key == nullptr ? ERROR_KEY_DELETED : inspect(*key);
    });
}

// One locked change of the hive at where; change returns its result and whether it changed
// anything, and the hive is written back only then.
template <typename Change> int32 ChangeAt(const Location &where, Change change) {
    HiveWriter writer(where.m_eHive);
    int32 result = writer.Begin();
    if (result != ERROR_SUCCESS)
        return result;
    HiveKey *key = writer.Hive().Find(where.m_aPath);
    // A missing key is not created here, so Create under a parent that has been deleted fails too.
    if (key == nullptr)
        return ERROR_KEY_DELETED;
    bool changed = false;
    result = change(*key, &changed);
    // An error from change skips the commit, even if the hive in memory was already altered.
    return result == ERROR_SUCCESS && changed ? writer.Commit() : result;
}

template <typename Change> int32 ChangeKey(const RegistryKey::Impl *impl, Change change) {
    if (impl == nullptr)
        return kErrorInvalidHandle;
    if ((impl->m_nAccess & kRegistryWrite) == 0)
        return ERROR_ACCESS_DENIED;
    return Guarded([&]() { return ChangeAt(Resolve(*impl), change); });
}

// Removes the key at path below key; leafOnly refuses a key that has subkeys.
int32 RemoveKey(HiveKey &key, const std::vector<std::string> &path, bool leafOnly, bool *changed) {
    HiveKey *parent = &key;
    for (size_t i = 0; parent != nullptr && i + 1 < path.size(); ++i)
        parent = parent->FindSubKey(path[i]);
    const HiveKey *target = parent != nullptr ? parent->FindSubKey(path.back()) : nullptr;
    if (target == nullptr)
        return ERROR_FILE_NOT_FOUND;
    if (leafOnly && !target->SubKeys().empty())
        return ERROR_ACCESS_DENIED;
    // target points into the removed key and must not be used after this.
    parent->RemoveSubKey(path.back());
    *changed = true;
    return ERROR_SUCCESS;
}

} // namespace

// Without memory the returned key has no Impl, and operations on it give kErrorInvalidHandle.
RegistryKey RegistryKey::Root(RegistryRoot root) {
    Impl *impl = new (std::nothrow) Impl;
    if (impl != nullptr) {
        impl->m_bPredefined = true;
        impl->m_eRoot = root;
    }
    return RegistryKey(impl);
}

void RegistryKey::Close() {
    delete m_pImpl;
    m_pImpl = nullptr;
}

int32 RegistryKey::Create(const RegistryKey &parent, const char *path, uint32 access) {
    // The old handle goes first, so a failed call leaves this key closed. It also means parent
    // must be a different object: passing the key itself would find it closed below.
    Close();
    if (parent.m_pImpl == nullptr)
        return kErrorInvalidHandle;
    if ((parent.m_pImpl->m_nAccess & kRegistryWrite) == 0)
        return ERROR_ACCESS_DENIED;
    return Guarded([&]() -> int32 {
        std::vector<std::string> components;
        if (!SplitKeyPath(path, &components))
            return ERROR_INVALID_PARAMETER;
        Location where = Resolve(*parent.m_pImpl);
        // Tested before the hive is changed, so a path that is too deep leaves no partial chain of
        // keys behind.
        if (where.m_aPath.size() + components.size() > kMaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        const int32 result = ChangeAt(where, [&](HiveKey &key, bool *changed) {
            HiveKey *at = &key;
            for (const std::string &name : components) {
                HiveKey *next = at->FindSubKey(name);
                // Only missing components are added. If all of them exist, changed stays false and
                // the hive file is not rewritten.
                if (next == nullptr) {
                    next = at->AddSubKey(name);
                    *changed = true;
                }
                at = next;
            }
            return ERROR_SUCCESS;
        });
        if (result != ERROR_SUCCESS)
            return result;
        Impl *impl = new (std::nothrow) Impl;
        if (impl == nullptr)
            return ERROR_OUTOFMEMORY;
        // The new handle stores the resolved place and is not predefined, so a key created below
        // the classes root stays where it is when the redirection changes later.
        impl->m_eHive = where.m_eHive;
        impl->m_aPath.swap(where.m_aPath);
        impl->m_aPath.insert(impl->m_aPath.end(), components.begin(), components.end());
        impl->m_nAccess = access;
        m_pImpl = impl;
        return ERROR_SUCCESS;
    });
}

// Unlike Create, this does not test the parent's access bits. A key that is absent now gives
// ERROR_FILE_NOT_FOUND; one that disappears after opening gives ERROR_KEY_DELETED at its next use.
int32 RegistryKey::Open(const RegistryKey &parent, const char *path, uint32 access) {
    Close();
    if (parent.m_pImpl == nullptr)
        return kErrorInvalidHandle;
    return Guarded([&]() -> int32 {
        std::vector<std::string> components;
        if (!SplitKeyPath(path, &components))
            return ERROR_INVALID_PARAMETER;
        Location where = Resolve(*parent.m_pImpl);
        where.m_aPath.insert(where.m_aPath.end(), components.begin(), components.end());
        if (where.m_aPath.size() > kMaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        RegistryHive hive = MakeHive(where.m_eHive);
        const int32 result = LoadHive(where.m_eHive, &hive);
        if (result != ERROR_SUCCESS)
            return result;
        if (hive.Find(where.m_aPath) == nullptr)
            return ERROR_FILE_NOT_FOUND;
        // Write access to a hive that cannot be written is refused at opening, after the existence
        // test, so a missing key is still reported as missing.
        if ((access & kRegistryWrite) != 0 && !CanWriteHive(where.m_eHive))
            return ERROR_ACCESS_DENIED;
        Impl *impl = new (std::nothrow) Impl;
        if (impl == nullptr)
            return ERROR_OUTOFMEMORY;
        impl->m_eHive = where.m_eHive;
        impl->m_aPath.swap(where.m_aPath);
        impl->m_nAccess = access;
        m_pImpl = impl;
        return ERROR_SUCCESS;
    });
}

int32 RegistryKey::SetValue(const char *name, uint32 type, const void *data, uint32 size) {
    if (!ValidValueName(name) || size > kMaxValueBytes || (data == nullptr && size != 0))
        return ERROR_INVALID_PARAMETER;
    return ChangeKey(m_pImpl, [&](HiveKey &key, bool *changed) {
        const char *bytes = static_cast<const char *>(data);
        // The data is copied by size, so zero bytes inside it are kept. Null data with size 0
        // stores an empty value.
        key.SetValue(ValueName(name), type, std::string(bytes, bytes + size));
        *changed = true;
        return ERROR_SUCCESS;
    });
}

int32 RegistryKey::QueryValue(const char *name, uint32 *type, std::string *data) const {
    if (type == nullptr || data == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(m_pImpl, [&](const HiveKey &key) {
        const HiveValue *value = key.FindValue(ValueName(name));
        if (value == nullptr)
            return ERROR_FILE_NOT_FOUND;
        *type = value->m_nType;
        *data = value->m_sData;
        return ERROR_SUCCESS;
    });
}

int32 RegistryKey::QueryDword(const char *name, uint32 *value) const {
    if (value == nullptr)
        return ERROR_INVALID_PARAMETER;
    return Guarded([&]() -> int32 {
        uint32 type = 0;
        std::string data;
        const int32 result = QueryValue(name, &type, &data);
        if (result != ERROR_SUCCESS)
            return result;
        if (type != kRegistryDword || data.size() != 4)
            return ERROR_INVALID_DATA;
        uint32 n = 0;
        // The four bytes are stored lowest first, so the loop starts at the highest: 01 02 00 00
        // gives 0, 0, 2 and then 2 * 256 + 1 = 513. The cast to uint8 keeps bytes from 0x80 up
        // from being added as negative numbers.
        for (int i = 3; i >= 0; --i)
            n = n * 256 + static_cast<uint8>(data[i]);
        *value = n;
        return ERROR_SUCCESS;
    });
}

int32 RegistryKey::DeleteValue(const char *name) {
    // The removal's answer serves twice: it decides whether the hive is written back and which
    // result the caller gets.
    return ChangeKey(m_pImpl, [&](HiveKey &key, bool *changed) {
        *changed = key.RemoveValue(ValueName(name));
        return *changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

int32 RegistryKey::DeleteSubKey(const char *path) {
    return Guarded([&]() -> int32 {
        std::vector<std::string> components;
        // An empty path would mean the key itself, which cannot be removed through its own handle;
        // RemoveKey also relies on at least one component.
        if (!SplitKeyPath(path, &components) || components.empty())
            return ERROR_INVALID_PARAMETER;
        return ChangeKey(m_pImpl, [&](HiveKey &key, bool *changed) {
            return RemoveKey(key, components, true, changed);
        });
    });
}

// Differs from DeleteSubKey only in passing false for leafOnly, so the key at path goes together
// with its subkeys.
int32 RegistryKey::DeleteTree(const char *path) {
    return Guarded([&]() -> int32 {
        std::vector<std::string> components;
        if (!SplitKeyPath(path, &components) || components.empty())
            return ERROR_INVALID_PARAMETER;
        return ChangeKey(m_pImpl, [&](HiveKey &key, bool *changed) {
            return RemoveKey(key, components, false, changed);
        });
    });
}

// index is a position in the hive as loaded by this call. If a caller deletes subkey 0 and goes on
// with index 1, it skips the one that moved into position 0; delete from the end or keep asking
// for index 0.
int32 RegistryKey::EnumKey(uint32 index, std::string *name) const {
    if (name == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(m_pImpl, [&](const HiveKey &key) {
        if (index >= key.SubKeys().size())
            return ERROR_NO_MORE_ITEMS;
        *name = std::next(key.SubKeys().begin(), index)->second->Name();
        return ERROR_SUCCESS;
    });
}

int32 RegistryKey::EnumValue(uint32 index, std::string *name, uint32 *type) const {
    if (name == nullptr || type == nullptr)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(m_pImpl, [&](const HiveKey &key) {
        if (index >= key.Values().size())
            return ERROR_NO_MORE_ITEMS;
        *name = key.Values()[index].m_sName;
        *type = key.Values()[index].m_nType;
        return ERROR_SUCCESS;
    });
}

int32 RegistryOverrideClassesRoot(const RegistryKey *key) {
    Redirection &redirection = ClassesRootRedirection();
    if (key == nullptr) {
        std::lock_guard<std::mutex> lock(redirection.m_mutex);
        redirection.m_bActive = false;
        redirection.m_target = Location();
        return ERROR_SUCCESS;
    }
    if (key->m_pImpl == nullptr)
        return kErrorInvalidHandle;
    return Guarded([&]() -> int32 {
        // Resolved before the lock is taken: for a predefined classes root Resolve locks the same
        // mutex, which is not recursive, and would deadlock. Only the place is kept, so the caller
        // may close key afterwards.
        Location target = Resolve(*key->m_pImpl);
        std::lock_guard<std::mutex> lock(redirection.m_mutex);
        redirection.m_target.m_eHive = target.m_eHive;
        redirection.m_target.m_aPath.swap(target.m_aPath);
        redirection.m_bActive = true;
        return ERROR_SUCCESS;
    });
}

// Gives the location of the whole hive and drops the path inside it, so LocalMachine and a classes
// root without redirection give the same answer. A redirected classes root gives the hive of its
// target.
std::string RegistryRootLocation(RegistryRoot root) {
    RegistryKey::Impl key;
    key.m_bPredefined = true;
    key.m_eRoot = root;
    return HivePath(Resolve(key).m_eHive);
}

} // namespace platform
