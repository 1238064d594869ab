// Walking a text of the ANSI code page character by character, the same on both targets: a
// double-byte character is one step of two bytes, a UTF-8 sequence one step of its length.
#pragma once

#include "platform/text.h"
#include "platform/types.h"

#include <cstddef>

namespace platform {

// Bytes of the character starting at text in a UTF-8 code page; 1 for a byte that starts no
// complete sequence.
size_t Utf8CharLength(const uint8 *text);

// Calls each(character, length) for every character of the zero-terminated text that is not
// double-byte (those are passed over as they are); utf8 tells that the code page is UTF-8.
template <typename Each> void ForEachSingleCharacter(char *text, bool utf8, Each each) {
    uint8 *p = reinterpret_cast<uint8 *>(text);
    while (*p != 0) {
        if (!utf8 && IsLeadByte(*p)) {
            p += p[1] != 0 ? 2 : 1;
            continue;
        }
        const size_t length = utf8 ? Utf8CharLength(p) : 1;
        each(reinterpret_cast<char *>(p), length);
        p += length;
    }
}

} // namespace platform
