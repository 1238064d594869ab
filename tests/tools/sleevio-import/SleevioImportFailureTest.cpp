// Every reason an import fails for: the message names the file and says why, the exit status
// is 1, nothing is left in the destination folder and an existing document is not touched.
#include "ImportTestSupport.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace importtest {
namespace {

// A template that ends after its last content record, without an end-of-file record.
const char kTemplateWithoutEnd[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n"
                                   "4000 u32 1 2\n"
                                   "down\n"
                                   "  2201 wchars \"#TXT_TITLE\"\n"
                                   "up\n";

// The header counts as record 1, so the 4000 record is record 3, the number the message about the
// cut template quotes. Its body of 16 bytes is what the cut in that case is reckoned from: a
// shorter body or another order of records changes both.
const char kSmallTemplate[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n"
                              "2201 wchars \"#TXT_TITLE\"\n"
                              "4000 hex 00112233 44556677 8899aabb ccddeeff\n"
                              "eof\n";

// The path goes into the attribute as it stands, unescaped, so it must hold no quote, ampersand or
// angle bracket.
std::string Companion(const std::string &templatePath) {
    return "<?TOLVASleevioImportFilter version \"1.0\" ?>\n<Sleevio><NelTemplate path=\"" +
           templatePath + "\"/></Sleevio>\n";
}

// The prepare function runs once with no earlier output and once with one, on a new folder both
// times, so it must not count on anything a former run left. The module it returns also decides
// how the test starts the tool.
struct FailureCase {
    const char *name;
    // Writes the project (and what it needs) into the folder and returns the module to use.
    std::function<std::string(const Scratch &)> prepare;
    // The message (see Expand).
    std::string message;
};

// The search starts again from the beginning after a replacement, so value must not contain name:
// replacing {dir} by /tmp/x ends, replacing it by {dir}/x would go on for ever.
std::string Replace(std::string text, const std::string &name, const std::string &value) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name))
        text.replace(at, name.size(), value);
    return text;
}

// The message with {dir} standing for the scratch folder and {module} for the folder of the
// module without templates.
std::string Expand(const std::string &text, const std::string &folder) {
    // Cutting at the last slash turns /m/filter.so into /m, so that a message with
    // {module}/Templates expects /m/Templates.
    const std::string module = ModuleWithoutTemplates();
    return Replace(Replace(text, "{dir}", folder), "{module}", module.substr(0, module.rfind('/')));
}

// This is filled before main by a function from elsewhere, so ProjectText must not depend on an
// object that another source file initialises dynamically. The empty second argument is the place
// where other cases name a cover.
const std::string kProject = ProjectText("Night Songs", "", {"One", "Two"});

// A message is the whole of standard error, with its warnings and final newline, since the test
// compares it for equality. The lambdas capture nothing and get all they need from the folder
// passed to them.
const FailureCase kFailures[] = {
    {"no such project", [](const Scratch &) { return ModulePath(); },
     "sleevio-import: {dir}/album.toc: no such project\n"},
    {"a project that is not a .toc file",
     [](const Scratch &dir) {
         // The extension differs from .toc in case alone, which shows that the comparison of
         // extensions minds the case.
         WriteFile(dir / "album.TOC", kProject);
         return ModulePath();
     },
     "sleevio-import: {dir}/album.TOC: not a Sleevio project: the filter reads only .toc files\n"},
    {"the default template missing",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         return ModuleWithoutTemplates();
     },
     "sleevio-import: {dir}/album.toc: the default template {module}/Templates/ENG/CD "
     "Jewelbox Cover+Inlay+Label (A4).nel was not found\n"},
    {"the companion's template and the default template missing",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         // Gone.nel is not written, so two lines are expected in this order: the warning that the
         // default template is used instead, then the error that names both templates because the
         // default is missing too.
         WriteFile(dir / "album.xml", Companion(dir / "Gone.nel"));
         return ModuleWithoutTemplates();
     },
     "sleevio-import: {dir}/album.toc: warning: album.xml names the template {dir}/Gone.nel, "
     "which does not exist; the default template is used\n"
     "sleevio-import: {dir}/album.toc: the template {dir}/Gone.nel named by album.xml was not "
     "found, nor the default template {module}/Templates/ENG/CD Jewelbox "
     "Cover+Inlay+Label (A4).nel\n"},
    {"the cover picture missing",
     [](const Scratch &dir) {
         // The picture is named but not written. The message gives its name as the project does,
         // without the folder.
         WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
         return ModulePath();
     },
     "sleevio-import: {dir}/album.toc: the cover picture front.jpg was not found\n"},
    {"a template that is not a native document",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         WriteFile(dir / "Plain.nel", "TITLE \"not a document\"\n");
         WriteFile(dir / "album.xml", Companion(dir / "Plain.nel"));
         return ModulePath();
     },
     "sleevio-import: {dir}/album.toc: the template {dir}/Plain.nel is not a native document: "
     "it does not begin with the signature\n"},
    {"a template cut inside a record",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         BuildDocument(kSmallTemplate, dir / "Whole.nel");
         // The last 8 bytes are the end-of-file record. Taking 10 more leaves 6 of the 16 bytes in
         // the body of record 3, so the data ends inside that record and not at a boundary, which
         // is the next case.
         const std::string whole = ReadFile(dir / "Whole.nel");
         // Into the 16-byte body of record 3, before the end-of-file record.
         WriteFile(dir / "Cut.nel", whole.substr(0, whole.size() - 8 - 10));
         WriteFile(dir / "album.xml", Companion(dir / "Cut.nel"));
         return ModulePath();
     },
     "sleevio-import: {dir}/album.toc: the template {dir}/Cut.nel is truncated: its data ends "
     "inside record 3 (tag 4000)\n"},
    {"a template without an end-of-file record",
     [](const Scratch &dir) {
         WriteFile(dir / "album.toc", kProject);
         // The records are the header, 4000, down, 2201 and up, which makes five: hence "after
         // record 5" in the message.
         BuildDocument(kTemplateWithoutEnd, dir / "Open.nel");
         WriteFile(dir / "album.xml", Companion(dir / "Open.nel"));
         return ModulePath();
     },
     "sleevio-import: {dir}/album.toc: the template {dir}/Open.nel ends without an end-of-file "
     "record (after record 5): it is truncated\n"},
};

