// The names of files on POSIX: ANSI paths converted to the system's names (UTF-8) and back under
// each code page, names that do not convert refused, and every file function of the platform
// opening, testing and creating files by the system's name of the ANSI path it is given.
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/xml.h"

#include "common/ScratchFolder.h"
#include "platform/ScopedCodePage.h"
#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The locale the names are read in: UTF-8, as on every Linux system.
class Utf8Names {
public:
    Utf8Names() { m_environment.Set("LC_ALL", "C.UTF-8"); }

private:
    ScopedEnvironment m_environment;
};

TEST(FileNames, AnsiPathsBecomeTheSystemsNamesOfTheirCharactersAndBack) {
    const struct {
        uint32 codePage;
        const char *ansi;
        const char *name;
    } cases[] = {
        {1252, "/tmp/Caf\xe9/\xc6r\xf8.toc", "/tmp/Café/Ærø.toc"},
        // The bytes Windows' code page 1252 leaves undefined are the C1 controls.
        {1252, "a\x81z", "a\xc2\x81z"},
        // Trail bytes 0x5C and 0x7C are parts of their characters, no separators.
        {932, "/\x95\x5c\x83\x5c/\x83\x7c.nel", "/表ソ/ポ.nel"},
        {932, "a\\b/c", "a\\b/c"},
        {65001, "/tmp/Łódź 表.toc", "/tmp/Łódź 表.toc"},
        {936, "/\xb1\xed.toc", "/表.toc"},
        {1252, "", ""},
    };
    const Utf8Names names;
    for (const auto &c : cases) {
        const ScopedCodePage codePage(c.codePage);
        std::string name = "stale";
        ASSERT_TRUE(platform::SystemFileName(c.ansi, &name)) << c.name;
        EXPECT_EQ(name, c.name);
        std::string ansi = "stale";
        ASSERT_TRUE(platform::AnsiFileName(c.name, &ansi)) << c.name;
        EXPECT_EQ(ansi, c.ansi);
    }
}

TEST(FileNames, Utf8NamesUnderTheCAndUnknownLocales) {
    const ScopedCodePage codePage(1252);
    for (const char *locale : {"C", "POSIX", "xx_YY.ISO-8859-1", ""}) {
        ScopedEnvironment environment;
        environment.Set("LC_ALL", locale);
        environment.Set("LC_CTYPE", nullptr);
        environment.Set("LANG", nullptr);
        std::string name;
        ASSERT_TRUE(platform::SystemFileName("Caf\xe9", &name)) << locale;
        EXPECT_EQ(name, "Café") << locale;
    }
}

TEST(FileNames, CodePage65001PassesEveryByteUnchanged) {
    const Utf8Names names;
    const ScopedCodePage codePage(65001);
    std::string name;
    ASSERT_TRUE(platform::SystemFileName("not \xff UTF-8", &name));
    EXPECT_EQ(name, "not \xff UTF-8");
    ASSERT_TRUE(platform::AnsiFileName("not \xff UTF-8", &name));
    EXPECT_EQ(name, "not \xff UTF-8");
}

TEST(FileNames, RefusesWhatTheOtherSideCannotHoldExactly) {
    const struct {
        uint32 codePage;
        bool toSystem;
        const char *text;
    } cases[] = {
        // A lead byte without its trail byte is no character of code page 932.
        {932, true, "/tmp/\x81"},
        {932, true, "\x95"},
        // Names of characters the code page does not have.
        {932, false, "/home/josé"},
        {1252, false, "/srv/表"},
        {1252, false, "bad \xff UTF-8"},
        // Code page 932 writes the yen sign as the backslash byte: that is another file's name.
        {932, false, "/srv/¥"},
    };
    const Utf8Names names;
    for (const auto &c : cases) {
        const ScopedCodePage codePage(c.codePage);
        std::string out = "stale";
        EXPECT_FALSE(c.toSystem ? platform::SystemFileName(c.text, &out)
                                : platform::AnsiFileName(c.text, &out))
            << c.text;
        EXPECT_EQ(out, "") << c.text;
    }
}

class NamedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        m_folder.Write("表ソ/ポ.xml",
                       "<?TOLVASleevioImportFilter version \"1.0\" ?><a><b path=\"x\"/></a>");
    }

    // The ANSI path of the folder in code page 932.
    std::string Folder() const { return m_folder.Path() + "/\x95\x5c\x83\x5c"; }

    // Made before the locale and the code page change, and removed after they are back.
    const testsupport::ScratchFolder m_folder;
    const Utf8Names m_names;
    const ScopedCodePage m_codePage{932};
};

TEST_F(NamedFiles, EveryFileFunctionFindsTheFileTheAnsiPathNames) {
    const std::string file = Folder() + "/\x83\x7c.xml";
    EXPECT_TRUE(platform::FileExists(file.c_str()));
    EXPECT_FALSE(platform::IsSpecialFile(file.c_str()));
    EXPECT_TRUE(platform::IsSpecialFile(Folder().c_str()));
    std::FILE *opened = platform::OpenFile(file.c_str(), "rb");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::fgetc(opened), '<');
    std::fclose(opened);
    std::fstream buffer;
    EXPECT_TRUE(platform::OpenFileBuffer(&buffer, file.c_str(), std::ios::in | std::ios::binary));
    EXPECT_EQ(buffer.get(), '<');
    IStream *stream = nullptr;
    ASSERT_EQ(platform::OpenFileStream(file.c_str(), platform::kFileStreamRead, &stream), S_OK);
    stream->Release();
    const std::unique_ptr<platform::XmlNode> document = platform::LoadXmlDocument(file.c_str());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->ChildCount(), 2u);
}

TEST_F(NamedFiles, TemporaryFilesAreNamedInTheCodePage) {
    ScopedEnvironment environment;
    environment.Set("TMPDIR", (m_folder.Path() + "/表ソ").c_str());
    EXPECT_EQ(platform::TempDirectory(), Folder() + "/");
    std::string path;
    ASSERT_TRUE(platform::CreateTempFile(platform::TempDirectory(), "FLI", &path));
    EXPECT_EQ(path.rfind(Folder() + "/FLI", 0), 0u) << path;
    EXPECT_TRUE(
        std::filesystem::exists(m_folder.Path() + "/表ソ/" + path.substr(Folder().size() + 1)));
    // A folder the code page cannot name gives none.
    environment.Set("TMPDIR", (m_folder.Path() + "/josé").c_str());
    EXPECT_EQ(platform::TempDirectory(), "");
}

TEST_F(NamedFiles, APathThatIsNoTextOfTheCodePageOpensNoFile) {
    // The file system holds a file of exactly those bytes; the path names no file all the same.
    const std::string raw = m_folder.Write("\x81", "x");
    EXPECT_FALSE(platform::FileExists(raw.c_str()));
    EXPECT_FALSE(platform::IsSpecialFile(raw.c_str()));
    EXPECT_EQ(platform::OpenFile(raw.c_str(), "rb"), nullptr);
    std::fstream buffer;
    EXPECT_FALSE(platform::OpenFileBuffer(&buffer, raw.c_str(), std::ios::in));
    EXPECT_TRUE(buffer.fail());
    IStream *stream = nullptr;
    EXPECT_EQ(platform::OpenFileStream(raw.c_str(), platform::kFileStreamRead, &stream),
              STG_E_INVALIDNAME);
    EXPECT_EQ(stream, nullptr);
    std::string path = "stale";
    EXPECT_FALSE(platform::CreateTempFile(raw + "/", "FLI", &path));
    EXPECT_EQ(path, "");
}

} // namespace
