// CNeltFileRecord's text fields: zero-terminated 8-bit text, 8-bit text converted to UTF-16
// by character of the ANSI code page and back, and UTF-16 text read into a BSTR.
#include "record/NeltFileRecord.h"

#include "platform/text.h"
#include "support/CharConversion.h"
#include "support/StringBase.h"

#include <cstring>
#include <memory>
#include <new>

BOOL CNeltFileRecord::PutAsciiText(const char *text) {
    if (!text)
        return FALSE;
    const BOOL logged = LogCode(kTypeAsciiText);
    BOOL ok;
    for (const char *p = text;; ++p) {
        ok = PutByte(static_cast<uint8>(*p));
        if (!ok || *p == 0)
            break;
    }
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutWideFromAnsi(const char *text) {
    if (!text)
        return FALSE;
    const BOOL logged = LogCode(kTypeWideText);
    const BOOL dbcs = IsDbcsEnabled();
    const uint8 *p = reinterpret_cast<const uint8 *>(text);
    BOOL ok = TRUE;
    // An empty text gives the terminator alone.
    while (ok && *p != 0) {
        uint16 code = *p;
        // A lead byte right before the terminator stands alone.
        if (dbcs && platform::IsLeadByte(p[0]) && p[1] != 0) {
            code = static_cast<uint16>(p[0] << 8 | p[1]);
            p += 2;
        } else {
            p += 1;
        }
        ok = PutLittleEndian(AnsiCharToWide(code), 2);
    }
    if (ok)
        ok = PutLittleEndian(0, 2);
    EndLog(logged);
    return ok;
}

BOOL CNeltFileRecord::PutWideBstr(const platform::SharedBstr &text) {
    if (!text.HasBstr())
        return FALSE;
    const BOOL logged = LogCode(kTypeWideText);
    const BSTR units = text.Get();
    const uint32 length = text.Length();
    BOOL ok = TRUE;
    for (uint32 i = 0; ok && i < length; ++i)
        ok = PutLittleEndian(units[i], 2);
    if (ok)
        ok = PutLittleEndian(0, 2);
    EndLog(logged);
    return ok;
}

// The terminator counts against the capacity, and a double-byte character is stored whole or
// not at all.
BOOL CNeltFileRecord::FetchWideToAnsi(char *buffer, int32 capacity) {
    if (!buffer)
        return FALSE;
    int32 stored = 0;
    for (;;) {
        uint16 unit = 0;
        if (!FetchWideChar(&unit))
            return FALSE;
        if (stored >= capacity)
            return FALSE;
        uint8 lead = 0;
        uint8 trail = 0;
        SplitCharCode(WideCharToAnsi(unit), &lead, &trail);
        if (IsDbcsEnabled() && lead != 0 && platform::IsLeadByte(lead)) {
            if (capacity - stored < 2)
                return FALSE;
            buffer[stored++] = static_cast<char>(lead);
        }
        buffer[stored++] = static_cast<char>(trail);
        if (unit == 0)
            return TRUE;
    }
}

BOOL CNeltFileRecord::FetchWideToString(StringBase *text) {
    if (!text || !text->Buffer())
        return FALSE;
    return FetchWideToAnsi(text->Buffer(), text->Capacity() / 2);
}

BOOL CNeltFileRecord::FetchAsciiText(char *buffer, int32 capacity) {
    if (!buffer)
        return FALSE;
    int32 stored = 0;
    for (;;) {
        uint8 byte = 0;
        if (!FetchByte(&byte))
            return FALSE;
        if (stored >= capacity)
            return FALSE;
        buffer[stored++] = static_cast<char>(byte);
        if (byte == 0)
            return TRUE;
    }
}

BOOL CNeltFileRecord::FetchWideBstr(platform::SharedBstr &text, int32 limit) {
    if (!UsesOwnByteOperations()) {
        if (!text.Assign(nullptr, 0))
            return FALSE;
        // A class of its own may watch or change every byte: each passes through FetchByte.
        BOOL ok;
        for (;;) {
            uint16 unit = 0;
            ok = FetchWideChar(&unit);
            if (!ok)
                unit = 0;
            if (unit == 0)
                break;
            if (!text.Append(static_cast<char16_t>(unit)))
                return FALSE;
            if (static_cast<int64>(text.Length()) >= limit)
                break;
        }
        return ok;
    }
    // Unit by unit as FetchWideChar reads them (a unit cut short by the body's end fails with
    // its first byte taken): the units are found first, then the wrapper takes them in one
    // copy, which leaves it as emptying it and appending them one by one would. When it cannot
    // take them the wrapper and the cursor stay as they were, as when it cannot be emptied.
    const uint8 *body = m_pBody.get();
    uint32 cursor = m_nCursor;
    int64 length = 0;
    BOOL ok = TRUE;
    for (;;) {
        if (cursor >= m_nCapacity || m_nCapacity - cursor < 2) {
            if (cursor < m_nCapacity)
                ++cursor;
            ok = FALSE;
            break;
        }
        const bool end = (body[cursor] | body[cursor + 1]) == 0;
        cursor += 2;
        if (end || ++length >= limit)
            break;
    }
    const uint32 count = static_cast<uint32>(length);
    char16_t piece[128];
    std::unique_ptr<char16_t[]> large;
    char16_t *units = piece;
    if (count > sizeof piece / sizeof piece[0]) {
        large.reset(new (std::nothrow) char16_t[count]);
        if (!large)
            return FALSE;
        units = large.get();
    }
    const uint8 *from = body + m_nCursor;
    if (kHostLittleEndian && count > 0) {
        std::memcpy(units, from, 2 * size_t(count));
    } else {
        for (uint32 i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(from[2 * i] | from[2 * i + 1] << 8);
    }
    if (!text.Assign(units, count))
        return FALSE;
    m_nCursor = cursor;
    return ok;
}
