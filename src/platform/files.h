// File services of the operating system: temporary directory and files, existence tests and
// DOS device names.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform {

// The directory for temporary files, with a trailing separator.
std::string TempDirectory();

// Creates a new, empty, unique file in directory whose name starts with prefix, exclusively
// (never by testing a name first) and readable by the user only; its full path goes to path.
bool CreateTempFile(const std::string& directory, const char* prefix, std::string* path);

bool FileExists(const char* path);

// True when path names something that exists but is not a regular file: a directory, a FIFO,
// a device or a socket. Opening such a thing for a document can block or never end, so the
// engine refuses it before opening. A missing file is not special.
bool IsSpecialFile(const char* path);

// True when name is a device name of the system (QueryDosDevice); POSIX has none.
bool IsDosDeviceName(const char* name);

} // namespace platform
