// The registration script interpreter's two walks over a parsed script: writing the keys and
// values, and removing them by the script's rules. Registry failures come back as the
// HRESULTs of their Win32 error numbers.
#include "server/Registrar.h"

#include <new>

using platform::RegistryKey;

namespace {

HRESULT FromRegistry(int32 error) {
    return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error);
}

int32 SetData(RegistryKey &key, const char *name, const RgsEntry &entry) {
    return key.SetValue(name, entry.m_nType, entry.m_sData.data(),
                        static_cast<uint32>(entry.m_sData.size()));
}

HRESULT Register(RegistryKey &parent, const std::vector<RgsEntry> &entries);

HRESULT RegisterKey(RegistryKey &parent, const RgsEntry &entry) {
    if (entry.m_eRule == RgsEntry::kForceRemove || entry.m_eRule == RgsEntry::kDelete) {
        const int32 error = parent.DeleteTree(entry.m_sName.c_str());
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
            return FromRegistry(error);
        if (entry.m_eRule == RgsEntry::kDelete)
            return S_OK;
    }
    RegistryKey key;
    int32 error = key.Create(parent, entry.m_sName.c_str());
    if (error == ERROR_SUCCESS && entry.m_bHasData)
        error = SetData(key, nullptr, entry);
    if (error != ERROR_SUCCESS)
        return FromRegistry(error);
    return Register(key, entry.m_aEntries);
}

HRESULT Register(RegistryKey &parent, const std::vector<RgsEntry> &entries) {
    for (const RgsEntry &entry : entries) {
        const HRESULT hr = entry.m_bValue
                               ? FromRegistry(SetData(parent, entry.m_sName.c_str(), entry))
                               : RegisterKey(parent, entry);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

bool HasSubKeys(const RegistryKey &key) {
    std::string name;
    return key.EnumKey(0, &name) != ERROR_NO_MORE_ITEMS;
}

HRESULT Unregister(RegistryKey &parent, const std::vector<RgsEntry> &entries) {
    for (const RgsEntry &entry : entries) {
        int32 error = ERROR_SUCCESS;
        if (entry.m_bValue) {
            error = parent.DeleteValue(entry.m_sName.c_str());
        } else if (entry.m_eRule == RgsEntry::kForceRemove) {
            error = parent.DeleteTree(entry.m_sName.c_str());
        } else if (entry.m_eRule != RgsEntry::kDelete) {
            RegistryKey key;
            error = key.Open(parent, entry.m_sName.c_str(), platform::kRegistryAllAccess);
            if (error == ERROR_SUCCESS) {
                const HRESULT hr = Unregister(key, entry.m_aEntries);
                if (FAILED(hr))
                    return hr;
                const bool keep = entry.m_eRule == RgsEntry::kNoRemove || HasSubKeys(key);
                key.Close();
                if (!keep)
                    error = parent.DeleteSubKey(entry.m_sName.c_str());
            }
        }
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
            return FromRegistry(error);
    }
    return S_OK;
}

} // namespace

HRESULT RegistrationScriptSyntaxError() {
    return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
}

bool CRegistrar::AddReplacement(const char *name, const char *value) {
    if (name == nullptr || value == nullptr)
        return false;
    try {
        m_aReplacements.emplace_back(name, value);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

HRESULT CRegistrar::RegisterScript(const char *script) {
    return Apply(script, true);
}

HRESULT CRegistrar::UnregisterScript(const char *script) {
    return Apply(script, false);
}

HRESULT CRegistrar::Apply(const char *script, bool bRegister) {
    try {
        std::vector<RgsRoot> roots;
        if (!ParseRegistrationScript(script, m_aReplacements, &roots))
            return RegistrationScriptSyntaxError();
        for (size_t i = 0; i < roots.size(); ++i) {
            RegistryKey key = RegistryKey::Root(roots[i].m_eRoot);
            if (!key.IsOpen())
                return E_OUTOFMEMORY;
            const HRESULT hr = bRegister ? Register(key, roots[i].m_aEntries)
                                         : Unregister(key, roots[i].m_aEntries);
            if (FAILED(hr)) {
                // Take back what this registration wrote, as far as the removal rules reach.
                for (size_t j = 0; bRegister && j <= i; ++j) {
                    RegistryKey written = RegistryKey::Root(roots[j].m_eRoot);
                    Unregister(written, roots[j].m_aEntries);
                }
                return hr;
            }
        }
        return S_OK;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}
