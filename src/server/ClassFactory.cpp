// The filter's class factory: creation with the aggregation rule, server locks, and the
// reference count that locks the module while anyone but the module holds the factory.
#include "server/ClassFactory.h"

CClassFactory::CClassFactory(ModuleLock &module, Creator pfnCreate)
    : m_module(module), m_pfnCreate(pfnCreate) {}

HRESULT CClassFactory::QueryInterface(REFIID riid, void **ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *ppvObject = static_cast<IClassFactory *>(this);
    return S_OK;
}

ULONG CClassFactory::AddRef() {
    const ULONG refs = ++m_nRefs;
    if (refs == 2)
        m_module.Lock();
    return refs;
}

ULONG CClassFactory::Release() {
    const ULONG refs = --m_nRefs;
    if (refs == 1)
        m_module.Unlock();
    else if (refs == 0)
        delete this;
    return refs;
}

HRESULT CClassFactory::CreateInstance(IUnknown *pUnkOuter, REFIID riid, void **ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter != nullptr && !IsEqualIID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    return m_pfnCreate(pUnkOuter, riid, ppvObject);
}

HRESULT CClassFactory::LockServer(BOOL fLock) {
    if (fLock) {
        m_module.Lock();
        return S_OK;
    }
    return m_module.Unlock() ? S_OK : E_UNEXPECTED;
}
