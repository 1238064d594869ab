// Tests of the importer: its three sources, the open-once rule, the import loop with its
// callback, and progress.
#include "EngineTestSupport.h"

#include "platform/files.h"
#include "record/Importer.h"
#include "record/NeltFileRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

using namespace enginetest;

namespace {

// Drives CImporter through its public calls over documents written as text, which DocumentOf turns
// into bytes that reach the importer as a file, a stream or a memory block. The usual order is
// open, then set a callback with its context, then ReadAllRecords, which hands content records to
// the callback until the end record, a refusal, the end of the data or a read limit stops it. The
// expected lists pair a record's sequence number with its tag. An importer opens only once, so
// each new source needs a new one.
typedef std::vector<std::pair<int32, uint32>> Seen;

const std::string kContent = std::string(kHeader) + "0\n1\n4000 hex 0102\n4001\n4002\neof\n";
// The header comes first, so the first content record has number 2. The closing eof is not handed
// over, which leaves five pairs for six lines.
const Seen kContentSeen = {{2, 0}, {3, 1}, {4, 4000}, {5, 4001}, {6, 4002}};

// The unique_ptr owns the importer and deletes it as a CImporter. The static_cast is unchecked and
// holds only as long as CreateImporter makes a CImporter.
std::unique_ptr<CImporter> NewImporter() {
    return std::unique_ptr<CImporter>(static_cast<CImporter *>(CreateImporter()));
}

TEST(Importer, ReadsAFileHandingEveryContentRecordToTheCallback) {
    ScratchFile document(DocumentOf(kContent));
    std::unique_ptr<CImporter> importer = NewImporter();
    Collector collector;
    ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
    ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
    EXPECT_TRUE(importer->ReadAllRecords());
    EXPECT_EQ(collector.seen, kContentSeen);
}

// What the callback sees of each record, after it has changed the record as a handler may.
struct Fresh {
    std::vector<std::string> seen;
    // Notes the state in which the record arrives and only then spoils it, so anything carried
    // over would show in the next entry. Returning 0 lets reading go on.
    static int32 Callback(void *context, CNeltFileRecord *record) {
        Fresh *self = static_cast<Fresh *>(context);
        // An unchecked downcast that relies on the importer handing over a MorvaneFileRecord, the
        // type that has the origin.
        MorvaneFileRecord *reader = static_cast<MorvaneFileRecord *>(record);
        const uint32 size = record->BodySize();
        std::string body(size, '\0');
        // An empty record has a null Body(), so nothing is copied for size 0.
        if (size > 0)
            std::memcpy(&body[0], record->Body(), size);
        self->seen.push_back(std::to_string(record->Tag()) + " " + std::to_string(size) + " " +
                             (record->Body() == nullptr ? "none" : "\"" + body + "\"") + " at " +
                             std::to_string(record->SequenceNumber()) + " log " +
                             std::to_string(record->TypeList()->Length()) + " origin " +
                             std::to_string(reader->OriginX()) + "," +
                             std::to_string(reader->OriginY()));
        // Leaves behind an origin, a moved cursor, 0xFF bytes and a logged write. In the empty and
        // the 2-byte record the four bytes do not even fit.
        reader->SetOrigin(7, 8);
        record->Rewind();
        record->PutUInt32(0xFFFFFFFFu);
        return 0;
    }
};

// The bodies are 11, 0, 2 and 8 bytes long, so the body has to shrink, vanish and grow again. Old
// bytes would show in the quoted text, and an old origin as 7,8.
TEST(Importer, HandsEveryRecordOverAsNewWhateverTheCallbackDidToTheOneBefore) {
    ScratchFile document(DocumentOf(std::string(kHeader) +
                                    "4000 chars \"longer body\"\n4001\n4002 chars \"ab\"\n"
                                    "4003 chars \"cdefghij\"\neof\n"));
    std::unique_ptr<CImporter> importer = NewImporter();
    Fresh fresh;
    ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
    ASSERT_TRUE(importer->SetRecordCallback(&fresh, &Fresh::Callback));
    EXPECT_TRUE(importer->ReadAllRecords());
    EXPECT_EQ(fresh.seen, (std::vector<std::string>{
                              "4000 11 \"longer body\" at 2 log 0 origin 0,0",
                              "4001 0 none at 3 log 0 origin 0,0",
                              "4002 2 \"ab\" at 4 log 0 origin 0,0",
                              "4003 8 \"cdefghij\" at 5 log 0 origin 0,0",
                          }));
}

// The section's own records take sequence numbers without reaching the callback: compress is 2,
// 4000 is 3, endcompress is 4 and 4001 is 5.
TEST(Importer, ReadsCompressedSectionsOfAFile) {
    ScratchFile document(DocumentOf(std::string(kHeader) +
                                    "compress u32 0 {\n4000 hex 01\nendcompress\n}\n4001\neof\n"));
    std::unique_ptr<CImporter> importer = NewImporter();
    Collector collector;
    ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
    ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
    EXPECT_TRUE(importer->ReadAllRecords());
    EXPECT_EQ(collector.seen, (Seen{{3, 4000}, {5, 4001}}));
}

TEST(Importer, ReadsAStreamAndGivesBackTheReferenceItTook) {
    IStream *stream = MemoryStreamOf(DocumentOf(kContent));
    Collector collector;
    {
        // The importer lives in its own scope because its reference is checked only after it has
        // been destroyed.
        std::unique_ptr<CImporter> importer = NewImporter();
        ASSERT_TRUE(importer->OpenStream(stream));
        ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
        EXPECT_TRUE(importer->ReadAllRecords());
    }
    EXPECT_EQ(collector.seen, kContentSeen);
    // Release returns the count that is left, so this pair reads it without changing it. The 1 is
    // the test's own reference, given up last.
    stream->AddRef();
    EXPECT_EQ(stream->Release(), 1u);
    stream->Release();
}

// The names of the files in the temporary directory that start with prefix.
std::set<std::string> TempFilesStartingWith(const char *prefix) {
    std::set<std::string> names;
    std::error_code error;
    // With an error_code the iterator does not throw. After a failure the loop ends, so a folder
    // that cannot be read gives an empty set.
    std::filesystem::directory_iterator entry(platform::TempDirectory(), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A name shorter than the prefix compares as unequal, so it needs no length check.
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            names.insert(name);
    }
    return names;
}

TEST(Importer, ReadsAMemoryBlockThroughATemporaryCopyItLeavesBehind) {
    const Bytes bytes = DocumentOf(kContent);
    // Copies that are already there are noted first, so that only new names count as created.
    const std::set<std::string> before = TempFilesStartingWith("FLI");
    Collector collector;
    {
        std::unique_ptr<CImporter> importer = NewImporter();
        ASSERT_TRUE(importer->OpenMemoryBlock(bytes.data(), int32(bytes.size())));
        ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
        EXPECT_TRUE(importer->ReadAllRecords());
    }
    EXPECT_EQ(collector.seen, kContentSeen);
    std::vector<std::string> created;
    for (const std::string &name : TempFilesStartingWith("FLI")) {
        if (before.count(name) == 0)
            created.push_back(name);
    }
    // The importer is gone by now, so the one new file has outlived it and the test has to delete
    // it.
    ASSERT_EQ(created.size(), 1u);
    const std::string path = platform::TempDirectory() + created[0];
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
    std::remove(path.c_str());
}

// Removes, at the end of a test, the memory-block copies the test left in the temporary folder.
class CopiesRemoved {
public:
    // The snapshot is taken on construction, so the object has to be declared before the first
    // open of the test.
    CopiesRemoved() : m_before(TempFilesStartingWith("FLI")) {}
    ~CopiesRemoved() {
        for (const std::string &name : TempFilesStartingWith("FLI"))
            if (m_before.count(name) == 0)
                std::remove((platform::TempDirectory() + name).c_str());
    }

private:
    const std::set<std::string> m_before;
};

TEST(Importer, FailsToOpenWhatIsNotANativeDocument) {
    const CopiesRemoved copiesRemoved;
    const Bytes empty;
    // Four characters and four hex bytes make the 8 bytes of a signature. The size of 8 passed
    // below leaves the eof record out.
    const Bytes wrongSignature = DocumentOf("signature chars \"NELX\" hex a3a30d0a\neof\n");
    const Bytes signatureOnly = DocumentOf("");
    // Each check takes a new importer, because one that has failed to open refuses later opens
    // too.
    EXPECT_FALSE(NewImporter()->OpenMemoryBlock(empty.data(), 0));
    EXPECT_FALSE(NewImporter()->OpenMemoryBlock(wrongSignature.data(), 8));
    // The signature alone is enough to open; opening does not ask for any record.
    EXPECT_TRUE(NewImporter()->OpenMemoryBlock(signatureOnly.data(), 8));
    EXPECT_FALSE(NewImporter()->OpenMemoryBlock(nullptr, 8));
    EXPECT_FALSE(NewImporter()->OpenFile((platform::TempDirectory() + "missing.nel").c_str()));
    EXPECT_FALSE(NewImporter()->OpenFile(nullptr));
    EXPECT_FALSE(NewImporter()->OpenStream(nullptr));
}

TEST(Importer, OpensOnceEvenAfterAFailedOpen) {
    ScratchFile document(DocumentOf(kContent));
    ScratchFile other(DocumentOf(std::string(kHeader) + "5000\neof\n"));
    std::unique_ptr<CImporter> importer = NewImporter();
    ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
    // The refused open must leave the first source in place: the records read below are those of
    // document, without the 5000 of other.
    EXPECT_FALSE(importer->OpenFile(other.Path().c_str()));
    Collector collector;
    ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
    EXPECT_TRUE(importer->ReadAllRecords());
    EXPECT_EQ(collector.seen, kContentSeen);

    std::unique_ptr<CImporter> failed = NewImporter();
    EXPECT_FALSE(failed->OpenFile("/nonexistent/folder/template.nel"));
    // The failed attempt has used up the importer, so even a good file is refused.
    EXPECT_FALSE(failed->OpenFile(document.Path().c_str()));
}

TEST(Importer, WithoutACallbackReadsTheWholeDocument) {
    ScratchFile document(DocumentOf(kContent));
    std::unique_ptr<CImporter> importer = NewImporter();
    // A null context is refused, so no callback is set for the rest of the test.
    EXPECT_FALSE(importer->SetRecordCallback(nullptr, &Collector::Callback));
    EXPECT_FALSE(importer->ReadAllRecords());
    ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
    EXPECT_TRUE(importer->ReadAllRecords());
}

TEST(Importer, StopsWhereTheCallbackRefusesARecordAndWhereTheDataEnds) {
    const struct {
        const char *name;
        std::string text;
        // Counts records from 1, with 0 for no refusal. The collector notes a record before
        // refusing it, so seen includes the refused one.
        size_t refuseAt;
        size_t seen;
    } cases[] = {
        {"refused third record", kContent, 3, 3},
        {"no end-of-file record", std::string(kHeader) + "4000\n4001\n", 0, 2},
        {"header and end only", std::string(kHeader) + "eof\n", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile document(DocumentOf(c.text));
        std::unique_ptr<CImporter> importer = NewImporter();
        Collector collector;
        collector.refuseAt = c.refuseAt;
        ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
        ASSERT_TRUE(importer->SetRecordCallback(&collector, &Collector::Callback));
        // True for the last case alone. The first is refused at its third record, and the second
        // runs out of data after both of its records were handed over.
        const bool reachedEnd = c.refuseAt == 0 && c.seen == 0;
        EXPECT_EQ(importer->ReadAllRecords() != FALSE, reachedEnd);
        EXPECT_EQ(collector.seen.size(), c.seen);
        // The disk source is gone: reading on fails without touching it.
        EXPECT_EQ(importer->ReadAllRecords() != FALSE, reachedEnd);
    }
}

// Asks for the progress from inside the callback, when the current record has been read and the
// next has not. The importer is not owned and has to outlive the reading.
struct ProgressProbe {
    CImporter *importer;
    std::vector<int32> percents;
    static int32 Callback(void *context, CNeltFileRecord *) {
        ProgressProbe *self = static_cast<ProgressProbe *>(context);
        self->percents.push_back(self->importer->GetPercentRead());
        return 0;
    }
};

TEST(Importer, ReportsProgressAsTheShareOfTheSourceReadSoFar) {
    // 8 signature bytes, then records of 8 + 12, 8 + 4 and 8 bytes: 48 bytes in all.
    ScratchFile document(DocumentOf("4000 hex 00000000 00000000 00000000\n4001 u32 0\neof\n"));
    std::unique_ptr<CImporter> importer = NewImporter();
    EXPECT_EQ(importer->GetPercentRead(), 0);
    ASSERT_TRUE(importer->OpenFile(document.Path().c_str()));
    ProgressProbe probe{importer.get(), {}};
    ASSERT_TRUE(importer->SetRecordCallback(&probe, &ProgressProbe::Callback));
    ASSERT_TRUE(importer->ReadAllRecords());
    // Integer division rounds down: 2800 / 48 gives 58 and 4000 / 48 gives 83. The end record
    // brings no callback, so there is no entry for 100.
    EXPECT_EQ(probe.percents, (std::vector<int32>{28 * 100 / 48, 40 * 100 / 48}));
    // Afterwards the last position seen is all there is to answer from.
    EXPECT_EQ(importer->GetPercentRead(), 40 * 100 / 48);
}

TEST(Importer, ReportsNoProgressForAnEmptySource) {
    IStream *stream = MemoryStreamOf({});
    std::unique_ptr<CImporter> importer = NewImporter();
    // A stream of 0 bytes has no signature, so the open fails. The percentage must still come out
    // as 0 with a source size of 0.
    EXPECT_FALSE(importer->OpenStream(stream));
    EXPECT_EQ(importer->GetPercentRead(), 0);
    importer.reset();
    stream->Release();
}

} // namespace

namespace {

// A compressed section of 64 records of 4104 bytes each: 262,656 bytes from a few hundred.
std::string InflatingSection() {
    std::string text = std::string(kHeader) + "compress u32 0 {\n";
    // 8192 hex digits make 4096 zero bytes, and the 8 bytes in front of a body bring each record
    // to 4104.
    for (int i = 0; i < 64; ++i)
        text += "4000 hex " + std::string(8192, '0') + "\n";
    return text + "endcompress\n}\neof\n";
}

struct LimitCase {
    const char *name;
    std::string nelText;
    RecordReadLimits limits;
    ReadLimitStop stop;
    int32 stoppedAt; // the record reading stopped at, for a stop
};

// A record limit of 0 sets no bound: the inflating rows pass it and still have 4096-byte bodies.
RecordReadLimits Limits(uint64 record, uint64 ratio) {
    RecordReadLimits limits;
    limits.record = record;
    limits.ratio = ratio;
    return limits;
}

} // namespace

// 2048 hex digits are 1024 bytes, one over a limit of 1023 but allowed at 1024. Stop 2 is the
// first record after the header. In the inflating row, compress is record 2, so stop 34 is the
// 32nd record of the section, at 32 * 4104 = 131,328 unpacked bytes; with a ratio of 5 all 262,656
// pass.
TEST(Importer, StopsAtItsReadLimitsOnlyForTheBytesItTakes) {
    const std::string body = "4000 hex " + std::string(2048, 'a') + "\n";
    // The third row declares 4294967295 bytes for compress and endcompress against a limit of 64
    // and still reads to the end, since a declared size alone does not count.
    const LimitCase kCases[] = {
        {"a body past the record limit", std::string(kHeader) + body + "eof\n", Limits(1023, 0),
         ReadLimitStop::kRecord, 2},
        {"a body at the record limit", std::string(kHeader) + body + "eof\n", Limits(1024, 0),
         ReadLimitStop::kNone, 0},
        {"section records whose size fields are not read",
         std::string(kHeader) +
             "compress size! 4294967295 u32 0 {\n4000\nendcompress size! 4294967295\n}\neof\n",
         Limits(64, 1), ReadLimitStop::kNone, 0},
        {"sections unpacking past the ratio", InflatingSection(), Limits(0, 2),
         ReadLimitStop::kInflate, 34},
        {"sections unpacking within the ratio", InflatingSection(), Limits(0, 5),
         ReadLimitStop::kNone, 0},
    };
    for (const LimitCase &c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchFile document(DocumentOf(c.nelText));
        CImporter importer;
        importer.SetReadLimits(c.limits);
        ASSERT_TRUE(importer.OpenFile(document.Path().c_str()));
        EXPECT_EQ(importer.ReadAllRecords(), c.stop == ReadLimitStop::kNone);
        EXPECT_EQ(importer.LimitStop(), c.stop);
        // Rows that expect no stop leave stoppedAt at 0, which is not compared.
        if (c.stop != ReadLimitStop::kNone) {
            EXPECT_EQ(importer.RecordFile()->SequenceCount(), c.stoppedAt);
        }
    }
}
