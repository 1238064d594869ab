// Single-character conversions between the ANSI code page and UTF-16. An ANSI character code
// is 16 bits: a single-byte character is its byte, a double-byte one lead byte * 256 + trail.
#pragma once

#include "platform/types.h"

// True when the system supports double-byte character sets; asked afresh on every call.
BOOL IsDbcsEnabled();

// The UTF-16 unit for one ANSI character code; 0x80 when the code page cannot convert it.
uint16 AnsiCharToWide(uint16 code);

// The ANSI character code for one UTF-16 unit: units below 0x80 unchanged, 0x80 when the code
// page cannot represent the unit.
uint16 WideCharToAnsi(uint16 unit);

// Stores the high byte of code through lead and the low byte through trail; either may be null.
void SplitCharCode(uint16 code, uint8 *lead, uint8 *trail);
