// The tool's own readings of templates: --list-templates and --template read each one within
// the limits of an import, and one that cannot be read (past a limit, no regular file, a read the
// system fails, a link in a loop) is named with its true reason, at no more cost than the limits
// allow.
#include "ImportTestSupport.h"

#include <filesystem>
#include <sys/stat.h>

namespace importtest {
namespace {

namespace fs = std::filesystem;

const char kTemplateStart[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n";

// A user's template folder holding one template of each kind that cannot be read, and one that
// can: the folder is the user's for as long as the object lives.
class TemplateFolder {
public:
    TemplateFolder() {
        m_environment.Set("SLEEVIO_TEMPLATES", m_dir.Path().c_str());
        BuildDocument(std::string(kTemplateStart) + "2201 wchars \"#TXT_TITLE\"\neof\n",
                      m_dir / "Good.nel");
        BuildDocument(std::string(kTemplateStart) + "4000 hex " + std::string(4096, '0') +
                          "\neof\n",
                      m_dir / "Big.nel");
        // 200 records of 1000 bytes unpacked from a few hundred: more than 2 times the
        // smallest measure (64K), each within a record limit of 1K.
        std::string records;
        for (int i = 0; i < 200; ++i)
            records += "4000 hex " + std::string(2000, '0') + "\n";
        BuildDocument(std::string(kTemplateStart) + "compress u32 0 {\n" + records +
                          "endcompress\n}\neof\n",
                      m_dir / "Packed.nel");
        fs::create_directory(m_dir / "Folder.nel");
        EXPECT_EQ(mkfifo((m_dir / "Fifo.nel").c_str(), 0600), 0);
        // Reading a process's memory at offset 0, which no process maps, fails with EIO.
        fs::create_symlink("/proc/self/mem", m_dir / "Broken.nel");
        fs::create_symlink("Loop.nel", m_dir / "Loop.nel");
    }
    std::string operator/(const std::string &name) const { return m_dir / name; }

private:
    Scratch m_dir;
    ScopedEnvironment m_environment;
};

const std::string kRecordLimit = "holds a record of 2048 bytes (record 2), more than the record "
                                 "limit of 1024 bytes (--max-record BYTES raises it)";
// 130 records of 1008 bytes with their headers fit into 128K; the next one's body does not.
const std::string kRatioLimit = "unpacks into more than 2 times its size by record 133, past the "
                                "decompression limit (--max-ratio N raises it)";
const char kIoError[] = "cannot be read: Input/output error";
const char kLoop[] = "cannot be read: Too many levels of symbolic links";
const char kFolder[] = "cannot be read: Is a directory";
const char kNoFile[] = "cannot be read: not a regular file (a device, FIFO or socket)";

TEST(SleevioImportTemplates, ListsATemplateThatCannotBeReadWithTheReason) {
    const TemplateFolder folder;
    const struct {
        const char *name;
        std::string description;
    } cases[] = {
        {"Good", "a design with the title"},
        {"Big", "cannot be read: it " + kRecordLimit},
        {"Packed", "cannot be read: it " + kRatioLimit},
        {"Broken", kIoError},
        {"Loop", kLoop},
        {"Folder", kFolder},
        {"Fifo", kNoFile},
    };
    const ToolRun run = RunTool(
        {"--module", ModulePath(), "--list-templates", "--max-record", "1K", "--max-ratio", "2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string entry = std::string(c.name) + " (user)\n    " + c.description + "\n    " +
                                  (folder / (std::string(c.name) + ".nel")) + "\n";
        EXPECT_NE(run.out.find(entry), std::string::npos) << run.out;
    }
}

TEST(SleevioImportTemplates, RefusesATemplateGivenThatCannotBeReadSayingWhy) {
    const TemplateFolder folder;
    Scratch dir;
    WriteFile(dir / "album.cue", "TITLE \"Blue\"\nFILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n"
                                 "    INDEX 01 00:00:00\n");
    WriteFile(dir / "album.toc", ProjectText("Night Songs", "", {"One", "Two"}));
    const struct {
        const char *name;
        std::vector<std::string> arguments;
        // After "sleevio-import: ".
        std::string message;
    } cases[] = {
        {"a folder by its path",
         {"-t", folder / "Folder.nel", "--write-project"},
         "the template " + (folder / "Folder.nel") + " " + kFolder},
        {"a FIFO by its path",
         {"-t", folder / "Fifo.nel", "--write-project"},
         "the template " + (folder / "Fifo.nel") + " " + kNoFile},
        {"a device",
         {"-t", "/dev/null", "--write-project"},
         std::string("the template /dev/null ") + kNoFile},
        {"a folder by its name",
         {"-t", "Folder", "--write-project"},
         "the template " + (folder / "Folder.nel") + " " + kFolder},
        {"a link in a loop",
         {"-t", "Loop", "--write-project"},
         "the template " + (folder / "Loop.nel") + " " + kLoop},
        {"a file the system fails to read",
         {"-t", "Broken", "--write-project"},
         "the template " + (folder / "Broken.nel") + " " + kIoError},
        {"a record past --max-record",
         {"-t", "Big", "--write-project", "--max-record", "1K"},
         "the template " + (folder / "Big.nel") + " " + kRecordLimit},
        {"sections past --max-ratio",
         {"-t", "Packed", "--write-project", "--max-record", "1K", "--max-ratio", "2"},
         "the template " + (folder / "Packed.nel") + " " + kRatioLimit},
        // The filter's own reading fails, and the tool's reading gives the reason.
        {"a file the system fails to read, imported",
         {"-t", "Broken", dir / "album.toc"},
         dir / "album.toc" + ": the template " + (folder / "Broken.nel") + " " + kIoError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"--module", ModulePath(), "--codepage", "1252"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        if (arguments.back() != dir / "album.toc")
            arguments.push_back(dir / "album.cue");
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "sleevio-import: " + c.message + "\n");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"album.cue", "album.toc"}));
    }
}

} // namespace
} // namespace importtest
