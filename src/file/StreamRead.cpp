// The failure the buffer throws is the one place the system's error number of a read comes
// from; std::ios_base::failure carries it as its code when the library knows it.
#include "file/StreamRead.h"

#include <cerrno>
#include <iostream>
#include <system_error>

uint32 ReadStreamBuffer(std::iostream *stream, char *buffer, uint32 count, int32 *readError) {
    try {
        return static_cast<uint32>(stream->rdbuf()->sgetn(buffer, count));
    } catch (const std::ios_base::failure &failure) {
        const std::error_code code = failure.code();
        const bool systems =
            code.category() == std::system_category() || code.category() == std::generic_category();
        if (*readError == 0)
            *readError = systems && code.value() != 0 ? code.value() : EIO;
    }
    stream->setstate(std::ios_base::badbit);
    return 0;
}
