// Imports a careless or hostile user asks for: outputs (documents, renderings, projects) that
// are inputs, devices, links another user planted or folders; inputs that are FIFOs, devices,
// unreadable, not text or huge; covers that are no pictures; templates past a limit; names with
// control bytes; signals. Each is refused with its true reason, or done without harm, and
// leaves nothing behind.
#include "ImportTestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace importtest {
namespace {

namespace fs = std::filesystem;

// The case of the project limit quotes the size of this text, 84 bytes. Another title or track
// changes that number.
const std::string kProject = ProjectText("Night Songs", "", {"One", "Two"});
// The header is record 1, so the first record a case appends is record 2 in the messages. The
// cases add their own end-of-file record.
const char kTemplateStart[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n";
// The length is given because the bytes include NULs, at which a plain C string would end.
const std::string kJpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\xFF\xD9", 13);

std::string Companion(const std::string &templatePath) {
    return "<?TOLVASleevioImportFilter version \"1.0\" ?>\n<Sleevio><NelTemplate path=\"" +
           templatePath + "\"/></Sleevio>\n";
}

// A project whose companion names the template built from text, both in dir.
void ProjectWithTemplate(const Scratch &dir, const std::string &text) {
    // The template is always Big.nel, the name that the messages and options of the cases repeat.
    WriteFile(dir / "album.toc", kProject);
    BuildDocument(text, dir / "Big.nel");
    WriteFile(dir / "album.xml", Companion(dir / "Big.nel"));
}

// The fields stand in the order in which the table fills them. A case without options gives an
// empty list, since the message comes after it.
struct RefusalCase {
    const char *name;
    // Writes the project (and what it needs) into the folder.
    std::function<void(const Scratch &)> prepare;
    // Arguments after the project, {dir} standing for the folder.
    std::vector<std::string> options;
    // The message after "sleevio-import: {dir}/PROJECT: ".
    std::string message;
    // Last and with a default, so that the cases on album.toc can leave it out. The cue sheet
    // cases set it.
    const char *project = "album.toc";
};

// The names in a folder, links left as they are.
std::vector<std::string> NamesIn(const std::string &folder) {
    std::vector<std::string> names;
    // The order of a directory iterator is unspecified, so the names are sorted before a test
    // compares them with a list. Folders below are not entered.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A regular file, links followed; false for a link that goes round.
bool IsRegular(const std::string &path) {
    // The overload with an error code returns false where the other would throw, as for a.wav
    // linked to itself.
    std::error_code failure;
    return fs::is_regular_file(path, failure);
}

// The folder must not contain {dir} itself, or the search from the beginning would find it again
// without end. The 5 is the length of {dir}.
std::string Expand(std::string text, const std::string &folder) {
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, folder);
    return text;
}

// The signature of a PNG file with no picture after it, which will do where the cover is to be
// refused as an output.
const std::string kPng("\x89PNG\r\n\x1A\n", 8);

// With a single FILE no length is needed to place a track, so a.wav need not exist: other tests
// import this sheet without it.
const std::string kOneFile =
    "TITLE \"Blue Rooms\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";

// A sheet of two FILEs: the first one's length places the second on the disc.
const std::string kTwoFiles = "TITLE \"Blue Rooms\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\n"
                              "INDEX 01 00:00:00\nFILE \"b.wav\" WAVE\nTRACK 02 AUDIO\n"
                              "INDEX 01 00:00:00\n";
const std::string kFirstFile = "line 5: FILE \"b.wav\" follows FILE \"a.wav\", whose length is "
                               "needed to place it on the disc: the file {dir}/a.wav cannot be "
                               "read: ";

// UTF-16LE without its byte-order mark: every other byte a NUL.
std::string Utf16WithoutMark(const std::string &text) {
    std::string bytes;
    // The text "TI" becomes the bytes T, NUL, I, NUL, which is right for ASCII. The braces matter:
    // they make a string of two characters, while parentheses would make c copies of NUL.
    for (const char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

// Reading /proc/self/mem from offset 0, which no process maps, fails with EIO.
const char kUnreadable[] = "/proc/self/mem";

const RefusalCase kRefusals[] = {
    {"the project as its own output",
     [](const Scratch &dir) { WriteFile(dir / "album.toc", kProject); },
     {"-o", "{dir}/album.toc"},
     "{dir}/album.toc: cannot be written: it is the input {dir}/album.toc itself (name another "
     "output)"},
    {"a hard link of the project as output",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         // The two names differ but stand for one file, so comparing paths would miss it and the
         // project would be overwritten.
         fs::create_hard_link(dir / "album.toc", dir / "out.nel");
     },
     {"-o", "{dir}/out.nel"},
     "{dir}/out.nel: cannot be written: it is the input {dir}/album.toc itself (name another "
     "output)"},
    {"the cover as output",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
         // The message shows the cover as the project names it, front.jpg, and the output by its
         // full path.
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
         // Opening a FIFO to read waits until somebody opens it to write, and nobody does here.
         // The tool has to look at the kind of file first, or it would hang and not fail.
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
         // A project can name any file as its cover. Without the check of its kind, the contents
         // of this one would end up in a document that may be passed on.
         WriteFile(dir / "secret.txt", "root:x:0:0\n");
     },
     {},
     "the cover picture secret.txt is not a JPEG, PNG, BMP or GIF picture (--any-cover takes "
     "any file)"},
    {"a template record past the record limit",
     [](const Scratch &dir) {
         // Two hex digits make a byte, so 4000 digits give a body of 2000 bytes, past the limit of
         // 1K, which is 1024. It follows the header and is therefore record 2.
         ProjectWithTemplate(dir, std::string(kTemplateStart) + "4000 hex " +
                                      std::string(4000, 'a') + "\neof\n");
     },
     {"--max-record", "1K"},
     "the template {dir}/Big.nel holds a record of 2000 bytes (record 2), more than the record "
     "limit of 1024 bytes (--max-record BYTES raises it)"},
    {"a compressed template past the decompression limit",
     [](const Scratch &dir) {
         // A line of 8192 digits is 4096 zero bytes, and 64 lines are 262144 bytes, which compress
         // into very little. The message stops at record 34, so the template is refused midway and
         // not after all of it is unpacked. Another length or number of lines may move that
         // record.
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
    {"the cover as the rendering beside the document",
     [](const Scratch &dir) {
         // With a bare --png the drawing takes the name of the document, album.png beside
         // album.nel, which here is the cover.
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "album.png", {"One"}));
         WriteFile(dir / "album.png", kPng);
     },
     {"--png"},
     "{dir}/album.png: cannot be written: it is the input album.png itself (name another "
     "output)"},
    {"the cover as the rendering named",
     [](const Scratch &dir) {
         // Here the option itself names the drawing, so the clash does not depend on the name of
         // the document.
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "cover.png", {"One"}));
         WriteFile(dir / "cover.png", kPng);
     },
     {"--png", "{dir}/cover.png"},
     "{dir}/cover.png: cannot be written: it is the input cover.png itself (name another "
     "output)"},
    // The number of pages is known once the document is drawn: every page's name is checked.
    {"the cover as a page of the drawing beside the document",
     [](const Scratch &dir) {
         // Pages are named by a number before the extension: album.png gives album-12.png for page
         // 12.
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "album-12.png", {"One"}));
         WriteFile(dir / "album-12.png", kPng);
     },
     {"--png"},
     "{dir}/album-12.png: cannot be written: it is the input album-12.png itself (name another "
     "output)"},
    {"the cover as a page of the drawing named, by a hard link",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "cover.png", {"One"}));
         WriteFile(dir / "cover.png", kPng);
         // The link has the name that page 2 of out.svg would get. Neither its name nor its
         // extension resembles the cover's, so the file itself has to be compared.
         fs::create_hard_link(dir / "cover.png", dir / "out-2.svg");
     },
     {"--svg={dir}/out.svg"},
     "{dir}/out-2.svg: cannot be written: it is the input cover.png itself (name another "
     "output)"},
    {"a project whose reading fails",
     [](const Scratch &dir) { fs::create_symlink(kUnreadable, dir / "album.toc"); },
     {},
     "cannot be read: Input/output error"},
    {"a cover whose reading fails",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
         // The link leads to something that passes for a regular file and can be opened, so the
         // error comes at the first read and not at the check of the kind of file.
         fs::create_symlink(kUnreadable, dir / "front.jpg");
     },
     {},
     "the cover picture front.jpg cannot be read: Input/output error"},
    {"a cue sheet whose FILE is a device",
     [](const Scratch &dir) {
         WriteFile(dir / "album.cue", kTwoFiles);
         // Reading /dev/zero never reaches an end, so looking for the length of this file by
         // reading it would not return.
         fs::create_symlink("/dev/zero", dir / "a.wav");
     },
     {},
     kFirstFile + "not a regular file (a device, FIFO or socket)",
     "album.cue"},
    {"a cue sheet whose FILE is a FIFO",
     [](const Scratch &dir) {
         WriteFile(dir / "album.cue", kTwoFiles);
         mkfifo((dir / "a.wav").c_str(), 0600);
     },
     {},
     kFirstFile + "not a regular file (a device, FIFO or socket)",
     "album.cue"},
    {"a cue sheet whose FILE is a link that goes round",
     [](const Scratch &dir) {
         WriteFile(dir / "album.cue", kTwoFiles);
         // The link names itself, so following it fails with ELOOP, whose text ends the expected
         // message.
         fs::create_symlink("a.wav", dir / "a.wav");
     },
     {},
     kFirstFile + "Too many levels of symbolic links",
     "album.cue"},
    {"a cue sheet in UTF-16 without its byte-order mark",
     [](const Scratch &dir) { WriteFile(dir / "album.cue", Utf16WithoutMark(kTwoFiles)); },
     {},
     "line 1: holds a NUL byte, which text does not: a sheet in UTF-16 needs its byte-order "
     "mark (or save it as UTF-8)",
     "album.cue"},
    {"a NUL byte in a cue sheet's value",
     [](const Scratch &dir) {
         // The NUL is added as a string of its own: inside the literal it would end the text at
         // "Bl" when converted to a string.
         WriteFile(dir / "album.cue", "TITLE \"Bl" + std::string(1, '\0') + "ue\"\n" + kTwoFiles);
     },
     {},
     "line 1: holds a NUL byte, which text does not: a sheet in UTF-16 needs its byte-order "
     "mark (or save it as UTF-8)",
     "album.cue"},
    {"a project to write whose companion is there already",
     [](const Scratch &dir) {
         WriteFile(dir / "album.cue", kOneFile);
         // The template given with -t needs a companion to name it, and so brings the tool to the
         // album.xml that is already there.
         BuildDocument(std::string(kTemplateStart) + "eof\n", dir / "Mine.nel");
         // The text is not a valid companion, so it would be seen if the tool replaced it. The
         // test compares the contents afterwards.
         WriteFile(dir / "album.xml", "the user's own companion");
     },
     {"--write-project", "-t", "{dir}/Mine.nel"},
     "{dir}/album.xml exists already; remove it, name another file with -o, or give --force "
     "to replace it",
     "album.cue"},
};

