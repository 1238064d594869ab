// Tests of the exporter: the signature, record numbering, the open-once rule, and the bytes
// that reach the destination when the exporter is destroyed.
#include "EngineTestSupport.h"

#include "record/Exporter.h"
#include "record/Importer.h"
#include "record/NeltFileRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace enginetest;

namespace {

// Writes records through a CNelExport and compares the destination's bytes with those DocumentOf
// builds from nel text. Most tests keep the exporter in an inner block, because its destruction
// completes the output, and read the stream or file only after that block. The streams are created
// by the test, which keeps its own reference and releases it at the end. One test also reads the
// written file back through the importer.
std::unique_ptr<CNelExport> NewExporter() {
    return std::unique_ptr<CNelExport>(CreateExporter());
}

// A record that claims a body it does not have: the writer refuses it.
class RecordWithoutBody : public CNeltFileRecord {
public:
    // Tag 4000 with a size of 4, but no byte is ever put into it.
    RecordWithoutBody() : CNeltFileRecord(4000, 4) {}
    uint32 BodySize() const override { return 4; }
};

TEST(Exporter, LeavesOnlyTheSignatureWhenNothingIsWritten) {
    IStream *stream = MemoryStreamOf({});
    {
        std::unique_ptr<CNelExport> exporter = NewExporter();
        ASSERT_TRUE(exporter->OpenStream(stream));
    }
    EXPECT_EQ(StreamBytes(stream), (Bytes{'N', 'E', 'L', 'T', 0xA3, 0xA3, 0x0D, 0x0A}));
    stream->AddRef();
    // Release returns the references left. The 1 is the test's own, so the destroyed exporter
    // holds none.
    EXPECT_EQ(stream->Release(), 1u);
    stream->Release();
}

// The numbers run on over all four records: header 1, the refused one 2, the tag-only records 3
// and 4. The caller sees 0 for the refused record, yet its number is used up.
TEST(Exporter, NumbersEveryRecordEvenOneItsWriterRefuses) {
    IStream *stream = MemoryStreamOf({});
    {
        std::unique_ptr<CNelExport> exporter = NewExporter();
        ASSERT_TRUE(exporter->OpenStream(stream));
        CNeltFileRecord header(2, CNeltFileRecord::kOpenEnded);
        ASSERT_TRUE(header.Prepare(FALSE));
        ASSERT_TRUE(header.PutBytes("QVD", 3));
        int32 number = -1;
        EXPECT_TRUE(exporter->WriteRecord(&header, &number));
        EXPECT_EQ(number, 1);
        RecordWithoutBody refused;
        // The call still returns TRUE; only the number 0 tells the caller that the record was
        // refused.
        EXPECT_TRUE(exporter->WriteRecord(&refused, &number));
        EXPECT_EQ(number, 0);
        EXPECT_TRUE(exporter->WriteTagOnlyRecord(1, nullptr));
        EXPECT_TRUE(exporter->WriteTagOnlyRecord(3, &number));
        EXPECT_EQ(number, 4);
        EXPECT_FALSE(exporter->WriteRecord(nullptr, &number));
    }
    // The refused record keeps its place between the header and the down record, with its claimed
    // size of 4 and no body.
    EXPECT_EQ(StreamBytes(stream), DocumentOf("header chars \"QVD\"\n4000 size! 4\ndown\neof\n"));
    stream->Release();
}

TEST(Exporter, RefusesWritesBeforeAnOpenAndEverySecondOpen) {
    std::unique_ptr<CNelExport> unopened = NewExporter();
    CNeltFileRecord record(5, 0);
    EXPECT_FALSE(unopened->WriteRecord(&record, nullptr));
    EXPECT_FALSE(unopened->WriteTagOnlyRecord(3, nullptr));

    IStream *first = MemoryStreamOf({});
    IStream *second = MemoryStreamOf({});
    ScratchFile file(Bytes{});
    {
        std::unique_ptr<CNelExport> exporter = NewExporter();
        ASSERT_TRUE(exporter->OpenStream(first));
        EXPECT_FALSE(exporter->OpenStream(second));
        EXPECT_FALSE(exporter->OpenFile(file.Path().c_str()));
        EXPECT_FALSE(exporter->OpenMemory());
        EXPECT_TRUE(exporter->WriteTagOnlyRecord(3, nullptr));
        void *data = nullptr;
        int32 size = 0;
        // The exporter is open on a stream, so there is no memory block to hand out.
        EXPECT_FALSE(exporter->GetMemoryBlock(&data, &size));
    }
    EXPECT_EQ(StreamBytes(first), DocumentOf("eof\n"));
    // Not even the signature reaches the stream whose open was refused.
    EXPECT_TRUE(StreamBytes(second).empty());
    first->Release();
    second->Release();
}

TEST(Exporter, InMemoryHasNoBlockToWriteInto) {
    std::unique_ptr<CNelExport> exporter = NewExporter();
    EXPECT_FALSE(exporter->OpenMemory());
    void *data = nullptr;
    int32 size = 0;
    EXPECT_FALSE(exporter->GetMemoryBlock(&data, &size));
    EXPECT_FALSE(exporter->OpenStream(nullptr));
}

// Gives an empty result if the file cannot be opened. The character is kept as an int so that a
// byte 0xFF is not mistaken for EOF.
Bytes FileBytes(const std::string &path) {
    Bytes bytes;
    FILE *file = std::fopen(path.c_str(), "rb");
    for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;)
        bytes.push_back(uint8(c));
    if (file != nullptr)
        std::fclose(file);
    return bytes;
}

