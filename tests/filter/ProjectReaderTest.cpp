// The project reader: which names are projects, the entries each line format yields, the
// caption entries, and the template path from the companion file or the default.
#include "filter/ProjectReader.h"
#include "filter/Filter.h"
#include "filter/FilterFactory.h"
#include "filter/FilterIds.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/texttesting.h"

#include "FilterTestSupport.h"
#include "ImportHarness.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<std::u16string> Texts;

const char16_t kDefaultTemplateName[] = u"CD Jewelbox Cover+Inlay+Label (A4).nel";

// Widens byte by byte, which is right for ASCII only: a byte above 0x7F would not become the
// character its code page gives it. The scratch directory paths pass through here, so the tests
// count on those being ASCII.
std::u16string Wide(const std::string &ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Works the path out from the module's own path instead of asking DefaultTemplatePath, so that the
// tests compare two separate derivations. The loop moves end back to just after the last
// separator: "/opt/x/m.so" keeps "/opt/x/" and gives "/opt/x/Templates/ENG/" plus the file name. A
// module path with no separator leaves end at 0, and the result is then relative.
std::u16string ExpectedDefaultTemplate() {
    const std::string module = platform::ModuleFilePath();
    size_t end = module.size();
    while (end > 0 && !platform::IsPathSeparator(module[end - 1]))
        --end;
    const std::string separator(1, platform::kPathSeparator);
    return Wide(module.substr(0, end) + "Templates" + separator + "ENG" + separator) +
           kDefaultTemplateName;
}

// One column of the track table: "#1" holds the numbers, "#2" the titles and "#3" the times. A
// project without tracks has none of these keys, and the tests then expect an empty list from
// here.
Texts Tracks(const CFilter &filter, const char16_t *key) {
    platform::BstrHolder bstr = MakeBstr(key);
    return Elements(filter.Tracks().Lookup(bstr.Get()));
}

// TRUE says only that the name is a project name. A project file that does not exist still gives
// TRUE, with no entries, so a test that needs contents has to check the entries too.
BOOL Read(CFilter *filter, const std::string &path) {
    platform::BstrHolder name = MakeBstr(Wide(path));
    return filter->ReadProject(name.Get());
}

// Sets the ANSI code page for the enclosing scope. The setting is shared by the whole process, so
// the destructor passes 0 on every way out, an early return from a failed ASSERT included, and the
// page chosen here does not stay for later tests. Declare it before the read it is meant for,
// because texts are converted during the read.
class CodePage {
public:
    explicit CodePage(uint32 codePage) { platform::SetAnsiCodePageForTesting(codePage); }
    ~CodePage() { platform::SetAnsiCodePageForTesting(0); }
};

// One project text and the entries it must yield. An empty list stands for more than an empty
// value: the test then also expects the matching key to be absent.
struct ProjectCase {
    const char *what;
    // A std::string and not a char pointer, because one row holds zero bytes. That row passes its
    // length, 26, since a string built from the bare literal would end at the first zero.
    std::string contents;
    Texts title;
    // The rest of the line after COVERBMP, quotes included. Blank space before the text is skipped
    // across line ends, so an empty cover line takes the INDEX line below it as the cover, and no
    // track is left.
    Texts cover;
    // Numbers, titles and times run in parallel, one element for each track line read before the
    // first one that fails. Track lines after a failed one are not picked up again, even when they
    // are well formed.
    Texts numbers;
    Texts titles;
    // The first two numbers of the INDEX line, padded to two digits: 04:31:12 gives "04:31" and
    // 1:2:3 gives "01:02". Each number takes at most two characters, sign included. "+5" is
    // therefore 5, while "+05" reads as "+0" and then meets a 5 where the colon must be. In the
    // same way 100 breaks off after "10". The third number is not shown, but a negative one such
    // as -1 still ends the list; -0 passes.
    Texts times;
};

// The formats are tried in a fixed order, title, name, cover, then tracks, each going on from
// where the one before it stopped. A line whose first character already differs uses up nothing,
// so missing NAME and COVERBMP lines do no harm. A failure inside a line leaves the position
// there: after TITLE "" the later formats start in the middle of that line and all fail. Nothing
// searches ahead for a keyword, which is why a single blank before TITLE loses the tracks as well.
const ProjectCase kProjectCases[] = {
    {"a whole project",
     "TITLE \"Album\"\nNAME \"Disc\"\nCOVERBMP C:\\covers\\front \"1\".jpg\n"
     "INDEX AT 00:00:00 \"Intro\"\nINDEX AT 04:31:12 \"Song\"\n",
     {u"Album"},
     {u"C:\\covers\\front \"1\".jpg"},
     {u"1.", u"2."},
     {u"Intro", u"Song"},
     {u"00:00", u"04:31"}},
    {"CR LF line ends",
     "TITLE \"A\"\r\nNAME \"D\"\r\nCOVERBMP c.jpg\r\nINDEX AT 1:2:3 \"T\"\r\n",
     {u"A"},
     {u"c.jpg"},
     {u"1."},
     {u"T"},
     {u"01:02"}},
    {"only track lines",
     "INDEX AT 01:02:03 \"One\"\nINDEX AT 02:03:04 \"Two\"",
     {},
     {},
     {u"1.", u"2."},
     {u"One", u"Two"},
     {u"01:02", u"02:03"}},
    {"empty title quotes stop every format",
     "TITLE \"\"\nNAME \"n\"\nCOVERBMP c\n"
     "INDEX AT 01:02:03 \"A\"\n",
     {},
     {},
     {},
     {},
     {}},
    {"a blank before the title", " TITLE \"t\"\nINDEX AT 01:02:03 \"A\"\n", {}, {}, {}, {}, {}},
    {"a line end before the title", "\nTITLE \"t\"\n", {}, {}, {}, {}, {}},
    {"three-digit minutes end the list",
     "INDEX AT 01:00:00 \"A\"\nINDEX AT 100:00:00 \"B\"\nINDEX AT 02:00:00 \"C\"\n",
     {},
     {},
     {u"1."},
     {u"A"},
     {u"01:00"}},
    {"negative frames end the list",
     "INDEX AT 01:00:00 \"A\"\nINDEX AT 02:00:-1 \"B\"\n",
     {},
     {},
     {u"1."},
     {u"A"},
     {u"01:00"}},
    {"+05 ends the list", "INDEX AT +05:00:00 \"A\"\n", {}, {}, {}, {}, {}},
    {"+5 is a number", "INDEX AT +5:-0:07 \"A\"\n", {}, {}, {u"1."}, {u"A"}, {u"05:00"}},
    {"an empty cover line takes the next line",
     "TITLE \"t\"\nNAME \"n\"\nCOVERBMP \nINDEX AT 01:02:03 \"A\"\n",
     {u"t"},
     {u"INDEX AT 01:02:03 \"A\""},
     {},
     {},
     {}},
    {"missing name and cover lines",
     "TITLE \"t\"\nINDEX AT 01:02:03 \"A\"\n",
     {u"t"},
     {},
     {u"1."},
     {u"A"},
     {u"01:02"}},
    {"a quoted text spans lines",
     "TITLE \"two\nlines\"\nINDEX AT 01:02:03 \"x\ny\"\n",
     {u"two\nlines"},
     {},
     {u"1."},
     {u"x\ny"},
     {u"01:02"}},
    {"a zero byte ends the text",
     std::string("TITLE \"ab\0cd\"\nCOVERBMP \0x\n", 26),
     {u"ab"},
     {},
     {},
     {},
     {}},
    {"0x1A ends the data",
     "TITLE \"t\"\n\x1ANAME \"n\"\nINDEX AT 01:02:03 \"A\"\n",
     {u"t"},
     {},
     {},
     {},
     {}},
    {"a line that fails ends the tracks",
     "INDEX AT 01:02:03 \"A\"\nINDEX 02:03:04 \"B\"\nINDEX AT 03:04:05 \"C\"\n",
     {},
     {},
     {u"1."},
     {u"A"},
     {u"01:02"}},
    {"an empty file", "", {}, {}, {}, {}, {}},
};

// Runs each row twice, through the file and through the same bytes in memory, and expects equal
// entries from both ways. Each run gets a new filter, so nothing is carried over from the row
// before.
TEST(ProjectReader, EachLineFormatYieldsItsEntriesFromTheFileOrItsBytes) {
    importtest::ScratchDirectory directory;
    for (const ProjectCase &c : kProjectCases) {
        for (const bool fromBytes : {false, true}) {
            CFilter filter(nullptr);
            // Written in both rounds, as the path also serves as the name in the round from bytes,
            // where the name still decides whether the contents are read.
            const std::string path = directory.Write("project.toc", c.contents);
            const platform::BstrHolder name = MakeBstr(Wide(path));
            const std::string what = std::string(c.what) + (fromBytes ? ", from its bytes" : "");
            ASSERT_TRUE(fromBytes ? filter.ReadProjectBytes(name.Get(), c.contents.data(),
                                                            c.contents.size())
                                  : Read(&filter, path))
                << what;
            // The key must be there exactly when a title was read, so a failed title may not leave
            // a key with an empty value.
            EXPECT_EQ(c.title.empty() ? Texts{} : Texts{u"#TXT_TITLE"}, Elements(filter.TextKeys()))
                << what;
            EXPECT_EQ(c.title, Elements(filter.TextValues())) << what;
            EXPECT_EQ(c.cover.empty() ? Texts{} : Texts{u"#JPG_COVER1.JPG"},
                      Elements(filter.PictureKeys()))
                << what;
            EXPECT_EQ(c.cover, Elements(filter.PicturePaths())) << what;
            EXPECT_EQ(c.numbers, Tracks(filter, u"#1")) << what;
            EXPECT_EQ(c.titles, Tracks(filter, u"#2")) << what;
            EXPECT_EQ(c.times, Tracks(filter, u"#3")) << what;
            // The three columns come together or not at all: a project with no track leaves the
            // table empty instead of holding three empty lists.
            EXPECT_EQ(c.numbers.empty() ? 0 : 3, filter.Tracks().Count()) << what;
        }
    }
}

TEST(ProjectReader, BytesHandedOverAreReadOnlyForAProjectNameAndNameNoTemplate) {
    const std::string contents = "TITLE \"t\"\nINDEX AT 01:02:03 \"A\"\n";
    CFilter filter(nullptr);
    const platform::BstrHolder other = MakeBstr(u"project.txt");
    EXPECT_FALSE(filter.ReadProjectBytes(other.Get(), contents.data(), contents.size()));
    EXPECT_EQ(0, filter.TextKeys().Count());
    const platform::BstrHolder project = MakeBstr(u"project.toc");
    ASSERT_TRUE(filter.ReadProjectBytes(project.Get(), contents.data(), contents.size()));
    EXPECT_EQ(Texts{u"t"}, Elements(filter.TextValues()));
    EXPECT_EQ(Texts{u"A"}, Tracks(filter, u"#2"));
    // A read from bytes looks for no companion file and does not fall back to the default
    // template, so the path stays null. ReadProject, by contrast, sets the default even when the
    // project file is missing.
    EXPECT_EQ(nullptr, filter.TemplatePath());
}

// Each text has its own letter and length, so a text cut short, or one put in another's place,
// shows up in the comparison.
TEST(ProjectReader, TextsLongerThanAFixedBufferAreKeptWhole) {
    importtest::ScratchDirectory directory;
    const std::string title(1000, 't');
    const std::string cover(700, 'c');
    const std::string track(300, 'r');
    const std::string path =
        directory.Write("long.toc", "TITLE \"" + title + "\"\nNAME \"n\"\nCOVERBMP " + cover +
                                        "\nINDEX AT 01:02:03 \"" + track + "\"\n");
    CFilter filter(nullptr);
    ASSERT_TRUE(Read(&filter, path));
    EXPECT_EQ(Texts{Wide(title)}, Elements(filter.TextValues()));
    EXPECT_EQ(Texts{Wide(cover)}, Elements(filter.PicturePaths()));
    EXPECT_EQ(Texts{Wide(track)}, Tracks(filter, u"#2"));
}

// Reads one file under two code pages. The bytes C3 A9 are two characters in 1252 and the single
// character U+00E9 in UTF-8, so the same title comes out with four characters in one and three in
// the other.
TEST(ProjectReader, TextsAreConvertedWithTheAnsiCodePage) {
    importtest::ScratchDirectory directory;
    const std::string path =
        directory.Write("cp.toc", "TITLE \"\xC3\xA9t\xE9\"\nINDEX AT 01:02:03 \"\x93\x5C\"\n");
    {
        CodePage western(1252);
        CFilter filter(nullptr);
        ASSERT_TRUE(Read(&filter, path));
        EXPECT_EQ(Texts{u"\u00C3\u00A9t\u00E9"}, Elements(filter.TextValues()));
        EXPECT_EQ(Texts{u"\u201C\\"}, Tracks(filter, u"#2"));
    }
    {
        // Bytes that begin no character of the code page become U+FFFD.
        CodePage utf8(65001);
        CFilter filter(nullptr);
        ASSERT_TRUE(Read(&filter, path));
        EXPECT_EQ(Texts{u"\u00E9t\uFFFD"}, Elements(filter.TextValues()));
        // 0x93 is a curly quote in 1252, but in UTF-8 it is a continuation byte that cannot begin
        // a character. Only that byte is replaced; the backslash after it must survive.
        EXPECT_EQ(Texts{u"\uFFFD\\"}, Tracks(filter, u"#2"));
    }
}

TEST(ProjectReader, ManyTracksAreNumberedInOrder) {
    importtest::ScratchDirectory directory;
    std::string contents;
    for (int i = 0; i < 120; ++i)
        contents += "INDEX AT 01:02:03 \"t\"\n";
    CFilter filter(nullptr);
    ASSERT_TRUE(Read(&filter, directory.Write("many.toc", contents)));
    // 120 tracks take the numbers through one, two and three digits. They count from 1 and are not
    // padded, so index 11 holds "12." and index 119 holds "120.".
    const Texts numbers = Tracks(filter, u"#1");
    ASSERT_EQ(120u, numbers.size());
    EXPECT_EQ(u"1.", numbers[0]);
    EXPECT_EQ(u"12.", numbers[11]);
    EXPECT_EQ(u"120.", numbers[119]);
}

TEST(ProjectReader, EveryProjectReadStartsAfreshAndOtherNamesChangeNothing) {
    importtest::ScratchDirectory directory;
    const std::string first =
        directory.Write("first.toc", "TITLE \"t\"\nCOVERBMP c\nINDEX AT 01:02:03 \"A\"\n");
    const std::string second = directory.Write("second.toc", "INDEX AT 04:05:06 \"B\"\n");
    CFilter filter(nullptr);
    ASSERT_TRUE(Read(&filter, first));
    // A name that is no project is refused before anything is cleared, so the entries of the first
    // project must still be there afterwards.
    EXPECT_FALSE(Read(&filter, directory.Path() + "/first.txt"));
    EXPECT_EQ(Texts{u"t"}, Elements(filter.TextValues()));
    EXPECT_EQ(Texts{u"A"}, Tracks(filter, u"#2"));
    // The second project has neither title nor cover. Both lists must come back empty, which shows
    // that the old entries are dropped and not merely overwritten by new ones.
    ASSERT_TRUE(Read(&filter, second));
    EXPECT_EQ(Texts{}, Elements(filter.TextValues()));
    EXPECT_EQ(Texts{}, Elements(filter.PicturePaths()));
    EXPECT_EQ(Texts{u"B"}, Tracks(filter, u"#2"));
    // A missing project file counts as an empty project: the read succeeds, clears the entries and
    // settles on the default template.
    ASSERT_TRUE(Read(&filter, directory.Path() + "/missing.toc"));
    EXPECT_EQ(0, filter.TextKeys().Count());
    EXPECT_EQ(0, filter.Tracks().Count());
    EXPECT_EQ(ExpectedDefaultTemplate(), ToU16(filter.TemplatePath()));
}

TEST(ProjectReader, CaptionsFollowTheTitleEntry) {
    importtest::ScratchDirectory directory;
    // Parallel to captions below: the key and the caption at the same position belong together,
    // and the order is part of what is checked.
    const Texts captionKeys = {u"#TXT_CDCOVER",   u"#TXT_CDINLAY",   u"#TXT_CDLABEL",
                               u"#TXT_CDBOOKLET", u"#TXT_DVDCOVER",  u"#TXT_DVDINLAY",
                               u"#TXT_DVDLABEL",  u"#TXT_DVDBOOKLET"};
    const Texts captions = {u"CD-Cover",  u"CD-Inlay",  u"CD-Label",  u"CD-Booklet",
                            u"DVD-Cover", u"DVD-Inlay", u"DVD-Label", u"DVD-Booklet"};
    CFilter filter(nullptr);
    platform::BstrHolder titled = MakeBstr(Wide(directory.Write("t.toc", "TITLE \"T\"\n")));
    ASSERT_TRUE(filter.ReadProjectWithCaptions(titled.Get()));
    Texts keys = {u"#TXT_TITLE"};
    keys.insert(keys.end(), captionKeys.begin(), captionKeys.end());
    Texts values = {u"T"};
    values.insert(values.end(), captions.begin(), captions.end());
    EXPECT_EQ(keys, Elements(filter.TextKeys()));
    EXPECT_EQ(values, Elements(filter.TextValues()));

    // There is no such file, so there is no title, yet the captions are still added. They must
    // number eight and not sixteen, since this read starts afresh after the titled one on the same
    // filter.
    platform::BstrHolder untitled = MakeBstr(Wide(directory.Path() + "/none.toc"));
    ASSERT_TRUE(filter.ReadProjectWithCaptions(untitled.Get()));
    EXPECT_EQ(captionKeys, Elements(filter.TextKeys()));
    EXPECT_EQ(captions, Elements(filter.TextValues()));

    platform::BstrHolder other = MakeBstr(u"project.txt");
    // A refused name adds no captions either, so the keys of the read before stay as they were.
    EXPECT_FALSE(filter.ReadProjectWithCaptions(other.Get()));
    EXPECT_EQ(captionKeys, Elements(filter.TextKeys()));
}

struct ScoreCase {
    std::u16string name;
    LONG score;
};

TEST(ProjectReader, HowCompatibleScoresByTheExactExtension) {
    const std::u16string dir = u"/nonexistent/sleevio/";
    // The extension is what follows the last dot of the last path part, compared with case, so
    // "project.toc/" has none. The BSTR's full length counts, not the part before a zero: "a.toc",
    // zero, ".txt" ends in .txt and scores 0, while "a", zero, ".toc" scores 10. The last two rows
    // mark the length limit: 1 + 250 + 4 = 255 characters still score 10, and 256 score 0.
    const ScoreCase cases[] = {
        {dir + u"project.toc", 10},
        {u"project.toc", 10},
        {u".toc", 10},
        {u"C:.toc", 10},
        {u"C:\\disc\\name.with.dots.toc", 10},
        {dir + u"project.TOC", 0},
        {dir + u"project.Toc", 0},
        {dir + u"project.toc.bak", 0},
        {dir + u"project", 0},
        {dir + u"project.toc/", 0},
        {u"toc", 0},
        {u"", 0},
        {std::u16string(u"a.toc\0.txt", 10), 0},
        {std::u16string(u"a\0.toc", 6), 10},
        {u"/" + std::u16string(250, u'p') + u".toc", 10},
        {u"/" + std::u16string(251, u'p') + u".toc", 0},
    };
    void *object = nullptr;
    // Asks for exactly the interface that object is cast to below, which is what makes the
    // static_cast from void pointer valid. The reference received here is given back by the
    // Release at the end.
    ASSERT_EQ(S_OK, CreateFilterInstance(nullptr, IID_IKPFilter, &object));
    IKPFilter *filter = static_cast<IKPFilter *>(object);
    for (const ScoreCase &c : cases) {
        platform::BstrHolder name = MakeBstr(c.name);
        // No row expects -1, so a call that returns S_OK without setting the score is caught.
        LONG score = -1;
        EXPECT_EQ(S_OK, filter->HowCompatible(name.Get(), &score));
        EXPECT_EQ(c.score, score) << c.name.size();
    }
    LONG score = -1;
    // A null name is no error: the call succeeds and scores 0, like an empty name.
    EXPECT_EQ(S_OK, filter->HowCompatible(nullptr, &score));
    EXPECT_EQ(0, score);
    filter->Release();
}

TEST(ProjectReader, HowCompatibleAnswersFromTheNameWithoutReadingTheProject) {
    importtest::ScratchDirectory directory;
    const std::string project = directory.Write("album.toc", "TITLE \"Night Songs\"\n");
    CFilter filter(nullptr);
    platform::BstrHolder name = MakeBstr(Wide(project));
    LONG score = -1;
    EXPECT_EQ(S_OK, filter.HowCompatible(name.Get(), &score));
    EXPECT_EQ(10, score);
    // The file does hold a title, so an empty key list shows that scoring left the project unread.
    EXPECT_EQ(0, filter.TextKeys().Count());
}

// U+4E2D has no counterpart in code page 1252, so the name cannot be turned into a file path. The
// extension is judged on the wide name, so the read still succeeds and ends like that of a missing
// file: no entries and the default template.
TEST(ProjectReader, NameOutsideTheCodePageIsAProjectWithNoFile) {
    CodePage western(1252);
    importtest::ScratchDirectory directory;
    CFilter filter(nullptr);
    platform::BstrHolder name = MakeBstr(Wide(directory.Path()) + u"/\u4E2D.toc");
    ASSERT_TRUE(filter.ReadProject(name.Get()));
    EXPECT_EQ(0, filter.TextKeys().Count());
    EXPECT_EQ(ExpectedDefaultTemplate(), ToU16(filter.TemplatePath()));
}

TEST(ProjectReader, DefaultTemplateLiesBesideTheModule) {
    std::string path;
    ASSERT_TRUE(DefaultTemplatePath(&path));
    EXPECT_EQ(ExpectedDefaultTemplate(), Wide(path));
}

// Both rows share a folder, so the template path would be equally long for both. What does not fit
// in the second row is the module path itself, 7 + 260 = 267 characters. The call then returns
// false and leaves the path empty.
TEST(ProjectReader, DefaultTemplateOfAnotherModuleLiesBesideThatModule) {
    const std::string sep(1, platform::kPathSeparator);
    const std::string folder = sep + "opt" + sep + "x" + sep;
    const struct {
        std::string module;
        bool fits;
        std::u16string path;
    } cases[] = {
        {folder + "SleevioFilter.so", true,
         Wide(folder + "Templates" + sep + "ENG" + sep) + kDefaultTemplateName},
        {folder + std::string(260, 'm'), false, u""},
    };
    for (const auto &c : cases) {
        std::string path;
        EXPECT_EQ(c.fits, DefaultTemplatePathOf(c.module, &path)) << c.module;
        EXPECT_EQ(c.path, Wide(path));
    }
}

// The blank before the closing "?>" belongs to the instruction's data, which is compared exactly:
// without it, or with two of them, the companion file is not accepted.
const char kCompanionHead[] = "<?TOLVASleevioImportFilter version \"1.0\" ?>";

struct CompanionCase {
    // Where there is text, it must contain %T. The test replaces the first one without checking
    // the result of find, and replace throws when there is none.
    const char *what;
    // The companion file's contents; %T stands for the template's path, nullptr for no file.
    const char *xml;
    // Whether the companion's template is taken. False does not mean a failed read: the project is
    // read all the same and gets the default template.
    bool named;
};

// The first two rows are the accepted forms: the instruction first, then a document element
// holding only a NelTemplate with a single path attribute, with white space allowed between the
// nodes. The rows after them differ from that in one point each. Names are matched with case, but
// the document element may have any name, as both Sleevio and S pass.
const CompanionCase kCompanionCases[] = {
    {"the companion's shape",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<Sleevio><NelTemplate path=\"%T\"/></Sleevio>",
     true},
    {"white space between the nodes",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>\r\n"
     "<S>\n\t<NelTemplate path=\"%T\"></NelTemplate>\n</S>\n",
     true},
    {"no companion file", nullptr, false},
    {"an XML declaration",
     "<?xml version=\"1.0\"?>\n<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><NelTemplate path=\"%T\"/></S>",
     false},
    {"a comment at top level",
     "<?TOLVASleevioImportFilter version \"1.0\" ?><!-- c -->"
     "<S><NelTemplate path=\"%T\"/></S>",
     false},
    {"a comment in the document element",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><!-- c --><NelTemplate path=\"%T\"/></S>",
     false},
    {"a second attribute",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><NelTemplate path=\"%T\" size=\"A4\"/></S>",
     false},
    {"a namespace declaration",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><NelTemplate xmlns=\"urn:x\" path=\"%T\"/></S>",
     false},
    {"an attribute named Path",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><NelTemplate Path=\"%T\"/></S>",
     false},
    {"an element named neltemplate",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><neltemplate path=\"%T\"/></S>",
     false},
    {"instruction data without the trailing blank",
     "<?TOLVASleevioImportFilter version \"1.0\"?><S><NelTemplate path=\"%T\"/></S>", false},
    {"instruction data with two trailing blanks",
     "<?TOLVASleevioImportFilter version \"1.0\"  ?><S><NelTemplate path=\"%T\"/></S>", false},
    {"another instruction target",
     "<?TOLVASleevio version \"1.0\" ?><S><NelTemplate path=\"%T\"/></S>", false},
    {"text beside the template element",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S>x<NelTemplate path=\"%T\"/></S>",
     false},
    {"text after the document element",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><NelTemplate path=\"%T\"/></S>x",
     false},
    {"a document that does not parse",
     "<?TOLVASleevioImportFilter version \"1.0\" ?>"
     "<S><NelTemplate path=\"%T\"/>",
     false},
    {"the instruction second",
     "<S><NelTemplate path=\"%T\"/></S>"
     "<?TOLVASleevioImportFilter version \"1.0\" ?>",
     false},
};

TEST(ProjectReader, CompanionFileNamesTheTemplateOnlyInItsExactShape) {
    importtest::ScratchDirectory directory;
    const std::string templatePath = directory.Write("design.nel", "NELT");
    const std::string project = directory.Write("project.toc", "TITLE \"t\"\n");
    for (const CompanionCase &c : kCompanionCases) {
        const std::string companion = directory.Path() + "/project.xml";
        // Clears away the companion left by the previous row. Without this, the row that has no
        // companion would find the old file and take its template.
        std::remove(companion.c_str());
        if (c.xml != nullptr) {
            std::string xml = c.xml;
            xml.replace(xml.find("%T"), 2, templatePath);
            directory.Write("project.xml", xml);
        }
        CFilter filter(nullptr);
        ASSERT_TRUE(Read(&filter, project)) << c.what;
        EXPECT_EQ(c.named ? Wide(templatePath) : ExpectedDefaultTemplate(),
                  ToU16(filter.TemplatePath()))
            << c.what;
        // The project's own entries must not depend on the companion, not even on one that does
        // not parse.
        EXPECT_EQ(Texts{u"t"}, Elements(filter.TextValues())) << c.what;
    }
}

TEST(ProjectReader, CompanionPathHasReferencesResolvedAndMustNameAFile) {
    importtest::ScratchDirectory directory;
    directory.Write("a&b c.nel", "NELT");
    // The path as the companion spells it, with its references resolved.
    const std::string templatePath = directory.Path() + "/a&b c.nel";
    const std::string companion = directory.Path() + "/p.xml";
    CFilter filter(nullptr);
    // An existing directory passes the existence test, as the run-time's access test has it.
    const struct {
        // Goes into the XML as it stands, so the parser's rules apply. "&amp;" and "&#32;" become
        // "&" and a blank, and a literal tab in an attribute is normalized to a blank, so the
        // first two rows name the same existing file. A bare "&" is not well formed, so the fourth
        // row yields nothing although a file of that name exists.
        std::string path;
        std::string result;
    } cases[] = {
        {directory.Path() + "/a&amp;b&#32;c.nel", templatePath},
        {directory.Path() + "/a&amp;b\tc.nel", templatePath},
        {directory.Path() + "/missing.nel", ""},
        {directory.Path() + "/a&b c.nel", ""},
        {"", ""},
        {directory.Path(), directory.Path()},
    };
    for (const auto &c : cases) {
        directory.Write("p.xml", std::string(kCompanionHead) + "<S><NelTemplate path=\"" + c.path +
                                     "\"/></S>");
        platform::BstrHolder result = filter.ReadCompanionXml(companion.c_str());
        EXPECT_EQ(Wide(c.result), ToU16(result.Get())) << c.path;
    }
}

// Reading the shape and accepting the template are two steps. A companion naming a missing file
// has the right shape but is not taken; one with an XML declaration fails on shape although its
// template exists.
TEST(ProjectReader, CompanionShapeIsToldApartFromWhetherItsTemplateIsTaken) {
    importtest::ScratchDirectory directory;
    const std::string templatePath = directory.Write("design.nel", "NELT");
    const struct {
        std::string xml;
        bool shaped;
        bool taken;
    } cases[] = {
        {std::string(kCompanionHead) + "<S><NelTemplate path=\"" + templatePath + "\"/></S>", true,
         true},
        {std::string(kCompanionHead) + "<S><NelTemplate path=\"missing.nel\"/></S>", true, false},
        {"<?xml version=\"1.0\"?>" + std::string(kCompanionHead) + "<S><NelTemplate path=\"" +
             templatePath + "\"/></S>",
         false, false},
    };
    for (const auto &c : cases) {
        const std::string companion = directory.Write("p.xml", c.xml);
        platform::BstrHolder named;
        EXPECT_EQ(c.shaped, ReadCompanionShape(companion.c_str(), &named)) << c.xml;
        // The && keeps CompanionTemplateUsable from being asked about a companion without the
        // right shape.
        EXPECT_EQ(c.taken, c.shaped && CompanionTemplateUsable(named.Get())) << c.xml;
        CFilter filter(nullptr);
        // ReadCompanionXml must agree with the two steps taken separately: it returns a path
        // exactly when the shape is right and the template is usable.
        EXPECT_EQ(c.taken, filter.ReadCompanionXml(companion.c_str()).Length() > 0) << c.xml;
    }
}

// XML without an encoding declaration is read as UTF-8, so the bytes E4 B8 AD arrive as the one
// character U+4E2D. Code page 1252 cannot express it, so no file path can be made of it and the
// result is empty.
TEST(ProjectReader, CompanionPathOutsideTheCodePageNamesNoFile) {
    CodePage western(1252);
    importtest::ScratchDirectory directory;
    const std::string companion =
        directory.Write("p.xml", std::string(kCompanionHead) + "<S><NelTemplate path=\"" +
                                     directory.Path() + "/\xE4\xB8\xAD.nel\"/></S>");
    CFilter filter(nullptr);
    EXPECT_EQ(0u, filter.ReadCompanionXml(companion.c_str()).Length());
}

} // namespace
