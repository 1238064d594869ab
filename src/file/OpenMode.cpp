// Conversion of the file layer's open-mode bits to the standard library's open mode.
#include "file/OpenMode.h"

std::ios_base::openmode ToStdOpenMode(int32 mode) {
    std::ios_base::openmode result = std::ios_base::openmode();
    if (mode & kOpenIn)
        result |= std::ios_base::in;
    if (mode & kOpenOut)
        result |= std::ios_base::out;
    if (mode & kOpenAte)
        result |= std::ios_base::ate;
    if (mode & kOpenApp)
        result |= std::ios_base::app;
    if (mode & kOpenTrunc)
        result |= std::ios_base::trunc;
    if (mode & kOpenBinary)
        result |= std::ios_base::binary;
    return result;
}