TEST(SleevioImportHostile, RefusesWithTheTrueReasonAndLeavesEverythingAsItWas) {
    for (const RefusalCase &refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        Scratch dir;
        refusal.prepare(dir);
        // The listing gives the names in an order that the contents below follow by index.
        const std::vector<std::string> before = dir.Files();
        std::vector<std::string> arguments = {"--module", ModulePath(), dir / refusal.project};
        for (const std::string &option : refusal.options)
            arguments.push_back(Expand(option, dir.Path()));
        // Regular files alone are read: a FIFO would keep the test waiting for a writer and
        // /dev/zero would not end. The others get an empty entry, which keeps the indices in step
        // with the names.
        std::vector<std::string> contents;
        for (const std::string &name : before)
            contents.push_back(IsRegular(dir / name) ? ReadFile(dir / name) : "");

        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 1);
        // The message is expanded as a whole, since {dir} stands both in the prefix and within the
        // reasons.
        EXPECT_EQ(run.err, Expand("sleevio-import: {dir}/" + std::string(refusal.project) + ": " +
                                      refusal.message + "\n",
                                  dir.Path()));
        EXPECT_EQ(dir.Files(), before);
        for (size_t i = 0; i < before.size(); ++i) {
            // Asked again after the run and not remembered from before it. An entry that is no
            // longer a file is left out here, while the listing above still demands its name.
            if (IsRegular(dir / before[i])) {
                EXPECT_EQ(ReadFile(dir / before[i]), contents[i]) << before[i];
            }
        }
    }
}

