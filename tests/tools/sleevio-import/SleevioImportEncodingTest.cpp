// The code page of a project decided from its bytes when the user gives none, on a UTF-8
// machine: albums written in each script's Windows code page import with their texts right and
// a note; a code page given wins, with warnings where it cannot read the project; a byte-order
// mark wins over it; a project no code page reads is refused; messages show texts as UTF-8.
#include "ImportTestSupport.h"

#include "platform/text.h"

namespace importtest {
namespace {

// The texts are kept in UTF-8 and encoded only when a project is made. Some tests pick albums by
// index, kAlbums[2] for code page 1252 and kAlbums[7] for 932, so a new entry belongs at the end
// of the list or those indexes must be changed too.
struct Album {
    unsigned codePage;
    const char *title;
    std::vector<std::string> tracks;
};

// Albums as a Sleevio user in each country would write them: a title and a dozen track titles.
const Album kAlbums[] = {
    {1250,
     "Marta Kubišová – Písně z Řevnic",
     {"Modlitba pro Martu", "Nechte zvony znít", "Úsměv", "Žlutá řeka", "Čajová konvice",
      "Dívka s perlou", "Ďábelské housle", "Zažółć gęślą jaźń", "Łódź nocą", "Tűzpiros rózsa",
      "Kůň běží polem", "Šťastné a veselé"}},
    {1251,
     "Кино — Группа крови",
     {"Группа крови", "Закрой за мной дверь", "Война", "Спокойная ночь", "Мама, мы все сошли с ума",
      "Бошетунмай", "Легенда", "Прохожий", "Следи за собой", "Звезда по имени Солнце",
      "Пачка сигарет", "Кукушка"}},
    {1252,
     "Hélène Marchetti Quartet – Nuits d'Été",
     {"Ouverture à la lune", "Café de Flore", "Ça ira, mon cœur", "Crème brûlée", "Noël à Montréal",
      "Señorita Müller", "L'été indien", "Où est passée Zoé ?", "Déjà vu", "À la claire fontaine",
      "Fin d'après-midi", "Reprise – le départ"}},
    {1253,
     "Μάνος Χατζιδάκις — Τα παιδιά του Πειραιά",
     {"Τα παιδιά του Πειραιά", "Όνειρο δεμένο", "Χάρτινο το φεγγαράκι", "Κεμάλ", "Ο ταχυδρόμος",
      "Μια πόλη μαγική", "Το πέλαγο είναι βαθύ", "Αθήνα", "Ξημερώματα", "Γιαλό γιαλό",
      "Η μπαλάντα του Ούρι", "Καληνύχτα"}},
    {1254,
     "Barış Manço – Gülpembe",
     {"Gülpembe", "Dağlar Dağlar", "Kara Sevda", "Ölüm Allahın Emri", "Arkadaşım Eşek",
      "Sarı Çizmeli Mehmet Ağa", "Nane Limon Kabuğu", "Gesi Bağları", "Eğrisi Doğrusu", "Halhal",
      "Işıklı Yol", "Şımarık"}},
    {1257,
     "Mārtiņš Brauns – Saule, Pērkons, Daugava",
     {"Saule, Pērkons, Daugava", "Dziesma par laimi", "Ķiršu dārzs", "Lietuvos dainų šventė",
      "Ąžuolų giesmė", "Žalgirio naktis", "Ēnu rotaļa", "Ūdens zīmes", "Čaks un Rīga",
      "Ģitāra naktī", "Ņemot ceļu", "Šūpuļdziesma"}},
    {874,
     "ธงไชย แมคอินไตย์ – ด้วยรักและผูกพัน",
     {"ด้วยรักและผูกพัน", "รักเธอทั้งหมดของหัวใจ", "ฝากฟ้าทะเลฝัน", "คู่กัด", "สบาย สบาย", "ขอใจเธอแลกเบอร์โทร",
      "เพียงแค่ใจเรารักกัน", "ตัวสำรอง", "ทุกอย่าง", "หยุดตรงนี้ที่เธอ", "คนนอก", "ภูมิใจ"}},
    {932,
     "いきものがかり – 桜の季節",
     {"桜の季節", "夜に駆ける", "群青", "ハルジオン", "ロビンソン", "チェリー", "ありがとう",
      "ブルーバード", "風が吹いている", "気まぐれロマンティック", "花は桜 君は美し",
      "帰りたくなったよ"}},
    {936,
     "周杰伦 – 七里香",
     {"七里香", "青花瓷", "稻香", "晴天", "夜曲", "简单爱", "告白气球", "听妈妈的话", "东风破",
      "发如雪", "菊花台", "说好的幸福呢"}},
    {949,
     "아이유 – 좋은 날",
     {"좋은 날", "밤편지", "너의 의미", "블루밍", "스물셋", "팔레트", "잔소리", "금요일에 만나요",
      "분홍신", "마음을 드려요", "라일락", "에잇"}},
    {950,
     "鄧麗君 – 月亮代表我的心",
     {"月亮代表我的心", "甜蜜蜜", "小城故事", "我只在乎你", "何日君再來", "在水一方", "但願人長久",
      "漫步人生路", "償還", "愛人", "路邊的野花不要採", "千言萬語"}},
};

// The UTF-8 text in a code page; the dash where a code page has none becomes '-'.
std::string Encoded(const std::string &utf8, unsigned codePage) {
    // Both conversions have UTF-16 on one side, so the text goes through it on its way from UTF-8
    // to the code page.
    std::u16string units;
    EXPECT_TRUE(
        platform::CodePageToWide(platform::kCodePageUtf8, utf8.data(), utf8.size(), &units));
    std::string bytes;
    // The text is tried unchanged first, so dashes stay where the code page has them. After a
    // failure all en and em dashes become '-' and the text is tried once more; any other character
    // the code page lacks then fails the test instead of slipping into a fixture damaged.
    if (!platform::WideToCodePage(codePage, units.data(), units.size(), &bytes)) {
        for (char16_t &unit : units)
            unit = unit == u'–' || unit == u'—' ? u'-' : unit;
        EXPECT_TRUE(platform::WideToCodePage(codePage, units.data(), units.size(), &bytes))
            << utf8 << " in " << codePage;
    }
    return bytes;
}

// Title and tracks are encoded one by one before ProjectText joins them. It adds nothing but ASCII
// and copies the bytes it is given, so the result is in the album's code page from end to end.
std::string ProjectIn(const Album &album) {
    std::vector<std::string> tracks;
    for (const std::string &track : album.tracks)
        tracks.push_back(Encoded(track, album.codePage));
    return ProjectText(Encoded(album.title, album.codePage), "", tracks);
}

// A UTF-8 machine on which the user has set no code page.
class UnsetCodePage {
public:
    UnsetCodePage() {
        m_environment.Set("SLEEVIO_CODEPAGE", nullptr);
        // LC_ALL takes precedence over LC_CTYPE, and that over LANG. Both must be out of the way,
        // or the locale of the machine that runs the tests would decide instead of the C.UTF-8 set
        // below.
        m_environment.Set("LC_ALL", nullptr);
        m_environment.Set("LC_CTYPE", nullptr);
        m_environment.Set("LANG", "C.UTF-8");
    }

private:
    ScopedEnvironment m_environment;
};

TEST(SleevioImportEncoding, ImportsEachScriptsAlbumInItsCodePageWithANote) {
    UnsetCodePage machine;
    for (const Album &album : kAlbums) {
        SCOPED_TRACE(album.codePage);
        // A new folder for each album, since all of them use the names album.toc and album.nel; a
        // document left by one album could otherwise satisfy the checks of the next.
        Scratch dir;
        WriteFile(dir / "album.toc", ProjectIn(album));
        const ToolRun run = RunTool({"--module", ModulePath(), dir / "album.toc"});
        EXPECT_EQ(run.status, 0) << run.err;
        // The code page the tool reports must be the one the album was encoded in. The text looked
        // for stops at the bracket, so the rest of the note may change without failing the test.
        EXPECT_NE(run.err.find(": note: read in code page " + std::to_string(album.codePage) +
                               ", the detector's choice ("),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("--codepage N reads it in another"), std::string::npos);
        const std::vector<std::string> texts = DocumentTexts(dir / "album.nel");
        // The title as the code page holds it (with '-' for a dash it lacks), and the tracks.
        std::u16string units;
        // Goes to the code page and back to get the title the document can really hold. Comparing
        // with album.title itself would fail wherever Encoded had to replace a dash by '-'.
        const std::string title = Encoded(album.title, album.codePage);
        ASSERT_TRUE(platform::CodePageToWide(album.codePage, title.data(), title.size(), &units));
        std::string shownTitle;
        ASSERT_TRUE(platform::WideToCodePage(platform::kCodePageUtf8, units.data(), units.size(),
                                             &shownTitle));
        EXPECT_TRUE(Holds(texts, shownTitle)) << shownTitle;
        // Tracks are compared with their source text, without that way there and back. "Reprise –
        // le départ" passes because code page 1252 has the dash; a track with a dash in a code
        // page without one would fail here.
        for (const std::string &track : album.tracks)
            EXPECT_TRUE(Holds(texts, track)) << track;
    }
}

TEST(SleevioImportEncoding, TellsTheDetectorsAgreementUnderVerboseAndReadsUtf8AsIs) {
    UnsetCodePage machine;
    Scratch dir;
    // The same album is imported twice, first as code page 932 bytes and then as UTF-8, so the two
    // runs differ in the encoding of the texts and in the -v of the first.
    WriteFile(dir / "cp.toc", ProjectIn(kAlbums[7]));
    const ToolRun verbose = RunTool({"--module", ModulePath(), "-v", dir / "cp.toc"});
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    // Ends at "and for " because what follows is left open by this test.
    EXPECT_NE(verbose.err.find("the detector names SHIFT_JIS (code page 932) for the whole text "
                               "and for "),
              std::string::npos)
        << verbose.err;
    // The strings in kAlbums are already UTF-8, so they go into the project without Encoded.
    WriteFile(dir / "utf8.toc", ProjectText(kAlbums[7].title, "", kAlbums[7].tracks));
    const ToolRun utf8 = RunTool({"--module", ModulePath(), dir / "utf8.toc"});
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_NE(utf8.err.find("note: read in code page 65001 (UTF-8): its bytes are valid UTF-8"),
              std::string::npos)
        << utf8.err;
    EXPECT_TRUE(Holds(DocumentTexts(dir / "utf8.nel"), "桜の季節"));
}

TEST(SleevioImportEncoding, ACodePageGivenIsUsedAndWarnedAboutWhereItCannotReadTheProject) {
    UnsetCodePage machine;
    Scratch dir;
    WriteFile(dir / "jp.toc", ProjectIn(kAlbums[7]));
    WriteFile(dir / "fr.toc", ProjectIn(kAlbums[2]));
    // Code page 1252 reads the Japanese bytes as other characters: the user asked, so it runs.
    const ToolRun asked = RunTool({"--module", ModulePath(), "--codepage", "1252", dir / "jp.toc"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    // A note tells of a choice the tool made by itself. Here the user made it, so none may appear.
    EXPECT_EQ(asked.err.find("note:"), std::string::npos) << asked.err;
    // Code page 932 cannot read the French bytes: a warning naming the detector's choice, and
    // the batch's summary counts the project.
    const ToolRun wrong = RunTool({"--module", ModulePath(), "--codepage", "932", "-d", dir / "out",
                                   dir / "fr.toc", dir / "jp.toc"});
    // Lost characters are only a warning when the user named the code page, so the status stays 0.
    // When the detector chose it, the same loss refuses the project with status 1, as the last
    // test of this group shows.
    EXPECT_EQ(wrong.status, 0) << wrong.err;
    // The warning is checked in two pieces, because the words between "the text of " and "is not
    // valid" say where the bad text is and are not fixed here.
    EXPECT_NE(wrong.err.find("fr.toc: warning: the text of "), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("is not valid in code page 932, the code page in use: those "
                             "characters are lost; the detector reads it in code page 1252 "
                             "(WINDOWS-1252): import with --codepage 1252"),
              std::string::npos)
        << wrong.err;
    EXPECT_NE(wrong.err.find("2 of 2 projects imported (1 with characters their code page "
                             "cannot read)"),
              std::string::npos)
        << wrong.err;
}

TEST(SleevioImportEncoding, AByteOrderMarkWinsOverTheCodePageGiven) {
    UnsetCodePage machine;
    Scratch dir;
    const std::string utf8 = ProjectText(kAlbums[2].title, "", kAlbums[2].tracks);
    std::u16string units;
    ASSERT_TRUE(
        platform::CodePageToWide(platform::kCodePageUtf8, utf8.data(), utf8.size(), &units));
    // Both strings start with the mark U+FEFF in their own byte order; the loop then appends each
    // unit in that same order.
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    for (const char16_t unit : units) {
        // Low byte first for little, high byte first for big: é, U+00E9, becomes E9 00 in one and
        // 00 E9 in the other. Appending single chars keeps the zero bytes, which would end a C
        // string.
        little += char(unit & 0xFF);
        little += char(unit >> 8);
        big += char(unit >> 8);
        big += char(unit & 0xFF);
    }
    // One text under three marks. The name gives each case its own project and document file, and
    // mark is the wording expected in the warning.
    const struct {
        const char *name;
        std::string bytes;
        const char *mark;
    } kMarks[] = {{"utf8", "\xEF\xBB\xBF" + utf8, "UTF-8"},
                  {"utf16le", little, "UTF-16LE"},
                  {"utf16be", big, "UTF-16BE"}};
    for (const auto &mark : kMarks) {
        SCOPED_TRACE(mark.name);
        WriteFile(dir / (std::string(mark.name) + ".toc"), mark.bytes);
        // Code page 1252 is asked for although none of the three files is to be read in it;
        // without the option there would be nothing for the mark to win over, and no warning to
        // check.
        const ToolRun run = RunTool({"--module", ModulePath(), "--codepage", "1252",
                                     dir / (std::string(mark.name) + ".toc")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find(std::string("warning: it begins with a ") + mark.mark +
                               " byte-order mark, so it is read as UTF-8 (code page 65001), "
                               "not in the code page 1252 asked for"),
                  std::string::npos)
            << run.err;
        const std::vector<std::string> texts =
            DocumentTexts(dir / (std::string(mark.name) + ".nel"));
        // These texts have characters outside ASCII, so they come out right only if the bytes
        // after the mark were decoded in the proper form.
        EXPECT_TRUE(Holds(texts, "Hélène Marchetti Quartet – Nuits d'Été"));
        EXPECT_TRUE(Holds(texts, "Ça ira, mon cœur"));
    }
    // Drops the final byte, the 00 of the last line feed (0A 00), and leaves half a unit at the
    // end. The mark is still there, so the text counts as UTF-16 but is not whole, and the import
    // is refused.
    WriteFile(dir / "cut.toc", little.substr(0, little.size() - 1));
    const ToolRun cut = RunTool({"--module", ModulePath(), dir / "cut.toc"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("it begins with a UTF-16LE byte-order mark, but its text is not "
                           "whole UTF-16"),
              std::string::npos)
        << cut.err;
}

TEST(SleevioImportEncoding, ReadsACueSheetInItsCodePageAndWritesItsProjectInUtf8) {
    UnsetCodePage machine;
    // Two code pages with one byte per character and one, 932, that also uses two. Each number
    // must have an entry in kAlbums.
    const unsigned kSheets[] = {1252, 1251, 932};
    for (const unsigned codePage : kSheets) {
        SCOPED_TRACE(codePage);
        const Album *album = nullptr;
        for (const Album &candidate : kAlbums) {
            if (candidate.codePage == codePage)
                album = &candidate;
        }
        // Stops the test before album is used if kAlbums has no entry for the code page.
        ASSERT_NE(album, nullptr);
        Scratch dir;
        // The sheet is put together from encoded bytes with only ASCII around them, so the
        // detector sees a file that is wholly in one code page.
        std::string sheet = "PERFORMER \"" + Encoded(album->title, codePage) + "\"\r\nTITLE \"" +
                            Encoded(album->title, codePage) + "\"\r\nFILE \"disc.bin\" BINARY\r\n";
        for (size_t i = 0; i < album->tracks.size(); ++i) {
            char track[64];
            // This piece ends with the opening quote of the title, and index below begins with the
            // closing one, so the three parts must be joined in the order track, title, index.
            std::snprintf(track, sizeof track, "  TRACK %02u AUDIO\r\n    TITLE \"",
                          unsigned(i + 1));
            char index[64];
            // Tracks count from 1 but times from 0, three minutes apart: track 01 starts at
            // 00:00:00 and track 12 at 33:00:00.
            std::snprintf(index, sizeof index, "\"\r\n    INDEX 01 %02u:00:00\r\n",
                          unsigned(i * 3));
            // The title is appended as a string and not printed into a buffer, so its length has
            // no limit and a byte of it cannot be taken for a format character.
            sheet += track + Encoded(album->tracks[i], codePage) + index;
        }
        WriteFile(dir / "disc.cue", sheet);
        // The FILE line of the sheet names disc.bin, so a file of that name is put beside it.
        WriteFile(dir / "disc.bin", std::string(2352, '\0'));
        const ToolRun run = RunTool({"--module", ModulePath(), dir / "disc.cue"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find(": note: read in code page " + std::to_string(codePage)),
                  std::string::npos)
            << run.err;
        const std::vector<std::string> texts = DocumentTexts(dir / "disc.nel");
        for (const std::string &track : album->tracks)
            EXPECT_TRUE(Holds(texts, track)) << track;
    }
}

TEST(SleevioImportEncoding, RefusesAProjectNoCodePageReadsAndShowsNoRawBytes) {
    UnsetCodePage machine;
    Scratch dir;
    // Shift-JIS titles with bytes no double-byte code page pairs (a lead byte before a line
    // end): the detector's code page cannot read those lines, and the tool does not guess.
    std::string project = ProjectIn(kAlbums[7]);
    project.insert(project.find("\r\n"), "\x82");
    project += "INDEX AT 60:00:00 \"\x83\"\r\n";
    WriteFile(dir / "broken.toc", project);
    const ToolRun run = RunTool({"--module", ModulePath(), dir / "broken.toc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.toc: the text of lines 1, 15 cannot be read in code page "
                           "932, the detector's choice (SHIFT_JIS): they would be imported with "
                           "characters lost"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("import with --codepage N"), std::string::npos);
    // A refused project must leave no document behind, not even a partial one that could be taken
    // for a good import.
    EXPECT_FALSE(Exists(dir / "broken.nel"));
    // Nothing the tool prints holds a byte that is not UTF-8.
    std::u16string units;
    EXPECT_TRUE(
        platform::CodePageToWide(platform::kCodePageUtf8, run.err.data(), run.err.size(), &units));
}

} // namespace
} // namespace importtest
