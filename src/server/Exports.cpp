// The module's static objects and its COM entry points. The objects are constructed in this
// order when the library is loaded and destroyed in reverse when it is unloaded: the module
// (whose end releases the cached class factory), then COM's initialisation on the loading
// thread.
#include "server/Exports.h"

#include "filter/FilterFactory.h"
#include "platform/text.h"
#include "server/Identifiers.h"
#include "server/Module.h"
#include "server/ServerRegistration.h"

namespace {

const ObjectMapEntry kFilterClass = {&CLSID_Filter, CreateFilterInstance, FilterObjectCount};

CModule g_module(kFilterClass, LIBID_SLEEVIOFILTERLib);
CComInitializer g_comInitializer;

} // namespace

extern "C" {

HRESULT SLEEVIO_STDCALL DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv) {
    return g_module.GetClassObject(rclsid, riid, ppv);
}

HRESULT SLEEVIO_STDCALL DllCanUnloadNow() {
    return g_module.CanUnloadNow();
}

// The registration names the module's path in the code page its host set last.
HRESULT SLEEVIO_STDCALL DllRegisterServer() {
    platform::RereadTextSettings();
    return UpdateServerRegistration(true);
}

HRESULT SLEEVIO_STDCALL DllUnregisterServer() {
    platform::RereadTextSettings();
    return UpdateServerRegistration(false);
}

} // extern "C"
