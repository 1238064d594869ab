// Marks the functions the filter module exports and their calling conventions. POSIX builds
// with hidden visibility, so only what carries SLEEVIO_EXPORT is seen outside the module;
// Windows exports through the module's .def file, so the mark is empty there.
#pragma once

#ifdef _WIN32
#define SLEEVIO_EXPORT
// The fixed-point functions use the C convention; the COM entry points the standard one.
#define SLEEVIO_CDECL __cdecl
#define SLEEVIO_STDCALL __stdcall
#else
#define SLEEVIO_EXPORT __attribute__((visibility("default")))
#define SLEEVIO_CDECL
#define SLEEVIO_STDCALL
#endif
