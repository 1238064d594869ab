// Imports a careless or hostile user asks for: outputs that are inputs, devices, links or
// folders; inputs that are FIFOs, devices, unreadable or huge; covers that are no pictures;
// templates past a limit; names with control bytes. Each is refused with its true reason, or
// done without harm, and leaves nothing behind.
#include "ImportTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace importtest {
namespace {

namespace fs = std::filesystem;

const std::string kProject = ProjectText("Night Songs", "", {"One", "Two"});
const char kTemplateStart[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n";
const std::string kJpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\xFF\xD9", 13);

std::string Companion(const std::string &templatePath) {
    return "<?TOLVASleevioImportFilter version \"1.0\" ?>\n<Sleevio><NelTemplate path=\"" +
           templatePath + "\"/></Sleevio>\n";
}

// A project whose companion names the template built from text, both in dir.
void ProjectWithTemplate(const Scratch &dir, const std::string &text) {
    WriteFile(dir / "album.toc", kProject);
    BuildDocument(text, dir / "Big.nel");
    WriteFile(dir / "album.xml", Companion(dir / "Big.nel"));
}

struct RefusalCase {
    const char *name;
    // Writes the project (and what it needs) into the folder.
    std::function<void(const Scratch &)> prepare;
    // Arguments after the project, {dir} standing for the folder.
    std::vector<std::string> options;
    // The message after "sleevio-import: {dir}/album.toc: ".
    std::string message;
};

std::string Expand(std::string text, const std::string &folder) {
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, folder);
    return text;
}

const RefusalCase kRefusals[] = {
    {"the project as its own output",
     [](const Scratch &dir) { WriteFile(dir / "album.toc", kProject); },
     {"-o", "{dir}/album.toc"},
     "{dir}/album.toc: cannot be written: it is the input {dir}/album.toc itself (name another "
     "output)"},
    {"a hard link of the project as output",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         fs::create_hard_link(dir / "album.toc", dir / "out.nel");
     },
     {"-o", "{dir}/out.nel"},
     "{dir}/out.nel: cannot be written: it is the input {dir}/album.toc itself (name another "
     "output)"},
    {"the cover as output",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
         WriteFile(dir / "front.jpg", kJpeg);
     },
     {"-o", "{dir}/front.jpg"},
     "{dir}/front.jpg: cannot be written: it is the input front.jpg itself (name another "
     "output)"},
    {"the companion's template as output",
     [](const Scratch &dir) { ProjectWithTemplate(dir, std::string(kTemplateStart) + "eof\n"); },
     {"-o", "{dir}/Big.nel"},
     "{dir}/Big.nel: cannot be written: it is the input {dir}/Big.nel itself (name another "
     "output)"},
    {"a folder as output",
     [](const Scratch &dir) { WriteFile(dir / "album.toc", kProject); },
     {"-o", "{dir}/"},
     "{dir}/: cannot be written: Is a directory"},
    {"a project that is a FIFO",
     [](const Scratch &dir) { mkfifo((dir / "album.toc").c_str(), 0600); },
     {},
     "cannot be read: not a regular file (a device, FIFO or socket)"},
    {"a project that is a link to a device",
     [](const Scratch &dir) { fs::create_symlink("/dev/zero", dir / "album.toc"); },
     {},
     "cannot be read: not a regular file (a device, FIFO or socket)"},
    {"a project past the project limit",
     [](const Scratch &dir) { WriteFile(dir / "album.toc", kProject); },
     {"--max-project", "10"},
     "the project file has 84 bytes, more than the project limit of 10 bytes (--max-project "
     "BYTES raises it)"},
    {"a cover that is a FIFO",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
         mkfifo((dir / "front.jpg").c_str(), 0600);
     },
     {},
     "the cover picture front.jpg cannot be read: not a regular file (a device, FIFO or "
     "socket)"},
    {"a cover that is a folder",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
         fs::create_directory(dir / "front.jpg");
     },
     {},
     "the cover picture front.jpg cannot be read: Is a directory"},
    {"a cover that is no picture",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "secret.txt", {"One"}));
         WriteFile(dir / "secret.txt", "root:x:0:0\n");
     },
     {},
     "the cover picture secret.txt is not a JPEG, PNG, BMP or GIF picture (--any-cover takes "
     "any file)"},
    {"a template record past the record limit",
     [](const Scratch &dir) {
         ProjectWithTemplate(dir, std::string(kTemplateStart) + "4000 hex " +
                                      std::string(4000, 'a') + "\neof\n");
     },
     {"--max-record", "1K"},
     "the template {dir}/Big.nel holds a record of 2000 bytes (record 2), more than the record "
     "limit of 1024 bytes (--max-record BYTES raises it)"},
    {"a compressed template past the decompression limit",
     [](const Scratch &dir) {
         std::string text = std::string(kTemplateStart) + "compress u32 0 {\n";
         for (int i = 0; i < 64; ++i)
             text += "4000 hex " + std::string(8192, '0') + "\n";
         ProjectWithTemplate(dir, text + "endcompress\n}\neof\n");
     },
     {"--max-ratio", "2"},
     "the template {dir}/Big.nel unpacks into more than 2 times its size by record 34, past the "
     "decompression limit (--max-ratio N raises it)"},
    {"a document past the output limit",
     [](const Scratch &dir) { WriteFile(dir / "album.toc", kProject); },
     {"--max-output", "100"},
     "the document would pass the output limit of 100 bytes (--max-output BYTES raises it)"},
};

