// Positions of a standard stream asked of its stream buffer.
#include "file/StreamPosition.h"

#include <iostream>
#include <limits>

namespace {

// Both position queries come here and differ only in which; a seek by zero from the current place
// reports the position without moving it.
int32 BufferPosition(std::iostream *stream, std::ios_base::openmode which) {
    // fail() covers the fail and bad bits but not end-of-file, so a stream with only that bit set
    // still gets an answer.
    if (stream == nullptr || stream->fail() || stream->rdbuf() == nullptr)
        return -1;
    const std::streamoff position = stream->rdbuf()->pubseekoff(0, std::ios_base::cur, which);
    // 2147483647 is still returned; 2147483648 gives -1.
    if (position < 0 || position > std::numeric_limits<int32>::max())
        return -1;
    return static_cast<int32>(position);
}

} // namespace

int32 StreamReadPosition(std::iostream *stream) {
    return BufferPosition(stream, std::ios_base::in);
}

int32 StreamWritePosition(std::iostream *stream) {
    return BufferPosition(stream, std::ios_base::out);
}

BOOL SeekStreamTo(std::iostream *stream, int64 position) {
    if (stream == nullptr || stream->rdbuf() == nullptr || position < 0)
        return FALSE;
    // Bypassing the stream leaves its state bits as they were, so an end-of-file bit set earlier
    // survives the move.
    const std::streamoff reached = stream->rdbuf()->pubseekpos(
        static_cast<std::streamoff>(position), std::ios_base::in | std::ios_base::out);
    // A refused seek yields -1, which never equals position because negative ones were turned away
    // above.
    return reached == position;
}
