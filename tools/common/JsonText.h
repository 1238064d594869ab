// JSON for the tools' listings that scripts read: strings quoted and escaped so that strict
// parsers (jq) take them, whatever bytes a name holds.
#pragma once

#include <string>

namespace tools {

// text (UTF-8, as the tools' names and messages are) as a quoted JSON string: ASCII controls,
// the quote and the backslash escaped, other characters as \uXXXX (so the output is ASCII);
// a byte that is not part of UTF-8 becomes U+FFFD.
std::string JsonString(const std::string &text);

// One UTF-16 unit as the content of a JSON string, as JsonString writes it: the quote and the
// backslash after a backslash, printable ASCII as itself, every other unit as \uXXXX. nel's
// --json writes the texts of records, which are UTF-16, through it.
void AppendJsonUnit(std::string *out, unsigned unit);

} // namespace tools
