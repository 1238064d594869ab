// The class object is asked for once and kept while the module is loaded; the module is
// unloaded only when it says it can be (no filter object or server lock is alive).
#include "FilterModule.h"

#include "filter/FilterIds.h"
#include "platform/types.h"

#include <cstdio>

namespace host {

std::string HresultText(HRESULT result) {
    char text[16];
    // The cast to 32 bits keeps a negative HRESULT at eight digits; with "0x" and the ending zero
    // that takes 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<uint32>(result)));
    return text;
}

FilterModule::~FilterModule() {
    // The class object's code lies in the module, so it is released while the module is still
    // loaded; after Unload the call would go into unmapped code.
    if (m_pFactory != nullptr)
        m_pFactory->Release();
    if (m_pCanUnloadNow != nullptr && m_pCanUnloadNow() == S_OK)
        m_library.Unload();
}

bool FilterModule::Load(const std::string &path, std::string *error) {
    m_sPath = path;
    if (!m_library.Load(path, error))
        return false;
    m_pGetClassObject =
        reinterpret_cast<GetClassObjectFunction>(m_library.Symbol("DllGetClassObject"));
    m_pCanUnloadNow = reinterpret_cast<ServerFunction>(m_library.Symbol("DllCanUnloadNow"));
    m_pRegister = reinterpret_cast<ServerFunction>(m_library.Symbol("DllRegisterServer"));
    m_pUnregister = reinterpret_cast<ServerFunction>(m_library.Symbol("DllUnregisterServer"));
    // Only this entry point is required. The other three may stay null, so each is tested before
    // it is called.
    if (m_pGetClassObject == nullptr) {
        *error = "not a COM server module (it exports no DllGetClassObject)";
        return false;
    }
    return true;
}

IKPFilter *FilterModule::CreateFilter(std::string *error) {
    if (m_pGetClassObject == nullptr) {
        *error = "no module is loaded";
        return nullptr;
    }
    if (m_pFactory == nullptr) {
        void *factory = nullptr;
        const HRESULT result = m_pGetClassObject(CLSID_Filter, IID_IClassFactory, &factory);
        // A success code with a null pointer counts as a failure too, so the message can show
        // 0x00000000.
        if (FAILED(result) || factory == nullptr) {
            *error =
                "the module has no filter class (DllGetClassObject: " + HresultText(result) + ")";
            return nullptr;
        }
        m_pFactory = static_cast<IClassFactory *>(factory);
    }
    void *filter = nullptr;
    const HRESULT result = m_pFactory->CreateInstance(nullptr, IID_IKPFilter, &filter);
    if (FAILED(result) || filter == nullptr) {
        *error = "the filter object cannot be created (" + HresultText(result) + ")";
        return nullptr;
    }
    // The filter's code lies in the module, so the caller must release it before this FilterModule
    // is destroyed.
    return static_cast<IKPFilter *>(filter);
}

HRESULT FilterModule::Register(bool doRegister) {
    const ServerFunction function = doRegister ? m_pRegister : m_pUnregister;
    // E_NOTIMPL is a failure code, so a caller that tests FAILED sees a missing export as a failed
    // registration.
    return function != nullptr ? function() : E_NOTIMPL;
}

} // namespace host
