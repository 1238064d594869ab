// The record rewriter, seen in the documents imports write: each placeholder rule for texts,
// track lists and pictures, the 200-unit reading limit, filler records in place of the records
// the engine consumes, and the pictures that fail an import.
#include "filter/Filter.h"
#include "record/NeltFileRecord.h"

#include "ImportHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace importtest;

// One import to try: the project and template records that go in, and the records the output must
// then hold. The table test gives each row its own files and its own filter, so the rows do not
// depend on one another or on their order.
struct RewriteCase {
    const char *what;
    // The project file; kFullProject when null.
    const char *toc;
    // The template's records between its header and its end-of-file record, in nel text.
    std::string records;
    // Compared whole and in order, so a lost, extra or swapped record fails the row just as a
    // wrong body does.
    Records expected;
};

// What a text with a mark becomes when its placeholder has no value: a single blank, neither an
// empty text nor the placeholder itself.
const char16_t kBlank[] = u" ";

// The text goes between the quotes as it is, so a case can use the nel text's own escapes: "\\0"
// in the C++ source arrives there as a backslash and the digit zero.
std::string Text(const std::string &text) {
    return "2201 wchars \"" + text + "\"\n";
}

// More records than the template's reading buffer holds, so that placeholders, records copied
// as they stand and consumed records fall on every side of its refills: a title, a design record
// of 1 to 199 bytes and a plain text a round, a tag list every 97 rounds.
RewriteCase ManyRecords() {
    RewriteCase many{"more records than a reading buffer holds", nullptr, "", {}};
    for (int round = 0; round < 3000; ++round) {
        // Round 198 gives 199 times q, round 199 a single r. As 199 and 26 share no factor, a pair
        // of length and letter comes back only after 5174 rounds, so no two design records here
        // are equal and a swapped or repeated one shows.
        const std::string letters(size_t(1 + round % 199), char('a' + round % 26));
        const Bytes body(letters.begin(), letters.end());
        many.records += Text("#TXT_TITLE") + "4000 chars \"" + letters + "\"\n" + Text("plain");
        many.expected.push_back(TextRecord(u"Blue Train"));
        many.expected.push_back({4000, body});
        many.expected.push_back(TextRecord(u"plain"));
        if (round % 97 == 96) {
            // Rounds 96, 193 and so on up to 2909 add a tag list, 30 in all, and the title of the
            // next round follows each one. That matters for the filler: a consumed record with
            // nothing after it leaves none in the expected content, as the case with consumed
            // records at the end shows.
            many.records += "atomic u32 4000\n";
            many.expected.push_back(FillerRecord());
        }
    }
    return many;
}

