// The check a tool makes before it opens a file it reads: only a regular file is opened, so
// that a FIFO, a device or a folder named as input can neither block the tool nor feed it
// without end.
#pragma once

#include <cstdio>
#include <string>

namespace tools {

// The regular file path names, opened for binary reading (the caller closes it); else null with
// the reason in reason (the system's, or that it is not a regular file).
std::FILE *OpenInputFile(const std::string &path, std::string *reason);

// True when OpenInputFile would open path, for a file that another reader opens.
bool CheckInputFile(const std::string &path, std::string *reason);

} // namespace tools
