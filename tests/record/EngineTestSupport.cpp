// Helpers of the record engine's tests: nel text to documents, the collecting callback and the
// reader harness.
#include "EngineTestSupport.h"

#include "NelBuild.h"
#include "NelText.h"
#include "file/OpenMode.h"
#include "platform/streams.h"
#include "record/NeltFileRecord.h"
#include "support/PathName.h"

namespace enginetest {

// Turns nel text into document bytes, reads documents back record by record and collects what the
// reader reports. DocumentOf parses and builds the bytes, and DocumentReader keeps them in a
// scratch file. Open has to succeed before ReadAll, whose records then arrive in the Collector
// through its static callback.
const char kHeader[] = "header chars \"QVD\" u32 1 0 0 text \"SleevioFilter\" \"1.0\" \"\"\n";

Bytes DocumentOf(const std::string &nelText) {
    nel::Document document;
    std::string error;
    Bytes bytes;
    // EXPECT reports a failure but does not stop, so the caller still receives whatever bytes
    // there are.
    EXPECT_TRUE(nel::ParseText(nelText, "fixture", "", &document, &error)) << error;
    EXPECT_TRUE(nel::BuildDocument(document, &bytes, &error)) << error;
    return bytes;
}

int32 Collector::Callback(void *context, CNeltFileRecord *record) {
    Collector *self = static_cast<Collector *>(context);
    if (self->onRecord != nullptr)
        self->onRecord(self, record);
    self->seen.emplace_back(record->SequenceNumber(), record->Tag());
    const uint8 *body = record->Body();
    // A record without a body adds an empty entry, which keeps bodies and seen at the same index.
    self->bodies.push_back(body != nullptr ? Bytes(body, body + record->BodySize()) : Bytes());
    // Compared after the record is added: refuseAt 1 refuses the first record, which still stays
    // in seen, and 0 matches none.
    return self->seen.size() == self->refuseAt ? E_FAIL : S_OK;
}

DocumentReader::DocumentReader(const std::string &nelText) : DocumentReader(DocumentOf(nelText)) {}

DocumentReader::DocumentReader(const Bytes &bytes) : m_document(bytes), m_file(1024, FALSE, TRUE) {}

BOOL DocumentReader::Open() {
    if (!m_file.OpenPath(PathName(String_256(m_document.Path().c_str())), kOpenReadBinary,
                         kShareReadWrite))
        return FALSE;
    if (!reader.PrepareHandlers())
        return FALSE;
    const BOOL opened = reader.OpenForReading(&m_file);
    // Set even if opening failed; the result of the opening is returned afterwards.
    reader.SetRecordCallback(&collector, &Collector::Callback);
    return opened;
}

BOOL DocumentReader::ReadAll() {
    BOOL result = TRUE;
    // Stops at the first failing record, or with TRUE at the end of the file.
    while (result && !reader.IsEndOfFile())
        result = reader.ReadNextRecord();
    return result;
}

Bytes StreamBytes(IStream *stream) {
    LARGE_INTEGER start = {};
    EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    Bytes bytes;
    uint8 buffer[4096];
    ULONG count = 0;
    // A read at the end may return S_FALSE, which also counts as success, so the zero count is
    // what ends the loop.
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &count)) && count > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    return bytes;
}

IStream *MemoryStreamOf(const Bytes &bytes) {
    IStream *stream = nullptr;
    EXPECT_EQ(platform::CreateMemoryStreamOn(bytes.data(), uint32(bytes.size()), &stream), S_OK);
    return stream;
}

std::string InternalErrorText(const char *source, int32 location) {
    return std::string("Internal error in ") + source + " at location " + std::to_string(location);
}

} // namespace enginetest
