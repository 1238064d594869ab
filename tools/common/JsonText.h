// JSON for the tools' listings that scripts read: strings quoted and escaped so that strict
// parsers (jq) take them, whatever bytes a name holds.
#pragma once

#include <string>

namespace tools {

// text (UTF-8, as the tools' names and messages are) as a quoted JSON string: ASCII controls,
// the quote and the backslash escaped, other characters as \uXXXX (so the output is ASCII);
// a byte that is not part of UTF-8 becomes U+FFFD.
std::string JsonString(const std::string &text);

} // namespace tools