TEST(SleevioImportFailure, NamesTheReasonExitsWithOneAndLeavesTheDestinationAsItWas) {
    for (const FailureCase &failure : kFailures) {
        // The second round puts a document at the output path first, to show that a failed import
        // neither removes nor changes it.
        for (const bool outputExists : {false, true}) {
            SCOPED_TRACE(std::string(failure.name) + (outputExists ? ", output exists" : ""));
            Scratch dir;
            const std::string module = failure.prepare(dir);
            // One case alone writes album.TOC, so its presence picks the project. Where neither
            // file exists the path of album.toc is passed, which is what the case without a
            // project needs.
            const std::string project =
                Exists(dir / "album.TOC") ? dir / "album.TOC" : dir / "album.toc";
            const std::string output = dir / "out/album.nel";
            // This file makes the destination folder exist in the round without an earlier output
            // too, and gives the listing something there that must survive.
            WriteFile(dir / "out/keep", "");
            if (outputExists)
                WriteFile(output, "the document of an earlier import");
            // Taken after the preparation and before the run, so that a difference later can come
            // from the tool alone.
            const std::vector<std::string> before = dir.Files();

            const std::vector<std::string> arguments = {"--module", module, project, "-o", output};
            const ToolRun run = module == ModulePath() ? RunTool(arguments) : RunProgram(arguments);

            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, Expand(failure.message, dir.Path()));
            EXPECT_EQ(run.out, "");
            // The listing holds names and not contents, so an earlier document is compared by
            // itself below.
            EXPECT_EQ(dir.Files(), before);
            if (outputExists) {
                EXPECT_EQ(ReadFile(output), "the document of an earlier import");
            }
        }
    }
}

// A disk that takes only the first bytes of the document, however few are missing: the refusal
// comes when the stream puts its last block on the file, after the filter has finished.
TEST(SleevioImportFailure, ADiskThatRefusesTheDocumentsLastBytesFailsTheImport) {
    const ExampleCodePage codePage;
    Scratch dir;
    const std::vector<std::string> arguments = {"--module", ModulePath(), AlbumProject(), "-o",
                                                dir / "whole.nel"};
    // An import without a limit comes first to learn the size of the document, since one of the
    // limits is that size less one. It also proves that the same arguments succeed when the disk
    // takes everything.
    ASSERT_EQ(RunTool(arguments).status, 0);
    const rlim_t size = ReadFile(dir / "whole.nel").size();
    // The first limit stops the document early, the second at its very last byte: a document of
    // 20000 bytes would get a limit of 19999. The first needs a document longer than 4096 bytes to
    // have an effect.
    for (const rlim_t limit : {rlim_t(4096), size - 1}) {
        SCOPED_TRACE(limit);
        const std::string output = dir / "out/album.nel";
        WriteFile(output, "the document of an earlier import");
        const std::vector<std::string> before = dir.Files();
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limited = saved;
        // The soft limit alone is lowered. The hard one stays, because a process without
        // privileges may raise its soft limit again up to the hard one but cannot raise the hard
        // one.
        limited.rlim_cur = limit;
        // A write past the limit raises SIGXFSZ, which ends a process by default. Ignored, it lets
        // the write fail with an error that the tool can report.
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const ToolRun run = RunTool({"--module", ModulePath(), AlbumProject(), "-o", output});
        // The limit is lifted before the signal's action is put back: in the other order a write
        // past the limit in between would end the test program. Both come before the checks, which
        // may write messages of their own.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        EXPECT_EQ(run.status, 1);
        // The reason expected here is that of a full disk, whereas the tests that write a project
        // under such a limit expect "File too large".
        EXPECT_EQ(run.err, "sleevio-import: " + AlbumProject() + ": " + output +
                               ": cannot be written: No space left on device\n");
        EXPECT_EQ(dir.Files(), before);
        EXPECT_EQ(ReadFile(output), "the document of an earlier import");
    }
}

