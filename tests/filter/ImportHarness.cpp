// Helpers of the import tests: templates in scratch directories, project files, the output
// read back through the engine's reader, and a host stream that runs out of room.
#include "ImportHarness.h"

#include "NelBuild.h"
#include "NelFormat.h"
#include "NelText.h"
#include "file/OleStream.h"
#include "platform/streams.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"

#include <filesystem>

namespace importtest {

namespace {

// Writes UTF-16 with the low byte first on any machine: 'A' (0x0041) becomes 41 00. A terminator
// adds two zero bytes.
void PutUnits(const std::u16string &text, bool terminated, Bytes *body) {
    for (char16_t unit : text) {
        body->push_back(static_cast<uint8>(unit & 0xFF));
        body->push_back(static_cast<uint8>(unit >> 8));
    }
    if (terminated) {
        body->push_back(0);
        body->push_back(0);
    }
}

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not expanded again.
void Replace(std::string *text, const std::string &from, const std::string &to) {
    for (size_t at = text->find(from); at != std::string::npos;
         at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

// Collects every record a reader reads: the consumed ones through the observer, the others
// through the default handler's callback.
class RecordCollector : public CNeltFileObserver {
public:
    // The list is borrowed and must outlive the collector.
    explicit RecordCollector(Records *records) : m_pRecords(records) {}

    void RecordRead(const CNeltFileRecord &record) override { Add(record); }
    // No body is given here, so the record is kept with an empty one. If its body was not empty in
    // the document, the size check in ReadRecords fails.
    void StreamedRecordHandled(uint32 tag, uint32, int32, BOOL) override {
        m_pRecords->push_back({tag, {}});
    }
    // Static so that it can serve as a plain function pointer; the context is the collector given
    // to SetRecordCallback.
    static int32 OnRecord(void *context, CNeltFileRecord *record) {
        static_cast<RecordCollector *>(context)->Add(*record);
        return 0;
    }

private:
    // Copies the body, so the list does not depend on the reader's record. A null body becomes an
    // empty one.
    void Add(const CNeltFileRecord &record) {
        const uint8 *body = record.Body();
        m_pRecords->push_back(
            {record.Tag(), body != nullptr ? Bytes(body, body + record.BodySize()) : Bytes()});
    }

    Records *m_pRecords;
};

// Passes reads and writes to an inner stream until the write budget is used up. Created with one
// reference, it deletes itself on the last Release.
class FillingStream : public IStream {
public:
    // Takes over the caller's reference to the inner stream without adding one. The list of writes
    // may be null; otherwise it must outlive the stream.
    FillingStream(IStream *inner, uint32 budget, std::vector<ULONG> *writes)
        : m_pInner(inner), m_nBudget(budget), m_pWrites(writes) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) ||
            IsEqualIID(riid, IID_IStream)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefCount; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because no member may be read after the object deletes
        // itself.
        const ULONG count = --m_nRefCount;
        if (count == 0) {
            m_pInner->Release();
            delete this;
        }
        return count;
    }
    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override {
        return m_pInner->Read(buffer, count, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override {
        // Cleared first, so a refused write reports 0 bytes.
        if (written != nullptr)
            *written = 0;
        // Noted before the budget check, so the list holds refused writes too.
        if (m_pWrites != nullptr)
            m_pWrites->push_back(count);
        // A write is taken whole or not at all, and the first refusal ends the budget. With 700
        // bytes, a write of 512 leaves 188, a second 512 is refused, and after it even 100 bytes
        // are refused.
        if (count > m_nBudget) {
            m_nBudget = 0;
            return STG_E_MEDIUMFULL;
        }
        m_nBudget -= count;
        return m_pInner->Write(buffer, count, written);
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *reached) override {
        return m_pInner->Seek(move, origin, reached);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
        return m_pInner->SetSize(size);
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream *, ULARGE_INTEGER, ULARGE_INTEGER *,
                                     ULARGE_INTEGER *) override {
        return E_NOTIMPL;
    }
    // Not bound by the budget: once the stream is full, a commit still gives the inner stream's
    // answer.
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override { return m_pInner->Commit(flags); }
    HRESULT STDMETHODCALLTYPE Revert() override { return m_pInner->Revert(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG *statistics, DWORD flags) override {
        return m_pInner->Stat(statistics, flags);
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream **clone) override {
        *clone = nullptr;
        return E_NOTIMPL;
    }

private:
    // Private, so the stream cannot be put on the stack or deleted from outside; Release is the
    // way to end it.
    virtual ~FillingStream() = default;

    IStream *m_pInner;
    uint32 m_nBudget;
    std::vector<ULONG> *m_pWrites;
    ULONG m_nRefCount = 1;
};

} // namespace

// GoogleTest compares whole lists of records through this operator, which is found because it
// shares the namespace of Record.
bool operator==(const Record &a, const Record &b) {
    return a.tag == b.tag && a.body == b.body;
}

// GoogleTest finds this by name and argument type and uses it to print records in failed
// comparisons, in a form close to the template text.
void PrintTo(const Record &record, std::ostream *out) {
    *out << record.tag;
    const uint8 *body = record.body.data();
    const size_t size = record.body.size();
    // A text body of odd length cannot be split into two-byte units, so it is shown as hex
    // instead.
    if (record.tag == kTagText && size % 2 == 0) {
        *out << " wchars " << nel::QuoteUnits(nel::UnitRun::Pairs(body, size / 2));
    } else if (size > 0) {
        *out << " hex " << nel::HexBytes(body, size);
    }
}

Record TextRecord(const std::u16string &text) {
    Record record{kTagText, {}};
    PutUnits(text, false, &record.body);
    return record;
}

Record TagRecord(uint32 tag) {
    return {tag, {}};
}

// In the test of the rich template this stands in the output where the template has its atomic
// record: four bytes long like that record's value, but all zero.
Record FillerRecord() {
    return {12, {0, 0, 0, 0}};
}

// The terminator separates the name from the picture. For "#JPG_COVER1.JPG" the name takes 30
// bytes and the terminator 2, so the 13 bytes of CoverBytes start at offset 32 of a 45-byte body.
Record PictureRecord(const std::u16string &name, const Bytes &bytes) {
    Record record{kTagPicture, {}};
    PutUnits(name, true, &record.body);
    record.body.insert(record.body.end(), bytes.begin(), bytes.end());
    return record;
}

// The fixed part matches the template header's "QVD" and 1, 0, 0 as little-endian numbers, 15
// bytes. The texts differ from kTemplateHeader, so a comparison shows whether the filter wrote its
// own header or let the template's through. With the three zero-terminated texts the body has 34
// bytes.
Record OutputHeader() {
    Record record{kTagFileHeader, {'Q', 'V', 'D', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (const char *text : {"SleevioFilter", "1.0", ""}) {
        const std::string bytes(text);
        record.body.insert(record.body.end(), bytes.begin(), bytes.end());
        record.body.push_back(0);
    }
    return record;
}

// Puts four empty records between neighbouring lines and none before the first or after the last:
// three lines give 3 + 2 * 4 = 11 records.
Records Lines(std::initializer_list<std::u16string> lines) {
    Records records;
    for (const std::u16string &line : lines) {
        if (!records.empty()) {
            for (uint32 tag : {2203u, 0u, 2200u, 1u})
                records.push_back(TagRecord(tag));
        }
        records.push_back(TextRecord(line));
    }
    return records;
}

Records Join(std::initializer_list<Records> parts) {
    Records all;
    for (const Records &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Returns true only if the document was read to its end without an error and the records account
// for all of its bytes. On failure the list keeps what was collected up to then.
bool ReadRecords(const Bytes &document, Records *records) {
    records->clear();
    IStream *stream = nullptr;
    if (FAILED(platform::CreateMemoryStreamOn(document.data(), uint32(document.size()), &stream)))
        return false;
    // The stream file releases the reference when it is closed.
    VkOleStream file(stream, 1024, FALSE, FALSE);
    RecordCollector collector(records);
    CNeltFile reader;
    bool read = reader.PrepareHandlers() && reader.OpenForReading(&file);
    // Both routes to the collector must be set before the first record is read, or the records
    // read until then would be lost to the list.
    reader.SetObserver(&collector);
    reader.SetRecordCallback(&collector, &RecordCollector::OnRecord);
    while (read && !reader.IsEndOfFile())
        read = reader.ReadNextRecord();
    // The reader is closed before the file it reads from.
    reader.Close();
    file.CloseFile();
    // Nothing may follow the end-of-file record: the signature and 8 bytes a record before it.
    size_t size = 8;
    // For example, the 34-byte output header, one empty record and the end record make 8 + 42 + 8
    // + 8 = 66 bytes.
    for (const Record &record : *records)
        size += 8 + record.body.size();
    return read && size == document.size();
}

// Checks the frame around the content and strips it.
Records ContentOf(const Bytes &output) {
    Records records;
    EXPECT_TRUE(ReadRecords(output, &records));
    // With fewer than two records the range returned below would run backwards. Exactly two give
    // an empty content.
    if (records.size() < 2) {
        ADD_FAILURE() << "no header and end-of-file record";
        return {};
    }
    EXPECT_EQ(OutputHeader(), records.front());
    EXPECT_EQ(TagRecord(3), records.back());
    return Records(records.begin() + 1, records.end() - 1);
}

// Turns the readable template text into its binary form and writes that. Errors are reported but
// do not stop the function, so the file is written even then.
std::string ScratchDirectory::WriteNel(const std::string &name, const std::string &nelText) const {
    nel::Document document;
    std::string error;
    Bytes bytes;
    EXPECT_TRUE(nel::ParseText(nelText, name, Path(), &document, &error)) << error;
    EXPECT_TRUE(nel::BuildDocument(document, &bytes, &error)) << error;
    return Write(name, bytes);
}

const char kTemplateHeader[] = "header chars \"QVD\" u32 1 0 0 text \"Tmpl\" \"2.0\" \"\"\n";

// Replaces %D by the scratch directory, which gives the project text absolute paths to files that
// the test creates there.
void ProjectFiles::Toc(const std::string &text) const {
    std::string contents = text;
    Replace(&contents, "%D", Path());
    Write(std::string("project") + kProjectExtension, contents);
}

// Adds a valid header and the end record. The line break before "eof" lets the caller leave out
// the last one.
void ProjectFiles::Template(const std::string &records) const {
    TemplateText(std::string(kTemplateHeader) + records + "\neof\n");
}

// Takes the text as it stands, with nothing added, so a test can leave out or damage any part of
// the template. The companion is then pointed at the result.
void ProjectFiles::TemplateText(const std::string &nelText) const {
    Companion(WriteNel("template.nel", nelText));
}

// The path goes into the XML without escaping, so it must not contain quotes, ampersands or angle
// brackets.
void ProjectFiles::Companion(const std::string &path) const {
    Write(std::string("project") + kCompanionExtension,
          "<?TOLVASleevioImportFilter version \"1.0\" ?><Sleevio><NelTemplate path=\"" + path +
              "\"/></Sleevio>");
}

// Must be written through Toc, which fills in %D. The cover file it names is not created along
// with it; a test that needs the picture writes cover.jpg itself.
const char kFullProject[] = "TITLE \"Blue Train\"\n"
                            "NAME \"Disc 1\"\n"
                            "COVERBMP %D/cover.jpg\n"
                            "INDEX AT 00:00:00 \"Blue Train\"\n"
                            "INDEX AT 10:43:12 \"Moment's Notice\"\n"
                            "INDEX AT 19:53:40 \"Locomotion\"\n";

Bytes CoverBytes() {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};
}

// Widens char by char, which is right for ASCII alone. The caller frees the result.
BSTR AsciiBstr(const std::string &text) {
    const std::u16string wide(text.begin(), text.end());
    return SysAllocStringLen(platform::AsOle(wide.data()), uint32(wide.size()));
}

// The stream is passed on unchecked, so a test can hand the filter a null one.
HRESULT ImportInto(IKPFilter *filter, const std::string &name, IStream *stream) {
    BSTR bstr = AsciiBstr(name);
    const HRESULT result = filter->DoImport(bstr, stream, nullptr);
    SysFreeString(bstr);
    return result;
}

HRESULT Import(IKPFilter *filter, const std::string &name, Bytes *output, IKPFCallback *callback) {
    return ImportUnits(filter, std::u16string(name.begin(), name.end()), output, callback);
}

// The output is filled whatever the import returns, so a failed import shows what it had written.
// It stays empty if no stream could be made.
HRESULT ImportUnits(IKPFilter *filter, const std::u16string &name, Bytes *output,
                    IKPFCallback *callback) {
    output->clear();
    IStream *stream = nullptr;
    EXPECT_EQ(S_OK, platform::CreateMemoryStream(&stream));
    if (stream == nullptr)
        return E_UNEXPECTED;
    BSTR bstr = SysAllocStringLen(platform::AsOle(name.data()), uint32(name.size()));
    const HRESULT result = filter->DoImport(bstr, stream, callback);
    SysFreeString(bstr);
    *output = StreamBytes(stream);
    stream->Release();
    return result;
}

// Rewinds first, because an import leaves the position behind the bytes it wrote. The position is
// at the end again afterwards.
Bytes StreamBytes(IStream *stream) {
    Bytes bytes;
    LARGE_INTEGER start = {};
    EXPECT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
    uint8 buffer[4096];
    ULONG count = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &count)) && count > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    return bytes;
}

// Returns a stream with one reference for the caller, or null. A budget of 0xFFFFFFFF is in
// practice no limit, which suits tests that just want the list of writes.
IStream *CreateFillingStream(uint32 budget, std::vector<ULONG> *writes) {
    IStream *inner = nullptr;
    if (FAILED(platform::CreateMemoryStream(&inner)))
        return nullptr;
    return new FillingStream(inner, budget, writes);
}

const std::vector<FailureCase> &ImportFailureCases() {
    // A template large enough for the stream to be written several times before the last
    // flush.
    static const std::string large = "4000 hex " + std::string(3000, 'a') + "\neof\n";
    // Static like the text above: the cases keep pointers into that string, so both must live
    // equally long.
    static const std::vector<FailureCase> cases = {
        {"a name that does not end in .toc", "eof\n", "project.TOC", FailureCase::kMemoryStream},
        {"no stream", "eof\n", "project.toc", FailureCase::kNoStream},
        {"a template that is a directory", nullptr, "project.toc", FailureCase::kMemoryStream},
        {"a template without the signature", "signature chars \"NELX\" hex a3a30d0a\neof\n",
         "project.toc", FailureCase::kMemoryStream},
        {"a template shorter than the signature", "signature chars \"NEL\"\n", "project.toc",
         FailureCase::kMemoryStream},
        {"a record that the template cuts short", "2201 size! 100 wchars \"x\"\n", "project.toc",
         FailureCase::kMemoryStream},
        {"a template without its end-of-file record", "2201 wchars \"x\"\n", "project.toc",
         FailureCase::kMemoryStream},
        {"a cover picture that is missing", "67 wtext \"#JPG_COVER1.JPG\" hex 01\neof\n",
         "project.toc", FailureCase::kMemoryStream},
        {"a host stream that takes nothing", "eof\n", "project.toc", FailureCase::kFullStream},
        {"a host stream that fills up", large.c_str(), "project.toc", FailureCase::kFillingStream},
        {"a host stream that refuses the last flush", large.c_str(), "project.toc",
         FailureCase::kStreamShortOfTheLastByte},
    };
    return cases;
}

// Builds a fresh project for the case, runs the import in the way the case asks for and returns
// its result for the caller to judge. cover.jpg is never written here, which is what makes the
// missing-cover case fail.
HRESULT ImportFailureCase(IKPFilter *filter, const FailureCase &failure) {
    ProjectFiles project;
    project.Toc(kFullProject);
    // A null text stands for the template that is a directory: the companion is given the path of
    // a folder.
    if (failure.nel == nullptr) {
        std::filesystem::create_directory(project.Path() + "/folder.nel");
        project.Companion(project.Path() + "/folder.nel");
    } else {
        const std::string text = failure.nel;
        // A text that starts with its own signature line is used unchanged, others get the
        // standard header. No end record is added, so a case can lack one.
        project.TemplateText(text.rfind("signature", 0) == 0 ? text : kTemplateHeader + text);
    }
    const std::string name = project.Path() + "/" + failure.name;
    // A name differing only in case is the project itself where names ignore case (Windows).
    if (name != project.TocPath() && !std::filesystem::exists(name))
        std::filesystem::copy_file(project.TocPath(), name);
    Bytes whole;
    uint32 budget = 0;
    switch (failure.stream) {
    case FailureCase::kMemoryStream:
        return Import(filter, name, &whole);
    case FailureCase::kNoStream:
        return ImportInto(filter, name, nullptr);
    // The budget stays 0, so the first write that carries any bytes is refused.
    case FailureCase::kFullStream:
        break;
    case FailureCase::kFillingStream:
    case FailureCase::kStreamShortOfTheLastByte:
        // A first import into an unlimited stream measures the document. The size holds for the
        // second run because one object writes the same document each time.
        EXPECT_EQ(S_OK, Import(filter, name, &whole)) << failure.what;
        budget = uint32(whole.size());
        // The large case makes 8 + 42 + 1508 + 8 = 1566 bytes, sent in writes of 512. Half, 783,
        // takes one write and refuses the second; 1565 takes three and leaves 29 for a last piece
        // of 30, so just the final flush fails.
        budget = failure.stream == FailureCase::kFillingStream ? budget / 2 : budget - 1;
        break;
    }
    IStream *stream = CreateFillingStream(budget);
    // E_UNEXPECTED differs from the E_FAIL that the tests expect, so a stream that could not be
    // made is not mistaken for the failure under test.
    const HRESULT result = stream != nullptr ? ImportInto(filter, name, stream) : E_UNEXPECTED;
    if (stream != nullptr)
        stream->Release();
    return result;
}

} // namespace importtest