TEST(SleevioImportHostile, RefusesAProjectPathLongerThanTheFilterTakes) {
    Scratch dir;
    // The two names of 120 characters, the slashes and album.toc make 252 characters on top of the
    // scratch folder's own path, which takes the whole past 255. A single name stays below the 255
    // bytes that common file systems allow.
    const std::string deep = dir / std::string(120, 'd') + "/" + std::string(120, 'e');
    WriteFile(deep + "/album.toc", kProject);
    const ToolRun run =
        RunTool({"--module", ModulePath(), deep + "/album.toc", "-o", dir / "a.nel"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bytes, more than the 255 the filter takes"), std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(dir / "a.nel"));
    // Checking does not refuse such a path: it prints the path with its result and puts a warning
    // about the length on standard error.
    const ToolRun check = RunTool({"--module", ModulePath(), "--check", deep + "/album.toc"});
    EXPECT_EQ(check.out, deep + "/album.toc: 0\n");
    EXPECT_NE(check.err.find("warning: its path has"), std::string::npos) << check.err;
}

TEST(SleevioImportHostile, WarnsWithTheReasonWhenTheCompanionCannotBeRead) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    // No process writes to this FIFO, so a tool that simply opened the companion would wait for
    // ever.
    ASSERT_EQ(mkfifo((dir / "album.xml").c_str(), 0600), 0);
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "album.toc"});
    // A companion that cannot be read costs the import its template but not its success: the
    // warning is all there is on standard error.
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
    // The bytes of the cover stand unchanged in the document, so a plain search finds them.
    EXPECT_NE(ReadFile(dir / "album.nel").find("not a picture"), std::string::npos);
}

