// Text services on Windows: the ANSI code page is the system's (GetACP), conversions are
// MultiByteToWideChar and WideCharToMultiByte, lead bytes IsDBCSLeadByteEx. Character classes
// and upper-casing are the system's ANSI functions; when a test has chosen another code page,
// they go through UTF-16 in that code page instead.
#include "platform/text.h"
#include "platform/texttesting.h"

#include "platform/AnsiCharacters.h"

#include <atomic>
#include <cstring>
#include <mbstring.h>
#include <new>

namespace platform {

namespace {

// The UTF-16 units of one character: at most a surrogate pair.
const int kMaxUnitsPerChar = 2;

std::atomic<uint32> g_codePageForTesting{0};

bool IsChosenForTesting() {
    return g_codePageForTesting != 0;
}

// The numbers below 4 are the system's aliases (CP_ACP, CP_OEMCP, ...), not code pages: a
// chosen number never silently becomes another code page.
bool IsRealCodePage(uint32 codePage) {
    return codePage >= 4;
}

// Conversions refuse what the code page does not define rather than substituting: an invalid
// byte sequence fails, and so does a unit the code page can only approximate.
int ToWide(uint32 codePage, const char *text, int length, wchar_t *out, int room) {
    if (!IsRealCodePage(codePage))
        return 0;
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, out, room);
}

int FromWide(uint32 codePage, const wchar_t *text, int length, char *out, int room) {
    if (!IsRealCodePage(codePage))
        return 0;
    if (codePage == kCodePageUtf8)
        return WideCharToMultiByte(codePage, WC_ERR_INVALID_CHARS, text, length, out, room, nullptr,
                                   nullptr);
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, length, out, room,
                                            nullptr, &usedDefault);
    return usedDefault ? 0 : written;
}

// The one UTF-16 unit of a single byte of the code page, if it has one.
bool ByteToUnit(int32 ch, wchar_t *unit) {
    const char byte = static_cast<char>(ch & 0xFF);
    wchar_t units[kMaxUnitsPerChar];
    if (ToWide(AnsiCodePage(), &byte, 1, units, kMaxUnitsPerChar) != 1)
        return false;
    *unit = units[0];
    return true;
}

// Upper-cases one character of the chosen code page through UTF-16, keeping its byte length.
void UpperCharInCodePage(uint32 codePage, char *bytes, int length) {
    wchar_t units[kMaxUnitsPerChar];
    if (ToWide(codePage, bytes, length, units, kMaxUnitsPerChar) != 1)
        return;
    wchar_t upper = units[0];
    CharUpperBuffW(&upper, 1);
    char upperBytes[4];
    if (upper != units[0] && FromWide(codePage, &upper, 1, upperBytes, 4) == length)
        std::memcpy(bytes, upperBytes, static_cast<size_t>(length));
}

// The system's calls count in int; longer texts are refused rather than cut.
bool FitsInt(size_t length) {
    return length <= 0x7FFFFFFFu;
}

} // namespace

void SetAnsiCodePageForTesting(uint32 codePage) {
    g_codePageForTesting = codePage;
}

uint32 AnsiCodePage() {
    const uint32 forTesting = g_codePageForTesting;
    return forTesting != 0 ? forTesting : GetACP();
}

uint32 LocaleCodePage() {
    return GetACP();
}

void RereadTextSettings() {}

BOOL IsDbcsEnabled() {
    if (!IsChosenForTesting())
        return GetSystemMetrics(SM_DBCSENABLED) != 0 ? TRUE : FALSE;
    return IsDoubleByteCodePage(AnsiCodePage()) ? TRUE : FALSE;
}

BOOL IsLeadByte(uint8 byte) {
    const uint32 codePage = AnsiCodePage();
    return IsRealCodePage(codePage) && IsDBCSLeadByteEx(codePage, byte) ? TRUE : FALSE;
}

