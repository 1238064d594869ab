// COM streams made by the platform: a growable stream in memory, a stream over a disk file and
// the compound documents of structured storage. Hosts, tools and tests create streams here;
// the engine only ever talks to the IStream interface.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

namespace platform {

// A new, empty stream in memory that grows as it is written, like CreateStreamOnHGlobal with a
// block of its own: Read, Write, Seek, SetSize, Stat (size, read-write access) and Clone, whose
// clones share the bytes and keep their own position. The caller holds the one reference; the
// bytes are freed with the last reference of the stream and its clones.
HRESULT CreateMemoryStream(IStream **stream);

// A new memory stream holding a copy of size bytes at data, positioned at its start.
HRESULT CreateMemoryStreamOn(const void *data, uint32 size, IStream **stream);

enum FileStreamMode {
    // An existing file, for reading only (Stat reports read access).
    kFileStreamRead,
    // An existing file, for reading and writing.
    kFileStreamReadWrite,
    // A new file, or an existing one emptied, for reading and writing.
    kFileStreamCreate,
};

// A stream over the file at path (8-bit text of the ANSI code page). Fails with the HRESULT
// of the system's reason (STG_E_FILENOTFOUND, STG_E_ACCESSDENIED, ...), and with
// STG_E_INVALIDNAME for a path that names no file (see files.h).
HRESULT OpenFileStream(const char *path, FileStreamMode mode, IStream **stream);

// The same for a file the system names path (files.h): the names a program's arguments give,
// for the tools. On Windows the two are one.
HRESULT OpenSystemFileStream(const char *path, FileStreamMode mode, IStream **stream);

// Creates a compound document of structured storage (StgCreateDocfile) with the STGM flags.
// POSIX has no structured storage: the answer there is always STG_E_UNIMPLEMENTEDFUNCTION.
HRESULT CreateCompoundDocument(const OLECHAR *name, DWORD flags, IStorage **storage);

} // namespace platform