TEST(SleevioImportHostile, WritesThroughLinksAndToFifosWithoutReplacingThem) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    WriteFile(dir / "real/album.nel", "old");
    // A relative target is resolved from the folder of the link and not from the current folder.
    fs::create_symlink("real/album.nel", dir / "link.nel");
    const ToolRun toLink =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", dir / "link.nel"});
    EXPECT_EQ(toLink.status, 0) << toLink.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.nel"));
    // The document reached the target: its first four bytes have taken the place of "old".
    // Together with the check that the link is still one, this rules out a rename over the link.
    EXPECT_EQ(ReadFile(dir / "real/album.nel").compare(0, 4, "NELT"), 0);

    // A FIFO stands for a device: a system device would be lost to a regression, replaced by
    // a file when the tests run as root.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO to write waits for a reader, so the reading has to go on in a thread while
    // the tool runs. It ends when the tool closes its end.
    std::thread reader([&] { received = ReadFile(dir / "fifo"); });
    const ToolRun toFifo =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", dir / "fifo"});
    // The join comes before received is looked at, since the thread writes to it until then.
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    // The same project gives the same bytes both ways, so the file behind the link serves as the
    // measure for the FIFO.
    EXPECT_EQ(received, ReadFile(dir / "real/album.nel"));
    EXPECT_TRUE(fs::is_regular_file(dir / "real/album.nel"));
    EXPECT_EQ(dir.Files().size(), 4u); // the project, the link, its target and the FIFO
}

