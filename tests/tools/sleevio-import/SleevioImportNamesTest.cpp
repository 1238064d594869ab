// Names beyond ASCII through the tool: it names files as the system does (UTF-8) and hands the
// filter the project's ANSI path, so every file of a project is found under each code page; a
// name the code page cannot hold is refused with the setting that would take it, and a module
// whose folder it cannot hold fails clearly. The tool's own messages show the system's names.
#include "ImportTestSupport.h"

#include "common/NameCases.h"

#include <filesystem>

namespace importtest {
namespace {

const char kDefaultTemplate[] = "Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel";
const char kTemplateHeader[] = "header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n";
// An output name no code page but 65001 holds: the tool's own files are the system's names.
const char kOutput[] = "Résultat 表.nel";

// Writes the files of a case below the folder; the project's path.
std::string WriteCase(const namecases::NameCase &c, const Scratch &dir) {
    const namecases::CaseFiles files = namecases::FilesOf(c, dir.Path());
    for (const auto &file : files.files)
        WriteFile(dir / file.first, file.second);
    BuildDocument(kTemplateHeader + std::string(namecases::kTemplateRecords) + "eof\n",
                  files.templatePath);
    return files.project;
}

// The title and the cover picture of a document the tool wrote.
void ExpectTitleAndCover(const std::string &path, const std::string &title, const char *what) {
    std::vector<Record> records;
    ASSERT_TRUE(ReadRecords(ReadFile(path), &records)) << what;
    ASSERT_EQ(records.size(), 4u) << what;
    EXPECT_EQ(TextOf(records[1]), title) << what;
    std::string name;
    std::string picture;
    ASSERT_TRUE(SplitPicture(records[2], &name, &picture)) << what;
    EXPECT_EQ(name, "#JPG_COVER1.JPG") << what;
    EXPECT_EQ(picture, namecases::kCoverBytes) << what;
}

TEST(SleevioImportNames, ImportsProjectsNamedBeyondAsciiInEveryRoleUnderEachCodePage) {
    for (const namecases::NameCase &c : namecases::NameCases()) {
        Scratch dir;
        const std::string project = WriteCase(c, dir);
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        const ToolRun run = RunTool({"--module", ModulePath(), project, "-o", dir / kOutput});
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        ExpectTitleAndCover(dir / kOutput, c.title, c.what);
    }
}

TEST(SleevioImportNames, RefusesAProjectWhoseNameTheCodePageCannotHold) {
    const struct {
        const char *codePage;
        const char *name;
    } cases[] = {{"1252", "予定.toc"}, {"932", "Café.toc"}, {"1252", "表/album.toc"}};
    for (const auto &c : cases) {
        Scratch dir;
        WriteFile(dir / c.name, ProjectText("Night", "", {"One"}));
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        const ToolRun run =
            RunTool({"--module", ModulePath(), dir / c.name, "-o", dir / "out.nel"});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err, "sleevio-import: " + (dir / c.name) +
                               ": the path cannot be written in the ANSI code page " + c.codePage +
                               "; set SLEEVIO_CODEPAGE to a code page that has its characters "
                               "(65001, UTF-8, has them all)\n")
            << c.name;
        EXPECT_FALSE(Exists(dir / "out.nel")) << c.name;
    }
}

TEST(SleevioImportNames, ExplainsByTheNamesOfTheFilesTheFilterLookedFor) {
    const namecases::NameCase &c = namecases::NameCases()[2];
    const struct {
        const char *what;
        // The file of the case removed, below the folder.
        std::string removed;
        int status;
        // What follows "sleevio-import: PROJECT: " on standard error.
        std::string message;
    } cases[] = {
        {"the cover picture missing", std::string(c.folder) + "/" + c.cover, 1,
         std::string("the cover picture ") + c.cover + " was not found\n"},
        {"the template missing", c.templatePath, 0,
         std::string("warning: ") + c.project + ".xml names the template {dir}/" + c.templatePath +
             ", which does not exist; the default template is used\n"},
    };
    for (const auto &failure : cases) {
        Scratch dir;
        const std::string project = WriteCase(c, dir);
        std::filesystem::remove(dir / failure.removed);
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        const ToolRun run = RunTool({"--module", ModulePath(), project, "-o", dir / kOutput});
        std::string message = failure.message;
        const size_t at = message.find("{dir}");
        if (at != std::string::npos)
            message.replace(at, 5, dir.Path());
        EXPECT_EQ(run.status, failure.status) << failure.what;
        EXPECT_EQ(run.err, "sleevio-import: " + project + ": " + message) << failure.what;
    }
}

// The module copies run in processes of their own (see ModuleWithoutTemplates).
TEST(SleevioImportNames, FindsTheDefaultTemplateBesideAModuleInAFolderTheCodePageHolds) {
    for (const namecases::ModuleFolder &c : namecases::ModuleFolders()) {
        Scratch dir;
        const std::string folder = dir / c.folder;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(ModulePath(), folder + "/SleevioFilter.so");
        BuildDocument(kTemplateHeader + std::string("2201 wchars \"#TXT_TITLE\"\neof\n"),
                      folder + "/" + kDefaultTemplate);
        WriteFile(dir / "album.toc", ProjectText("Night", "", {"One"}));
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        const ToolRun run =
            RunProgram({"--module", folder + "/SleevioFilter.so", dir / "album.toc"});
        if (c.holds) {
            EXPECT_EQ(run.status, 0) << c.folder << ": " << run.err;
            std::vector<Record> records;
            ASSERT_TRUE(ReadRecords(ReadFile(dir / "album.nel"), &records)) << c.folder;
            EXPECT_EQ(TextOf(records[1]), "Night") << c.folder;
        } else {
            EXPECT_EQ(run.status, 1) << c.folder;
            EXPECT_EQ(run.err, "sleevio-import: " + (dir / "album.toc") +
                                   ": the path of the filter module " + folder +
                                   "/SleevioFilter.so, beside which its default template lies, "
                                   "cannot be written in the ANSI code page " +
                                   c.codePage +
                                   "; set SLEEVIO_CODEPAGE to a code page that has its "
                                   "characters (65001, UTF-8, has them all)\n")
                << c.folder;
            EXPECT_FALSE(Exists(dir / "album.nel")) << c.folder;
        }
    }
}

} // namespace
} // namespace importtest
