// What the tool tells about the bytes of a project before the filter reads them: a UTF-8
// byte-order mark, lines whose texts the ANSI code page in use cannot read (and the code page
// that would read them), and a project from which nothing was read.
#pragma once

#include <string>
#include <vector>

namespace host {

// Removes a leading UTF-8 byte-order mark; true when there was one.
bool DropByteOrderMark(std::string *bytes);

// The lines of a text split at each LF (a CR before it stays); numbered from 1 in messages.
std::vector<std::string> SplitLines(const std::string &bytes);

// True when the bytes are UTF-8 (strictly: no overlong forms, no surrogates).
bool IsUtf8(const std::string &bytes);

// The warnings about the project's lines, numbered from 1: lines the code page in use cannot
// read, or reads as other characters than the UTF-8 they are; each names the code page that
// reads them. Empty when every line reads as it is meant.
std::vector<std::string> CheckEncoding(const std::string &bytes);

// The warning for a project from which the filter read no title and no track.
std::string NothingReadWarning();

} // namespace host