TEST(Exporter, ReplacesAFileWithTheDocumentWhichTheImporterReadsBack) {
    // Filled with 0xEE beforehand, so that old content left behind would show in the comparison.
    ScratchFile file(Bytes(100, 0xEE));
    {
        std::unique_ptr<CNelExport> exporter = NewExporter();
        ASSERT_TRUE(exporter->OpenFile(file.Path().c_str()));
        CNeltFileRecord text(2201, CNeltFileRecord::kOpenEnded);
        ASSERT_TRUE(text.Prepare(FALSE));
        ASSERT_TRUE(text.PutWideChar('H'));
        ASSERT_TRUE(text.PutWideChar('i'));
        EXPECT_TRUE(exporter->WriteRecord(&text, nullptr));
        EXPECT_TRUE(exporter->WriteTagOnlyRecord(3, nullptr));
    }
    EXPECT_EQ(FileBytes(file.Path()), DocumentOf("2201 wchars \"Hi\"\neof\n"));

    std::unique_ptr<CNelImport> importer(CreateImporter());
    Collector collector;
    ASSERT_TRUE(importer->OpenFile(file.Path().c_str()));
    ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
    EXPECT_TRUE(importer->ReadAllRecords());
    // Two records were written but one is collected: the end-of-file record does not reach the
    // callback.
    ASSERT_EQ(collector.bodies.size(), 1u);
    // Each wide character is stored as two bytes, the low one first.
    EXPECT_EQ(collector.bodies[0], (Bytes{'H', 0, 'i', 0}));
}

TEST(Exporter, FailsToOpenAFileThatCannotBeCreated) {
    std::unique_ptr<CNelExport> exporter = NewExporter();
    EXPECT_FALSE(exporter->OpenFile("/nonexistent/folder/out.nel"));
    // A failed open leaves the exporter unopened, so writes are still refused.
    EXPECT_FALSE(exporter->WriteTagOnlyRecord(3, nullptr));
    EXPECT_FALSE(exporter->OpenFile(nullptr));
}

TEST(Exporter, TellsWhetherEverythingWrittenReachedTheDestination) {
    std::unique_ptr<CNelExport> exporter = NewExporter();
    // Before an open there is no destination, and the answer is FALSE.
    EXPECT_FALSE(exporter->DestinationHealthy());
    IStream *stream = MemoryStreamOf({});
    ASSERT_TRUE(exporter->OpenStream(stream));
    EXPECT_TRUE(exporter->WriteTagOnlyRecord(3, nullptr));
    EXPECT_TRUE(exporter->DestinationHealthy());
    // Read while the exporter still exists: after the health check the whole document is already
    // in the stream.
    EXPECT_EQ(StreamBytes(stream), DocumentOf("eof\n"));
    // Destroyed before the test gives up its own reference, so the stream outlives the exporter.
    exporter.reset();
    stream->Release();
}

} // namespace
