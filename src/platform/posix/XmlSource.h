// The bytes of an XML file as the POSIX DOM reads them: the encoding found from the byte-order
// mark or the first characters, checked and turned into UTF-8 with line ends normalised, and
// UTF-8 texts of the parsed tree turned into BSTRs.
#pragma once

#include "platform/bstr.h"

#include <string>

namespace platform {
namespace xml {

// Decodes a whole file: UTF-8 (with or without its byte-order mark) or UTF-16 in either byte
// order (by its mark, or by a first '<' '?' without one). Every character must be one XML
// allows; CR LF and lone CR become LF. False when the bytes are not valid in their encoding.
bool DecodeSource(const char *bytes, size_t size, std::string *utf8);

// True for a character XML allows in a document.
bool IsXmlChar(uint32 code);

// Appends the UTF-8 form of a character (at most U+10FFFF).
void AppendUtf8(uint32 code, std::string *out);

// A BSTR holding valid UTF-8 text as UTF-16; false when memory runs out.
bool Utf8ToBstr(const char *text, size_t length, BstrHolder *out);

} // namespace xml
} // namespace platform
