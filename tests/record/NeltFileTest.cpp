// Tests of the record file reader and writer: documents written in the nel text form are read
// back through the handlers; documents written through the writer are checked byte by byte.
#include "EngineTestSupport.h"

#include "file/MemFile.h"
#include "file/OleStream.h"
#include "record/NeltFileRecord.h"
#include "record/StripSubTreeRecordHandler.h"
#include "record/TagLists.h"
#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

typedef std::vector<std::pair<int32, uint32>> Seen;

std::string HeaderWithProducer(size_t length) {
    return "header chars \"QVD\" u32 1 0 0 text \"" + std::string(length, 'p') +
           "\" \"1.0\" \"\"\n";
}

struct ReadCase {
    const char *name;
    std::string text;
    bool opens;
    bool reads;
    Seen seen;
};

const ReadCase kReadCases[] = {
    {"an end-of-file record alone is one record", "eof\n", true, true, {}},
    {"content records reach the callback numbered by position",
     std::string(kHeader) + "4000 hex 01\ndown\n2201 wchars \"A\"\nup\neof\n",
     true,
     true,
     {{2, 4000}, {3, 1}, {4, 2201}, {5, 0}}},
    {"records after the end-of-file record are not read",
     std::string(kHeader) + "eof\n4000 hex 01\n",
     true,
     true,
     {}},
    {"an end-of-file record with a body still ends the document",
     std::string(kHeader) + "eof hex 0102\n",
     true,
     true,
     {}},
    {"a truncated record header fails",
     std::string(kHeader) + "raw hex 03000000\n",
     true,
     false,
     {}},
    {"a truncated body fails before the record is handed over",
     std::string(kHeader) + "4000 size! 10 hex 0102\n",
     true,
     false,
     {}},
    {"a document without an end-of-file record fails after its last record",
     std::string(kHeader) + "4000 hex 01\n",
     true,
     false,
     {{2, 4000}}},
    {"a producer name of 99 characters fits the header",
     HeaderWithProducer(99) + "eof\n",
     true,
     true,
     {}},
    {"a producer name of 100 characters fails the header",
     HeaderWithProducer(100) + "eof\n",
     true,
     false,
     {}},
    {"a tag list of 6 bytes fails",
     std::string(kHeader) + "atomic hex 01000000 0200\neof\n",
     true,
     false,
     {}},
    {"a compression start record consumes 4 body bytes whatever its size field says",
     std::string(kHeader) +
         "compress size! 12 u32 7 {\n4000 hex 01\nendcompress\n}\n4001 hex 02\neof\n",
     true,
     true,
     {{3, 4000}, {5, 4001}}},
    {"a compressed section may hold the end-of-file record",
     "compress u32 0 {\n4000 hex 01\neof\n}\n",
     true,
     true,
     {{2, 4000}}},
    {"a plain section's text cannot be read as records",
     std::string(kHeader) + "compress u32 0\nplain \"%%RQColourTable 1 2 3\"\nendcompress\neof\n",
     true,
     false,
     {}},
    {"corrupt compressed data fails",
     std::string(kHeader) + "compress u32 0\nraw hex ffffffff\n",
     true,
     false,
     {}},
    {"a size field of 2 GiB in a 20-byte document fails",
     "5 size! 2147483647 hex 01020304\n",
     true,
     false,
     {}},
    {"a size field of 2^31 fails", "5 size! 2147483648 hex 01020304\neof\n", true, false, {}},
    {"the open-ended size field fails", "5 size! 4294967295 hex 01\neof\n", true, false, {}},
    {"a wrong signature fails to open",
     "signature chars \"NELT\" hex a3a30d0b\neof\n",
     false,
     false,
     {}},
    {"a document shorter than the signature fails to open",
     "signature chars \"NELT\"\n",
     false,
     false,
     {}},
};

TEST(RecordFileReader, ReadsEachDocumentOfTheTableAsExpected) {
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.name);
        DocumentReader reader(c.text);
        ASSERT_EQ(reader.Open() != FALSE, c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(reader.ReadAll() != FALSE, c.reads);
        EXPECT_EQ(reader.reader.IsEndOfFile() != FALSE, c.reads);
        EXPECT_EQ(reader.collector.seen, c.seen);
    }
}

