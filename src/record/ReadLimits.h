// The limits a caller may put on one reading of a document, for documents from hands it does
// not trust: the largest record body the reader takes and how far the compressed sections may
// unpack. Without them the reader trusts what the document says.
#pragma once

#include "platform/types.h"

struct RecordReadLimits {
    // Bytes of one record body the reader reads into a record; 0 for no limit.
    uint64 record = 0;
    // Bytes all compressed sections together may inflate, in multiples of the source's size
    // (measured as at least kSmallestRatioMeasure); 0 for no limit.
    uint64 ratio = 0;
};

// The limits the tools read a document from hands they do not trust with unless the user
// raises them (--max-record and --max-ratio of sleevio-import, nel dump and nel render): far
// more than any real template or document needs.
constexpr uint64 kDefaultRecordLimit = uint64(256) << 20;
constexpr uint64 kDefaultRatioLimit = 200;

// A tiny document may hold a few records of fixed size: its ratio is measured against at least
// this many bytes.
constexpr uint64 kSmallestRatioMeasure = 65536;

// The bytes the compressed sections of a source of sourceSize bytes may inflate under the
// limits' ratio (the largest number there is when the product does not fit); 0 for no limit.
constexpr uint64 InflateRoom(const RecordReadLimits &limits, uint64 sourceSize) {
    const uint64 measure = sourceSize > kSmallestRatioMeasure ? sourceSize : kSmallestRatioMeasure;
    return limits.ratio > ~uint64(0) / measure ? ~uint64(0) : limits.ratio * measure;
}

// The limit a reading stopped at.
enum class ReadLimitStop {
    kNone,    // none: it ended, or failed for another reason
    kRecord,  // a record's body was larger than the record limit
    kInflate, // the compressed sections unpacked past the ratio limit
};
