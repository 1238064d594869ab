// Text services on POSIX: the ANSI code page comes from SLEEVIO_CODEPAGE (a Windows code page
// number) or the locale, read once and kept until RereadTextSettings, conversions go through
// glibc's iconv (with the five bytes code page 1252 leaves undefined converted as Windows
// converts them; a single-byte code page's towards UTF-16 by a table made through it), and
// character classes through the C.UTF-8 locale's wide-character tables.
#include "platform/text.h"

#include "platform/AnsiCharacters.h"
#include "platform/posix/TextSettings.h"
#include "platform/texttesting.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <locale.h>
#include <memory>
#include <new>
#include <wctype.h>

namespace platform {

namespace {

std::atomic<uint32> g_codePageForTesting{0};

// What the settings said when last read; 0 until they are read (no code page is numbered 0).
// Every conversion asks for the code page, some for each byte: the environment is read only at
// the first one after a reread.
std::atomic<uint32> g_codePage{0};
std::atomic<uint32> g_localeCodePage{0};
// Counts the rereads, from 1: what is derived from the settings is kept with the count it was
// derived at.
std::atomic<uint32> g_settingsGeneration{1};

bool MentionsUtf8(const char *value) {
    for (const char *p = value; *p != 0; ++p) {
        if ((p[0] == 'U' || p[0] == 'u') && (p[1] == 'T' || p[1] == 't') &&
            (p[2] == 'F' || p[2] == 'f')) {
            const char *digits = p[3] == '-' ? p + 4 : p + 3;
            if (digits[0] == '8' && (digits[1] < '0' || digits[1] > '9'))
                return true;
        }
    }
    return false;
}

// The locale's character set as the C library picks it: LC_ALL, else LC_CTYPE, else LANG.
uint32 CodePageOfLocale() {
    const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *name : names) {
        const char *value = std::getenv(name);
        if (value != nullptr && value[0] != 0)
            return MentionsUtf8(value) ? kCodePageUtf8 : kCodePageWestern;
    }
    return kCodePageWestern;
}

uint32 CodePageSetting() {
    const char *value = std::getenv(kCodePageSetting);
    if (value != nullptr && value[0] != 0) {
        uint32 number = 0;
        const char *p = value;
        while (*p >= '0' && *p <= '9' && number <= 65535)
            number = number * 10 + static_cast<uint32>(*p++ - '0');
        if (*p == 0 && number > 0 && number <= 65535)
            return number;
    }
    return CodePageOfLocale();
}

// The value kept, read first when it has not been since the last reread.
uint32 KeptSetting(std::atomic<uint32> *kept, uint32 (*read)()) {
    uint32 value = kept->load(std::memory_order_relaxed);
    if (value == 0) {
        value = read();
        kept->store(value, std::memory_order_relaxed);
    }
    return value;
}

// iconv's name for a Windows code page.
void IconvName(uint32 codePage, char *name, size_t room) {
    if (codePage == kCodePageUtf8)
        std::snprintf(name, room, "UTF-8");
    else if (codePage == 20127)
        std::snprintf(name, room, "ANSI_X3.4-1968");
    else if (codePage >= 28591 && codePage <= 28599)
        std::snprintf(name, room, "ISO-8859-%u", static_cast<unsigned>(codePage - 28590));
    else
        std::snprintf(name, room, "CP%u", static_cast<unsigned>(codePage));
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Code pages of one byte a character that iconv converts without shift states, each byte alike
// wherever it stands in a text, ASCII as it is: a table of their bytes, each asked of iconv the
// first time it is met, converts them as iconv does. (glibc's 1255 and 1258 combine characters
// across bytes: left out.)
bool IsStatelessByteCodePage(uint32 codePage) {
    return (codePage >= 1250 && codePage <= 1257 && codePage != 1255) ||
           (codePage >= 28591 && codePage <= 28599) || codePage == 20127;
}

// The iconv descriptors of one direction for the last few code pages used, so that a tool
// that reads a text in several code pages in turn (to tell which one reads it) does not open
// them again each time, and for the stateless single-byte code pages the table of their bytes'
// units towards UTF-16. Per thread, so that no lock is needed and no descriptor is ever used by
// two threads at once.
class Converter {
public:
    explicit Converter(bool toWide) : m_bToWide(toWide) {}
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    ~Converter() {
        for (Slot &slot : m_aSlots)
            Close(&slot);
    }

    bool ToWide() const { return m_bToWide; }

    // The descriptor for codePage in its initial shift state, or kNoConverter.
    iconv_t For(uint32 codePage) {
        Slot *slot = SlotFor(codePage);
        if (slot->cd != kNoConverter)
            iconv(slot->cd, nullptr, nullptr, nullptr, nullptr);
        return slot->cd;
    }

    // Towards UTF-16 for a stateless single-byte code page: the unit of each byte, kRefused
    // for a byte iconv refuses, kNotAsked for one not asked yet (Unit asks). Null for other
    // code pages and directions, and when there is no table.
    int32 *ByteUnits(uint32 codePage);
    // The byte's unit from the table of codePage, asked of iconv first when it is not known.
    int32 Unit(uint32 codePage, int32 *units, uint8 byte);

    static constexpr int32 kRefused = -1;
    static constexpr int32 kNotAsked = -2;

private:
    struct Slot {
        uint32 codePage = 0;
        iconv_t cd = kNoConverter;
        bool tableTried = false;
        std::unique_ptr<int32[]> units;
    };
    static constexpr size_t kSlots = 4;

    Slot *SlotFor(uint32 codePage) {
        for (Slot &kept : m_aSlots) {
            if (kept.codePage == codePage)
                return &kept;
        }
        Slot *slot = &m_aSlots[m_nNext];
        m_nNext = (m_nNext + 1) % kSlots;
        Close(slot);
        char name[32];
        IconvName(codePage, name, sizeof name);
        slot->cd = m_bToWide ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE");
        slot->codePage = codePage;
        return slot;
    }

    static void Close(Slot *slot) {
        if (slot->cd != kNoConverter)
            iconv_close(slot->cd);
        slot->cd = kNoConverter;
        slot->codePage = 0;
        slot->tableTried = false;
        slot->units.reset();
    }

    bool m_bToWide;
    Slot m_aSlots[kSlots];
    size_t m_nNext = 0;
};

thread_local Converter t_toWide(true);
thread_local Converter t_fromWide(false);

// Windows' code page 1252 gives the five bytes it leaves undefined the C1 control of the same
// value, both ways; iconv refuses them.
bool IsWesternC1(uint32 value) {
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// Passes the byte or UTF-16LE unit iconv stopped at when it is one of those; false otherwise,
// with errno E2BIG when only the output's room is missing.
bool PassWesternC1(bool toWide, char **in, size_t *inLeft, char **out, size_t *outLeft) {
    const size_t inSize = toWide ? 1 : 2;
    const size_t outSize = toWide ? 2 : 1;
    if (*inLeft < inSize)
        return false;
    const uint8 *bytes = reinterpret_cast<const uint8 *>(*in);
    const uint32 value = toWide ? bytes[0] : bytes[0] | static_cast<uint32>(bytes[1]) << 8;
    if (!IsWesternC1(value))
        return false;
    if (*outLeft < outSize) {
        errno = E2BIG;
        return false;
    }
    (*out)[0] = static_cast<char>(value);
    if (toWide)
        (*out)[1] = 0;
    *in += inSize;
    *inLeft -= inSize;
    *out += outSize;
    *outLeft -= outSize;
    return true;
}

// Code pages whose bytes below 0x80 are ASCII, and in which ASCII is written in those bytes.
bool IsAsciiSuperset(uint32 codePage) {
    return codePage == kCodePageUtf8 || (codePage >= 1250 && codePage <= 1258) || codePage == 874 ||
           IsDoubleByteCodePage(codePage) || (codePage >= 28591 && codePage <= 28599) ||
           codePage == 20127;
}

// The conversion of a text that is all ASCII, in a code page that holds ASCII as it is, without
// iconv: true when it applied (with *full set when room ran out).
bool ConvertAscii(bool toWide, uint32 codePage, const char *input, size_t length, char *output,
                  size_t room, size_t *written, bool *full) {
    if (!IsAsciiSuperset(codePage))
        return false;
    const uint8 *in = reinterpret_cast<const uint8 *>(input);
    if (toWide) {
        for (size_t i = 0; i < length; ++i) {
            if (in[i] >= 0x80)
                return false;
        }
        if (room < length * 2) {
            *full = true;
            return true;
        }
        for (size_t i = 0; i < length; ++i) {
            output[2 * i] = static_cast<char>(in[i]);
            output[2 * i + 1] = 0;
        }
        *written = length * 2;
        return true;
    }
    if (length % 2 != 0)
        return false;
    for (size_t i = 0; i < length; i += 2) {
        if (in[i] >= 0x80 || in[i + 1] != 0)
            return false;
    }
    if (room < length / 2) {
        *full = true;
        return true;
    }
    for (size_t i = 0; i < length; i += 2)
        output[i / 2] = static_cast<char>(in[i]);
    *written = length / 2;
    return true;
}

// iconv's conversion of all of input through cd, in its initial shift state, into at most room
// bytes of output, as ConvertAll does it.
bool IconvAll(bool toWide, iconv_t cd, uint32 codePage, const char *input, size_t length,
              char *output, size_t room, size_t *written, bool *full) {
    char *in = const_cast<char *>(input);
    size_t inLeft = length;
    char *out = output;
    size_t outLeft = room;
    while (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        if (errno != EILSEQ || codePage != kCodePageWestern ||
            !PassWesternC1(toWide, &in, &inLeft, &out, &outLeft)) {
            *full = errno == E2BIG;
            return false;
        }
    }
    if (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
        *full = errno == E2BIG;
        return false;
    }
    *written = room - outLeft;
    return true;
}

int32 *Converter::ByteUnits(uint32 codePage) {
    if (!m_bToWide || !IsStatelessByteCodePage(codePage))
        return nullptr;
    Slot *slot = SlotFor(codePage);
    if (!slot->tableTried && slot->cd != kNoConverter) {
        slot->tableTried = true;
        slot->units.reset(new (std::nothrow) int32[256]);
        for (int32 value = 0; slot->units && value < 256; ++value)
            slot->units[value] = value < 0x80 ? value : kNotAsked;
    }
    return slot->units.get();
}

int32 Converter::Unit(uint32 codePage, int32 *units, uint8 byte) {
    if (units[byte] == kNotAsked) {
        const char text = static_cast<char>(byte);
        char wide[8];
        size_t written = 0;
        bool full = false;
        const iconv_t cd = For(codePage);
        units[byte] =
            cd != kNoConverter &&
                    IconvAll(true, cd, codePage, &text, 1, wide, sizeof wide, &written, &full) &&
                    written == 2
                ? static_cast<uint8>(wide[0]) | static_cast<uint8>(wide[1]) << 8
                : kRefused;
    }
    return units[byte];
}

// The conversion towards UTF-16 by the table of a stateless single-byte code page, with
// iconv's outcomes: false at a byte it refuses, or with *full set when room runs out first.
bool ConvertByTable(Converter *converter, uint32 codePage, int32 *units, const char *input,
                    size_t length, char *output, size_t room, size_t *written, bool *full) {
    const uint8 *in = reinterpret_cast<const uint8 *>(input);
    for (size_t i = 0; i < length; ++i) {
        if (room - 2 * i < 2) {
            *full = true;
            return false;
        }
        const int32 unit = converter->Unit(codePage, units, in[i]);
        if (unit < 0)
            return false;
        output[2 * i] = static_cast<char>(unit & 0xFF);
        output[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    *written = 2 * length;
    return true;
}

// Converts all of input into at most room bytes of output. False on any byte sequence the
// code page does not define, on an incomplete one at the end, or when room runs out (with
// *full set then, so the caller can retry with more room).
bool ConvertAll(Converter *converter, uint32 codePage, const char *input, size_t length,
                char *output, size_t room, size_t *written, bool *full) {
    *written = 0;
    *full = false;
    if (ConvertAscii(converter->ToWide(), codePage, input, length, output, room, written, full))
        return !*full;
    if (int32 *units = converter->ByteUnits(codePage))
        return ConvertByTable(converter, codePage, units, input, length, output, room, written,
                              full);
    const iconv_t cd = converter->For(codePage);
    if (cd == kNoConverter)
        return false;
    return IconvAll(converter->ToWide(), cd, codePage, input, length, output, room, written, full);
}

// Whole-text conversion into a growing byte buffer.
bool ConvertText(Converter *converter, uint32 codePage, const char *input, size_t length,
                 std::string *bytes) {
    size_t room = length * 2 + 8;
    for (;;) {
        try {
            bytes->resize(room);
        } catch (const std::bad_alloc &) {
            bytes->clear();
            return false;
        }
        size_t written = 0;
        bool full = false;
        if (ConvertAll(converter, codePage, input, length, &(*bytes)[0], room, &written, &full)) {
            bytes->resize(written);
            return true;
        }
        if (!full || room > (static_cast<size_t>(-1) - 8) / 2) {
            bytes->clear();
            return false;
        }
        room = room * 2;
    }
}

// Owns the locale the character classes are asked in; freed when the module is unloaded.
class WideLocale {
public:
    WideLocale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {}
    ~WideLocale() {
        if (m_locale != static_cast<locale_t>(0))
            freelocale(m_locale);
    }
    WideLocale(const WideLocale &) = delete;
    WideLocale &operator=(const WideLocale &) = delete;

    locale_t Get() const { return m_locale; }

private:
    locale_t m_locale;
};

locale_t WideClassLocale() {
    static const WideLocale locale;
    return locale.Get();
}

// The one UTF-16 unit of a single byte of the code page, if it has one.
bool ByteToUnit(int32 ch, char16_t *unit) {
    const char byte = static_cast<char>(ch & 0xFF);
    return AnsiCharToUnit(&byte, 1, unit);
}

bool IsWideAlpha(char16_t unit) {
    const locale_t locale = WideClassLocale();
    if (locale == static_cast<locale_t>(0))
        return unit < 0x80 && ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z');
    return iswalpha_l(static_cast<wint_t>(unit), locale) != 0;
}

bool IsWideDigit(char16_t unit) {
    const locale_t locale = WideClassLocale();
    if (locale == static_cast<locale_t>(0))
        return unit >= '0' && unit <= '9';
    return iswalnum_l(static_cast<wint_t>(unit), locale) != 0 &&
           iswalpha_l(static_cast<wint_t>(unit), locale) == 0;
}

char16_t WideUpper(char16_t unit) {
    const locale_t locale = WideClassLocale();
    if (locale == static_cast<locale_t>(0))
        return unit >= 'a' && unit <= 'z' ? static_cast<char16_t>(unit - 0x20) : unit;
    const wint_t upper = towupper_l(static_cast<wint_t>(unit), locale);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

} // namespace

void SetAnsiCodePageForTesting(uint32 codePage) {
    g_codePageForTesting = codePage;
}

uint32 TextSettingsGeneration() {
    return g_settingsGeneration.load(std::memory_order_relaxed);
}

void RereadTextSettings() {
    g_codePage.store(0, std::memory_order_relaxed);
    g_localeCodePage.store(0, std::memory_order_relaxed);
    g_settingsGeneration.fetch_add(1, std::memory_order_relaxed);
}

uint32 AnsiCodePage() {
    const uint32 forTesting = g_codePageForTesting.load(std::memory_order_relaxed);
    return forTesting != 0 ? forTesting : KeptSetting(&g_codePage, CodePageSetting);
}

uint32 LocaleCodePage() {
    return KeptSetting(&g_localeCodePage, CodePageOfLocale);
}

BOOL IsDbcsEnabled() {
    return IsDoubleByteCodePage(AnsiCodePage()) ? TRUE : FALSE;
}

// Lead bytes are the code pages' published ranges; the conversions themselves are iconv's.
BOOL IsLeadByte(uint8 byte) {
    switch (AnsiCodePage()) {
    case kCodePageJapanese:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case kCodePageSimplifiedChinese:
    case kCodePageKorean:
    case kCodePageTraditionalChinese:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return FALSE;
    }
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
    if (text == nullptr)
        return false;
    std::string bytes;
    if (!ConvertText(&t_toWide, codePage, text, length, &bytes))
        return false;
    try {
        out->resize(bytes.size() / 2);
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (size_t i = 0; i < out->size(); ++i) {
        (*out)[i] = static_cast<char16_t>(static_cast<uint8>(bytes[2 * i]) |
                                          static_cast<uint8>(bytes[2 * i + 1]) << 8);
    }
    return true;
}

bool WideToCodePage(uint32 codePage, const char16_t *text, size_t length, std::string *out) {
    if (out == nullptr)
        return false;
    out->clear();
    if (text == nullptr || length > static_cast<size_t>(-1) / 2)
        return false;
    std::string units;
    try {
        units.resize(length * 2);
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        units[2 * i] = static_cast<char>(text[i] & 0xFF);
        units[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return ConvertText(&t_fromWide, codePage, units.data(), units.size(), out);
}

bool AnsiCharToUnit(const char *bytes, size_t length, char16_t *unit) {
    if (bytes == nullptr || unit == nullptr || length == 0 || length > 4)
        return false;
    char wide[16];
    size_t written = 0;
    bool full = false;
    if (!ConvertAll(&t_toWide, AnsiCodePage(), bytes, length, wide, sizeof wide, &written, &full) ||
        written < 2)
        return false;
    *unit = static_cast<char16_t>(static_cast<uint8>(wide[0]) | static_cast<uint8>(wide[1]) << 8);
    return true;
}

bool UnitToAnsiChar(char16_t unit, char *out, size_t *length) {
    if (out == nullptr || length == nullptr)
        return false;
    *length = 0;
    const char wide[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    bool full = false;
    return ConvertAll(&t_fromWide, AnsiCodePage(), wide, sizeof wide, out, 4, length, &full);
}

BOOL IsAlphaChar(int32 ch) {
    char16_t unit = 0;
    return ByteToUnit(ch, &unit) && IsWideAlpha(unit);
}

BOOL IsAlphaNumericChar(int32 ch) {
    char16_t unit = 0;
    return ByteToUnit(ch, &unit) && (IsWideAlpha(unit) || IsWideDigit(unit));
}

// Each character is converted to UTF-16, upper-cased and converted back; it is replaced only
// when the upper-case form has the same number of bytes, so the text never changes length.
// Double-byte characters are kept as they are.
void UpperCaseAnsi(char *text) {
    if (text == nullptr)
        return;
    ForEachSingleCharacter(text, AnsiCodePage() == kCodePageUtf8, [](char *p, size_t length) {
        char16_t unit = 0;
        if (AnsiCharToUnit(p, length, &unit)) {
            const char16_t upper = WideUpper(unit);
            char bytes[4];
            size_t upperLength = 0;
            if (upper != unit && UnitToAnsiChar(upper, bytes, &upperLength) &&
                upperLength == length)
                std::memcpy(p, bytes, length);
        }
    });
}

BOOL MultiByteEqual(const char *a, const char *b) {
    if (a == nullptr || b == nullptr)
        return FALSE;
    return std::strcmp(a, b) == 0;
}

} // namespace platform
