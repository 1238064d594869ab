// Reads of a standard stream straight from its stream buffer, with the system's reason of a
// read that fails. The standard file buffer reports a failed system read by throwing
// std::ios_base::failure: std::istream::read catches it and keeps the bad bit alone, a direct
// read of the buffer lets it escape; neither may happen in the engine, which never throws and
// says why a read failed.
#pragma once

#include "platform/types.h"

#include <iosfwd>

// Reads up to count bytes from the stream's buffer into buffer and returns how many arrived.
// A system read that fails makes the stream bad and, the first time, puts the system's error
// number (EIO when the failure carries none) into *readError. The stream's state is otherwise
// left as it was.
uint32 ReadStreamBuffer(std::iostream *stream, char *buffer, uint32 count, int32 *readError);
