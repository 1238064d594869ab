// CModule: the server module, alive from load to unload. It keeps the lock count that server
// locks and outside references to the class object hold above 0, and the object map's one
// class with its class factory, created on the first request and cached until the end.
#pragma once

#include "platform/com.h"
#include "platform/types.h"
#include "server/ModuleLock.h"

#include <atomic>
#include <mutex>

class CClassFactory;

// The object map's entry: the class, how its objects are created, and how many are alive.
struct ObjectMapEntry {
    const CLSID *m_pClsid;
    HRESULT (*m_pfnCreateInstance)(IUnknown *pOuter, REFIID riid, void **ppv);
    int32 (*m_pfnObjectCount)();
};

class CModule final : public ModuleLock {
public:
    CModule(const ObjectMapEntry &entry, REFGUID libid);
    CModule(const CModule &) = delete;
    CModule &operator=(const CModule &) = delete;
    ~CModule();

    void Lock() override;
    bool Unlock() override;
    int32 LockCount() const { return m_nLockCount.load(); }

    // The class object through riid for the map's class, CLASS_E_CLASSNOTAVAILABLE for any
    // other, E_POINTER for a null ppv (*ppv is null on every failure).
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void **ppv);
    // S_OK when no lock is held and no object is alive, else S_FALSE.
    HRESULT CanUnloadNow() const;
    // Releases the cached class factory; the module ends.
    void Term();

    const GUID &LibId() const { return m_libId; }

private:
    ObjectMapEntry m_entry;
    GUID m_libId;
    std::atomic<int32> m_nLockCount{0};
    std::mutex m_factoryLock;
    CClassFactory *m_pFactory = nullptr;
};

// Initialises COM on the loading thread for the module's life, uninitialising it at the end
// only when the initialisation succeeded.
class CComInitializer {
public:
    CComInitializer();
    CComInitializer(const CComInitializer &) = delete;
    CComInitializer &operator=(const CComInitializer &) = delete;
    ~CComInitializer();

private:
    bool m_bInitialized;
};
