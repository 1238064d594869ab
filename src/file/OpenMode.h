// Open-mode and share values of the file layer. The bits are the layer's own numbers (they
// are stored and compared as int32, never as std::ios_base::openmode, whose values differ
// between standard libraries); ToStdOpenMode converts for the standard streams.
#pragma once

#include "platform/types.h"

#include <ios>

constexpr int32 kOpenIn = 0x01;
constexpr int32 kOpenOut = 0x02;
constexpr int32 kOpenAte = 0x04;
constexpr int32 kOpenApp = 0x08;
constexpr int32 kOpenTrunc = 0x10;
constexpr int32 kOpenBinary = 0x20;
// Structured-storage options carried by the mode of an OLE stream.
constexpr int32 kOpenSimple = 0x40;
constexpr int32 kOpenTransacted = 0x80; // also set for fail-if-there
constexpr int32 kOpenPriority = 0x100;
constexpr int32 kOpenDeleteOnRelease = 0x200;
constexpr int32 kOpenConvert = 0x400;
constexpr int32 kOpenNoScratch = 0x800;

// Read plus binary and write plus binary: the modes documents are opened with.
constexpr int32 kOpenReadBinary = kOpenIn | kOpenBinary;
constexpr int32 kOpenWriteBinary = kOpenOut | kOpenBinary;

// Share values: who else may use the file while it is open.
constexpr int32 kShareExclusive = 1;
constexpr int32 kShareRead = 2;      // others may read
constexpr int32 kShareWrite = 4;     // others may write
constexpr int32 kShareReadWrite = 6; // others may read and write

// The standard open mode of the bits in, out, ate, app, trunc and binary.
std::ios_base::openmode ToStdOpenMode(int32 mode);
