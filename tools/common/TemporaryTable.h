// The names of the temporary files a tool has open, in a fixed table that a signal handler may
// read: the handler removes them without allocating or locking anything.
#pragma once

#include <string>

namespace tools {

// How many names the table holds: a drawing of every page keeps a temporary file a page until
// the last page is drawn (RenderedFile.h, kMaxPageFiles), beside the few of an import.
constexpr int kTemporarySlots = 40;

// Notes path; false when the table is full or the name too long (the file is then not made).
bool RememberTemporary(const std::string &path);
void ForgetTemporary(const std::string &path);
// Calls remove for every noted name; safe in a signal handler when remove is.
void RemoveRememberedTemporaries(void (*remove)(const char *path));

} // namespace tools
