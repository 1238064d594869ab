// Encoding detection and checking for the POSIX XML DOM: the document reaches the parser as
// UTF-8 with normalised line ends, or not at all, so the parser never meets a byte the
// platform's DOM would have refused.
#include "platform/posix/XmlSource.h"

namespace platform {
namespace xml {
namespace {

// Reads one character of well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF) at *pos and advances past it.
bool NextUtf8(const uint8 *bytes, size_t size, size_t *pos, uint32 *code) {
    // The caller must ensure *pos < size. On failure *pos and *code stay as they were.
    const uint8 lead = bytes[*pos];
    size_t extra;
    uint32 value;
    uint32 minimum;
    if (lead < 0x80) {
        *code = lead;
        ++*pos;
        // The lead ranges skip 0x80 to 0xC1, which are trail bytes or could start only overlong
        // forms, and everything above 0xF4, which would exceed U+10FFFF.
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
        // The smallest code that needs this many bytes; a lower result is an overlong form.
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return false;
    }
    // Lead and trail bytes must all be present. Subtracting from size avoids a sum that could
    // wrap.
    if (size - *pos <= extra)
        return false;
    for (size_t i = 1; i <= extra; ++i) {
        const uint8 trail = bytes[*pos + i];
        if ((trail & 0xC0) != 0x80)
            return false;
        // Each trail byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (trail & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 is overlong, ED A0 80 gives the surrogate
    // 0xD800, and F4 90 80 80 gives 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *code = value;
    *pos += extra + 1;
    return true;
}

uint32 Unit16(const uint8 *bytes, bool bigEndian) {
    return bigEndian ? (static_cast<uint32>(bytes[0]) << 8) | bytes[1]
                     : (static_cast<uint32>(bytes[1]) << 8) | bytes[0];
}

// Reads one character of UTF-16 (surrogates paired) at *pos and advances past it.
bool NextUtf16(const uint8 *bytes, size_t size, bool bigEndian, size_t *pos, uint32 *code) {
    // Also refuses an odd byte left at the end.
    if (size - *pos < 2)
        return false;
    const uint32 first = Unit16(bytes + *pos, bigEndian);
    *pos += 2;
    if (first < 0xD800 || first > 0xDFFF) {
        *code = first;
        return true;
    }
    // A low surrogate cannot come first, and a high one needs another whole unit after it.
    if (first > 0xDBFF || size - *pos < 2)
        return false;
    const uint32 second = Unit16(bytes + *pos, bigEndian);
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (second < 0xDC00 || second > 0xDFFF)
        return false;
    *pos += 2;
    *code = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    return true;
}

} // namespace

// Zero is among the characters left out, so decoded text holds no embedded terminator and can be
// scanned as a C string.
bool IsXmlChar(uint32 code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Does not check the code itself; DecodeSource and ResolveOne pass it through IsXmlChar first,
// which keeps out surrogates and codes too large for four bytes.
void AppendUtf8(uint32 code, std::string *out) {
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // The lead byte takes the high bits and each trail byte six more: 0xE9 becomes C3 A9.
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool DecodeSource(const char *text, size_t size, std::string *utf8) {
    const uint8 *bytes = reinterpret_cast<const uint8 *>(text);
    utf8->clear();
    enum { kUtf8, kUtf16Le, kUtf16Be } encoding = kUtf8;
    size_t pos = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        pos = 3;
    } else if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        encoding = kUtf16Le;
        pos = 2;
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        encoding = kUtf16Be;
        pos = 2;
    } else if (size >= 4 && bytes[0] == '<' && bytes[1] == 0 && bytes[2] == '?' && bytes[3] == 0) {
        // There is no mark to skip, so pos stays 0 and the '<' is decoded as text.
        encoding = kUtf16Le;
    } else if (size >= 4 && bytes[0] == 0 && bytes[1] == '<' && bytes[2] == 0 && bytes[3] == '?') {
        encoding = kUtf16Be;
    }
    // Remembers that the last character was a CR, for which an LF has been written already.
    bool afterCr = false;
    while (pos < size) {
        uint32 code;
        const bool ok = encoding == kUtf8
                            ? NextUtf8(bytes, size, &pos, &code)
                            : NextUtf16(bytes, size, encoding == kUtf16Be, &pos, &code);
        // The order matters: code is unset when decoding failed. Clearing the output keeps a
        // caller from seeing half a document.
        if (!ok || !IsXmlChar(code)) {
            utf8->clear();
            return false;
        }
        // A line end is LF whatever form it had: CR LF and a lone CR alike.
        if (code == 0xA && afterCr) {
            afterCr = false;
            continue;
        }
        // CR CR LF gives two line ends: each CR writes one, and the LF is dropped as part of the
        // second.
        afterCr = code == 0xD;
        AppendUtf8(afterCr ? 0xA : code, utf8);
    }
    // An empty file, or a mark alone, succeeds with empty text.
    return true;
}

bool Utf8ToBstr(const char *text, size_t length, BstrHolder *out) {
    const uint8 *bytes = reinterpret_cast<const uint8 *>(text);
    std::u16string units;
    size_t pos = 0;
    while (pos < length) {
        uint32 code;
        if (!NextUtf8(bytes, length, &pos, &code))
            return false;
        if (code >= 0x10000) {
            // Splits a code above 0xFFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
            // whose upper bits give D83D and lower ten bits DE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    BSTR result = SysAllocStringLen(units.data(), static_cast<uint32>(units.size()));
    if (result == nullptr)
        return false;
    // Reached only once the whole text is converted and allocated, so a failure leaves out
    // untouched.
    out->Reset(result);
    return true;
}

} // namespace xml
} // namespace platform
