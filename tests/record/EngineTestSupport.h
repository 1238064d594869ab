// Helpers of the record engine's tests: documents written in the nel text form, kept on disk
// for as long as a test needs them, a callback that collects what it is given, and a reader
// over such a document.
#pragma once

#include "common/ScratchFolder.h"
#include "file/DiskFile.h"
#include "platform/com.h"
#include "record/NeltFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace enginetest {

typedef std::vector<uint8> Bytes;

// "header ... \n": a well-formed file header record, the first line of most fixtures.
extern const char kHeader[];

// The document the nel text describes; a text that does not parse fails the test.
Bytes DocumentOf(const std::string &nelText);

// Documents are kept on disk in scratch files for as long as a test needs them.
using testsupport::ScratchFile;

// What a record callback was given: sequence number and tag of each record, and the bodies.
struct Collector {
    std::vector<std::pair<int32, uint32>> seen;
    std::vector<Bytes> bodies;
    // The callback refuses the record with this position among those it is given (1-based).
    size_t refuseAt = 0;
    // Called with each record before it is collected.
    void (*onRecord)(Collector *self, CNeltFileRecord *record) = nullptr;
    void *context = nullptr;

    static int32 Callback(void *context, CNeltFileRecord *record);
};

// A record reader over a document on disk, with the collector as its callback.
class DocumentReader {
public:
    explicit DocumentReader(const std::string &nelText);
    explicit DocumentReader(const Bytes &bytes);

    // PrepareHandlers, OpenForReading and the callback, as the importer does them.
    BOOL Open();
    // The import loop: true when the end-of-file record was reached.
    BOOL ReadAll();

    CNeltFile reader;
    Collector collector;

private:
    ScratchFile m_document;
    VkDiskFile m_file;
};

// All the bytes a stream holds, read from its start.
Bytes StreamBytes(IStream *stream);
// A new memory stream holding bytes; the caller releases it.
IStream *MemoryStreamOf(const Bytes &bytes);

// The text the error state holds for an internal error at a location of a source.
std::string InternalErrorText(const char *source, int32 location);

} // namespace enginetest
