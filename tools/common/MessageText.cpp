// An escape byte or a C1 control reaching a terminal can move the cursor, rewrite the screen
// or the window title: none may pass through from a name or a text a user did not write.
#include "MessageText.h"

#include <cstdio>

namespace tools {

std::string Printable(const std::string &text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned char>(text[i + 1]));
            shown += escape;
            ++i;
        } else {
            shown += char(c);
        }
    }
    return shown;
}

} // namespace tools
