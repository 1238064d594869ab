// Fixed-width integer types and BOOL as the engine names them. Sizes never depend on the
// platform's long, wchar_t or pointer width.
#pragma once

#include <cstdint>

typedef std::int8_t int8;
typedef std::uint8_t uint8;
typedef std::int16_t int16;
typedef std::uint16_t uint16;
typedef std::int32_t int32;
typedef std::uint32_t uint32;
typedef std::int64_t int64;
typedef std::uint64_t uint64;

// The host keeps an integer's least significant byte first, as the native format does: its
// UTF-16 units can then be copied to and from a record's bytes as they are.
constexpr bool kHostLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

#ifdef _WIN32
#include <windows.h>
#else
// A 32-bit integer, nonzero for success, as the host's own BOOL.
typedef int32 BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#endif
