// The import driver: the document framed by the filter's own header and an end-of-file
// record, the same document from every import of one object, every cause of failure giving
// E_FAIL (the host's stream refusing any write, its last flush included), and memory running
// out anywhere on the way.
#include "filter/Filter.h"

#include "ImportHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <numeric>

// Nothrow allocations fail on request here, for the test of memory running out. They are the
// engine's and the filter's own: the standard library's containers allocate through the
// throwing forms, which are left alone, and so are the deletes they all pair with.
namespace {
long g_nFailAt = 0;
long g_nCount = 0;
bool g_bFailed = false;

bool ShouldFail() {
    if (g_nFailAt == 0 || ++g_nCount != g_nFailAt)
        return false;
    g_bFailed = true;
    return true;
}
} // namespace

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    if (ShouldFail())
        return nullptr;
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    if (ShouldFail())
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

namespace {

using namespace importtest;

class ProgressCounter : public IKPFCallback {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Progress(LONG) override {
        ++m_nCalls;
        return S_OK;
    }

    int m_nCalls = 0;
};

// A template of every kind of placeholder, with records the engine consumes.
const char kRichTemplate[] = "atomic u32 4000\n"
                             "down\n"
                             "2201 wchars \"#TXT_TITLE\"\n"
                             "2201 wchars \"#2\"\n"
                             "67 wtext \"#JPG_COVER1.JPG\" hex 01\n"
                             "4000 hex 0a000000\n"
                             "up\n";

void WriteRichProject(const ProjectFiles &project) {
    project.Toc(kFullProject);
    project.Write("cover.jpg", CoverBytes());
    project.Template(kRichTemplate);
}

TEST(ImportDriver, FramesTheTemplatesRecordsWithItsOwnHeaderAndAnEndRecord) {
    ProjectFiles project;
    project.Toc(kFullProject);
    project.Template("down\n4000 hex 0a000000\nup\n");
    CFilter filter(nullptr);
    Bytes output;
    ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &output));
    Records records;
    ASSERT_TRUE(ReadRecords(output, &records));
    const Records expected = {
        OutputHeader(), TagRecord(1), {4000, {0x0A, 0, 0, 0}}, TagRecord(0), TagRecord(3)};
    EXPECT_EQ(expected, records);
}

TEST(ImportDriver, WritesTheSameDocumentForEveryImportOfOneObject) {
    ProjectFiles project;
    WriteRichProject(project);
    CFilter filter(nullptr);
    ProgressCounter progress;
    Bytes first;
    Bytes second;
    ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &first, &progress));
    ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(0, progress.m_nCalls);
    const Records expected = Join(
        {{FillerRecord(), TagRecord(1), TextRecord(u"Blue Train")},
         Lines({u"Blue Train", u"Moment's Notice", u"Locomotion"}),
         {PictureRecord(u"#JPG_COVER1.JPG", CoverBytes()), {4000, {0x0A, 0, 0, 0}}, TagRecord(0)}});
    EXPECT_EQ(expected, ContentOf(second));
}

TEST(ImportDriver, HandsTheHostItsDocumentInWritesOf512Bytes) {
    // Records copied from the template in runs (here stretches of 57 KB) go through the same
    // 512-byte buffer as records written one by one: the host sees full buffers and one last
    // piece.
    ProjectFiles project;
    project.Toc(kFullProject);
    std::string records;
    for (int i = 0; i < 2000; ++i) {
        records += "4000 hex " + std::string(2 * (1 + i % 97), 'a') + "\n";
        if (i % 1000 == 999)
            records += "2201 wchars \"#TXT_TITLE\"\n";
    }
    project.Template(records);
    CFilter filter(nullptr);
    std::vector<ULONG> writes;
    IStream *stream = CreateFillingStream(0xFFFFFFFFu, &writes);
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(S_OK, ImportInto(&filter, project.TocPath(), stream));
    const Bytes output = StreamBytes(stream);
    stream->Release();
    ASSERT_GT(writes.size(), 100u);
    EXPECT_EQ(std::count(writes.begin(), writes.end() - 1, 512u), long(writes.size() - 1));
    EXPECT_EQ(std::accumulate(writes.begin(), writes.end(), size_t(0)), output.size());
}

TEST(ImportDriver, FailsForEveryCauseInItsWay) {
    for (const FailureCase &failure : ImportFailureCases()) {
        CFilter filter(nullptr);
        EXPECT_EQ(E_FAIL, ImportFailureCase(&filter, failure)) << failure.what;
    }
}

TEST(ImportDriver, FailsOrWritesAWholeDocumentWhereverMemoryRunsOut) {
    ProjectFiles project;
    WriteRichProject(project);
    int failures = 0;
    for (long failAt = 1;; ++failAt) {
        CFilter filter(nullptr);
        IStream *stream = CreateFillingStream(0xFFFFFFFFu);
        ASSERT_NE(nullptr, stream);
        g_nCount = 0;
        g_bFailed = false;
        g_nFailAt = failAt;
        const HRESULT result = ImportInto(&filter, project.TocPath(), stream);
        g_nFailAt = 0;
        const Bytes output = StreamBytes(stream);
        // The import holds no reference of its own once it has returned.
        stream->AddRef();
        EXPECT_EQ(1u, stream->Release()) << "allocation " << failAt;
        stream->Release();
        if (!g_bFailed) {
            EXPECT_EQ(S_OK, result);
            break;
        }
        if (result == S_OK) {
            Records records;
            EXPECT_TRUE(ReadRecords(output, &records)) << "allocation " << failAt;
        } else {
            EXPECT_EQ(E_FAIL, result) << "allocation " << failAt;
            ++failures;
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace
