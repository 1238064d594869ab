// Texts from outside (file names, project texts, system messages) made safe to show in a
// message on a terminal.
#pragma once

#include <string>

namespace tools {

// text with its control bytes escaped: C0 controls and DEL as \xHH, the UTF-8 form of a C1
// control as \u00HH. Every other byte (UTF-8, the bytes of an ANSI code page, the backslash
// of a Windows path) is kept.
std::string Printable(const std::string &text);

} // namespace tools
