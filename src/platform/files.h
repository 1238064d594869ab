// File services of the operating system: the names of files, opening by name, temporary
// directory and files, existence tests and DOS device names.
//
// The engine names files in the ANSI code page, as the Windows "A" functions take them; every
// function here that takes or gives a path means such a name. The system's own names are
// another thing on POSIX: UTF-8 (or the locale's character set where it is not), which is what
// a program's arguments and the file system hold. The functions below convert between the two
// before each system call; nothing above this layer opens, tests or creates a file by name
// itself. On Windows the system takes ANSI names as they are.
#pragma once

#include "platform/types.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace platform {

// The system's name of the file at an ANSI path. False when the path is not valid text of the
// code page or the system's names cannot hold it: such a path names no file.
bool SystemFileName(const char *path, std::string *name);

// The ANSI path of a file the system names name. False when the code page cannot hold the name
// exactly: such a name is refused, never cut or changed into another file's.
bool AnsiFileName(const char *name, std::string *path);

// std::fopen of the file at path; null when it cannot be opened or the path names no file.
std::FILE *OpenFile(const char *path, const char *mode);

// Opens file on the file at path with mode (std::fstream::open); false when it cannot be opened
// or the path names no file, with the stream's fail bit set.
bool OpenFileBuffer(std::fstream *file, const char *path, std::ios_base::openmode mode);

// The directory for temporary files, with a trailing separator; empty when there is none the
// ANSI code page can name.
std::string TempDirectory();

// Creates a new, empty, unique file in directory whose name starts with prefix, exclusively
// (never by testing a name first) and readable by the user only; its full path goes to path.
bool CreateTempFile(const std::string &directory, const char *prefix, std::string *path);

bool FileExists(const char *path);

// True when path names something that exists but is not a regular file: a directory, a FIFO,
// a device or a socket. Opening such a thing for a document can block or never end, so the
// engine refuses it before opening. A missing file is not special.
bool IsSpecialFile(const char *path);

// True when name is a device name of the system (QueryDosDevice); POSIX has none.
bool IsDosDeviceName(const char *name);

} // namespace platform
