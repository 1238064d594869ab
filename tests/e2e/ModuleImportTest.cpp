// Imports through the filter module as a host makes them: a copy of the built module loaded
// from a folder of the test's own (so that its default template is the test's to give or
// withhold), its class factory, filters it creates, and DoImport into memory streams.
#include "filter/FilterIds.h"
#include "filter/HostInterfaces.h"

#include "common/NameCases.h"
#include "filter/ImportHarness.h"
#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace importtest;

typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, void **);
typedef HRESULT (*CanUnloadNowFunction)();

const char kDefaultTemplate[] = "Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel";

// The built module, copied into a folder and loaded from there.
class ModuleCopy {
public:
    explicit ModuleCopy(const std::string &folder) : m_sFolder(folder) {
        const std::string path = folder + "/SleevioFilter.so";
        std::error_code error;
        std::filesystem::copy_file(SLEEVIO_FILTER_MODULE, path, error);
        EXPECT_FALSE(error) << error.message();
        m_pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(nullptr, m_pHandle) << dlerror();
        if (m_pHandle != nullptr) {
            m_pfnGetClassObject =
                reinterpret_cast<GetClassObjectFunction>(dlsym(m_pHandle, "DllGetClassObject"));
            m_pfnCanUnloadNow =
                reinterpret_cast<CanUnloadNowFunction>(dlsym(m_pHandle, "DllCanUnloadNow"));
        }
        EXPECT_NE(nullptr, m_pfnGetClassObject);
        EXPECT_NE(nullptr, m_pfnCanUnloadNow);
    }
    ~ModuleCopy() {
        if (m_pHandle != nullptr)
            dlclose(m_pHandle);
    }
    ModuleCopy(const ModuleCopy &) = delete;
    ModuleCopy &operator=(const ModuleCopy &) = delete;

    bool IsLoaded() const { return m_pfnGetClassObject != nullptr && m_pfnCanUnloadNow != nullptr; }
    const std::string &Folder() const { return m_sFolder; }

    IClassFactory *ClassFactory() const {
        void *factory = nullptr;
        EXPECT_EQ(S_OK, m_pfnGetClassObject(CLSID_Filter, IID_IClassFactory, &factory));
        return static_cast<IClassFactory *>(factory);
    }
    // A new filter, as a host makes one: class factory, CreateInstance, factory released.
    IKPFilter *CreateFilter() const {
        IClassFactory *factory = ClassFactory();
        if (factory == nullptr)
            return nullptr;
        void *filter = nullptr;
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IKPFilter, &filter));
        factory->Release();
        return static_cast<IKPFilter *>(filter);
    }
    HRESULT CanUnloadNow() const { return m_pfnCanUnloadNow(); }

private:
    std::string m_sFolder;
    void *m_pHandle = nullptr;
    GetClassObjectFunction m_pfnGetClassObject = nullptr;
    CanUnloadNowFunction m_pfnCanUnloadNow = nullptr;
};

struct ReleaseFilter {
    void operator()(IKPFilter *filter) const { filter->Release(); }
};
typedef std::unique_ptr<IKPFilter, ReleaseFilter> FilterPointer;

class ModuleImport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pFolder = new ScratchDirectory;
        s_pModule = new ModuleCopy(s_pFolder->Path());
    }
    static void TearDownTestSuite() {
        delete s_pModule;
        delete s_pFolder;
    }
    void SetUp() override { ASSERT_TRUE(s_pModule->IsLoaded()); }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(s_pFolder->Path() + "/Templates", error);
    }

    static FilterPointer Filter() { return FilterPointer(s_pModule->CreateFilter()); }
    // The module's default template, made of the nel text's records.
    static void WriteDefaultTemplate(const std::string &records) {
        s_pFolder->WriteNel(kDefaultTemplate, kTemplateHeader + records + "eof\n");
    }

    static ScratchDirectory *s_pFolder;
    static ModuleCopy *s_pModule;
};

ScratchDirectory *ModuleImport::s_pFolder = nullptr;
ModuleCopy *ModuleImport::s_pModule = nullptr;

std::string Text(const std::string &text) {
    return "2201 wchars \"" + text + "\"\n";
}

