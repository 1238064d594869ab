// Pieces of the nel text form shared by the parser and the dump: the names of the tags the
// engine interprets, hex, and the escapes of 8-bit, UTF-16 and JSON strings. The tags
// themselves are the engine's (record/RecordTags.h) and the design records (record/DesignTags.h).
#pragma once

#include "platform/types.h"
#include "record/DesignTags.h"
#include "record/RecordTags.h"

#include <string>

namespace nel {

// The name of an engine tag ("up", "header", ...), or null.
const char *TagName(uint32 tag);
// The tag of a name, false when the name is none of the engine's.
bool TagForName(const std::string &name, uint32 *tag);

// A run of UTF-16 units where a record holds them: little-endian byte pairs, or 8-bit bytes
// each taken as the unit of the same number. The escapes read the units in place, so that a long
// text is written without a copy of it.
class UnitRun {
public:
    // The count units of the byte pairs at bytes.
    static UnitRun Pairs(const uint8 *bytes, size_t count) { return UnitRun(bytes, count, true); }
    // The count units of the bytes at bytes, one a byte.
    static UnitRun Bytes(const uint8 *bytes, size_t count) { return UnitRun(bytes, count, false); }
    size_t Count() const { return m_nCount; }
    uint16 operator[](size_t i) const {
        return m_bPairs ? uint16(m_pBytes[2 * i] | m_pBytes[2 * i + 1] << 8) : m_pBytes[i];
    }
    // The first count units of the run.
    UnitRun Prefix(size_t count) const { return UnitRun(m_pBytes, count, m_bPairs); }

private:
    UnitRun(const uint8 *bytes, size_t count, bool pairs)
        : m_pBytes(bytes), m_nCount(count), m_bPairs(pairs) {}
    const uint8 *m_pBytes;
    size_t m_nCount;
    bool m_bPairs;
};

// The escapes of a run written a piece at a time, for the dump of a body of any length: each
// appends to out the form of the elements [begin, end) of the run as they stand in the form of
// the whole run (without the quotes of a string) and returns where the next piece begins: end,
// or one past it when a pair of units written as one character crosses end.
//
// Lower-case hex of bytes, grouped: a space before every fourth byte of the run from the first.
size_t AppendHex(std::string *out, const uint8 *bytes, size_t begin, size_t end, bool grouped);
// The inside of a quoted nel string of 8-bit bytes: printable ASCII as it is, everything else
// escaped.
size_t AppendQuotedBytes(std::string *out, const uint8 *bytes, size_t begin, size_t end);
// The inside of a quoted nel string of UTF-16 units: characters in UTF-8, controls, lone
// surrogates and noncharacters escaped.
size_t AppendQuotedUnits(std::string *out, const UnitRun &units, size_t begin, size_t end);
// The inside of a quoted JSON string of UTF-16 units; everything outside printable ASCII escaped
// as \uXXXX, so the output is ASCII. A lone surrogate, which strict JSON parsers refuse, is
// written as U+FFFD.
size_t AppendJsonUnits(std::string *out, const UnitRun &units, size_t begin, size_t end);
// The units as decimal numbers, a comma between two.
size_t AppendUnitNumbers(std::string *out, const UnitRun &units, size_t begin, size_t end);
// No unit of the run is a lone surrogate.
bool IsValidUtf16(const UnitRun &units);

// Hex, quoted strings and JSON texts of short runs whole.
std::string HexBytes(const uint8 *bytes, size_t count);
std::string QuoteBytes(const uint8 *bytes, size_t count);
std::string QuoteUnits(const UnitRun &units);
std::string JsonUnits(const UnitRun &units);

} // namespace nel
