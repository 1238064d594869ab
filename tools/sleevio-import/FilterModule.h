// The filter module loaded as a host loads an in-process server: its entry points found by
// name, the class object asked for through DllGetClassObject, and filter objects created by it.
#pragma once

#include "HostSystem.h"
#include "filter/HostInterfaces.h"
#include "platform/com.h"

#include <string>

namespace host {

class FilterModule {
public:
    FilterModule() = default;
    FilterModule(const FilterModule &) = delete;
    FilterModule &operator=(const FilterModule &) = delete;
    // Releases the class object and unloads the module when it says it can be unloaded.
    ~FilterModule();

    // Loads the module at path and finds its entry points; false with the reason in error.
    bool Load(const std::string &path, std::string *error);
    const std::string &Path() const { return m_sPath; }

    // A new filter object (the caller releases it), or null with the reason in error.
    IKPFilter *CreateFilter(std::string *error);
    // DllRegisterServer or DllUnregisterServer.
    HRESULT Register(bool doRegister);

private:
    typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, void **);
    typedef HRESULT (*ServerFunction)();

    LoadedLibrary m_library;
    std::string m_sPath;
    IClassFactory *m_pFactory = nullptr;
    GetClassObjectFunction m_pGetClassObject = nullptr;
    ServerFunction m_pCanUnloadNow = nullptr;
    ServerFunction m_pRegister = nullptr;
    ServerFunction m_pUnregister = nullptr;
};

// "0x80004005" for an HRESULT.
std::string HresultText(HRESULT result);

} // namespace host