// The limit holds the tool's messages (captured through a file) but not the project.
TEST(SleevioImportFailure, ADiskThatRefusesAWrittenProjectLeavesNoProject) {
    Scratch dir;
    std::string sheet = "TITLE \"Blue Rooms\"\r\nFILE \"Blue Rooms.wav\" WAVE\r\n";
    // The integer division keeps the minutes at one digit after the literal 0: track 9 starts at
    // 00:00:00, track 25 at 02:00:00 and track 40 at 04:00:00. Neighbouring tracks thus share a
    // start. From track 100 on the minutes would have three digits.
    for (int track = 1; track <= 40; ++track)
        sheet += "  TRACK " + std::to_string(track) + " AUDIO\r\n    TITLE \"Room number " +
                 std::to_string(track) + "\"\r\n    INDEX 01 0" + std::to_string(track / 10) +
                 ":00:00\r\n";
    // Written before the limit is set, since the sheet itself has about 2800 bytes and would not
    // pass a limit of 1024.
    WriteFile(dir / "blue.cue", sheet);
    const std::vector<std::string> before = dir.Files();
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 1024;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ToolRun run = RunTool(
        {"--module", ModulePath(), "--write-project", dir / "blue.cue", "-o", dir / "blue.toc"});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(run.status, 1);
    // The message is searched for and not compared whole, so other lines may stand around it.
    EXPECT_NE(run.err.find(dir / "blue.toc" + ": cannot be written: File too large"),
              std::string::npos)
        << run.err;
    // An equal listing means that not even the first 1024 bytes of blue.toc stay behind.
    EXPECT_EQ(dir.Files(), before);
}

// The project of forty tracks passes the limit that its companion keeps within: the companion,
// written first, is taken back.
TEST(SleevioImportFailure, AProjectAndItsCompanionAreWrittenBothOrNeither) {
    Scratch dir;
    std::string sheet = "TITLE \"Blue Rooms\"\r\nFILE \"Blue Rooms.wav\" WAVE\r\n";
    for (int track = 1; track <= 40; ++track)
        sheet += "  TRACK " + std::to_string(track) + " AUDIO\r\n    TITLE \"Room number " +
                 std::to_string(track) + "\"\r\n    INDEX 01 0" + std::to_string(track / 10) +
                 ":00:00\r\n";
    WriteFile(dir / "blue.cue", sheet);
    // The smallest template, a header and an end-of-file record. Given with -t, it is what makes
    // the tool write a companion beside the project.
    BuildDocument("header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\neof\n",
                  dir / "Mine.nel");
    const std::vector<std::string> before = dir.Files();
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 1024;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Without -o the project takes the name of the sheet, blue.toc beside blue.cue.
    const ToolRun run = RunTool(
        {"--module", ModulePath(), "--write-project", "-t", dir / "Mine.nel", dir / "blue.cue"});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(dir / "blue.toc" + ": cannot be written: File too large"),
              std::string::npos)
        << run.err;
    // The listing from before has the sheet and the template alone, so a blue.toc or a companion
    // left over would show here.
    EXPECT_EQ(dir.Files(), before);
}

TEST(SleevioImportFailure, WritesNothingToStandardOutputWhenAnImportToItFails) {
    Scratch dir;
    WriteFile(dir / "album.toc", ProjectText("Night Songs", "front.jpg", {"One"}));
    // With -o - the document goes to standard output, where bytes once sent cannot be taken back:
    // the missing cover must be found before the first of them.
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "album.toc", "-o", "-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the cover picture front.jpg was not found"), std::string::npos);
}

TEST(SleevioImportFailure, SaysWhenTheModuleCannotBeLoaded) {
    Scratch dir;
    WriteFile(dir / "album.toc", kProject);
    // The file exists but is plain text, so the failure is one of loading and not of a missing
    // file.
    WriteFile(dir / "NotAModule.so", "text");
    const ToolRun run = RunTool({"--module", dir / "NotAModule.so", dir / "album.toc"});
    EXPECT_EQ(run.status, 1);
    // Position 0 means that standard error begins with this message. What follows the path is left
    // open.
    EXPECT_EQ(
        run.err.find("sleevio-import: cannot load the filter module " + dir / "NotAModule.so"), 0u)
        << run.err;
    // The run names no output, so album.nel beside the project is where a document would have
    // appeared.
    EXPECT_FALSE(Exists(dir / "album.nel"));
}

