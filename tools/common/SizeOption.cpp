// Digits, then at most one unit letter; nothing else.
#include "SizeOption.h"

namespace tools {

bool ParseSize(const std::string &text, uint64 *bytes) {
    uint64 value = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const uint64 digit = uint64(text[i] - '0');
        // The test comes before the multiplication, so value never wraps. At 1844674407370955161 a
        // digit 5 still fits, giving 18446744073709551615, and a digit 6 is refused.
        if (value > (~uint64(0) - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    if (i == 0)
        return false;
    int shift = 0;
    // Exactly one character is left, so it must be a unit.
    if (i + 1 == text.size()) {
        const char unit = text[i];
        shift = unit == 'K' || unit == 'k'   ? 10
                : unit == 'M' || unit == 'm' ? 20
                : unit == 'G' || unit == 'g' ? 30
                                             : -1;
        if (shift < 0)
            return false;
    } else if (i != text.size()) {
        return false;
    }
    // With G the limit is 17179869183, and 17179869184G would need a 65th bit.
    if (shift != 0 && value > (~uint64(0) >> shift))
        return false;
    *bytes = value << shift;
    return true;
}

} // namespace tools
