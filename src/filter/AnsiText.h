// Conversions between the 8-bit ANSI texts of project files and paths and the BSTRs of the
// filter's tables.
#pragma once

#include "platform/bstr.h"
#include "platform/types.h"

#include <string>

// The text (length bytes in the ANSI code page) as a new BSTR. A byte that does not begin a
// character of the code page becomes U+FFFD, as the system's conversion makes it. False only
// when memory runs out.
bool AnsiToBstr(const char *text, size_t length, platform::BstrHolder *out);

// The whole BSTR as an ANSI path of at most maxBytes bytes. False when the text cannot be
// converted without loss, holds a zero unit or is too long: such a text names no file.
bool BstrToAnsiPath(BSTR text, size_t maxBytes, std::string *path);
