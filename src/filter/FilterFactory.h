// Creation of filter objects for the module's class factory, and the count of live objects
// that keeps the module loaded.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

// Creates a filter object and returns its interface riid through ppv. With an outer unknown
// the object is aggregated and only IUnknown may be asked for (CLASS_E_NOAGGREGATION
// otherwise); the result is then the object's own, non-delegating unknown. E_POINTER for a
// null ppv, E_OUTOFMEMORY, E_NOINTERFACE; *ppv is null on every failure.
HRESULT CreateFilterInstance(IUnknown *pOuter, REFIID riid, void **ppv);

// The number of filter objects alive in the process, changed atomically; the module may be
// unloaded only while it is 0.
int32 FilterObjectCount();