// A template holding a placeholder of every rule, with records the engine consumes: tag
// lists, and a compressed section.
const std::string kEveryPlaceholder =
    "atomic u32 4000\nessential u32 4001\ndown\n" + Text("#TXT_TITLE") + Text("#TXT_CDCOVER") +
    Text("#TXT_CDINLAY") + Text("#TXT_CDLABEL") + Text("#TXT_CDBOOKLET") + Text("#TXT_DVDCOVER") +
    Text("#TXT_DVDINLAY") + Text("#TXT_DVDLABEL") + Text("#TXT_DVDBOOKLET") +
    Text("Title: #TXT_TITLE") + Text("#TXT_NOTHING") + Text("#txt_title") + Text("#1") +
    Text("#2") + Text("#3") + Text("#4") + Text("Track #2") + Text("Side A") +
    Text(std::string(200, 'a') + "#TXT_TITLE") +
    "67 wtext \"#JPG_COVER1.JPG\" hex 01\n67 wtext \"#JPG_BACK.JPG\" hex 02\n"
    "67 wtext \"#jpg_cover1.jpg\" hex 03\n"
    "compress u32 0 {\n" +
    Text("#TXT_CDLABEL") + "endcompress\n}\nup\n";

// What kEveryPlaceholder becomes for the full project, or for a project of nothing but
// captions.
Records EveryPlaceholderOutput(bool fullProject) {
    const Record blank = TextRecord(u" ");
    const Records captions = {TextRecord(u"CD-Cover"),  TextRecord(u"CD-Inlay"),
                              TextRecord(u"CD-Label"),  TextRecord(u"CD-Booklet"),
                              TextRecord(u"DVD-Cover"), TextRecord(u"DVD-Inlay"),
                              TextRecord(u"DVD-Label"), TextRecord(u"DVD-Booklet")};
    const Records tracks = fullProject
                               ? Join({Lines({u"1.", u"2.", u"3."}),
                                       Lines({u"Blue Train", u"Moment's Notice", u"Locomotion"}),
                                       Lines({u"00:00", u"10:43", u"19:53"})})
                               : Records{blank, blank, blank};
    return Join({{FillerRecord(), FillerRecord(), TagRecord(1),
                  fullProject ? TextRecord(u"Blue Train") : blank},
                 captions,
                 {blank, blank, blank},
                 tracks,
                 {blank, blank, TextRecord(u"Side A"),
                  TextRecord(std::u16string(200, u'a') + u"#TXT_TITLE"),
                  fullProject ? PictureRecord(u"#JPG_COVER1.JPG", CoverBytes())
                              : PictureRecord(u"#JPG_COVER1.JPG", {1}),
                  PictureRecord(u"#JPG_BACK.JPG", {2}), PictureRecord(u"#jpg_cover1.jpg", {3}),
                  FillerRecord(), TextRecord(u"CD-Label"), FillerRecord(), TagRecord(0)}});
}

TEST_F(ModuleImport, PutsTheProjectIntoEveryKindOfPlaceholder) {
    const struct {
        const char *what;
        // The project file's text; null for a project file that does not exist.
        const char *toc;
        // Whether the template is the module's default rather than named by a companion.
        bool defaultTemplate;
        bool fullProject;
    } cases[] = {
        {"a project of every entry", kFullProject, false, true},
        {"a project without title, cover and tracks", "NAME \"Disc 1\"\n", false, false},
        {"a missing project file, with the default template", nullptr, true, false},
        {"a project without a companion file, with the default template", kFullProject, true, true},
    };
    for (const auto &c : cases) {
        ProjectFiles project;
        if (c.toc != nullptr)
            project.Toc(c.toc);
        project.Write("cover.jpg", CoverBytes());
        if (c.defaultTemplate)
            WriteDefaultTemplate(kEveryPlaceholder);
        else
            project.Template(kEveryPlaceholder);
        FilterPointer filter = Filter();
        ASSERT_NE(nullptr, filter);
        Bytes output;
        ASSERT_EQ(S_OK, Import(filter.get(), project.TocPath(), &output)) << c.what;
        EXPECT_EQ(EveryPlaceholderOutput(c.fullProject), ContentOf(output)) << c.what;
    }
}

TEST_F(ModuleImport, WritesTheSameBytesForTwoImportsOnOneFilter) {
    ProjectFiles project;
    project.Toc(kFullProject);
    project.Write("cover.jpg", CoverBytes());
    project.Template(kEveryPlaceholder);
    FilterPointer filter = Filter();
    ASSERT_NE(nullptr, filter);
    Bytes first;
    Bytes second;
    ASSERT_EQ(S_OK, Import(filter.get(), project.TocPath(), &first));
    ASSERT_EQ(S_OK, Import(filter.get(), project.TocPath(), &second));
    EXPECT_EQ(first, second);
}

TEST_F(ModuleImport, FailsForEveryCauseInItsWay) {
    for (const FailureCase &failure : ImportFailureCases()) {
        FilterPointer filter = Filter();
        ASSERT_NE(nullptr, filter);
        EXPECT_EQ(E_FAIL, ImportFailureCase(filter.get(), failure)) << failure.what;
    }
    // Without a companion file the default template is the one to import, and it is missing.
    ProjectFiles project;
    project.Toc(kFullProject);
    FilterPointer filter = Filter();
    Bytes output;
    EXPECT_EQ(E_FAIL, Import(filter.get(), project.TocPath(), &output)) << "no default template";
}

