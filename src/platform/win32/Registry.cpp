// Registry keys on Windows: advapi32 handles. The predefined roots are the system's own handles
// and are never closed, so a handle on the classes root follows RegOverridePredefKey.
#include "platform/registry.h"

#include <new>

namespace platform {

struct RegistryKey::Impl {
    HKEY m_hKey = nullptr;
    bool m_bPredefined = false;
};

namespace {

// Key names are at most 255 characters, value names at most 16383.
const DWORD kKeyNameRoom = 256;
const DWORD kValueNameRoom = 16384;

REGSAM Access(uint32 access) {
    REGSAM sam = 0;
    if ((access & kRegistryRead) != 0)
        sam |= KEY_READ;
    if ((access & kRegistryWrite) != 0)
        sam |= KEY_WRITE;
    return sam;
}

HKEY PredefinedKey(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::ClassesRoot:
        break;
    }
    return HKEY_CLASSES_ROOT;
}

const char *PathOrSelf(const char *path) {
    return path != nullptr ? path : "";
}

bool IsEmpty(const char *text) {
    return text == nullptr || text[0] == '\0';
}

// A new handle on a key below parent that open (RegCreateKeyExA or RegOpenKeyExA) fills in.
template <typename OpenWith>
int32 OpenBelow(const RegistryKey::Impl *parent, RegistryKey::Impl **opened, OpenWith open) {
    if (parent == nullptr)
        return ERROR_INVALID_HANDLE;
    RegistryKey::Impl *impl = new (std::nothrow) RegistryKey::Impl;
    if (impl == nullptr)
        return ERROR_OUTOFMEMORY;
    const LONG result = open(parent->m_hKey, &impl->m_hKey);
    if (result != ERROR_SUCCESS) {
        delete impl;
        return result;
    }
    *opened = impl;
    return ERROR_SUCCESS;
}

// Deletes the key at path below key with remove (RegDeleteKeyA or RegDeleteTreeA).
int32 DeleteBelow(const RegistryKey::Impl *key, const char *path,
                  LONG(WINAPI *remove)(HKEY, LPCSTR)) {
    if (key == nullptr)
        return ERROR_INVALID_HANDLE;
    // An empty path would name this key, or empty it, instead of deleting a key below it.
    if (IsEmpty(path))
        return ERROR_INVALID_PARAMETER;
    return remove(key->m_hKey, path);
}

} // namespace

RegistryKey RegistryKey::Root(RegistryRoot root) {
    Impl *impl = new (std::nothrow) Impl;
    if (impl != nullptr) {
        impl->m_hKey = PredefinedKey(root);
        impl->m_bPredefined = true;
    }
    return RegistryKey(impl);
}

void RegistryKey::Close() {
    if (m_pImpl != nullptr && !m_pImpl->m_bPredefined)
        RegCloseKey(m_pImpl->m_hKey);
    delete m_pImpl;
    m_pImpl = nullptr;
}

int32 RegistryKey::Create(const RegistryKey &parent, const char *path, uint32 access) {
    Close();
    return OpenBelow(parent.m_pImpl, &m_pImpl, [&](HKEY below, HKEY *key) {
        return RegCreateKeyExA(below, PathOrSelf(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               Access(access), nullptr, key, nullptr);
    });
}

int32 RegistryKey::Open(const RegistryKey &parent, const char *path, uint32 access) {
    Close();
    return OpenBelow(parent.m_pImpl, &m_pImpl, [&](HKEY below, HKEY *key) {
        return RegOpenKeyExA(below, PathOrSelf(path), 0, Access(access), key);
    });
}

int32 RegistryKey::SetValue(const char *name, uint32 type, const void *data, uint32 size) {
    if (m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    return RegSetValueExA(m_pImpl->m_hKey, name, 0, type, static_cast<const BYTE *>(data), size);
}

int32 RegistryKey::QueryValue(const char *name, uint32 *type, std::string *data) const {
    if (type == nullptr || data == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    data->clear();
    // The value may grow between asking its size and reading it: ask again then.
    for (;;) {
        DWORD valueType = 0;
        DWORD size = 0;
        LONG result = RegQueryValueExA(m_pImpl->m_hKey, name, nullptr, &valueType, nullptr, &size);
        if (result != ERROR_SUCCESS)
            return result;
        try {
            data->resize(size);
        } catch (const std::bad_alloc &) {
            data->clear();
            return ERROR_OUTOFMEMORY;
        }
        result =
            RegQueryValueExA(m_pImpl->m_hKey, name, nullptr, &valueType,
                             size > 0 ? reinterpret_cast<BYTE *>(&(*data)[0]) : nullptr, &size);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS) {
            data->clear();
            return result;
        }
        data->resize(size);
        *type = valueType;
        return ERROR_SUCCESS;
    }
}

int32 RegistryKey::QueryDword(const char *name, uint32 *value) const {
    if (value == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    DWORD type = 0;
    BYTE bytes[4];
    DWORD size = sizeof bytes;
    const LONG result = RegQueryValueExA(m_pImpl->m_hKey, name, nullptr, &type, bytes, &size);
    if (result == ERROR_MORE_DATA)
        return ERROR_INVALID_DATA;
    if (result != ERROR_SUCCESS)
        return result;
    if (type != REG_DWORD || size != sizeof bytes)
        return ERROR_INVALID_DATA;
    *value = static_cast<uint32>(bytes[0]) | static_cast<uint32>(bytes[1]) << 8 |
             static_cast<uint32>(bytes[2]) << 16 | static_cast<uint32>(bytes[3]) << 24;
    return ERROR_SUCCESS;
}

int32 RegistryKey::DeleteValue(const char *name) {
    if (m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    return RegDeleteValueA(m_pImpl->m_hKey, name);
}

// The system refuses to delete a key that still has subkeys (ERROR_ACCESS_DENIED).
int32 RegistryKey::DeleteSubKey(const char *path) {
    return DeleteBelow(m_pImpl, path, RegDeleteKeyA);
}

int32 RegistryKey::DeleteTree(const char *path) {
    return DeleteBelow(m_pImpl, path, RegDeleteTreeA);
}

int32 RegistryKey::EnumKey(uint32 index, std::string *name) const {
    if (name == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    char buffer[kKeyNameRoom];
    DWORD length = kKeyNameRoom;
    const LONG result =
        RegEnumKeyExA(m_pImpl->m_hKey, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    try {
        name->assign(buffer, length);
    } catch (const std::bad_alloc &) {
        return ERROR_OUTOFMEMORY;
    }
    return ERROR_SUCCESS;
}

int32 RegistryKey::EnumValue(uint32 index, std::string *name, uint32 *type) const {
    if (name == nullptr || type == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    std::string buffer;
    try {
        buffer.resize(kValueNameRoom);
    } catch (const std::bad_alloc &) {
        return ERROR_OUTOFMEMORY;
    }
    DWORD length = kValueNameRoom;
    DWORD valueType = 0;
    const LONG result = RegEnumValueA(m_pImpl->m_hKey, index, &buffer[0], &length, nullptr,
                                      &valueType, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    buffer.resize(length);
    name->swap(buffer);
    *type = valueType;
    return ERROR_SUCCESS;
}

int32 RegistryOverrideClassesRoot(const RegistryKey *key) {
    if (key != nullptr && key->m_pImpl == nullptr)
        return ERROR_INVALID_HANDLE;
    return RegOverridePredefKey(HKEY_CLASSES_ROOT, key != nullptr ? key->m_pImpl->m_hKey : nullptr);
}

std::string RegistryRootLocation(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine:
        break;
    }
    return "HKEY_LOCAL_MACHINE";
}

} // namespace platform
