// The filter object's COM surface: creation, interfaces, identity, reference counting,
// aggregation, error info and the refused export operations.
#include "filter/Filter.h"
#include "filter/FilterFactory.h"
#include "filter/FilterIds.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An outer object that aggregates a filter: counts the references given to it and hands
// every other interface to the inner unknown it holds.
class OuterUnknown : public IUnknown {
public:
    // Counts each query before answering it, the forwarded ones included. A request for anything
    // but IUnknown goes through m_pInner, so that must be set before such a query arrives.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override {
        ++m_nQueries;
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppvObject = this;
            AddRef();
            return S_OK;
        }
        return m_pInner->QueryInterface(riid, ppvObject);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefCount; }
    // Never deletes: the tests keep this object on the stack, and the count is there to be
    // checked.
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefCount; }

    // Held without a reference of its own. It is filled in after creation, because the filter
    // needs the outer object's address before its inner unknown exists.
    IUnknown *m_pInner = nullptr;
    ULONG m_nRefCount = 1;
    int m_nQueries = 0;
};

// Returns the filter with a single reference that the caller must release. The check is an EXPECT
// because the fatal ASSERT forms cannot be used in a function that returns a value.
IKPFilter *CreateFilter() {
    void *object = nullptr;
    EXPECT_EQ(S_OK, CreateFilterInstance(nullptr, IID_IKPFilter, &object));
    return static_cast<IKPFilter *>(object);
}

TEST(Filter, AnswersItsThreeInterfacesWithOneIdentity) {
    IKPFilter *filter = CreateFilter();
    ASSERT_NE(nullptr, filter);
    void *unknown = nullptr;
    void *errorInfo = nullptr;
    void *again = nullptr;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IUnknown, &unknown));
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_ISupportErrorInfo, &errorInfo));
    ASSERT_EQ(S_OK,
              static_cast<ISupportErrorInfo *>(errorInfo)->QueryInterface(IID_IUnknown, &again));
    // COM identity: asking for IUnknown must give the same pointer whichever interface of the
    // object is asked.
    EXPECT_EQ(unknown, again);
    void *filterAgain = nullptr;
    ASSERT_EQ(S_OK, static_cast<IUnknown *>(unknown)->QueryInterface(IID_IKPFilter, &filterAgain));
    EXPECT_EQ(static_cast<void *>(filter), filterAgain);
    // One reference from creation and four from the successful queries make 5, so this AddRef
    // returns 6. The four releases below leave 2, and the last two return 1 and 0.
    EXPECT_EQ(6u, filter->AddRef());
    static_cast<IUnknown *>(again)->Release();
    static_cast<IUnknown *>(unknown)->Release();
    static_cast<IKPFilter *>(filterAgain)->Release();
    static_cast<ISupportErrorInfo *>(errorInfo)->Release();
    EXPECT_EQ(1u, filter->Release());
    EXPECT_EQ(0u, filter->Release());
}

TEST(Filter, RefusesOtherInterfacesAndNullResultPointers) {
    IKPFilter *filter = CreateFilter();
    // CLSID_Filter names the class and not an interface, so it is refused like any unknown id.
    const IID *refused[] = {&IID_IStream, &IID_IClassFactory, &IID_IKPFCallback, &CLSID_Filter};
    for (const IID *iid : refused) {
        // Starts non-null, so the null check below proves that the refused query cleared the
        // result.
        void *object = filter;
        EXPECT_EQ(E_NOINTERFACE, filter->QueryInterface(*iid, &object));
        EXPECT_EQ(nullptr, object);
    }
    EXPECT_EQ(E_POINTER, filter->QueryInterface(IID_IUnknown, nullptr));
    filter->Release();
}

TEST(Filter, LivesUntilItsLastReferenceIsReleased) {
    // Counts are compared with this starting value and not with zero, so objects that exist
    // elsewhere in the process do not disturb the test.
    const int32 before = FilterObjectCount();
    IKPFilter *filter = CreateFilter();
    EXPECT_EQ(before + 1, FilterObjectCount());
    filter->AddRef();
    filter->Release();
    EXPECT_EQ(before + 1, FilterObjectCount());
    filter->Release();
    EXPECT_EQ(before, FilterObjectCount());
}

TEST(FilterFactory, RefusedCreationsLeaveNoObjectAndNullResult) {
    const int32 before = FilterObjectCount();
    OuterUnknown outer;
    void *object = &outer;
    EXPECT_EQ(E_NOINTERFACE, CreateFilterInstance(nullptr, IID_IStream, &object));
    EXPECT_EQ(nullptr, object);
    object = &outer;
    // With an outer object the one interface that may be asked for is IUnknown, as the outer needs
    // the inner's own unknown to control its life. The filter interface is therefore refused here.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, CreateFilterInstance(&outer, IID_IKPFilter, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_POINTER, CreateFilterInstance(nullptr, IID_IKPFilter, nullptr));
    EXPECT_EQ(before, FilterObjectCount());
}

