// The filter object's COM surface: identity and aggregation, the reference count, the host
// interface's four operations and the error-info query. The project reader and the import
// live in their own files.
#include "filter/Filter.h"

#include "filter/FilterFactory.h"
#include "filter/FilterIds.h"
#include "platform/text.h"

#include <atomic>
#include <new>

namespace {

std::atomic<int32> g_nFilterObjects{0};

const LONG kCompatibleScore = 10;

} // namespace

CFilter::CFilter(IUnknown *pOuter)
    : m_innerUnknown(this), m_pControllingUnknown(pOuter != nullptr ? pOuter : &m_innerUnknown) {
    ++g_nFilterObjects;
}

CFilter::~CFilter() {
    --g_nFilterObjects;
}

HRESULT CFilter::CInnerUnknown::QueryInterface(REFIID riid, void **ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    IUnknown *result = nullptr;
    if (IsEqualIID(riid, IID_IUnknown))
        result = this;
    else if (IsEqualIID(riid, IID_IKPFilter))
        result = static_cast<IKPFilter *>(m_pOwner);
    else if (IsEqualIID(riid, IID_ISupportErrorInfo))
        result = static_cast<ISupportErrorInfo *>(m_pOwner);
    *ppvObject = result;
    if (result == nullptr)
        return E_NOINTERFACE;
    // Through the interface handed out: an aggregated object's references count on the outer.
    result->AddRef();
    return S_OK;
}

ULONG CFilter::CInnerUnknown::AddRef() {
    return ++m_pOwner->m_nRefCount;
}

ULONG CFilter::CInnerUnknown::Release() {
    const ULONG count = --m_pOwner->m_nRefCount;
    if (count == 0)
        delete m_pOwner;
    return count;
}

HRESULT CFilter::QueryInterface(REFIID riid, void **ppvObject) {
    return m_pControllingUnknown->QueryInterface(riid, ppvObject);
}

ULONG CFilter::AddRef() {
    return m_pControllingUnknown->AddRef();
}

ULONG CFilter::Release() {
    return m_pControllingUnknown->Release();
}

HRESULT CFilter::HowCompatible(BSTR bsImportName, LONG *pScore) {
    if (pScore == nullptr)
        return E_POINTER;
    *pScore = 0;
    // The host may have chosen another code page since its last call (sleevio-import does for
    // each project): the name is read in the one it set.
    platform::RereadTextSettings();
    // The project reader succeeds exactly when the name parses, whatever the file holds: the
    // score rests on the name, and the project is read once per import, by DoImport, not a
    // second time for the question.
    if (NamesProject(bsImportName))
        *pScore = kCompatibleScore;
    return S_OK;
}

HRESULT CFilter::DoImport(BSTR bsImportName, IStream *pNelStream, IKPFCallback *) {
    // The whole import in the code page the host set for it, read once.
    platform::RereadTextSettings();
    return ImportProject(bsImportName, pNelStream);
}

HRESULT CFilter::PrepareExport(BSTR, BSTR *) {
    return E_NOTIMPL;
}

HRESULT CFilter::DoExport(BSTR, IStream *, IKPFCallback *) {
    return E_NOTIMPL;
}

HRESULT CFilter::InterfaceSupportsErrorInfo(REFIID riid) {
    return IsEqualIID(riid, IID_IKPFilter) ? S_OK : S_FALSE;
}

HRESULT CreateFilterInstance(IUnknown *pOuter, REFIID riid, void **ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (pOuter != nullptr && !IsEqualIID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    CFilter *filter = new (std::nothrow) CFilter(pOuter);
    if (filter == nullptr)
        return E_OUTOFMEMORY;
    // Hold the object while asking, so that a refused interface deletes it.
    IUnknown *inner = filter->InnerUnknown();
    inner->AddRef();
    const HRESULT result = inner->QueryInterface(riid, ppv);
    inner->Release();
    return result;
}

int32 FilterObjectCount() {
    return g_nFilterObjects.load();
}