struct UsageCase {
    std::vector<std::string> arguments;
    const char *message;
};

TEST(SleevioImportUsage, RefusesACommandLineThatCannotWorkWithStatusTwo) {
    // None of the files named here is created, so these refusals must come from the command line
    // alone. Some rows turn on how options are read: --list begins two names and is ambiguous, and
    // -vx is taken letter by letter, so that x is the one reported.
    const UsageCase cases[] = {
        {{}, "no project given (try --help)"},
        {{"--frobnicate", "a.toc"}, "unknown option --frobnicate"},
        {{"a.toc", "-o"}, "option -o needs a value"},
        {{"a.toc", "b.toc", "-o", "x.nel"},
         "-o names the output of one project; use -d DIR for several"},
        {{"a.toc", "-o", "x.nel", "-d", "out"}, "-o and -d cannot be given together"},
        {{"--check", "a.toc", "-o", "x.nel"}, "-o and -d go with an import only"},
        {{"--list-filters", "a.toc"}, "this action takes no project"},
        {{"--check", "--list-filters"},
         "only one of --check, --list-filters, --list-templates, --register, "
         "--unregister, --help and --version may be given"},
        {{"--list", "a.toc"}, "ambiguous option --list (--list-filters, --list-templates)"},
        {{"--check=yes", "a.toc"}, "option --check takes no value"},
        {{"-x", "a.toc"}, "unknown option -x"},
        {{"-vx", "a.toc"}, "unknown option -x"},
        {{"a.toc", "--codepage", "12345678"},
         "--codepage 12345678: not a code page this system converts; give a Windows code page "
         "number such as 1252, 65001 (UTF-8), 932 or 936"},
        {{"-", "a.toc", "/dev/stdin"},
         "standard input (-) can be read once; name the other inputs by their files"},
        {{"-q", "-v", "a.toc"}, "-v and -q cannot be given together"},
        {{"--list-templates", "--template", "x"},
         "--template, --cover and --write-project go with an import only"},
        {{"--list-templates", "--disc"},
         "--disc, --disc-number and --allow-empty go with an import only"},
        {{"a.toc", "--times", "both"},
         "option --times takes length (each track's length) or start (where each track starts "
         "on the disc)"},
        {{"a.cue", "--disc-number", "0"},
         "option --disc-number takes the number of a disc of the set (1, 2, ...)"},
        {{"a.cue", "--title-format", "%x"},
         "--title-format %x: a % must be followed by p (the performer), t (the title) or % (for "
         "itself), as in \"%p - %t\""},
    };
    for (const UsageCase &usage : cases) {
        const ToolRun run = RunTool(usage.arguments);
        EXPECT_EQ(run.status, 2) << usage.message;
        // The usage line follows the message, and no project is named, unlike the refusals in the
        // next test.
        EXPECT_EQ(run.err, std::string("sleevio-import: ") + usage.message +
                               "\nusage: sleevio-import [OPTIONS] PROJECT.toc...  (see --help)\n");
    }
}

// These refusals depend on what the input is and not on the options alone, so the message names
// the project and no usage line follows.
TEST(SleevioImportUsage, AnOptionThatCannotGoWithAProjectNamesItselfWithStatusTwo) {
    Scratch dir;
    WriteFile(dir / "a.toc", ProjectText("Night Songs", "", {"One"}));
    // The cover exists, so the refusal is about the combination and not about a missing picture.
    WriteFile(dir / "front.jpg", "\xFF\xD8\xFF\xD9");
    const struct {
        std::vector<std::string> options;
        const char *message;
    } kCases[] = {
        {{"--cover", dir / "front.jpg"},
         "--cover goes with an input that is converted into a project (a cue sheet, a burner's "
         "table, audio files, a disc); a project names its cover in its COVERBMP line"},
        {{"--write-project", "-o", dir / "b.toc"},
         "--write-project goes with an input that is converted into a project (a cue sheet, a "
         "burner's table, audio files, a disc): a Sleevio project is one already"},
    };
    for (const auto &refused : kCases) {
        std::vector<std::string> arguments = {"--module", ModulePath(), dir / "a.toc"};
        arguments.insert(arguments.end(), refused.options.begin(), refused.options.end());
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << refused.message;
        EXPECT_EQ(run.err, "sleevio-import: " + dir / "a.toc" + ": " + refused.message + "\n");
        EXPECT_FALSE(Exists(dir / "a.nel"));
    }
}

} // namespace
} // namespace importtest
