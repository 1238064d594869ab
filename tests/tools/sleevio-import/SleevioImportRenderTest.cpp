// Projects imported and rendered in one command (--pdf, --svg, --png), the output read back as
// a person's tools read it: pdfinfo, pdftotext -layout and pdfimages -list (poppler-utils).
#include "ImportTestSupport.h"

#include <csignal>
#include <regex>
#include <sstream>
#include <sys/resource.h>

namespace importtest {
namespace {

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The column of a byte position of a UTF-8 line: the characters before it.
size_t Column(const std::string &line, size_t position) {
    size_t column = 0;
    for (size_t i = 0; i < position; ++i)
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

std::string Poppler(const std::vector<std::string> &command) {
    const ToolRun run = RunCommand(command);
    EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    return run.out;
}

class SleevioImportRender : public ::testing::Test {
protected:
    const ExampleCodePage codePage;
    Scratch dir;
};

TEST_F(SleevioImportRender, TheAlbumsPdfHasA4PagesTheTextsInColumnsAndTheCoverAsJpeg) {
    const ToolRun run = RunTool({"--module", ModulePath(), AlbumProject(), "-o", dir / "album.nel",
                                 "--pdf", dir / "album.pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string pdf = dir / "album.pdf";

    const std::string info = Poppler({"pdfinfo", "-f", "1", "-l", "2", pdf});
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    for (const char *page : {"Page    1 size:  595.276 x 841.89 pts (A4)",
                             "Page    2 size:  595.276 x 841.89 pts (A4)"})
        EXPECT_NE(info.find(page), std::string::npos) << info;

    const std::string text = Poppler({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(text.find(kAlbumTitle), std::string::npos) << text;
    for (const char *caption : {"CD-Cover", "CD-Booklet", "CD-Inlay", "CD-Label"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption;
    // One line a track: its number, title and time, each column at the same place on every
    // line (numbers and times right-aligned, titles left-aligned).
    size_t numberEnd = 0, titleStart = 0, timeEnd = 0, found = 0;
    for (const std::string &line : Lines(text)) {
        for (size_t i = 0; i < 12; ++i) {
            const std::string number = std::to_string(i + 1) + ".";
            const size_t title = line.find(kAlbumTracks[i]);
            const size_t time = line.find(kAlbumTimes[i]);
            const size_t at = line.find(number);
            if (title == std::string::npos || time == std::string::npos ||
                at == std::string::npos || !(at < title && title < time))
                continue;
            if (++found == 1) {
                numberEnd = Column(line, at + number.size());
                titleStart = Column(line, title);
                timeEnd = Column(line, time + 5);
            }
            EXPECT_EQ(Column(line, at + number.size()), numberEnd) << line;
            EXPECT_EQ(Column(line, title), titleStart) << line;
            EXPECT_EQ(Column(line, time + 5), timeEnd) << line;
        }
    }
    EXPECT_EQ(found, 12u) << text;

    // The cover on the front and on the label, and the logo: all embedded as JPEG.
    const std::string images = Poppler({"pdfimages", "-list", pdf});
    const std::regex row(R"(^\s*(\d+)\s+\d+\s+image\s+(\d+)\s+(\d+)\s+\w+\s+\d+\s+\d+\s+(\w+))");
    std::vector<std::string> seen;
    for (const std::string &line : Lines(images)) {
        std::smatch match;
        if (std::regex_search(line, match, row))
            seen.push_back("page " + match[1].str() + " " + match[2].str() + "x" + match[3].str() +
                           " " + match[4].str());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"page 1 720x720 jpeg", "page 2 720x720 jpeg",
                                              "page 2 64x64 jpeg"}))
        << images;
}

TEST_F(SleevioImportRender, WithADirectoryEachProjectsRenderingsGoBesideItsDocument) {
    const ToolRun run = RunTool({"--module", ModulePath(), "-d", dir / "out", "--pdf", "--png",
                                 "--svg", AlbumProject(), SummerPartyProject()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char *name : {"album", "summer-party"}) {
        const std::string base = dir / (std::string("out/") + name);
        EXPECT_TRUE(Exists(base + ".nel")) << name;
        EXPECT_EQ(ReadFile(base + ".pdf").compare(0, 5, "%PDF-"), 0) << name;
        EXPECT_EQ(ReadFile(base + ".png").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << name;
        EXPECT_NE(ReadFile(base + ".svg").find("<svg"), std::string::npos) << name;
    }
    const std::string svg = ReadFile(dir / "out/album.svg");
    for (const char *text : {kAlbumTitle, "CD-Cover", "CD-Booklet"})
        EXPECT_NE(svg.find(std::string(">") + text + "</text>"), std::string::npos) << text;
}

TEST_F(SleevioImportRender, VerboseNamesSubstitutedFontsOnceAndTheRenderingsWritten) {
    const ToolRun run = RunTool({"--module", ModulePath(), "-v", AlbumProject(), "-o",
                                 dir / "a.nel", "--png=" + dir / "a.png", "--pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string substituted = "font Futura: not on this machine; drawn with ";
    const size_t first = run.err.find(substituted);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(substituted, first + 1), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" -> " + dir / "a.png"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" -> " + dir / "a.pdf"), std::string::npos) << run.err;
    // The fillers the filter writes for the records the engine consumed are not drawings.
    EXPECT_EQ(run.err.find("tag 12"), std::string::npos) << run.err;
}

TEST_F(SleevioImportRender, ARenderingThatCannotBeWrittenFailsTheImportAndKeepsTheDocument) {
    const std::string missing = dir / "no-such-folder/album.pdf";
    const ToolRun run =
        RunTool({"--module", ModulePath(), AlbumProject(), "-o", dir / "a.nel", "--pdf", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot render " + missing + ": " + missing +
                           ": cannot be written: No such file or directory"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(Exists(dir / "a.nel"));
    EXPECT_FALSE(Exists(missing));
}

// The limit takes the document whole and the rendering all but its last byte, which only the
// rendering's last flush writes.
TEST_F(SleevioImportRender, ARenderingTheDiskRefusesInPartFailsTheImport) {
    ASSERT_EQ(RunTool({"--module", ModulePath(), AlbumProject(), "-o", dir / "whole.nel", "--pdf",
                       dir / "whole.pdf"})
                  .status,
              0);
    const rlim_t document = ReadFile(dir / "whole.nel").size();
    const rlim_t rendering = ReadFile(dir / "whole.pdf").size();
    ASSERT_GT(rendering, document);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = rendering - 1;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ToolRun run = RunTool(
        {"--module", ModulePath(), AlbumProject(), "-o", dir / "a.nel", "--pdf", dir / "a.pdf"});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(dir / "a.pdf" + ": cannot be written: File too large"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(dir / "a.pdf"));
}

TEST_F(SleevioImportRender, RefusesRenderingsThatCannotWork) {
    const struct {
        std::vector<std::string> arguments;
        const char *message;
    } kCases[] = {
        {{"-d", "out", "--pdf", "x.pdf", "a.toc", "b.toc"}, "names the rendering of one project"},
        {{"a.toc", "b.toc", "--svg", "x.svg"}, "names the rendering of one project"},
        {{"a.toc", "-o", "-", "--pdf"}, "cannot be rendered; give -o FILE"},
        {{"--check", "a.toc", "--png"}, "--png goes with an import only"},
        {{"a.toc", "--pdf=x.png"}, "option --pdf names a file ending in .pdf"},
        {{"a.toc", "--pdf", "x.png"}, "option --pdf names a file ending in .pdf"},
        {{"a.toc", "--pdf", "--pdf"}, "option --pdf is given twice"},
    };
    for (const auto &refused : kCases) {
        const ToolRun run = RunTool(refused.arguments);
        EXPECT_EQ(run.status, 2) << refused.message;
        EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace importtest
