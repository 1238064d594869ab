// Single-character conversions over the platform's code page services.
#include "support/CharConversion.h"

#include "platform/text.h"

namespace {

// Both conversions pass a character through a small byte buffer, and the platform's lead-byte test
// decides whether one or two bytes count. Failures return a marker value instead of raising an
// error.
const uint16 kUnconvertible = 0x80;

} // namespace

BOOL IsDbcsEnabled() {
    return platform::IsDbcsEnabled();
}

uint16 AnsiCharToWide(uint16 code) {
    const uint8 lead = static_cast<uint8>(code >> 8);
    const uint8 low = static_cast<uint8>(code & 0xFF);
    char bytes[2];
    size_t length = 0;
    // A high byte that is no lead byte is dropped, and the low byte then becomes bytes[0] with
    // length 1.
    if (platform::IsLeadByte(lead))
        bytes[length++] = static_cast<char>(lead);
    bytes[length++] = static_cast<char>(low);
    char16_t unit = 0;
    if (!platform::AnsiCharToUnit(bytes, length, &unit))
        return kUnconvertible;
    return static_cast<uint16>(unit);
}

uint16 WideCharToAnsi(uint16 unit) {
    if (unit < 0x80)
        return unit;
    char bytes[4];
    size_t length = 0;
    if (!platform::UnitToAnsiChar(static_cast<char16_t>(unit), bytes, &length) || length == 0)
        return kUnconvertible;
    const uint8 first = static_cast<uint8>(bytes[0]);
    // Bytes 0x81, 0x40 give 0x8140 if 0x81 is a lead byte; otherwise the first byte alone is the
    // code.
    if (platform::IsLeadByte(first) && length >= 2)
        return static_cast<uint16>(first * 256 + static_cast<uint8>(bytes[1]));
    return first;
}

void SplitCharCode(uint16 code, uint8 *lead, uint8 *trail) {
    if (lead != nullptr)
        *lead = static_cast<uint8>(code >> 8);
    if (trail != nullptr)
        *trail = static_cast<uint8>(code & 0xFF);
}