TEST(SleevioImportHostile, RefusesWithTheTrueReasonAndLeavesEverythingAsItWas) {
    for (const RefusalCase &refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        Scratch dir;
        refusal.prepare(dir);
        const std::vector<std::string> before = dir.Files();
        std::vector<std::string> arguments = {"--module", ModulePath(), dir / "album.toc"};
        for (const std::string &option : refusal.options)
            arguments.push_back(Expand(option, dir.Path()));
        std::vector<std::string> contents;
        for (const std::string &name : before)
            contents.push_back(fs::is_regular_file(dir / name) ? ReadFile(dir / name) : "");

        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  Expand("sleevio-import: {dir}/album.toc: " + refusal.message + "\n", dir.Path()));
        EXPECT_EQ(dir.Files(), before);
        for (size_t i = 0; i < before.size(); ++i) {
            if (fs::is_regular_file(dir / before[i])) {
                EXPECT_EQ(ReadFile(dir / before[i]), contents[i]) << before[i];
            }
        }
    }
}

TEST(SleevioImportHostile, RefusesAProjectPathLongerThanTheFilterTakes) {
    Scratch dir;
    const std::string deep = dir / std::string(120, 'd') + "/" + std::string(120, 'e');
    WriteFile(deep + "/album.toc", kProject);
    const ToolRun run =
        RunTool({"--module", ModulePath(), deep + "/album.toc", "-o", dir / "a.nel"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bytes, more than the 255 the filter takes"), std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(dir / "a.nel"));
    const ToolRun check = RunTool({"--module", ModulePath(), "--check", deep + "/album.toc"});
    EXPECT_EQ(check.out, deep + "/album.toc: 0\n");
    EXPECT_NE(check.err.find("warning: its path has"), std::string::npos) << check.err;
}

TEST(SleevioImportHostile, WarnsWithTheReasonWhenTheCompanionCannotBeRead) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    ASSERT_EQ(mkfifo((dir / "album.xml").c_str(), 0600), 0);
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "album.toc"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "sleevio-import: " + dir / "album.toc" +
                           ": warning: album.xml cannot be read: not a regular file (a device, "
                           "FIFO or socket); the default template is used\n");
    EXPECT_TRUE(Exists(dir / "album.nel"));
}

TEST(SleevioImportHostile, TakesAnyCoverDataWhenAskedTo) {
    Scratch dir;
    WriteFile(dir / "album.toc", ProjectText("Night Songs", "notes.txt", {"One"}));
    WriteFile(dir / "notes.txt", "not a picture");
    const ToolRun run = RunTool({"--module", ModulePath(), "--any-cover", dir / "album.toc"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFile(dir / "album.nel").find("not a picture"), std::string::npos);
}

TEST(SleevioImportHostile, WritesThroughLinksAndToFifosWithoutReplacingThem) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    WriteFile(dir / "real/album.nel", "old");
    fs::create_symlink("real/album.nel", dir / "link.nel");
    const ToolRun toLink =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", dir / "link.nel"});
    EXPECT_EQ(toLink.status, 0) << toLink.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.nel"));
    EXPECT_EQ(ReadFile(dir / "real/album.nel").compare(0, 4, "NELT"), 0);

    // A FIFO stands for a device: a system device would be lost to a regression, replaced by
    // a file when the tests run as root.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFile(dir / "fifo"); });
    const ToolRun toFifo =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", dir / "fifo"});
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(received, ReadFile(dir / "real/album.nel"));
    EXPECT_TRUE(fs::is_regular_file(dir / "real/album.nel"));
    EXPECT_EQ(dir.Files().size(), 4u); // the project, the link, its target and the FIFO
}

TEST(SleevioImportHostile, WritesWhereverTheOutputAndTheTemporaryFolderAre) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    // An output path past 255 bytes, read back after the import wherever it lies.
    const std::string deep = dir / std::string(150, 'o') + "/" + std::string(150, 'p');
    fs::create_directories(deep);
    const ToolRun toDeep =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", deep + "/a.nel"});
    EXPECT_EQ(toDeep.status, 0) << toDeep.err;
    EXPECT_TRUE(Exists(deep + "/a.nel"));
    // A relative temporary folder, while the import runs in the project's folder.
    const std::string previous = fs::current_path().string();
    fs::current_path(dir.Path());
    fs::create_directory("tmp");
    ScopedEnvironment environment;
    environment.Set("TMPDIR", "tmp");
    const ToolRun toOutput = RunTool({"--module", ModulePath(), dir / "album.toc", "-o", "-"});
    fs::current_path(previous);
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, ReadFile(deep + "/a.nel"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST(SleevioImportHostile, ABrokenPipeOnStandardOutputLeavesNoTemporaryFile) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    fs::create_directory(dir / "tmp");
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        close(pipe[0]);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(pipe[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            std::signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL);
            setenv("TMPDIR", (dir / "tmp").c_str(), 1);
            // The module beside the program, with its templates.
            execl(SLEEVIO_IMPORT_PROGRAM, SLEEVIO_IMPORT_PROGRAM, (dir / "album.toc").c_str(), "-o",
                  "-", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipe[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool ended = ignored ? WIFEXITED(status) && WEXITSTATUS(status) == 1
                                   : WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE;
        EXPECT_TRUE(ended) << status;
        EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

TEST(SleevioImportHostile, ShowsControlBytesOfNamesEscaped) {
    Scratch dir;
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "bad\x1b[2Jname\x07.toc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "sleevio-import: " + dir / "bad\\x1b[2Jname\\x07.toc" + ": no such project\n");
}

} // namespace
} // namespace importtest
