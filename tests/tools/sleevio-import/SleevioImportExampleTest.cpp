// The examples as a new user imports them: the album through the default template, the summer
// party through the template its companion file names. The documents hold the project's title,
// the captions, the cover picture's exact bytes and one text line per track.
#include "ImportTestSupport.h"

#include <algorithm>

namespace importtest {
namespace {

struct Document {
    std::vector<Record> records;
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, std::string>> pictures;

    size_t Count(const std::string &text) const {
        return size_t(std::count(texts.begin(), texts.end(), text));
    }
    size_t Position(const std::string &text) const {
        return size_t(std::find(texts.begin(), texts.end(), text) - texts.begin());
    }
};

Document Import(const std::string &project, const Scratch &dir) {
    Document document;
    const ToolRun run = RunTool({"--module", ModulePath(), project, "-o", dir / "out.nel"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadRecords(ReadFile(dir / "out.nel"), &document.records));
    for (const Record &record : document.records) {
        std::string name;
        std::string picture;
        if (record.tag == 2201)
            document.texts.push_back(TextOf(record));
        else if (record.tag == 67 && SplitPicture(record, &name, &picture))
            document.pictures.push_back({name, picture});
    }
    return document;
}

TEST(SleevioImportExample, TheAlbumGetsItsTitleCaptionsCoverAndOneLinePerTrack) {
    const ExampleCodePage codePage;
    Scratch dir;
    const Document document = Import(AlbumProject(), dir);

    // Cover, both spines and label carry the title; each part its caption.
    EXPECT_EQ(document.Count(kAlbumTitle), 4u);
    for (const char *caption : {"CD-Cover", "CD-Booklet", "CD-Inlay", "CD-Label"})
        EXPECT_EQ(document.Count(caption), 1u) << caption;
    // The three columns of the track list, in track order.
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(document.Position(std::to_string(i + 1) + "."), document.Position("1.") + i);
        EXPECT_EQ(document.Position(kAlbumTracks[i]), document.Position(kAlbumTracks[0]) + i);
        EXPECT_EQ(document.Position(kAlbumTimes[i]), document.Position(kAlbumTimes[0]) + i);
    }
    for (const std::string &text : document.texts)
        EXPECT_EQ(text.find('#'), std::string::npos) << text;

    // The cover picture on the front and the label, byte for byte; the logo stays.
    const std::string cover = ReadFile(std::string(SLEEVIO_EXAMPLES_SOURCE) + "/album/cover.jpg");
    ASSERT_EQ(document.pictures.size(), 3u);
    EXPECT_EQ(document.pictures[0], std::make_pair(std::string("#JPG_COVER1.JPG"), cover));
    EXPECT_EQ(document.pictures[1], std::make_pair(std::string("#JPG_COVER1.JPG"), cover));
    EXPECT_EQ(document.pictures[2].first, "disc-logo.jpg");

    // The template's header, tag lists and compression records were consumed by the engine:
    // the header of the output is the filter's, fillers stand for the rest.
    ASSERT_GE(document.records.size(), 4u);
    EXPECT_EQ(document.records[0].tag, 2u);
    EXPECT_EQ(document.records[1].tag, 12u);
    EXPECT_EQ(document.records[2].tag, 12u);
    EXPECT_EQ(std::count_if(document.records.begin(), document.records.end(),
                            [](const Record &record) { return record.tag == 12; }),
              4);
    EXPECT_EQ(document.records.back().tag, 3u);
}

TEST(SleevioImportExample, TheSummerPartyUsesTheTemplateItsCompanionFileNames) {
    const ExampleCodePage codePage;
    Scratch dir;
    const Document document = Import(SummerPartyProject(), dir);
    // The title on the front, the spine, the back and the label; the chapters on the back and
    // in the booklet.
    EXPECT_EQ(document.Count("Sommerfest im Garten – Live-Mitschnitt"), 4u);
    for (const char *chapter : {"1.", "Begrüßung", "6.", "Zugabe: „Schön war's“"})
        EXPECT_EQ(document.Count(chapter), 2u) << chapter;
    for (const char *caption : {"DVD-Cover", "DVD-Inlay", "DVD-Booklet", "DVD-Label"})
        EXPECT_EQ(document.Count(caption), 1u) << caption;
    EXPECT_EQ(document.Count("CD-Cover"), 0u);
    EXPECT_EQ(document.Position("Zugabe: „Schön war's“"), document.Position("Begrüßung") + 5);
    EXPECT_EQ(document.Position("6."), document.Position("1.") + 5);
    // The cover picture on the front and on the disc label.
    ASSERT_EQ(document.pictures.size(), 2u);
    for (const auto &picture : document.pictures)
        EXPECT_EQ(picture.second,
                  ReadFile(std::string(SLEEVIO_EXAMPLES_SOURCE) + "/summer-party/cover.jpg"));
}

} // namespace
} // namespace importtest
