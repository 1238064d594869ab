// Tag names, hex and string escapes of the nel text form. The escapes are chosen so that the
// parser turns every quoted string back into exactly the bytes or units it was made from.
#include "NelFormat.h"

#include "JsonText.h"
#include "support/Utf8.h"

#include <cstdio>
#include <cstring>

namespace nel {

namespace {

// Turns tags, bytes and UTF-16 units into the text the dump prints, and tag names back into
// numbers through the same table. The Append functions each write the form of a range [begin, end)
// at the end of a string and return where the next range must begin, so a long body can be written
// in pieces that join without a seam. Their separators and surrogate checks therefore go by
// positions in the whole run, not in the piece. The functions that return a string make one call
// over the full run and, except for hex, add the quotes.
struct TagNameEntry {
    uint32 tag;
    const char *name;
};

// Text and picture records have no entry, so TagName gives null for them and the dump prints their
// number instead.
const TagNameEntry kTagNames[] = {
    {kTagUp, "up"},
    {kTagDown, "down"},
    {kTagFileHeader, "header"},
    {kTagEndOfFile, "eof"},
    {kTagAtomicTags, "atomic"},
    {kTagEssentialTags, "essential"},
    {kTagStartCompression, "compress"},
    {kTagEndCompression, "endcompress"},
};

void AppendHexEscape(std::string *out, const char *prefix, unsigned value, int digits) {
    char buffer[16];
    // The width is a minimum: value 7 with two digits gives 07. Even eight digits after a
    // two-character prefix fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
    *out += buffer;
}

// Escapes shared by both kinds of nel string; false when the character needs another form.
bool AppendSimpleEscape(std::string *out, unsigned ch) {
    switch (ch) {
    case '"':
        *out += "\\\"";
        return true;
    case '\\':
        *out += "\\\\";
        return true;
    case '\n':
        *out += "\\n";
        return true;
    case '\r':
        *out += "\\r";
        return true;
    case '\t':
        *out += "\\t";
        return true;
    case 0:
        *out += "\\0";
        return true;
    default:
        return false;
    }
}

bool IsHighSurrogate(uint16 unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(uint16 unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A surrogate that is not half of a high-low pair.
bool IsLoneSurrogate(const UnitRun &units, size_t i) {
    if (IsHighSurrogate(units[i]))
        return i + 1 >= units.Count() || !IsLowSurrogate(units[i + 1]);
    // Neighbours are looked up in the whole run, so a pair split between two pieces still counts
    // as a pair. In high, high, low only the first unit is lone.
    if (IsLowSurrogate(units[i]))
        return i == 0 || !IsHighSurrogate(units[i - 1]);
    return false;
}

} // namespace

const char *TagName(uint32 tag) {
    for (const TagNameEntry &entry : kTagNames) {
        if (entry.tag == tag)
            return entry.name;
    }
    return nullptr;
}

// The match is exact and case-sensitive; on false, *tag is left as it was.
bool TagForName(const std::string &name, uint32 *tag) {
    for (const TagNameEntry &entry : kTagNames) {
        if (name == entry.name) {
            *tag = entry.tag;
            return true;
        }
    }
    return false;
}

// The two lower-case hex digits of each byte value, side by side.
struct HexPairs {
    char digits[512];
    constexpr HexPairs() : digits() {
        const char kDigits[] = "0123456789abcdef";
        for (int value = 0; value < 256; ++value) {
            digits[2 * value] = kDigits[value >> 4];
            digits[2 * value + 1] = kDigits[value & 15];
        }
    }
};
constexpr HexPairs kHexPairs;

size_t AppendHex(std::string *out, const uint8 *bytes, size_t begin, size_t end, bool grouped) {
    if (end <= begin)
        return end;
    // A group of four bytes starts at each multiple of 4 but 0, after a space: the text's
    // length is known, and it is written in place, a group at a time.
    const size_t first = begin == 0 ? 1 : begin;
    // Counts the multiples of 4 from first to end - 1. Bytes 0 to 9 give 8/4 - 0/4 = 2 spaces,
    // before bytes 4 and 8, hence 20 characters. The count must agree with the spaces the loop
    // writes, since the string is not resized again.
    const size_t spaces = !grouped || end <= first ? 0 : (end - 1) / 4 - (first - 1) / 4;
    const size_t at = out->size();
    out->resize(at + 2 * (end - begin) + spaces);
    char *text = &(*out)[at];
    for (size_t i = begin; i < end;) {
        if (grouped && i != 0 && i % 4 == 0)
            *text++ = ' ';
        // A range may begin or end inside a group: from 6 with end 20 the first stop is 8.
        const size_t groupEnd = end - i < 4 - i % 4 ? end : i - i % 4 + 4;
        for (; i < groupEnd; ++i, text += 2)
            std::memcpy(text, &kHexPairs.digits[2 * bytes[i]], 2);
    }
    return end;
}

size_t AppendQuotedBytes(std::string *out, const uint8 *bytes, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        const unsigned ch = bytes[i];
        if (AppendSimpleEscape(out, ch))
            continue;
        if (ch >= 0x20 && ch < 0x7F)
            *out += char(ch);
        else
            AppendHexEscape(out, "\\x", ch, 2);
    }
    return end;
}

size_t AppendQuotedUnits(std::string *out, const UnitRun &units, size_t begin, size_t end) {
    const size_t count = units.Count();
    size_t i = begin;
    for (; i < end; ++i) {
        const uint16 unit = units[i];
        if (AppendSimpleEscape(out, unit))
            continue;
        // The low half is sought up to count, not end, so a pair across the piece boundary is
        // written whole. The result is then end + 1, and the caller must go on from there or the
        // low half would be written twice.
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((uint32(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) {
            AppendHexEscape(out, "\\x", unit, 2);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || unit >= 0xFFFE) {
            AppendHexEscape(out, "\\u", unit, 4);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return i;
}

size_t AppendJsonUnits(std::string *out, const UnitRun &units, size_t begin, size_t end) {
    // The replacement loses the unit's value, which is why the dump adds the numeric units when
    // IsValidUtf16 fails.
    for (size_t i = begin; i < end; ++i)
        tools::AppendJsonUnit(out, IsLoneSurrogate(units, i) ? 0xFFFD : units[i]);
    return end;
}

size_t AppendUnitNumbers(std::string *out, const UnitRun &units, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        // Tests the position in the run, so a later piece starts with its comma.
        if (i > 0)
            *out += ',';
        *out += std::to_string(units[i]);
    }
    return end;
}

bool IsValidUtf16(const UnitRun &units) {
    for (size_t i = 0; i < units.Count(); ++i) {
        if (IsLoneSurrogate(units, i))
            return false;
    }
    return true;
}

std::string HexBytes(const uint8 *bytes, size_t count) {
    std::string out;
    out.reserve(count * 2 + count / 4);
    AppendHex(&out, bytes, 0, count, true);
    return out;
}

std::string QuoteBytes(const uint8 *bytes, size_t count) {
    std::string out = "\"";
    AppendQuotedBytes(&out, bytes, 0, count);
    return out + "\"";
}

std::string QuoteUnits(const UnitRun &units) {
    std::string out = "\"";
    AppendQuotedUnits(&out, units, 0, units.Count());
    return out + "\"";
}

std::string JsonUnits(const UnitRun &units) {
    std::string out = "\"";
    AppendJsonUnits(&out, units, 0, units.Count());
    return out + "\"";
}

} // namespace nel
