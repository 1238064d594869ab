// Imports that work: the document beside the project, at a chosen path or on standard output,
// several projects at once, the compatibility check, and the program's own texts.
#include "ImportTestSupport.h"

#include <filesystem>

namespace importtest {
namespace {

const std::string kProject = ProjectText("Night Songs", "", {"One", "Two", "Three"});

TEST(SleevioImport, WritesTheDocumentBesideTheProjectByDefault) {
    Scratch dir;
    WriteFile(dir / "night.toc", kProject);
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "night.toc"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"night.nel", "night.toc"}));
    std::vector<Record> records;
    EXPECT_TRUE(ReadRecords(ReadFile(dir / "night.nel"), &records));
}

TEST(SleevioImport, ReplacesAnExistingDocumentAndKeepsItsPermissions) {
    Scratch dir;
    WriteFile(dir / "night.toc", kProject);
    WriteFile(dir / "out.nel", "old");
    std::filesystem::permissions(dir / "out.nel", std::filesystem::perms(0640));
    const ToolRun run =
        RunTool({"--module", ModulePath(), "-v", dir / "night.toc", "--output=" + dir / "out.nel"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "sleevio-import: " + dir / "night.toc" + " -> " + dir / "out.nel" + "\n");
    EXPECT_EQ(ReadFile(dir / "out.nel").compare(0, 4, "NELT"), 0);
    EXPECT_EQ(std::filesystem::status(dir / "out.nel").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"night.toc", "out.nel"}));
}

TEST(SleevioImport, WritesTheSameDocumentToStandardOutput) {
    Scratch dir;
    WriteFile(dir / "night.toc", kProject);
    const ToolRun toFile = RunTool({"--module", ModulePath(), dir / "night.toc"});
    const ToolRun toOutput = RunTool({"--module", ModulePath(), dir / "night.toc", "-o", "-"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, ReadFile(dir / "night.nel"));
}

TEST(SleevioImport, ImportsSeveralProjectsIntoAFolderAndGoesOnPastAFailure) {
    Scratch dir;
    WriteFile(dir / "a.toc", kProject);
    WriteFile(dir / "b/b.toc", ProjectText("B-Sides", "", {"Four"}));
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "on a terminal" : "not on a terminal");
        const ToolRun run = RunTool({"--module", ModulePath(), "-d", dir / "out", dir / "a.toc",
                                     dir / "missing.toc", dir / "b/b.toc"},
                                    terminal);
        EXPECT_EQ(run.status, 1);
        const std::string failure =
            "sleevio-import: " + dir / "missing.toc" + ": no such project\n";
        const std::string summary = "sleevio-import: 2 of 3 projects imported\n";
        if (terminal) {
            EXPECT_EQ(run.err, "\r\033[K[1/3] " + dir / "a.toc" + "\r\033[K[2/3] " +
                                   dir / "missing.toc" + "\r\033[K" + failure + "\r\033[K[3/3] " +
                                   dir / "b/b.toc" + "\r\033[K" + summary);
        } else {
            EXPECT_EQ(run.err, failure + summary);
        }
        EXPECT_TRUE(Exists(dir / "out/a.nel"));
        EXPECT_TRUE(Exists(dir / "out/b.nel"));
        EXPECT_EQ(dir.Files().size(), 4u);
    }
}

TEST(SleevioImport, CheckPrintsTheFiltersScoreForEachName) {
    const ToolRun run =
        RunTool({"--module", ModulePath(), "--check", "gone.toc", "album.TOC", "notes.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "gone.toc: 10\nalbum.TOC: 0\nnotes.txt: 0\n");
}

TEST(SleevioImport, WarnsAboutACompanionFileOfAnotherShapeAndImportsTheDefaultTemplate) {
    Scratch dir;
    WriteFile(dir / "night.toc", kProject);
    WriteFile(dir / "night.xml", "<?xml version=\"1.0\"?><Sleevio><NelTemplate path=\"" +
                                     dir / "night.toc" + "\"/></Sleevio>");
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "night.toc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "sleevio-import: " + dir / "night.toc" +
                           ": warning: night.xml is not a companion file of the expected form; "
                           "the default template is used\n");
    EXPECT_TRUE(Exists(dir / "night.nel"));
}

TEST(SleevioImport, PrintsItsUsageAndVersion) {
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, 26, "usage:\nsleevio-import [-v]"), 0) << help.out;
    EXPECT_NE(help.out.find("man sleevio-import"), std::string::npos);
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.compare(0, 15, "sleevio-import "), 0);
}

TEST(SleevioImportProgram, LoadsTheModuleBesideItselfAndFindsACoverBesideTheProject) {
    Scratch dir;
    const ExampleCodePage codePage;
    WriteFile(dir / "cover.jpg",
              ReadFile(std::string(SLEEVIO_EXAMPLES_SOURCE) + "/album/cover.jpg"));
    WriteFile(dir / "night.toc", ProjectText("Night Songs", "cover.jpg", {"One"}));
    const ToolRun run = RunProgram({dir / "night.toc"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Exists(dir / "night.nel"));
}

} // namespace
} // namespace importtest

namespace importtest {
namespace {

TEST(SleevioImport, ListsAsOneJsonDocumentThatJqReads) {
    Scratch dir;
    WriteFile(dir / "a \"b\".toc", kProject);
    const ToolRun check =
        RunTool({"--module", ModulePath(), "--check", "--json", dir / "a \"b\".toc"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "{\"projects\":[{\"project\":\"" + dir.Path() +
                             "/a \\\"b\\\".toc\",\"score\":10}]}\n");
    const ToolRun templates = RunTool({"--module", ModulePath(), "--list-templates", "--json"});
    EXPECT_EQ(templates.status, 0) << templates.err;
    WriteFile(dir / "templates.json", templates.out);
    const ToolRun jq = RunCommand({"jq", "-e",
                                   "[.templates[] | select(.default and .readable and "
                                   "(.placeholders | index(\"#TXT_TITLE\")))] | length == 1",
                                   dir / "templates.json"});
    EXPECT_EQ(jq.status, 0) << jq.out << jq.err << templates.out;
    const ToolRun filters = RunTool({"--list-filters", "--json"});
    EXPECT_EQ(filters.status, 0) << filters.err;
    EXPECT_EQ(filters.out.compare(0, 12, "{\"filters\":["), 0) << filters.out;
}

} // namespace
} // namespace importtest