TEST(RecordFileReader, HandsOverBodiesLargerThanOneReadStepIntact) {
    std::string hex;
    Bytes body;
    for (uint32 i = 0; i < 300000; ++i) {
        body.push_back(uint8(i * 7));
        static const char kDigits[] = "0123456789abcdef";
        hex += kDigits[body.back() >> 4];
        hex += kDigits[body.back() & 15];
    }
    DocumentReader reader(std::string(kHeader) + "4000 hex " + hex + "\neof\n");
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.ReadAll());
    ASSERT_EQ(reader.collector.bodies.size(), 1u);
    EXPECT_EQ(reader.collector.bodies[0], body);
}

// A memory file that remembers the largest read asked of it: the reader asks for at most the
// room it has allocated for a body.
class MeasuringMemFile : public VkMemFile {
public:
    MeasuringMemFile() : VkMemFile(FALSE, FALSE) {}
    VkFile &ReadBytes(void *buffer, uint32 count) override {
        if (count > m_nLargestRead)
            m_nLargestRead = count;
        return VkMemFile::ReadBytes(buffer, count);
    }
    uint32 LargestRead() const { return m_nLargestRead; }

private:
    uint32 m_nLargestRead = 0;
};

TEST(RecordFileReader, ALyingSizeFieldCostsMemoryInProportionToTheDataNotTheClaim) {
    Bytes document = DocumentOf("5 size! 2147483647 hex 01020304\n");
    ASSERT_EQ(document.size(), 20u);
    MeasuringMemFile file;
    ASSERT_TRUE(file.OpenBlock(document.data(), uint32(document.size()), 0));
    CNeltFile reader;
    ASSERT_TRUE(reader.PrepareHandlers());
    ASSERT_TRUE(reader.OpenForReading(&file));
    EXPECT_FALSE(reader.ReadNextRecord());
    EXPECT_EQ(reader.SequenceCount(), 1);
    EXPECT_LE(file.LargestRead(), CNeltFile::kFirstBodyStep);
    file.CloseFile();
}

TEST(RecordFileReader, ReadingTheLastBytesOfAFileThatReportsItsEndAtOnceFails) {
    // A memory file is at its end as soon as its last byte is read, so the check after the
    // read fails even the read that delivered every byte asked for.
    Bytes document = DocumentOf("eof\n");
    VkMemFile file(FALSE, FALSE);
    ASSERT_TRUE(file.OpenBlock(document.data(), uint32(document.size()), 0));
    CNeltFile reader;
    ASSERT_TRUE(reader.OpenForReading(&file));
    uint32 tag = 99;
    EXPECT_TRUE(reader.ReadUInt32(&tag));
    EXPECT_EQ(tag, 3u);
    EXPECT_FALSE(reader.ReadUInt32(&tag));
    file.CloseFile();
}

TEST(RecordFileReader, CallbackRefusingTheThirdRecordStopsReadingThere) {
    DocumentReader reader(std::string(kHeader) + "4000\n4001\n4002\n4003\neof\n");
    reader.collector.refuseAt = 3;
    ASSERT_TRUE(reader.Open());
    EXPECT_FALSE(reader.ReadAll());
    EXPECT_EQ(reader.collector.seen, (Seen{{2, 4000}, {3, 4001}, {4, 4002}}));
    EXPECT_FALSE(reader.reader.IsEndOfFile());
}

void StripAfter4000(Collector *collector, CNeltFileRecord *record) {
    if (record->Tag() == 4000)
        static_cast<CNeltFile *>(collector->context)->SubtreeStripper()->StartStripping();
}

