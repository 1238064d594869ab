// Positions of a standard stream asked of its stream buffer. Unlike tellg and tellp this never
// changes the stream's state, so asking the position of a stream at its end does not fail it.
#pragma once

#include "platform/types.h"

#include <iosfwd>

// The read or write position, -1 when the stream is failed, has no buffer or the position
// does not fit in an int32.
int32 StreamReadPosition(std::iostream *stream);
int32 StreamWritePosition(std::iostream *stream);

// Moves the read and the write position to position (streams that keep them apart, such as
// string streams, move both); FALSE when the buffer refuses.
BOOL SeekStreamTo(std::iostream *stream, int64 position);
