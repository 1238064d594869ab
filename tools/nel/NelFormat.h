// Pieces of the nel text form shared by the parser and the dump: the names of the tags the
// engine interprets, hex, and the escapes of 8-bit, UTF-16 and JSON strings. The tags
// themselves are the engine's (record/RecordTags.h) and the design records (record/DesignTags.h).
#pragma once

#include "platform/types.h"
#include "record/DesignTags.h"
#include "record/RecordTags.h"

#include <string>
#include <vector>

namespace nel {

// The name of an engine tag ("up", "header", ...), or null.
const char *TagName(uint32 tag);
// The tag of a name, false when the name is none of the engine's.
bool TagForName(const std::string &name, uint32 *tag);

// Lower-case hex, a space after every 4 bytes.
std::string HexBytes(const uint8 *bytes, size_t count);

// A quoted nel string of 8-bit bytes: printable ASCII as it is, everything else escaped.
std::string QuoteBytes(const uint8 *bytes, size_t count);
// A quoted nel string of UTF-16 units: characters in UTF-8, controls, lone surrogates and
// noncharacters escaped.
std::string QuoteUnits(const uint16 *units, size_t count);
// A quoted JSON string of UTF-16 units; everything outside printable ASCII escaped as \uXXXX,
// so the output is ASCII. A lone surrogate, which strict JSON parsers refuse, is written as
// U+FFFD.
std::string JsonUnits(const uint16 *units, size_t count);
// The JSON member ,"name":"..." of a text of UTF-16 units; when the units are not valid UTF-16
// (a lone surrogate), also ,"name_units":[...] with every unit as a number, so that nothing is
// lost.
std::string JsonTextMember(const char *name, const uint16 *units, size_t count);
// A quoted JSON string of 8-bit bytes, each byte taken as the character of the same number.
std::string JsonBytes(const uint8 *bytes, size_t count);

// Little-endian UTF-16 units of a byte run of even length.
std::vector<uint16> UnitsOf(const uint8 *bytes, size_t count);

} // namespace nel