TEST(RecordFileReader, StrippingSkipsTheSubtreeUpToItsMatchingUpRecord) {
    const struct {
        const char *name;
        const char *records;
        Seen seen;
    } cases[] = {
        {"a nested subtree",
         "4000\ndown\n4001\ndown\n4002\nup\nup\n4003\neof\n",
         {{2, 4000}, {9, 4003}}},
        {"no down record: nothing is stripped",
         "4000\n4003\ndown\n4004\nup\neof\n",
         {{2, 4000}, {3, 4003}, {4, 1}, {5, 4004}, {6, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentReader reader(std::string(kHeader) + c.records);
        reader.collector.onRecord = &StripAfter4000;
        reader.collector.context = &reader.reader;
        ASSERT_TRUE(reader.Open());
        EXPECT_TRUE(reader.ReadAll());
        EXPECT_EQ(reader.collector.seen, c.seen);
        EXPECT_FALSE(reader.reader.SubtreeStripper()->IsStripping());
    }
}

// A record copy that takes the records of some tags: what it was asked, what it took, and the
// runs handed to it.
struct CopyProbe {
    std::vector<uint32> tags;
    Seen asked;
    Seen copied;
    Bytes runs;
    size_t runCount = 0;
    uint32 recordsInRuns = 0;

    RecordCopy Copy() {
        RecordCopy copy;
        copy.context = this;
        copy.copies = &Copies;
        copy.take = &Take;
        return copy;
    }
    static BOOL Copies(void *context, uint32 tag, const uint8 *, uint32, int32 number) {
        CopyProbe *self = static_cast<CopyProbe *>(context);
        self->asked.emplace_back(number, tag);
        if (std::find(self->tags.begin(), self->tags.end(), tag) == self->tags.end())
            return FALSE;
        self->copied.emplace_back(number, tag);
        return TRUE;
    }
    static void Take(void *context, const uint8 *records, uint32 size, uint32 count) {
        CopyProbe *self = static_cast<CopyProbe *>(context);
        self->runs.insert(self->runs.end(), records, records + size);
        ++self->runCount;
        self->recordsInRuns += count;
    }
};

Bytes Framed(uint32 tag, const Bytes &body) {
    Bytes framed;
    for (const uint32 field : {tag, uint32(body.size())}) {
        for (int shift = 0; shift < 32; shift += 8)
            framed.push_back(uint8(field >> shift));
    }
    framed.insert(framed.end(), body.begin(), body.end());
    return framed;
}

} // namespace

TEST(RecordFileReader, CopyTakesBufferedRecordsInRunsAndLeavesTheRestToTheCallback) {
    // More than the reading buffer holds, a tag list the reader consumes now and then, and a
    // compressed section at the end: every content record either copied or called back, in
    // order, the copy's tag called back only where its record crosses the buffer's end.
    std::string text = kHeader;
    Seen everything;
    std::map<int32, Bytes> framed;
    int32 number = 1;
    for (int round = 0; round < 3000; ++round) {
        const std::string letters(size_t(1 + round % 199), char('a' + round % 26));
        const Bytes body(letters.begin(), letters.end());
        text += "4000 chars \"" + letters + "\"\n4001 hex 01\n";
        everything.emplace_back(++number, 4000);
        framed[number] = Framed(4000, body);
        everything.emplace_back(++number, 4001);
        if (round % 500 == 499) {
            text += "atomic u32 4000\n";
            ++number;
        }
    }
    // The section's start record is a record of its own; its first record is read before
    // anything of it is decoded.
    text += "compress u32 0 {\n4000 hex 0102\n4001\n4000 hex 0304\nendcompress\n}\neof\n";
    everything.emplace_back(number + 2, 4000);
    everything.emplace_back(number + 3, 4001);
    everything.emplace_back(number + 4, 4000);
    framed[number + 4] = Framed(4000, {3, 4});

    DocumentReader reader(text);
    CopyProbe probe;
    probe.tags = {4000};
    ASSERT_TRUE(reader.Open());
    reader.reader.SetRecordCopy(probe.Copy());
    ASSERT_TRUE(reader.ReadAll());

    Seen merged = reader.collector.seen;
    merged.insert(merged.end(), probe.copied.begin(), probe.copied.end());
    std::sort(merged.begin(), merged.end());
    EXPECT_EQ(merged, everything);
    size_t calledBack = 0;
    for (const auto &record : reader.collector.seen)
        calledBack += record.second == 4000;
    EXPECT_LE(calledBack, 3u) << "the buffer is refilled twice";
    EXPECT_EQ(probe.copied.back(), everything.back()) << "in the section";
    // The runs hold the copied records as the document does; each record was asked once.
    Bytes expected;
    for (const auto &record : probe.copied)
        expected.insert(expected.end(), framed[record.first].begin(), framed[record.first].end());
    EXPECT_EQ(probe.runs, expected);
    EXPECT_GT(probe.runCount, 1u);
    EXPECT_EQ(probe.recordsInRuns, probe.copied.size());
    Seen asked = probe.asked;
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
}

TEST(RecordFileReader, CopyIsNotAskedForStrippedRecordsNorTakesOnePastTheRecordLimit) {
    const struct {
        const char *name;
        std::string records;
        uint64 recordLimit;
        bool reads;
        Seen asked;
        Seen calledBack;
        Seen copied;
    } cases[] = {
        {"a subtree stripped after the record the callback gets",
         "4000\ndown\n4001\ndown\n4002\nup\nup\n4003\neof\n",
         0,
         true,
         {{2, 4000}, {9, 4003}},
         {{2, 4000}},
         {{9, 4003}}},
        {"a body past the record limit",
         "4001 hex 01\n4002 hex " + std::string(400, 'a') + "\neof\n",
         100,
         false,
         {{2, 4001}},
         {},
         {{2, 4001}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentReader reader(std::string(kHeader) + c.records);
        reader.collector.onRecord = &StripAfter4000;
        reader.collector.context = &reader.reader;
        CopyProbe probe;
        probe.tags = {0, 1, 4001, 4002, 4003};
        ASSERT_TRUE(reader.Open());
        reader.reader.SetRecordCopy(probe.Copy());
        reader.reader.SetRecordLimit(c.recordLimit);
        EXPECT_EQ(reader.ReadAll(), c.reads);
        EXPECT_EQ(reader.collector.seen, c.calledBack);
        EXPECT_EQ(probe.copied, c.copied);
        EXPECT_EQ(probe.asked, c.asked);
        EXPECT_EQ(reader.reader.RecordLimitReached(), !c.reads);
    }
}

namespace {

std::vector<uint32> TagsOf(const List *list) {
    std::vector<uint32> tags;
    for (ListItem *item = list != nullptr ? list->Front() : nullptr; item != nullptr;
         item = item->Next())
        tags.push_back(static_cast<AtomicTagListItem *>(item)->Tag());
    return tags;
}

TEST(RecordFileReader, CollectsTagListsInFileOrder) {
    DocumentReader reader(std::string(kHeader) +
                          "atomic u32 1 2\nessential u32 3\natomic\natomic u32 4\neof\n");
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.ReadAll());
    EXPECT_EQ(TagsOf(reader.reader.AtomicTags()), (std::vector<uint32>{1, 2, 4}));
    std::vector<uint32> essential;
    for (ListItem *item = reader.reader.EssentialTags()->Front(); item; item = item->Next())
        essential.push_back(static_cast<EssentialTagListItem *>(item)->Tag());
    EXPECT_EQ(essential, (std::vector<uint32>{3}));
    EXPECT_TRUE(reader.collector.seen.empty());
}

TEST(RecordFileReader, KeepsARepeatedTagOnce) {
    DocumentReader reader(std::string(kHeader) + "atomic u32 7 1 7 7\natomic u32 1 2 7\n" +
                          "essential u32 3 3\neof\n");
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.ReadAll());
    EXPECT_EQ(TagsOf(reader.reader.AtomicTags()), (std::vector<uint32>{7, 1, 2}));
    EXPECT_EQ(reader.reader.EssentialTags()->Front()->Next(), nullptr);
}

TEST(RecordFileReader, AnEmptyTagListCreatesNoList) {
    DocumentReader reader(std::string(kHeader) + "atomic\neof\n");
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.ReadAll());
    EXPECT_EQ(reader.reader.AtomicTags(), nullptr);
}

TEST(RecordFileReader, ATagListOfSixBytesKeepsItsFirstTag) {
    DocumentReader reader(std::string(kHeader) + "atomic hex 05000000 0600\neof\n");
    ASSERT_TRUE(reader.Open());
    EXPECT_FALSE(reader.ReadAll());
    EXPECT_EQ(TagsOf(reader.reader.AtomicTags()), (std::vector<uint32>{5}));
}

TEST(RecordFileReader, WithoutHandlersSkipsEveryBody) {
    DocumentReader reader(std::string(kHeader) + "4000 hex 010203\neof\n");
    ASSERT_TRUE(reader.Open());
    reader.reader.ReleaseHandlers();
    EXPECT_TRUE(reader.reader.ReadNextRecord());
    EXPECT_TRUE(reader.reader.ReadNextRecord());
    EXPECT_TRUE(reader.reader.ReadNextRecord());
    EXPECT_EQ(reader.reader.SequenceCount(), 3);
    EXPECT_FALSE(reader.reader.IsEndOfFile());
    EXPECT_TRUE(reader.collector.seen.empty());
}

TEST(RecordFileReader, DispatchesByTagMapThenDefaultHandler) {
    CNeltFile reader;
    ASSERT_TRUE(reader.PrepareHandlers());
    for (uint32 tag : {2u, 3u, 10u, 11u, 30u, 31u}) {
        SCOPED_TRACE(tag);
        ASSERT_NE(reader.LookupTagMap(tag), nullptr);
        EXPECT_EQ(reader.FindHandler(tag), reader.LookupTagMap(tag));
        EXPECT_EQ(reader.FindHandlerInList(tag), reader.LookupTagMap(tag));
    }
    EXPECT_EQ(reader.LookupTagMap(2), reader.LookupTagMap(11));
    EXPECT_NE(reader.LookupTagMap(2), reader.LookupTagMap(30));
    for (uint32 tag : {0u, 1u, 12u, 2201u}) {
        EXPECT_EQ(reader.LookupTagMap(tag), nullptr);
        EXPECT_EQ(reader.FindHandler(tag), reader.DefaultHandler());
    }
}

// A record that claims a body it does not have.
class RecordWithoutBody : public CNeltFileRecord {
public:
    RecordWithoutBody() : CNeltFileRecord(4000, 4) {}
    uint32 BodySize() const override { return 4; }
};

TEST(RecordFileWriter, WritesTheSignatureAndNumbersEveryRecordItIsGiven) {
    IStream *stream = MemoryStreamOf({});
    {
        VkOleStream file(stream, 1024, FALSE, FALSE);
        stream->AddRef();
        CNeltFile writer;
        ASSERT_TRUE(writer.OpenForWriting(&file));
        CNeltFileRecord tagOnly(1, 0);
        ASSERT_TRUE(tagOnly.Prepare(FALSE));
        EXPECT_EQ(writer.WriteRecord(&tagOnly), 1);
        RecordWithoutBody refused;
        EXPECT_EQ(writer.WriteRecord(&refused), 0);
        CNeltFileRecord text(2201, CNeltFileRecord::kOpenEnded);
        ASSERT_TRUE(text.Prepare(FALSE));
        ASSERT_TRUE(text.PutWideChar('A'));
        EXPECT_EQ(writer.WriteRecord(&text), 3);
        file.CloseFile();
    }
    // The refused record left its tag and size behind: only its missing body is not there.
    EXPECT_EQ(StreamBytes(stream), DocumentOf("down\n4000 size! 4\n2201 wchars \"A\"\n"));
    stream->Release();
}

TEST(RecordFileReaderAndWriter, RecordInternalErrorsForCallsWithoutAFileOrRecord) {
    const struct {
        const char *name;
        BOOL (*call)(CNeltFile &file);
        int32 location;
    } cases[] = {
        {"OpenForWriting", [](CNeltFile &f) { return f.OpenForWriting(nullptr); }, 160},
        {"OpenForReading", [](CNeltFile &f) { return f.OpenForReading(nullptr); }, 405},
        {"SetCompression", [](CNeltFile &f) { return f.SetCompression(TRUE); }, 521},
        {"ReadByte",
         [](CNeltFile &f) {
             uint8 byte;
             return f.ReadByte(&byte);
         },
         829},
        {"WriteRecord", [](CNeltFile &f) { return BOOL(f.WriteRecord(nullptr)); }, 1481},
        {"Position", [](CNeltFile &f) { return BOOL(f.Position()); }, 1577},
        {"ReadNextRecord", [](CNeltFile &f) { return f.ReadNextRecord(); }, 1856},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetErrorStateForTesting();
        CNeltFile file;
        EXPECT_FALSE(c.call(file));
        EXPECT_STREQ(TheErrorState().m_szErrorText,
                     InternalErrorText("cnfile", c.location).c_str());
    }
}

} // namespace

// Notes what the observer is shown: sequence number and tag of each record.
class NotingObserver : public CNeltFileObserver {
public:
    void RecordRead(const CNeltFileRecord &record) override {
        seen.emplace_back(record.SequenceNumber(), record.Tag());
    }
    void StreamedRecordHandled(uint32 tag, uint32, int32 sequenceNumber, BOOL) override {
        seen.emplace_back(sequenceNumber, tag);
    }
    Seen seen;
};

TEST(RecordFileReader, ShowsItsObserverExactlyTheRecordsTheCallbackDoesNotGet) {
    DocumentReader reader(std::string(kHeader) +
                          "atomic u32 1\n4000\ncompress u32 0 {\n4001\nendcompress\n}\neof\n");
    NotingObserver observer;
    reader.reader.SetObserver(&observer);
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.ReadAll());
    EXPECT_EQ(observer.seen, (Seen{{1, 2}, {2, 10}, {4, 30}, {6, 31}, {7, 3}}));
    EXPECT_EQ(reader.collector.seen, (Seen{{3, 4000}, {5, 4001}}));
    EXPECT_EQ(reader.reader.CompressionStartWord(), 0u);
}
