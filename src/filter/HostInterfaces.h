// The host's plug-in filter interfaces, IKPFilter and IKPFCallback, as abstract classes whose
// methods stand in vtable order; parameter names follow the type library.
#pragma once

#include "platform/com.h"

// The host's progress sink for a conversion. The filter never calls it.
struct IKPFCallback : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Progress(LONG lProgress) = 0;

protected:
    ~IKPFCallback() = default;
};

// The interface through which the host drives an import filter.
struct IKPFilter : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HowCompatible(BSTR bsImportName, LONG *pScore) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoImport(BSTR bsImportName, IStream *pNelStream,
                                               IKPFCallback *pCallback) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrepareExport(BSTR bsExportName, BSTR *pbsConfigXML) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoExport(BSTR bsExportName, IStream *pNelStream,
                                               IKPFCallback *pCallback) = 0;

protected:
    ~IKPFilter() = default;
};
