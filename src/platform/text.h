// Text services of the operating system, by intent: the ANSI code page, whole-string and
// one-character conversions between it and UTF-16, lead-byte tests and character classes.
// POSIX takes the code page from SLEEVIO_CODEPAGE (else the locale), read once, and converts with
// iconv.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform {

// Code page numbers the code names (fixed by the system's numbering).
constexpr uint32 kCodePageUtf8 = 65001;
constexpr uint32 kCodePageWestern = 1252;
constexpr uint32 kCodePageJapanese = 932;
constexpr uint32 kCodePageSimplifiedChinese = 936;
constexpr uint32 kCodePageKorean = 949;
constexpr uint32 kCodePageTraditionalChinese = 950;

// The double-byte code pages: those whose characters are one byte or a lead and a trail byte.
constexpr uint32 kDoubleByteCodePages[] = {kCodePageJapanese, kCodePageSimplifiedChinese,
                                           kCodePageKorean, kCodePageTraditionalChinese};

// True for one of kDoubleByteCodePages.
constexpr bool IsDoubleByteCodePage(uint32 codePage) {
    for (const uint32 doubleByte : kDoubleByteCodePages) {
        if (codePage == doubleByte)
            return true;
    }
    return false;
}

// The setting (settings.h) POSIX takes the ANSI code page's number from.
constexpr char kCodePageSetting[] = "SLEEVIO_CODEPAGE";

// The process's ANSI code page number (1252, 932, 65001, ...).
uint32 AnsiCodePage();

// The code page of the user's locale, whatever the ANSI code page is set to: on POSIX 65001 under
// a UTF-8 locale, else 1252 (the ANSI code page's default there); on Windows the system's.
uint32 LocaleCodePage();

// On POSIX the text services read their settings (SLEEVIO_CODEPAGE and the locale's variables)
// at their first use and keep what they read: no conversion reads the environment. This makes
// them read the settings again at their next use. WriteSetting and RemoveSetting (settings.h)
// call it for the process's own changes; a module calls it at each call of its host, which may
// have changed the settings in its own copy of this layer (sleevio-import sets the code page of
// each project it imports). Windows takes the system's code page, which does not change.
void RereadTextSettings();

// True when the system supports double-byte character sets (IsDoubleByteCodePage).
BOOL IsDbcsEnabled();

// True when byte is a lead byte of a double-byte character in the ANSI code page.
BOOL IsLeadByte(uint8 byte);

// Whole-string conversions; false when the text cannot be converted (out is then empty).
bool AnsiToWide(const char *text, size_t length, std::u16string *out);
bool WideToAnsi(const char16_t *text, size_t length, std::string *out);
// The same conversions in the code page named, whatever the ANSI code page is: for texts that
// come in another encoding (a UTF-8 file under code page 1252) and for telling which code page
// would read a text. False for an unknown code page too.
bool CodePageToWide(uint32 codePage, const char *text, size_t length, std::u16string *out);
bool WideToCodePage(uint32 codePage, const char16_t *text, size_t length, std::string *out);

// One character of the ANSI code page (one byte, or lead and trail byte) to one UTF-16 unit.
// False when the code page cannot convert it.
bool AnsiCharToUnit(const char *bytes, size_t length, char16_t *unit);

// One UTF-16 unit to its bytes in the ANSI code page (one or two); false when the code page
// cannot represent it. out must have room for 4 bytes.
bool UnitToAnsiChar(char16_t unit, char *out, size_t *length);

// Character classes of the ANSI code page, for one byte or character code.
BOOL IsAlphaChar(int32 ch);
BOOL IsAlphaNumericChar(int32 ch);

// Upper-cases an 8-bit text in place, in the ANSI code page (double-byte characters kept).
void UpperCaseAnsi(char *text);

// Multibyte string equality under the ANSI code page.
BOOL MultiByteEqual(const char *a, const char *b);

} // namespace platform
