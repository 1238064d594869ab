// The server module's lock count and cached class factory, and the COM initialisation the
// module holds for its life.
#include "server/Module.h"

#include "server/ClassFactory.h"

#include <new>

CModule::CModule(const ObjectMapEntry &entry, REFGUID libid) : m_entry(entry), m_libId(libid) {}

CModule::~CModule() {
    Term();
}

void CModule::Lock() {
    ++m_nLockCount;
}

bool CModule::Unlock() {
    int32 count = m_nLockCount.load();
    while (count > 0)
        if (m_nLockCount.compare_exchange_weak(count, count - 1))
            return true;
    return false;
}

HRESULT CModule::GetClassObject(REFCLSID rclsid, REFIID riid, void **ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, *m_entry.m_pClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    std::lock_guard<std::mutex> lock(m_factoryLock);
    if (m_pFactory == nullptr) {
        m_pFactory = new (std::nothrow) CClassFactory(*this, m_entry.m_pfnCreateInstance);
        if (m_pFactory == nullptr)
            return E_OUTOFMEMORY;
    }
    return m_pFactory->QueryInterface(riid, ppv);
}

HRESULT CModule::CanUnloadNow() const {
    return LockCount() == 0 && m_entry.m_pfnObjectCount() == 0 ? S_OK : S_FALSE;
}

void CModule::Term() {
    std::lock_guard<std::mutex> lock(m_factoryLock);
    if (m_pFactory != nullptr) {
        m_pFactory->Release();
        m_pFactory = nullptr;
    }
}

CComInitializer::CComInitializer() : m_bInitialized(SUCCEEDED(CoInitialize(nullptr))) {}

CComInitializer::~CComInitializer() {
    if (m_bInitialized)
        CoUninitialize();
}
