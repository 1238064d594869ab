// CClassFactory: the class object of the filter class. The module keeps one reference for its
// whole life; every reference beyond that one holds one module lock, so a host holding the
// class object keeps the module loaded.
#pragma once

#include "platform/com.h"
#include "server/ModuleLock.h"

#include <atomic>

class CClassFactory final : public IClassFactory {
public:
    typedef HRESULT (*Creator)(IUnknown *pOuter, REFIID riid, void **ppv);

    // Starts with the module's reference.
    CClassFactory(ModuleLock &module, Creator pfnCreate);
    CClassFactory(const CClassFactory &) = delete;
    CClassFactory &operator=(const CClassFactory &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // With an outer unknown only IUnknown may be asked for (CLASS_E_NOAGGREGATION).
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *pUnkOuter, REFIID riid,
                                             void **ppvObject) override;
    // E_UNEXPECTED for an unlock without a lock.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

private:
    ~CClassFactory() = default;

    ModuleLock &m_module;
    Creator m_pfnCreate;
    std::atomic<ULONG> m_nRefs{1};
};
