// The import driver: the conversion that DoImport runs, from the project to the native
// document written to the host's stream. Until the driver is in place every import fails.
#include "filter/Filter.h"

HRESULT CFilter::ImportProject(BSTR, IStream *) {
    return E_FAIL;
}
