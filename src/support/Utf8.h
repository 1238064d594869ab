// UTF-8 encoding of Unicode code points, for the texts the renderer and the tools hand to
// libraries and people that read UTF-8.
#pragma once

#include "platform/types.h"

#include <string>

// Appends the UTF-8 bytes of code, a code point below 0x110000 (surrogates are not refused).
void AppendUtf8(std::string *out, uint32 code);
