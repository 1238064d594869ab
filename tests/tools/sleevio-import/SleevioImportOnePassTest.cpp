// The tool imports what its module imports, byte for byte, reading the template only through
// the module: records whose size fields the engine does not use pass, the limits stop the
// module's own reading, and the template is opened no more often than the module opens it.
#include "ImportTestSupport.h"

#include "FilterModule.h"
#include "platform/bstr.h"
#include "platform/streams.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace importtest {
namespace {

const char kTemplateStart[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n";

std::string Companion(const std::string &templatePath) {
    return "<?TOLVASleevioImportFilter version \"1.0\" ?>\n<Sleevio><NelTemplate path=\"" +
           templatePath + "\"/></Sleevio>\n";
}

// A project and a companion naming the template built from text, all in dir.
void ProjectWithTemplate(const Scratch &dir, const std::string &text) {
    WriteFile(dir / "album.toc", ProjectText("Night Songs", "", {"One", "Two"}));
    BuildDocument(text, dir / "Section.nel");
    WriteFile(dir / "album.xml", Companion(dir / "Section.nel"));
}

// The document the module writes for the project when a bare host asks it: class object,
// filter, DoImport into memory. Empty when the import fails.
std::string ModuleDocument(const std::string &project) {
    host::FilterModule module;
    std::string error;
    EXPECT_TRUE(module.Load(ModulePath(), &error)) << error;
    IKPFilter *filter = module.CreateFilter(&error);
    EXPECT_NE(filter, nullptr) << error;
    IStream *stream = nullptr;
    if (filter == nullptr || FAILED(platform::CreateMemoryStream(&stream))) {
        if (filter != nullptr)
            filter->Release();
        return std::string();
    }
    std::u16string name(project.begin(), project.end());
    platform::BstrHolder text(SysAllocString(platform::AsOle(name.c_str())));
    const HRESULT result = filter->DoImport(text.Get(), stream, nullptr);
    filter->Release();
    std::string bytes;
    LARGE_INTEGER start;
    start.QuadPart = 0;
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    char buffer[4096];
    ULONG got = 0;
    while (SUCCEEDED(result) && stream->Read(buffer, sizeof buffer, &got) == S_OK && got > 0)
        bytes.append(buffer, got);
    stream->Release();
    return bytes;
}

struct SectionCase {
    const char *name;
    const char *start; // the compression start record's size field, as nel writes it
    const char *end;   // the compression end record's
};

// Neither record frames a body the reader reads: the start record is followed by its 4-byte
// body whatever its size field says, the end record's size field is never used.
const SectionCase kSections[] = {
    {"a start record that says 0 bytes", "size! 0", ""},
    {"a start record that says 8 bytes", "size! 8", ""},
    {"a start record that says 0xFFFFFFFF bytes", "size! 4294967295", ""},
    {"an end record that says 4 bytes", "", "size! 4"},
    {"an end record that says 0xFFFFFFFF bytes", "", "size! 4294967295"},
};

TEST(SleevioImportOnePass, GivesTheModulesBytesForSectionRecordsWhoseSizesAreNotRead) {
    for (const SectionCase &section : kSections) {
        SCOPED_TRACE(section.name);
        Scratch dir;
        ProjectWithTemplate(dir, std::string(kTemplateStart) + "compress " + section.start +
                                     " u32 0 {\n2201 wchars \"#TXT_TITLE\"\n4000 hex " +
                                     std::string(64, '7') + "\nendcompress " + section.end +
                                     "\n}\neof\n");
        const std::string expected = ModuleDocument(dir / "album.toc");
        ASSERT_FALSE(expected.empty());

        const ToolRun run =
            RunTool({"--module", ModulePath(), dir / "album.toc", "-o", dir / "album.nel"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadFile(dir / "album.nel"), expected);
        // The limits apply to what the engine reads, which stays far below them here.
        const ToolRun limited = RunTool({"--module", ModulePath(), "--max-record", "1K",
                                         "--max-ratio", "1", dir / "album.toc", "-o", "-"});
        EXPECT_EQ(limited.status, 0) << limited.err;
        EXPECT_EQ(limited.out, expected);
    }
}

// Counts the opens of one file while it is watched. Closes are watched too: the system merges
// an event into the one before it when they are the same, and an open always follows a close.
class OpenCounter {
public:
    explicit OpenCounter(const std::string &path)
        : m_nQueue(inotify_init1(IN_NONBLOCK)),
          m_nWatch(inotify_add_watch(m_nQueue, path.c_str(), IN_OPEN | IN_CLOSE)) {
        EXPECT_GE(m_nWatch, 0) << path;
    }
    ~OpenCounter() { close(m_nQueue); }
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;

    // The opens since the last call.
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(m_nQueue, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + got;) {
                const inotify_event *event = reinterpret_cast<const inotify_event *>(at);
                opens += (event->mask & IN_OPEN) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int m_nQueue;
    int m_nWatch;
};

TEST(SleevioImportOnePass, OpensTheTemplateOnlyWhereTheModuleOpensIt) {
    Scratch dir;
    ProjectWithTemplate(dir, std::string(kTemplateStart) + "compress u32 0 {\n2201 wchars " +
                                 "\"#TXT_TITLE\"\nendcompress\n}\neof\n");
    OpenCounter counter(dir / "Section.nel");
    ModuleDocument(dir / "album.toc");
    const int moduleOpens = counter.Take();
    EXPECT_GT(moduleOpens, 0);

    const ToolRun run =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", dir / "album.nel"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(counter.Take(), moduleOpens);
    // A template past a limit is read again for the reason, but only after the import failed.
    const ToolRun refused = RunTool({"--module", ModulePath(), "--max-record", "10",
                                     dir / "album.toc", "-o", dir / "refused.nel"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("more than the record limit of 10 bytes"), std::string::npos)
        << refused.err;
    EXPECT_GT(counter.Take(), moduleOpens);
    EXPECT_FALSE(Exists(dir / "refused.nel"));
}

} // namespace
} // namespace importtest
