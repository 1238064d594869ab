// The module's COM entry points, exported with C linkage by their plain names (with the
// twelve fixed-point functions of support/FixedPoint.h).
#pragma once

#include "platform/com.h"
#include "platform/export.h"

extern "C" {

// The filter's class factory (cached for the module's life) through riid;
// CLASS_E_CLASSNOTAVAILABLE for any other class.
SLEEVIO_EXPORT HRESULT SLEEVIO_STDCALL DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv);
// S_OK when no filter object is alive, no server lock is held and nobody but the module holds
// the class factory; S_FALSE otherwise.
SLEEVIO_EXPORT HRESULT SLEEVIO_STDCALL DllCanUnloadNow();
// Apply and remove the registration script (server/ServerRegistration.h).
SLEEVIO_EXPORT HRESULT SLEEVIO_STDCALL DllRegisterServer();
SLEEVIO_EXPORT HRESULT SLEEVIO_STDCALL DllUnregisterServer();

} // extern "C"