bool AnsiToWide(const char *text, size_t length, std::u16string *out) {
    return CodePageToWide(AnsiCodePage(), text, length, out);
}

bool WideToAnsi(const char16_t *text, size_t length, std::string *out) {
    return WideToCodePage(AnsiCodePage(), text, length, out);
}

bool CodePageToWide(uint32 codePage, const char *text, size_t length, std::u16string *out) {
    if (out == nullptr)
        return false;
    out->clear();
    if (text == nullptr || !FitsInt(length))
        return false;
    if (length == 0)
        return true;
    const int size = static_cast<int>(length);
    const int units = ToWide(codePage, text, size, nullptr, 0);
    if (units <= 0)
        return false;
    try {
        out->resize(static_cast<size_t>(units));
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (ToWide(codePage, text, size, reinterpret_cast<wchar_t *>(&(*out)[0]), units) != units) {
        out->clear();
        return false;
    }
    return true;
}

bool WideToCodePage(uint32 codePage, const char16_t *text, size_t length, std::string *out) {
    if (out == nullptr)
        return false;
    out->clear();
    if (text == nullptr || !FitsInt(length))
        return false;
    if (length == 0)
        return true;
    const wchar_t *units = reinterpret_cast<const wchar_t *>(text);
    const int size = static_cast<int>(length);
    const int bytes = FromWide(codePage, units, size, nullptr, 0);
    if (bytes <= 0)
        return false;
    try {
        out->resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (FromWide(codePage, units, size, &(*out)[0], bytes) != bytes) {
        out->clear();
        return false;
    }
    return true;
}

bool AnsiCharToUnit(const char *bytes, size_t length, char16_t *unit) {
    if (bytes == nullptr || unit == nullptr || length == 0 || length > 4)
        return false;
    wchar_t units[4];
    if (ToWide(AnsiCodePage(), bytes, static_cast<int>(length), units, 4) < 1)
        return false;
    *unit = static_cast<char16_t>(units[0]);
    return true;
}

bool UnitToAnsiChar(char16_t unit, char *out, size_t *length) {
    if (out == nullptr || length == nullptr)
        return false;
    *length = 0;
    const wchar_t wide = static_cast<wchar_t>(unit);
    const int written = FromWide(AnsiCodePage(), &wide, 1, out, 4);
    if (written <= 0)
        return false;
    *length = static_cast<size_t>(written);
    return true;
}

BOOL IsAlphaChar(int32 ch) {
    if (!IsChosenForTesting())
        return ::IsCharAlphaA(static_cast<CHAR>(ch & 0xFF));
    wchar_t unit = 0;
    return ByteToUnit(ch, &unit) && IsCharAlphaW(unit) ? TRUE : FALSE;
}

BOOL IsAlphaNumericChar(int32 ch) {
    if (!IsChosenForTesting())
        return ::IsCharAlphaNumericA(static_cast<CHAR>(ch & 0xFF));
    wchar_t unit = 0;
    return ByteToUnit(ch, &unit) && IsCharAlphaNumericW(unit) ? TRUE : FALSE;
}

// Double-byte characters are kept as they are; no character changes its length.
void UpperCaseAnsi(char *text) {
    if (text == nullptr)
        return;
    if (!IsChosenForTesting()) {
        ::CharUpperA(text);
        return;
    }
    const uint32 codePage = AnsiCodePage();
    ForEachSingleCharacter(text, codePage == kCodePageUtf8, [codePage](char *p, size_t length) {
        UpperCharInCodePage(codePage, p, static_cast<int>(length));
    });
}

BOOL MultiByteEqual(const char *a, const char *b) {
    if (a == nullptr || b == nullptr)
        return FALSE;
    return _mbscmp(reinterpret_cast<const unsigned char *>(a),
                   reinterpret_cast<const unsigned char *>(b)) == 0
               ? TRUE
               : FALSE;
}

} // namespace platform