TEST(SleevioImportHostile, WritesWhereverTheOutputAndTheTemporaryFolderAre) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    // An output path past 255 bytes, read back after the import wherever it lies.
    const std::string deep = dir / std::string(150, 'o') + "/" + std::string(150, 'p');
    // Either name has 150 characters, which a file system takes, while the path of both passes
    // 255.
    fs::create_directories(deep);
    const ToolRun toDeep =
        RunTool({"--module", ModulePath(), dir / "album.toc", "-o", deep + "/a.nel"});
    EXPECT_EQ(toDeep.status, 0) << toDeep.err;
    EXPECT_TRUE(Exists(deep + "/a.nel"));
    // A relative temporary folder, while the import runs in the project's folder.
    const std::string previous = fs::current_path().string();
    // The relative name tmp means dir/tmp from here. The current folder belongs to the whole
    // process, so it is put back right after the run, before the checks.
    fs::current_path(dir.Path());
    fs::create_directory("tmp");
    ScopedEnvironment environment;
    environment.Set("TMPDIR", "tmp");
    const ToolRun toOutput = RunTool({"--module", ModulePath(), dir / "album.toc", "-o", "-"});
    fs::current_path(previous);
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    // The document does not depend on where it goes: standard output receives what the deep file
    // holds.
    EXPECT_EQ(toOutput.out, ReadFile(deep + "/a.nel"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// The import of a copy the tool makes (a cue sheet converted, a template chosen) runs in the
// project's folder, elsewhere than a relative temporary folder names.
TEST(SleevioImportHostile, ReadsItsPrivateCopyWhereverTheTemporaryFolderIsNamedFrom) {
    // The first case makes the tool convert a sheet, the second makes it put a chosen template in
    // place of the default one. The title shows that the import read the right project from its
    // copy.
    const struct {
        const char *project;
        std::vector<std::string> options;
        const char *title;
    } cases[] = {
        {"album/blue.cue", {}, "Blue Rooms"},
        {"album/night.toc", {"-t", "CD Jewelbox Cover+Inlay+Label (A4)"}, "Night Songs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.project);
        Scratch dir;
        // Both inputs lie in album, a folder below the current one, so that tmp as seen from the
        // project's folder is not the tmp as seen from where the tool starts.
        WriteFile(dir / "album/blue.cue", kOneFile);
        WriteFile(dir / "album/night.toc", kProject);
        fs::create_directory(dir / "tmp");
        std::vector<std::string> arguments = {"--module", ModulePath(), dir / c.project, "-o",
                                              dir / "out.nel"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const fs::path previous = fs::current_path();
        fs::current_path(dir.Path());
        ScopedEnvironment environment;
        environment.Set("TMPDIR", "tmp");
        const ToolRun run = RunTool(arguments);
        fs::current_path(previous);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<Record> records;
        ASSERT_TRUE(ReadRecords(ReadFile(dir / "out.nel"), &records));
        bool titled = false;
        // A document may hold several records of tag 2201, so one of them with the title is
        // enough.
        for (const Record &record : records)
            titled = titled || (record.tag == 2201 && TextOf(record) == c.title);
        EXPECT_TRUE(titled);
        EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

// Another account plants links in a shared temporary folder; the tool, run by this one, writes
// through none of them. The other account is a child process that takes another user id, which
// needs root.
TEST(SleevioImportHostile, FollowsNoLinkAnotherUserPlantedInASharedFolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    Scratch dir;
    // The other user must reach the shared folder.
    fs::permissions(dir.Path(), fs::perms(0755));
    WriteFile(dir / "home/notes.txt", "my notes");
    WriteFile(dir / "album.toc", kProject);
    WriteFile(dir / "blue.cue", kOneFile);
    fs::create_directory(dir / "shared");
    // The mode is set apart from the creation, because the umask would take bits away from it.
    // 01777 lets anybody write and, by the sticky bit, keeps users from removing the files of
    // others, as in /tmp.
    ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
    // The link comes first and its target second. The first target exists and could be
    // overwritten, while the other two do not and would be created if the link were followed.
    const char *const links[][2] = {
        {"shared/album.nel", "home/notes.txt"},
        {"shared/new.nel", "home/new.nel"},
        {"shared/blue.toc", "home/blue.toc"},
    };
    // The change of user happens in a child, since a process that gives up root with setuid cannot
    // take it back, and the test needs root again.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first: after setuid the process would no longer have the right to
        // change it.
        bool planted = setgid(54321) == 0 && setuid(54321) == 0;
        // The && stops at the first failure, so no link is made as root if the user could not be
        // changed. Such a link would belong to the tool's own user and test nothing.
        for (const auto &link : links)
            planted = planted && symlink((dir / link[1]).c_str(), (dir / link[0]).c_str()) == 0;
        // _exit leaves out the exit handlers and buffers copied from the test program, which the
        // parent still runs and writes itself.
        _exit(planted ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const struct {
        std::vector<std::string> arguments;
        const char *project;
        const char *output;
    } cases[] = {
        {{dir / "album.toc", "-o", dir / "shared/album.nel"}, "album.toc", "shared/album.nel"},
        {{dir / "album.toc", "-o", dir / "shared/new.nel"}, "album.toc", "shared/new.nel"},
        {{"--write-project", dir / "blue.cue", "-o", dir / "shared/blue.toc"},
         "blue.cue",
         "shared/blue.toc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        std::vector<std::string> arguments = {"--module", ModulePath()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The tool runs as root, whom ordinary file permissions do not stop, so the refusal and
        // its wording must be the tool's own.
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "sleevio-import: " + dir / c.project + ": " + dir / c.output +
                               ": cannot be written: " + dir / c.output +
                               " is a link another user owns in the shared folder " +
                               dir / "shared" +
                               " (sticky, anyone may write there), and is not followed; name a "
                               "file of your own\n");
    }
    EXPECT_EQ(ReadFile(dir / "home/notes.txt"), "my notes");
    // No new.nel or blue.toc has appeared here, which a write through a dangling link would have
    // created.
    EXPECT_EQ(NamesIn(dir / "home"), std::vector<std::string>{"notes.txt"});
    // The links are still there and have not been replaced. They are listed by name because two of
    // them lead nowhere.
    EXPECT_EQ(NamesIn(dir / "shared"),
              (std::vector<std::string>{"album.nel", "blue.toc", "new.nel"}));
}

// The signals the tool does not expect end it as they would, and take its private copy of the
// project and its staged document with it. The tool writes to a pipe that holds less than the
// document and that nobody reads: it waits there with both files made.
TEST(SleevioImportHostile, ASignalThatEndsTheToolRemovesItsPrivateCopyAndStagedDocument) {
    Scratch dir;
    WriteFile(dir / "blue.cue", kOneFile);
    fs::create_directory(dir / "tmp");
    for (const int signal :
         {SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(signal));
        int pipe[2];
        // The array hides the function of the same name, hence the leading colons.
        ASSERT_EQ(::pipe(pipe), 0);
        // The pipe is made small so that the document does not fit. With the usual capacity the
        // tool could write it all and finish before the signal comes. The call returns the
        // capacity set, or -1.
        ASSERT_GT(fcntl(pipe[1], F_SETPIPE_SZ, 4096), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(pipe[1], 1);
            close(pipe[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            // Ignored signals stay ignored over exec, so a test run started with SIGINT ignored,
            // for one, would hand that on. The attempts on SIGKILL and SIGSTOP fail and change
            // nothing.
            for (int reset = 1; reset < NSIG; ++reset)
                std::signal(reset, SIG_DFL);
            // The mask of blocked signals passes through exec as well, and a blocked signal would
            // leave the tool waiting in its write.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            // SIGQUIT and some other signals write a core file by default. A limit of zero
            // prevents it.
            const struct rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            setenv("TMPDIR", (dir / "tmp").c_str(), 1);
            // The module beside the program, with its templates.
            execl(SLEEVIO_IMPORT_PROGRAM, SLEEVIO_IMPORT_PROGRAM, (dir / "blue.cue").c_str(), "-o",
                  "-", static_cast<char *>(nullptr));
            // Reached if the program could not be started. The wait for a death by signal below
            // then fails.
            _exit(127);
        }
        // The parent gives up its writing end, so that the pipe reports a hang-up if the tool ends
        // early and poll does not sit out its whole minute.
        close(pipe[1]);
        struct pollfd writing = {pipe[0], POLLIN, 0};
        // The first bytes in the pipe show that the tool has reached its output, with its
        // temporary files made. The signal is sent from this point on and not after a guessed
        // delay.
        ASSERT_EQ(poll(&writing, 1, 60000), 1);
        // Without this check an empty folder at the end would prove nothing, since the files might
        // not have existed at all.
        EXPECT_FALSE(fs::is_empty(dir / "tmp"));
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The reading end stays open until the tool has ended: closed sooner, it could make the
        // tool die of SIGPIPE and not of the signal under test.
        close(pipe[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

TEST(SleevioImportHostile, SaysWhyACoverGivenCannotBeRead) {
    Scratch dir;
    WriteFile(dir / "blue.cue", kOneFile);
    // The link leads to itself, and missing.jpg is not made at all: two failures that must not be
    // given the same reason.
    fs::create_symlink("loop.jpg", dir / "loop.jpg");
    const struct {
        const char *cover;
        const char *message;
    } cases[] = {
        {"loop.jpg", "cannot be read: Too many levels of symbolic links"},
        {"missing.jpg", "does not exist"},
    };
    for (const auto &c : cases) {
        const ToolRun run =
            RunTool({"--module", ModulePath(), "--cover", dir / c.cover, dir / "blue.cue"});
        // A cover given on the command line is a mistake of usage, hence status 2 and a message
        // without the project, where a cover named by the project gives status 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "sleevio-import: the cover picture " + dir / c.cover +
                               " given with --cover " + c.message + "\n");
    }
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"blue.cue", "loop.jpg"}));
}

TEST(SleevioImportHostile, ABrokenPipeOnStandardOutputLeavesNoTemporaryFile) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    fs::create_directory(dir / "tmp");
    // With the default action the first write kills the tool. With SIGPIPE ignored the write fails
    // with EPIPE, and the tool has to clean up and exit with 1 by itself.
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        // Closed before the fork, so that no process holds a reading end and the write fails at
        // once.
        close(pipe[0]);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(pipe[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            // Both settings, default and ignored, last through exec, so the program starts with
            // the one chosen here.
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
    // The file does not exist, so the message has to quote its name. Sent raw, the sequence of ESC
    // and [2J would clear a terminal.
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "bad\x1b[2Jname\x07.toc"});
    EXPECT_EQ(run.status, 1);
    // The doubled backslashes stand for one: the message holds the four visible characters \x1b in
    // place of the control byte.
    EXPECT_EQ(run.err,
              "sleevio-import: " + dir / "bad\\x1b[2Jname\\x07.toc" + ": no such project\n");
}

} // namespace
} // namespace importtest
