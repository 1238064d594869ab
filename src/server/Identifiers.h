// Identifiers of the server: the filter class and the host's interfaces (kept by the filter
// layer), and the library identifier the module is initialised with and the type library
// carries.
#pragma once

#include "filter/FilterIds.h"
#include "platform/com.h"

// {F6496822-DB71-49AD-A72F-85BAED7F67AA}, library SLEEVIOFILTERLib.
inline constexpr GUID LIBID_SLEEVIOFILTERLib = {
    0xF6496822, 0xDB71, 0x49AD, {0xA7, 0x2F, 0x85, 0xBA, 0xED, 0x7F, 0x67, 0xAA}};
