// The module and its class factory with a stand-in for the filter class: the class object
// cached and locking the module while held outside, the aggregation rule, server locks, and
// when the module may be unloaded.
#include "server/ClassFactory.h"

#include "server/Identifiers.h"
#include "server/Module.h"

#include <gtest/gtest.h>

namespace {

// A COM object standing in for the filter; the count of live ones plays the filter's.
class CStandIn final : public IUnknown {
public:
    // The counters are static because the object map entry holds plain functions, which have no
    // instance to ask. s_nAlive follows construction and destruction, so an object on the stack
    // counts too. s_nCreated counts calls of Create, even those that end in an error. s_pLastOuter
    // is kept only to be compared; no reference is taken on it.
    static int32 s_nAlive;
    static int32 s_nCreated;
    static IUnknown *s_pLastOuter;

    CStandIn() { ++s_nAlive; }
    ~CStandIn() { --s_nAlive; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override {
        if (!IsEqualIID(riid, IID_IUnknown)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    // The new count is copied to a local first, because m_nRefs no longer exists once the object
    // has deleted itself.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }

    // A temporary reference guards the object while its interface is looked up. The count goes 0,
    // 1, then 2 when QueryInterface succeeds, and Release leaves the caller's 1. When the
    // interface is refused, the same Release brings it to 0 and destroys the object.
    static HRESULT Create(IUnknown *pOuter, REFIID riid, void **ppv) {
        ++s_nCreated;
        s_pLastOuter = pOuter;
        CStandIn *object = new CStandIn;
        object->AddRef();
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    static int32 Alive() { return s_nAlive; }

private:
    ULONG m_nRefs = 0;
};

int32 CStandIn::s_nAlive = 0;
int32 CStandIn::s_nCreated = 0;
IUnknown *CStandIn::s_pLastOuter = nullptr;

const ObjectMapEntry kStandInClass = {&CLSID_Filter, CStandIn::Create, CStandIn::Alive};

class ClassFactory : public ::testing::Test {
protected:
    // Only the creation count is reset. s_nAlive follows real objects, so a test has to release
    // what it creates or the next one starts with a live object.
    void SetUp() override { CStandIn::s_nCreated = 0; }

    // The caller owns the returned reference and must release it. A failed lookup is recorded with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, so the result may be
    // null.
    IClassFactory *GetFactory() {
        void *pv = nullptr;
        EXPECT_EQ(m_module.GetClassObject(CLSID_Filter, IID_IClassFactory, &pv), S_OK);
        return static_cast<IClassFactory *>(pv);
    }

    CModule m_module{kStandInClass, LIBID_SLEEVIOFILTERLib};
};

TEST_F(ClassFactory, IsOfferedOnlyForTheFilterClass) {
    // The pointer starts out non-null, so finding it null afterwards proves that the failing call
    // cleared it.
    void *pv = &pv;
    EXPECT_EQ(m_module.GetClassObject(IID_IKPFilter, IID_IClassFactory, &pv),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(m_module.GetClassObject(CLSID_Filter, IID_IClassFactory, nullptr), E_POINTER);
    pv = &pv;
    EXPECT_EQ(m_module.GetClassObject(CLSID_Filter, IID_IKPFilter, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
}

TEST_F(ClassFactory, IsCachedAndLocksTheModuleWhileHeldOutside) {
    IClassFactory *first = GetFactory();
    ASSERT_NE(first, nullptr);
    void *unknown = nullptr;
    ASSERT_EQ(m_module.GetClassObject(CLSID_Filter, IID_IUnknown, &unknown), S_OK);
    // Two references are out on one object, yet the lock count is 1: the lock stands for being
    // held at all, not for each reference.
    EXPECT_EQ(unknown, static_cast<IUnknown *>(first));
    EXPECT_EQ(m_module.LockCount(), 1);
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
    first->Release();
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
    static_cast<IUnknown *>(unknown)->Release();
    EXPECT_EQ(m_module.LockCount(), 0);
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
    IClassFactory *again = GetFactory();
    // Getting the same address after the last outside reference went shows that the module kept
    // the object.
    EXPECT_EQ(again, first);
    again->Release();
}

TEST_F(ClassFactory, LockServerAdjustsTheLockCountButNeverBelowZero) {
    IClassFactory *factory = GetFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(m_module.LockCount(), 2);
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);

    factory = GetFactory(); // 3: two server locks and this reference
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK); // gives back even the reference's lock
    // The three unlocks took the count from 3 to 0; one more is refused and leaves it at 0.
    EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED);
    EXPECT_EQ(m_module.LockCount(), 0);
    // Puts the count back to 1, so that the Release below has a lock to give back.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(m_module.LockCount(), 0);
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
}

TEST_F(ClassFactory, CreatesObjectsAggregatedOnlyThroughIUnknown) {
    IClassFactory *factory = GetFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
    void *pv = &pv;
    IUnknown *aggregated = nullptr;
    {
        // The outer object counts as alive, so its scope must end before the unload checks, which
        // would otherwise see three objects instead of two.
        CStandIn outer;
        EXPECT_EQ(factory->CreateInstance(&outer, IID_IKPFilter, &pv), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(pv, nullptr);
        // The refusal comes before the creator is called, so no object is made and thrown away.
        EXPECT_EQ(CStandIn::s_nCreated, 0);
        ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &pv), S_OK);
        EXPECT_EQ(CStandIn::s_pLastOuter, &outer);
        aggregated = static_cast<IUnknown *>(pv);
    }
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &pv), S_OK);
    EXPECT_EQ(CStandIn::s_pLastOuter, nullptr);
    IUnknown *plain = static_cast<IUnknown *>(pv);
    // With the factory given back, only the two live objects can keep the module loaded.
    factory->Release();

    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE); // objects are alive
    aggregated->Release();
    EXPECT_EQ(m_module.CanUnloadNow(), S_FALSE);
    plain->Release();
    EXPECT_EQ(m_module.CanUnloadNow(), S_OK);
}

} // namespace