std::vector<RewriteCase> RewriteCases() {
    const Record blank = TextRecord(kBlank);
    // Fills the reading limit exactly, so the mark that follows it is unit 201, the first one not
    // looked at. The record is expected back with its tail, not cut to 200 units.
    const std::u16string longText(200, u'a');
    // A mark anywhere in the units read makes the text a placeholder, and then the whole text has
    // to be the key: "#2" gives the three track names as three records, while "#2 " and "Track #2"
    // give one blank each. Pictures differ: a name that is not exactly the cover's keeps its
    // record and its bytes.
    return {
        {"the title placeholder", nullptr, Text("#TXT_TITLE"), {TextRecord(u"Blue Train")}},
        {"the eight captions",
         nullptr,
         Text("#TXT_CDCOVER") + Text("#TXT_CDINLAY") + Text("#TXT_CDLABEL") +
             Text("#TXT_CDBOOKLET") + Text("#TXT_DVDCOVER") + Text("#TXT_DVDINLAY") +
             Text("#TXT_DVDLABEL") + Text("#TXT_DVDBOOKLET"),
         {TextRecord(u"CD-Cover"), TextRecord(u"CD-Inlay"), TextRecord(u"CD-Label"),
          TextRecord(u"CD-Booklet"), TextRecord(u"DVD-Cover"), TextRecord(u"DVD-Inlay"),
          TextRecord(u"DVD-Label"), TextRecord(u"DVD-Booklet")}},
        {"a title placeholder inside a longer text, and a text key of no entry",
         nullptr,
         Text("Title: #TXT_TITLE") + Text("#TXT_NOTHING") + Text("#TXT_TITLE2"),
         {blank, blank, blank}},
        {"the title of a project without a title line, beside a caption",
         "COVERBMP %D/cover.jpg\n",
         Text("#TXT_TITLE") + Text("#TXT_CDLABEL"),
         {blank, TextRecord(u"CD-Label")}},
        {"placeholders in lower case", nullptr, Text("#txt_title"), {blank}},
        {"the three track lists", nullptr, Text("#1") + Text("#2") + Text("#3"),
         Join({Lines({u"1.", u"2.", u"3."}),
               Lines({u"Blue Train", u"Moment's Notice", u"Locomotion"}),
               Lines({u"00:00", u"10:43", u"19:53"})})},
        {"a track list of a project without tracks", "TITLE \"Blue Train\"\n", Text("#2"), {blank}},
        {"a mark that is not a whole track key",
         nullptr,
         Text("#4") + Text("#") + Text("#2 ") + Text("Track #2") + Text("#TXT"),
         {blank, blank, blank, blank, blank}},
        {"texts without a mark, an empty one included",
         nullptr,
         Text("Side A") + "2201\n",
         {TextRecord(u"Side A"), TagRecord(2201)}},
        {"a mark beyond the first 200 units, which are all that is read",
         nullptr,
         Text(std::string(200, 'a') + "#TXT_TITLE"),
         {TextRecord(longText + u"#TXT_TITLE")}},
        {"a zero unit, which ends the text read",
         nullptr,
         Text("#TXT_TITLE\\0 tail"),
         {TextRecord(u"Blue Train")}},
        {"the cover picture",
         nullptr,
         "67 wtext \"#JPG_COVER1.JPG\" hex 0102\n",
         {PictureRecord(u"#JPG_COVER1.JPG", CoverBytes())}},
        {"the cover picture in two records, between texts",
         nullptr,
         "67 wtext \"#JPG_COVER1.JPG\" hex 01\n" + Text("between") +
             "67 wtext \"#JPG_COVER1.JPG\" hex 02\n" + Text("after"),
         {PictureRecord(u"#JPG_COVER1.JPG", CoverBytes()), TextRecord(u"between"),
          PictureRecord(u"#JPG_COVER1.JPG", CoverBytes()), TextRecord(u"after")}},
        {"pictures of other names",
         nullptr,
         "67 wtext \"#JPG_BACK.JPG\" hex 01\n67 wtext \"#jpg_cover1.jpg\" hex 02\n"
         "67 wtext \"cover.jpg\" hex 03\n",
         {PictureRecord(u"#JPG_BACK.JPG", {1}), PictureRecord(u"#jpg_cover1.jpg", {2}),
          PictureRecord(u"cover.jpg", {3})}},
        {"the cover picture of a project without a cover line",
         "TITLE \"Blue Train\"\n",
         "67 wtext \"#JPG_COVER1.JPG\" hex 01\n",
         {PictureRecord(u"#JPG_COVER1.JPG", {1})}},
        {"records of other kinds",
         nullptr,
         "down\n4000 hex 0a000000\n2200\nup\n",
         {TagRecord(1), {4000, {0x0A, 0, 0, 0}}, TagRecord(2200), TagRecord(0)}},
        {"tag lists, which the engine consumes",
         nullptr,
         "atomic u32 4000\nessential u32 4001\n" + Text("x"),
         {FillerRecord(), FillerRecord(), TextRecord(u"x")}},
        {"a compressed section",
         nullptr,
         "compress u32 0 {\n" + Text("#TXT_TITLE") + "endcompress\n}\n" + Text("after"),
         {FillerRecord(), TextRecord(u"Blue Train"), FillerRecord(), TextRecord(u"after")}},
        {"a consumed record after a track list", nullptr,
         Text("#1") + "atomic u32 4000\n" + Text("x"),
         Join({Lines({u"1.", u"2.", u"3."}), {FillerRecord(), TextRecord(u"x")}})},
        {"consumed records at the end",
         nullptr,
         Text("x") + "atomic u32 4000\n",
         {TextRecord(u"x")}},
        ManyRecords(),
    };
}

TEST(RecordRewriter, PutsTheProjectIntoEachKindOfPlaceholder) {
    for (const RewriteCase &c : RewriteCases()) {
        ProjectFiles project;
        project.Toc(c.toc != nullptr ? c.toc : kFullProject);
        // Written for every row, also where the project has no cover line. In that row the picture
        // then stays because the project names no file, not because the file is missing.
        project.Write("cover.jpg", CoverBytes());
        project.Template(c.records);
        CFilter filter(nullptr);
        Bytes output;
        // A failed import ends the whole test, while a mismatch in the line below marks its row
        // and lets the others run.
        ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &output)) << c.what;
        EXPECT_EQ(c.expected, ContentOf(output)) << c.what;
    }
}

