// The check a tool makes before it opens a file it reads: only a regular file is opened, so
// that a FIFO, a device or a folder named as input can neither block the tool nor feed it
// without end.
#pragma once

#include <string>

namespace tools {

// True when path names a regular file that can be opened for reading; else false with the
// reason in reason (the system's, or that it is not a regular file).
bool CheckInputFile(const std::string &path, std::string *reason);

} // namespace tools