TEST(FilterFactory, AggregatedFilterDelegatesItsUnknownToTheOuterObject) {
    const int32 before = FilterObjectCount();
    OuterUnknown outer;
    void *inner = nullptr;
    ASSERT_EQ(S_OK, CreateFilterInstance(&outer, IID_IUnknown, &inner));
    outer.m_pInner = static_cast<IUnknown *>(inner);
    // Creation took no reference on the outer: it still has its initial 1. Holding one would make
    // a cycle that keeps both objects alive.
    EXPECT_EQ(1u, outer.m_nRefCount);

    // The inner unknown hands out the filter interface; its references count on the outer.
    void *filter = nullptr;
    // This goes straight to the inner unknown, so m_nQueries stays 0 while the reference for the
    // returned interface raises the outer's count to 2.
    ASSERT_EQ(S_OK, outer.m_pInner->QueryInterface(IID_IKPFilter, &filter));
    EXPECT_EQ(2u, outer.m_nRefCount);
    IKPFilter *kpFilter = static_cast<IKPFilter *>(filter);
    void *unknown = nullptr;
    // Asked through the filter interface, the same question is passed to the outer, which answers
    // with itself: one query counted and a third reference.
    ASSERT_EQ(S_OK, kpFilter->QueryInterface(IID_IUnknown, &unknown));
    EXPECT_EQ(static_cast<void *>(&outer), unknown);
    EXPECT_EQ(1, outer.m_nQueries);
    EXPECT_EQ(3u, outer.m_nRefCount);
    // One release is for the filter interface and one for the unknown. Both can go through
    // kpFilter because both references are counted on the outer, which drops from 3 to 1.
    kpFilter->Release();
    kpFilter->Release();
    EXPECT_EQ(1u, outer.m_nRefCount);

    // The inner unknown answers for itself and owns the object's life.
    void *innerAgain = nullptr;
    ASSERT_EQ(S_OK, outer.m_pInner->QueryInterface(IID_IUnknown, &innerAgain));
    EXPECT_EQ(inner, innerAgain);
    // The inner count is separate from the outer's: 1 from creation and 1 from the query above.
    // The first release leaves the object alive, the second destroys it, and m_pInner must not be
    // used after that.
    EXPECT_EQ(1u, outer.m_pInner->Release());
    EXPECT_EQ(before + 1, FilterObjectCount());
    EXPECT_EQ(0u, outer.m_pInner->Release());
    EXPECT_EQ(before, FilterObjectCount());
}

TEST(Filter, SupportsErrorInfoForItsFilterInterfaceOnly) {
    IKPFilter *filter = CreateFilter();
    void *object = nullptr;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_ISupportErrorInfo, &object));
    ISupportErrorInfo *errorInfo = static_cast<ISupportErrorInfo *>(object);
    EXPECT_EQ(S_OK, errorInfo->InterfaceSupportsErrorInfo(IID_IKPFilter));
    // S_FALSE is a success code, so the exact value is compared; SUCCEEDED would accept both
    // answers.
    EXPECT_EQ(S_FALSE, errorInfo->InterfaceSupportsErrorInfo(IID_IUnknown));
    EXPECT_EQ(S_FALSE, errorInfo->InterfaceSupportsErrorInfo(IID_IKPFCallback));
    errorInfo->Release();
    filter->Release();
}

TEST(Filter, RefusesBothExportOperationsTouchingNothing) {
    IKPFilter *filter = CreateFilter();
    platform::BstrHolder name = MakeBstr(u"out.toc");
    // A non-null marker and not a real string: it shows whether the refused call wrote to its
    // output, and must not be read or freed as a BSTR.
    BSTR config = reinterpret_cast<BSTR>(&name);
    EXPECT_EQ(E_NOTIMPL, filter->PrepareExport(name.Get(), &config));
    EXPECT_EQ(reinterpret_cast<BSTR>(&name), config);
    // Null arguments get the same E_NOTIMPL and not E_POINTER.
    EXPECT_EQ(E_NOTIMPL, filter->PrepareExport(nullptr, nullptr));
    EXPECT_EQ(E_NOTIMPL, filter->DoExport(name.Get(), nullptr, nullptr));
    filter->Release();
}

TEST(Filter, HowCompatibleNeedsAScorePointer) {
    IKPFilter *filter = CreateFilter();
    platform::BstrHolder name = MakeBstr(u"/nonexistent/project.toc");
    EXPECT_EQ(E_POINTER, filter->HowCompatible(name.Get(), nullptr));
    filter->Release();
}

} // namespace
