// The states of a compressed section and the results of its decoder's operations, named as zlib
// names its inflate codes, with the values the format's decoder reports (zlib's where zlib has
// the state). zlib's own codes become these in one place: StatusOfZlib in CompressedSection.cpp.
#pragma once

#include "platform/types.h"

enum class SectionStatus : int32 {
    kRunning = 0,        // the DEFLATE data goes on; a call succeeded (Z_OK)
    kEnded = 1,          // the DEFLATE data has ended (Z_STREAM_END)
    kReadFailed = -1,    // a read or peek failed: after a data error, or with nothing decoded
    kStreamError = -2,   // no usable reader, a bad argument, or a write (Z_STREAM_ERROR)
    kDataError = -3,     // bad or cut-short data or trailer, or a start at the end (Z_DATA_ERROR)
    kMemoryError = -4,   // inflate ran out of memory (Z_MEM_ERROR)
    kBufferError = -5,   // inflate made no progress with input still to come (Z_BUF_ERROR)
    kNotCompressed = -7, // the section starts with the plain-section text
    kLimitReached = -8,  // the file's sections have inflated all the bytes their owner allows
};

// Every failure is negative; running and ended are not.
constexpr bool IsFailure(SectionStatus status) {
    return static_cast<int32>(status) < 0;
}

// Reads, peeks and writes of a section give a count, or a failure as a negative count: these
// turn a failure into that count and such a count back into its status.
constexpr int32 FailedCount(SectionStatus status) {
    return static_cast<int32>(status);
}
constexpr SectionStatus StatusOfCount(int32 count) {
    return static_cast<SectionStatus>(count);
}