TEST(RecordRewriter, StoresAnEmptyCoverFileAsThePictureNameAlone) {
    ProjectFiles project;
    project.Toc(kFullProject);
    project.Write("cover.jpg", "");
    project.Template("67 wtext \"#JPG_COVER1.JPG\" hex 01\n");
    CFilter filter(nullptr);
    Bytes output;
    ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &output));
    // The template's own byte 01 must be gone as well: an empty file counts as a picture of no
    // bytes, neither a failure nor a reason to keep the old picture.
    EXPECT_EQ(Records{PictureRecord(u"#JPG_COVER1.JPG", {})}, ContentOf(output));
}

TEST(RecordRewriter, ReadsTheCoverFileAgainForEachImport) {
    ProjectFiles project;
    project.Toc(kFullProject);
    project.Write("cover.jpg", CoverBytes());
    project.Template("67 wtext \"#JPG_COVER1.JPG\" hex 01\n");
    // The same filter has to serve both imports. A new one for the second would hide a picture
    // kept from the first.
    CFilter filter(nullptr);
    Bytes output;
    ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &output));
    EXPECT_EQ(Records{PictureRecord(u"#JPG_COVER1.JPG", CoverBytes())}, ContentOf(output));
    project.Write("cover.jpg", "new");
    // Nothing of the first import may be left in the buffer when the second result is compared.
    output.clear();
    ASSERT_EQ(S_OK, Import(&filter, project.TocPath(), &output));
    EXPECT_EQ(Records{PictureRecord(u"#JPG_COVER1.JPG", {'n', 'e', 'w'})}, ContentOf(output));
}

TEST(RecordRewriter, FailsTheImportForACoverThatCannotBeReadWhole) {
    const struct {
        const char *what;
        // The cover path of the project: cover.jpg in its folder, made here, or another.
        const char *cover;
        // Prepares what lies at the cover path, after the project file is written and before the
        // template is. The lambdas capture nothing, which lets them convert to a plain function
        // pointer.
        void (*make)(const ProjectFiles &project);
    } cases[] = {
        {"a missing file", nullptr, [](const ProjectFiles &) {}},
        {"a directory", nullptr,
         [](const ProjectFiles &project) {
             // The path exists here, and some systems even open a directory for reading, so the
             // failure may come only with the first read.
             std::filesystem::create_directory(project.Path() + "/cover.jpg");
         }},
        // Too large for a record body with the name: sparse, so it costs no disk space.
        {"a file beyond a record's room", nullptr,
         [](const ProjectFiles &project) {
             // resize_file needs an existing file, so Write first makes an empty one and returns
             // its path. 0x80000000 is 2147483648 bytes, one more than a signed 32-bit number can
             // hold.
             std::filesystem::resize_file(project.Write("cover.jpg", ""), 0x80000000u);
         }},
        {"a device", "/dev/null", [](const ProjectFiles &) {}},
    };
    for (const auto &c : cases) {
        // Applies to rows with a path of their own, since a target may lack that device. The other
        // rows must run even though cover.jpg does not exist yet, or not at all.
        if (c.cover != nullptr && !std::filesystem::exists(c.cover))
            continue;
        ProjectFiles project;
        project.Toc(c.cover != nullptr ? std::string("COVERBMP ") + c.cover + "\n" : kFullProject);
        c.make(project);
        // The text stands before the picture, so the failure comes when a record has already
        // passed through.
        project.Template(Text("before") + "67 wtext \"#JPG_COVER1.JPG\" hex 01\n");
        CFilter filter(nullptr);
        Bytes output;
        EXPECT_EQ(E_FAIL, Import(&filter, project.TocPath(), &output)) << c.what;
    }
}

TEST(RecordRewriter, RefusesARecordWithoutAFilterOrOutsideAnImport) {
    CNeltFileRecord record(2201, 0);
    // The record is made ready first, so that the refusals below concern the filter and not a
    // half-built record.
    ASSERT_TRUE(record.Prepare(FALSE));
    EXPECT_EQ(E_FAIL, CFilter::OnTemplateRecord(nullptr, &record));
    CFilter filter(nullptr);
    // This filter has never run an import, so there is no project whose values could be put into
    // the record.
    EXPECT_EQ(E_FAIL, CFilter::OnTemplateRecord(&filter, &record));
}

} // namespace