TEST_F(ModuleImport, RefusesADefaultTemplatePathTooLongForThePlatform) {
    // The module's own path fits a path; its default template's does not, by a few bytes.
    ScratchDirectory scratch;
    std::string folder = scratch.Path() + "/";
    folder += std::string(230 - folder.size(), 'm');
    std::filesystem::create_directory(folder);
    ModuleCopy module(folder);
    ASSERT_TRUE(module.IsLoaded());
    const std::string templatePath = folder + "/" + kDefaultTemplate;
    ASSERT_GT(templatePath.size(), 259u);
    scratch.WriteNel(templatePath.substr(scratch.Path().size() + 1),
                     kTemplateHeader + Text("x") + "eof\n");
    ProjectFiles project;
    project.Toc(kFullProject);
    FilterPointer filter(module.CreateFilter());
    ASSERT_NE(nullptr, filter);
    Bytes output;
    EXPECT_EQ(E_FAIL, Import(filter.get(), project.TocPath(), &output));
}

// The current directory of the process for one scope: a host imports from the project's folder,
// where a relative cover path is found.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string &path)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;
    ~CurrentDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

TEST_F(ModuleImport, OpensFilesNamedBeyondAsciiInEveryRoleUnderEachCodePage) {
    for (const namecases::NameCase &c : namecases::NameCases()) {
        ScratchDirectory root;
        const namecases::CaseFiles files = namecases::FilesOf(c, root.Path());
        for (const auto &file : files.files)
            root.Write(file.first, file.second);
        root.WriteNel(files.templatePath.substr(root.Path().size() + 1),
                      kTemplateHeader + std::string(namecases::kTemplateRecords) + "eof\n");
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        const CurrentDirectory directory(root.Path() + "/" + c.folder);
        FilterPointer filter = Filter();
        ASSERT_NE(nullptr, filter);
        Bytes output;
        ASSERT_EQ(S_OK, ImportUnits(filter.get(), namecases::Utf16(files.project), &output))
            << c.what;
        const std::string cover = namecases::kCoverBytes;
        const Records expected = {
            TextRecord(namecases::Utf16(c.title)),
            PictureRecord(u"#JPG_COVER1.JPG", Bytes(cover.begin(), cover.end()))};
        EXPECT_EQ(expected, ContentOf(output)) << c.what;
    }
}

// Imports the project through a copy of the module in folder, whose default template it is;
// exits with 0 when the import did what holds says (the title imported, or E_FAIL).
[[noreturn]] void ImportThroughModuleIn(const std::string &folder, const std::string &project,
                                        bool holds) {
    bool done = false;
    {
        ModuleCopy module(folder);
        FilterPointer filter(module.IsLoaded() ? module.CreateFilter() : nullptr);
        Bytes output;
        if (filter != nullptr && holds)
            done = Import(filter.get(), project, &output) == S_OK &&
                   ContentOf(output) == Records{TextRecord(u"Night")};
        else if (filter != nullptr)
            done = Import(filter.get(), project, &output) == E_FAIL;
    }
    // Straight out: the process is a copy of the test program's, which ends it.
    _exit(done ? 0 : 1);
}

TEST(ModuleFolder, HoldsTheDefaultTemplateWhenTheCodePageCanNameIt) {
    // Each module copy is loaded in a process of its own (see ModuleWithoutTemplates of the
    // tool's tests), forked here with the files in place.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const namecases::ModuleFolder &c : namecases::ModuleFolders()) {
        ScratchDirectory scratch;
        const std::string folder = scratch.Path() + "/" + c.folder;
        std::filesystem::create_directories(folder);
        scratch.WriteNel(std::string(c.folder) + "/" + kDefaultTemplate,
                         kTemplateHeader + Text("#TXT_TITLE") + "eof\n");
        ProjectFiles project;
        project.Toc("TITLE \"Night\"\n");
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        EXPECT_EXIT(ImportThroughModuleIn(folder, project.TocPath(), c.holds),
                    ::testing::ExitedWithCode(0), "")
            << c.folder << " under " << c.codePage;
    }
}

TEST_F(ModuleImport, MayBeUnloadedOnlyWhileNoFilterLives) {
    EXPECT_EQ(S_OK, s_pModule->CanUnloadNow());
    IKPFilter *filter = s_pModule->CreateFilter();
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(S_FALSE, s_pModule->CanUnloadNow());
    filter->AddRef();
    filter->Release();
    EXPECT_EQ(S_FALSE, s_pModule->CanUnloadNow());
    filter->Release();
    EXPECT_EQ(S_OK, s_pModule->CanUnloadNow());
}

} // namespace
