// The character lengths of the ANSI code page walk, on both targets.
#include "platform/AnsiCharacters.h"

namespace platform {

size_t Utf8CharLength(const uint8 *text) {
    size_t length = 1;
    if (text[0] >= 0xC2 && text[0] <= 0xDF)
        length = 2;
    else if (text[0] >= 0xE0 && text[0] <= 0xEF)
        length = 3;
    else if (text[0] >= 0xF0 && text[0] <= 0xF4)
        length = 4;
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

} // namespace platform
