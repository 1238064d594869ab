// UTF-8 is decoded here by hand rather than through the platform's conversions, so that one bad
// byte costs only its own character: a name with a byte of another code page still lists.
#include "JsonText.h"

#include <cstdio>

namespace tools {

namespace {

// The code point of the UTF-8 sequence at text[at], and its length; 0xFFFD and 1 for a byte
// that starts no valid sequence (overlong forms, surrogates and values past U+10FFFF included).
unsigned Decode(const std::string &text, size_t at, size_t *length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    *length = 1;
    if (lead < 0xC2 || lead > 0xF4 || at + needed >= text.size())
        return 0xFFFD;
    unsigned value = lead & (0x3F >> needed);
    for (size_t i = 1; i <= needed; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        value = value << 6 | (next & 0x3F);
    }
    const unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < smallest[needed] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    *length = needed + 1;
    return value;
}

} // namespace

void AppendJsonUnit(std::string *out, unsigned unit) {
    if (unit == '"' || unit == '\\') {
        *out += '\\';
        *out += char(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
        *out += char(unit);
    } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", unit);
        *out += escape;
    }
}

std::string JsonString(const std::string &text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            size_t length = 1;
            const unsigned value = Decode(text, at, &length);
            if (value >= 0x10000) {
                AppendJsonUnit(&out, 0xD800 + ((value - 0x10000) >> 10));
                AppendJsonUnit(&out, 0xDC00 + ((value - 0x10000) & 0x3FF));
            } else {
                AppendJsonUnit(&out, value);
            }
            at += length;
            continue;
        }
        AppendJsonUnit(&out, c);
        ++at;
    }
    return out + "\"";
}

} // namespace tools
