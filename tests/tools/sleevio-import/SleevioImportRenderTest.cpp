// Projects imported and rendered in one command (--pdf, --svg, --png), the output read back as
// a person's tools read it: pdfinfo, pdftotext -layout and pdfimages -list (poppler-utils).
#include "ImportTestSupport.h"

#include "common/PngSize.h"

#include <zlib.h>

#include <csignal>
#include <cstring>
#include <regex>
#include <sstream>
#include <sys/resource.h>

namespace importtest {
namespace {

// A final newline adds no empty line, a last line without one still counts, and empty text gives
// no lines.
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
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é", two bytes long,
    // moves the column by one. Without this, a title with an accent would seem to push the time
    // after it to the right. The position must not lie past the end of the line.
    for (size_t i = 0; i < position; ++i)
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

// Runs a reading tool and returns its standard output. A failure is recorded but does not stop the
// test, so callers may get empty text and must check what they find in it.
std::string Poppler(const std::vector<std::string> &command) {
    const ToolRun run = RunCommand(command);
    EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    return run.out;
}

// PNG stores its numbers with the highest byte first: 720, which is 0x2D0, becomes 00 00 02 D0.
// The casts keep the low 8 bits of each shifted value.
std::string BigEndian32(uint32 value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A chunk is the length, the type, the data and a checksum. The length counts the data alone, but
// the checksum covers the type as well, so the empty IEND chunk has length 0 and still a checksum
// over its four letters.
std::string PngChunk(const char *type, const std::string &data) {
    const std::string typed = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()));
    return BigEndian32(uint32(data.size())) + typed + BigEndian32(uint32(crc));
}

// A PNG of side x side pixels in 8-bit RGBA: the left half in the colour, the right half
// transparent.
std::string HalfTransparentPng(int side, const unsigned char (&colour)[3]) {
    std::string rows;
    for (int y = 0; y < side; ++y) {
        // Each row starts with a filter byte, so a row of 100 pixels takes 401 bytes and the whole
        // picture 40100. The zero is appended as a character, since as a string literal it would
        // add nothing.
        rows += '\0'; // no filter
        for (int x = 0; x < side; ++x)
            rows += x < side / 2 ? std::string(reinterpret_cast<const char *>(colour), 3) + '\xFF'
                                 : std::string(4, '\0');
    }
    // compressBound gives the most the packed rows can take, so the buffer cannot be too small.
    // compress reads the buffer's size from length and puts the size it used there.
    std::string packed(compressBound(uLong(rows.size())), '\0');
    uLongf length = uLongf(packed.size());
    EXPECT_EQ(compress(reinterpret_cast<Bytef *>(&packed[0]), &length,
                       reinterpret_cast<const Bytef *>(rows.data()), uLong(rows.size())),
              Z_OK);
    // Cuts the unused tail off the buffer; left in, its zero bytes would become part of the IDAT
    // chunk.
    packed.resize(length);
    // After width and height come bit depth 8, colour type 6 (RGB with alpha) and three zeros for
    // compression, filtering and no interlacing. The length 5 is given because the string would
    // otherwise end at the first zero byte.
    const std::string header = BigEndian32(uint32(side)) + BigEndian32(uint32(side)) +
                               std::string("\x08\x06\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
           PngChunk("IEND", "");
}

// The colour of a PDF's first page at (x, y) points, as pdftoppm draws it.
std::vector<int> PdfColourAt(const std::string &pdf, int x, int y) {
    // At 72 dpi a pixel is a point, so x and y can be passed on as the corner of a crop of one
    // pixel, counted from the page's top left. With no output name pdftoppm writes the picture to
    // standard output.
    const std::string ppm =
        Poppler({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-x", std::to_string(x), "-y",
                 std::to_string(y), "-W", "1", "-H", "1", pdf});
    // The one pixel is the last three bytes of the PPM, whatever the length of the header before
    // it. Output too short for a pixel gives an empty list, which equals no expected colour.
    if (ppm.size() < 3)
        return {};
    return {static_cast<unsigned char>(ppm[ppm.size() - 3]),
            static_cast<unsigned char>(ppm[ppm.size() - 2]),
            static_cast<unsigned char>(ppm[ppm.size() - 1])};
}

// The album's import into a.nel of out, with options after.
std::vector<std::string> AlbumImportInto(const Scratch &out,
                                         const std::vector<std::string> &options) {
    std::vector<std::string> arguments = {"--module", ModulePath(), AlbumProject(), "-o",
                                          out / "a.nel"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

// Googletest builds a new fixture for each test, so no test sees the files of another. The code
// page object is made before the folder and outlives it, since members are destroyed in reverse
// order.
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

    // With a page range pdfinfo prints a size line for each page instead of one for the first
    // page, which the checks below rely on.
    const std::string info = Poppler({"pdfinfo", "-f", "1", "-l", "2", pdf});
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    for (const char *page : {"Page    1 size:  595.276 x 841.89 pts (A4)",
                             "Page    2 size:  595.276 x 841.89 pts (A4)"})
        EXPECT_NE(info.find(page), std::string::npos) << info;

    // -layout keeps the places of the words on the page by padding with spaces, so text columns
    // can be compared as character columns.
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
            // The number alone is no proof of a track's line, as "1." is also found inside "11.".
            // Title and time must be there too, and in this order; other lines are passed over.
            if (title == std::string::npos || time == std::string::npos ||
                at == std::string::npos || !(at < title && title < time))
                continue;
            // The first track line found sets the three columns and the others are held against
            // it. Numbers are compared by their end: "9." starts one column after "10." but ends
            // in the same one. A time is taken to be five characters long.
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
    // Without this count the column checks would pass when no line matched. A track listed twice
    // would also show, as 13.
    EXPECT_EQ(found, 12u) << text;

    // The cover on the front and on the label, and the logo: all embedded as JPEG.
    const std::string images = Poppler({"pdfimages", "-list", pdf});
    // Captures the page, width, height and encoding of a row whose type is "image". The heading,
    // the ruled line and soft masks do not match, so a picture embedded with a mask adds no extra
    // entry.
    const std::regex row(R"(^\s*(\d+)\s+\d+\s+image\s+(\d+)\s+(\d+)\s+\w+\s+\d+\s+\d+\s+(\w+))");
    std::vector<std::string> seen;
    for (const std::string &line : Lines(images)) {
        std::smatch match;
        if (std::regex_search(line, match, row))
            seen.push_back("page " + match[1].str() + " " + match[2].str() + "x" + match[3].str() +
                           " " + match[4].str());
    }
    // The whole list is compared, so an additional picture, a changed order or a cover packed
    // again in another encoding fails.
    EXPECT_EQ(seen, (std::vector<std::string>{"page 1 720x720 jpeg", "page 2 720x720 jpeg",
                                              "page 2 64x64 jpeg"}))
        << images;
}

// A burner's table of contents of two tracks, imported with a PNG cover: its pixels drawn over
// the front cover's fill (the template's dark blue where the picture is transparent), a cover
// too small for its printed size named in one warning.
TEST_F(SleevioImportRender, APngCoverIsDrawnWithItsAlphaAndABlurredOneIsNamed) {
    // The second track starts at 04:12:00, where the first ends. The audio file disc.wav is not
    // written, so the import has to manage without it.
    WriteFile(dir / "album.toc", "CD_DA\nCD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"Blue Rooms\"\n"
                                 "  }\n}\nTRACK AUDIO\nFILE \"disc.wav\" 0 04:12:00\n"
                                 "TRACK AUDIO\nFILE \"disc.wav\" 04:12:00 03:00:10\n");
    const unsigned char green[3] = {20, 160, 80};
    // 120 mm are 4.724 inches. 100 pixels over that give 21 dpi, and 150 dpi need 708.7 pixels,
    // rounded up to the 709 of the message. 720 pixels lie just above that bound, so they bring no
    // warning.
    const struct {
        int side;
        const char *warning; // empty: none
    } kCases[] = {
        // 720 pixels over the front cover's 120 mm: 152 dpi.
        {720, ""},
        {100, "warning: the cover picture is 21 dpi at its printed size on the front cover and the "
              "disc label; 150 dpi or more prints sharp: a cover of 709 x 709 pixels or more\n"},
    };
    for (const auto &c : kCases) {
        WriteFile(dir / "x.png", HalfTransparentPng(c.side, green));
        // Both drawings measure the cover on both pages: their warning is said once.
        const ToolRun run =
            RunTool({"--module", ModulePath(), dir / "album.toc", "--cover", dir / "x.png", "-o",
                     dir / "album.nel", "--pdf", dir / "album.pdf", "--png", dir / "album.png"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Standard error is compared whole in both branches, so a warning repeated for the second
        // drawing or the second page would fail.
        if (*c.warning == 0)
            EXPECT_EQ(run.err, "");
        else
            EXPECT_EQ(run.err, "sleevio-import: " + dir / "album.toc" + ": " + c.warning);
        const std::string images = Poppler({"pdfimages", "-list", dir / "album.pdf"});
        const std::string side = std::to_string(c.side);
        // The picture must be on page 1 with three 8-bit RGB components and the encoding "image",
        // so not JPEG. Its alpha is a separate row of type smask, which must have the same size in
        // pixels.
        const std::regex picture("\\s1\\s+\\d+\\s+image\\s+" + side + "\\s+" + side +
                                 "\\s+rgb\\s+3\\s+8\\s+image\\s");
        const std::regex mask("\\s1\\s+\\d+\\s+smask\\s+" + side + "\\s+" + side);
        EXPECT_TRUE(std::regex_search(images, picture)) << images;
        EXPECT_TRUE(std::regex_search(images, mask)) << images;
        // The first point lies in the picture's coloured left half, the second in its transparent
        // right half, where the fill has to show through. A lost mask would change the second
        // colour.
        EXPECT_EQ(PdfColourAt(dir / "album.pdf", 200, 150), (std::vector<int>{20, 160, 80}));
        EXPECT_EQ(PdfColourAt(dir / "album.pdf", 400, 150), (std::vector<int>{16, 24, 58}));
    }
}

// Each page's parts centred on its letter page: the A4 pages' content moved by the margins
// letter paper leaves around them, the captions with it.
TEST_F(SleevioImportRender, PaperLetterCentresEveryPagesPartsOnALetterPage) {
    // The bleed is given to show that it does not take part in the centring: the shifts expected
    // below come from the parts' own bounds.
    const ToolRun run = RunTool({"--module", ModulePath(), AlbumProject(), "-o", dir / "album.nel",
                                 "--pdf", dir / "album.pdf", "--png", dir / "album.png", "--paper",
                                 "letter", "--bleed", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Every page's PNG on its letter page: 1275 x 1650 pixels at 150 dpi, the last row a pixel
    // more at most where the page's size in pixels is rounded up.
    for (const char *page : {"album-1.png", "album-2.png"}) {
        const std::pair<int, int> size = testsupport::PngSize(ReadFile(dir / page));
        EXPECT_EQ(size.first, 1275) << page;
        EXPECT_NEAR(size.second, 1650, 1) << page;
    }
    const std::string pdf = dir / "album.pdf";
    const std::string info = Poppler({"pdfinfo", "-f", "1", "-l", "2", pdf});
    for (const char *page :
         {"Page    1 size:  612 x 792 pts (letter)", "Page    2 size:  612 x 792 pts (letter)"})
        EXPECT_NE(info.find(page), std::string::npos) << info;
    // The template's captions (their text objects' points) and its parts' bounds, in points.
    const struct {
        const char *caption;
        double x, baseline;
        double left, top, right, bottom;
    } kCaptions[] = {
        {"CD-Cover", 141.732, 51.024, 127.559, 56.693, 467.717, 765.354},
        {"CD-Inlay", 97.795, 36.851, 83.622, 42.52, 511.654, 765.354},
    };
    // -bbox gives each word with its box in points, y counted downwards from the top of the page.
    const std::string words = Poppler({"pdftotext", "-bbox", pdf, "-"});
    for (const auto &caption : kCaptions) {
        // The shift takes the parts' left edge to where a centred block would start. For CD-Cover
        // the block is 340.158 wide, so it starts at 135.921 and dx is 8.362; in height it is
        // 708.661, which gives a dy of -15.024. CD-Inlay has the same dx but a dy of -7.937, so
        // one shift for all pages would fail.
        const double dx = (612 - (caption.right - caption.left)) / 2 - caption.left;
        const double dy = (792 - (caption.bottom - caption.top)) / 2 - caption.top;
        // Captures the word's left edge and the bottom of its box. The raw string needs a
        // delimiter of its own because the pattern contains a bracket followed by a quote, which
        // would end a plain one.
        const std::regex word(
            R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">)re" +
            std::string(caption.caption) + "<");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(words, match, word)) << caption.caption << "\n" << words;
        EXPECT_NEAR(std::stod(match[1].str()), caption.x + dx, 0.5) << caption.caption;
        // The word's box reaches a little below its baseline.
        EXPECT_NEAR(std::stod(match[2].str()), caption.baseline + dy + 1.5, 1) << caption.caption;
    }
}

// The template's lengths are thousandths of a point: 831969 - 9921 is 822.048 points or 290 mm,
// and 425197 - 141732 is 100 mm. Upright, 290 mm exceed the 216 mm of letter paper, and turned
// they still exceed 279 mm.
TEST_F(SleevioImportRender, ASheetTooLargeForThePaperFailsItsDrawingAndKeepsTheDocument) {
    // A template of one part of 290 x 100 mm on an A3 page: larger than letter paper either way.
    BuildDocument("header chars \"QVD\" u32 1 0 0 text \"NeltDraw\" \"8.0\" \"\"\n"
                  "4000 u32 841890 1190551\ndown\n"
                  "  4010 i32 9921 141732 831969 425197 wtext \"poster\"\n"
                  "  down\n    4020 i32 9921 141732 831969 425197 u32 283\n  up\nup\neof\n",
                  dir / "Poster.nel");
    // --pdf is followed by another option and so names no file; the rendering takes the document's
    // name, poster.pdf.
    const ToolRun run = RunTool({"--module", ModulePath(), AlbumProject(), "-t", dir / "Poster.nel",
                                 "-o", dir / "poster.nel", "--pdf", "--paper", "letter"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(": cannot render " + dir / "poster.pdf" +
                           ": page 1: the poster (290 x 100 mm) does not fit on letter paper (216 "
                           "x 279 mm) upright or turned; without --paper the page is drawn at its "
                           "own size (297 x 420 mm)\n"),
              std::string::npos)
        << run.err;
    // The document is written before the drawing is tried and stays when the drawing fails, though
    // the status is 1.
    EXPECT_TRUE(Exists(dir / "poster.nel"));
    EXPECT_FALSE(Exists(dir / "poster.pdf"));
}

// Both templates have two pages: an SVG and a PNG of each.
TEST_F(SleevioImportRender, WithADirectoryEachProjectsRenderingsGoBesideItsDocument) {
    const ToolRun run = RunTool({"--module", ModulePath(), "-d", dir / "out", "--pdf", "--png",
                                 "--svg", AlbumProject(), SummerPartyProject()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char *name : {"album", "summer-party"}) {
        const std::string base = dir / (std::string("out/") + name);
        EXPECT_TRUE(Exists(base + ".nel")) << name;
        EXPECT_EQ(ReadFile(base + ".pdf").compare(0, 5, "%PDF-"), 0) << name;
        for (const char *page : {"-1", "-2"}) {
            EXPECT_EQ(ReadFile(base + page + ".png").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0)
                << name << page;
            EXPECT_NE(ReadFile(base + page + ".svg").find("<svg"), std::string::npos)
                << name << page;
        }
    }
    // For each of two projects: a document, a PDF, two PNGs and two SVGs, 12 files in all. A
    // leftover temporary file would raise the count.
    EXPECT_EQ(dir.Files().size(), 12u);
    const struct {
        const char *file;
        std::vector<std::string> texts;
    } kPages[] = {
        {"out/album-1.svg", {kAlbumTitle, "CD-Cover", "CD-Booklet"}},
        {"out/album-2.svg", {"CD-Inlay", "CD-Label", kAlbumTracks[0]}},
    };
    for (const auto &page : kPages) {
        const std::string svg = ReadFile(dir / page.file);
        // The closing tag is part of the search, so the text must stand unbroken to the end of its
        // element and not be split into single letters.
        for (const std::string &text : page.texts)
            EXPECT_NE(svg.find(">" + text + "</text>"), std::string::npos) << page.file << text;
    }
    // The label belongs to page 2; its caption in the first file would mean that a page's file
    // also draws other pages.
    EXPECT_EQ(ReadFile(dir / "out/album-1.svg").find("CD-Label"), std::string::npos);
}

TEST_F(SleevioImportRender, VerboseNamesSubstitutedFontsOnceAndTheRenderingsWritten) {
    const ToolRun run = RunTool({"--module", ModulePath(), "-v", AlbumProject(), "-o",
                                 dir / "a.nel", "--png=" + dir / "a.png", "--pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string substituted = "font Futura: not on this machine; drawn with ";
    // The second search starts one character after the first hit. Two drawings of two pages each
    // use the fonts, yet the substitution may be told once.
    const size_t first = run.err.find(substituted);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(substituted, first + 1), std::string::npos) << run.err;
    // A PNG name given for a document of two pages gets the page number before its ending, a.png
    // becoming a-1.png and a-2.png, while the PDF keeps one file.
    for (const std::string &file : {dir / "a-1.png", dir / "a-2.png", dir / "a.pdf"})
        EXPECT_NE(run.err.find(" -> " + file + "\n"), std::string::npos) << run.err;
    // The fillers the filter writes for the records the engine consumed are not drawings.
    EXPECT_EQ(run.err.find("tag 12"), std::string::npos) << run.err;
}

TEST_F(SleevioImportRender, ARenderingThatCannotBeWrittenFailsTheImportAndKeepsTheDocument) {
    // The tool must not create a missing folder for a named rendering; the message has to give
    // both the file and the folder.
    const std::string missing = dir / "no-such-folder/album.pdf";
    const ToolRun run =
        RunTool({"--module", ModulePath(), AlbumProject(), "-o", dir / "a.nel", "--pdf", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(": " + missing + ": cannot be written: its folder " +
                           dir / "no-such-folder" + " does not exist\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(Exists(dir / "a.nel"));
    EXPECT_FALSE(Exists(missing));
}

// The limit takes the document whole and the rendering all but its last byte, which only the
// rendering's last flush writes.
TEST_F(SleevioImportRender, ARenderingTheDiskRefusesInPartFailsTheImport) {
    // A first run without a limit measures both files. The limit below relies on the second run
    // giving files of the same sizes.
    ASSERT_EQ(RunTool({"--module", ModulePath(), AlbumProject(), "-o", dir / "whole.nel", "--pdf",
                       dir / "whole.pdf"})
                  .status,
              0);
    const rlim_t document = ReadFile(dir / "whole.nel").size();
    const rlim_t rendering = ReadFile(dir / "whole.pdf").size();
    // The limit holds for each file by itself. A document as large as the rendering would hit it
    // first, and the test would no longer reach the PDF.
    ASSERT_GT(rendering, document);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, which restoring it needs.
    struct rlimit limited = saved;
    limited.rlim_cur = rendering - 1;
    // By default SIGXFSZ ends a process that writes past the limit. Ignored, it lets the write
    // fail with "File too large", which the tool can report. This must be in place before the
    // limit is.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ToolRun run = RunTool(
        {"--module", ModulePath(), AlbumProject(), "-o", dir / "a.nel", "--pdf", dir / "a.pdf"});
    // Restored ahead of the checks, because the limit binds the test process too and would cut the
    // files of later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(dir / "a.pdf" + ": cannot be written: File too large"),
              std::string::npos)
        << run.err;
    // No part of the rendering may stay behind under its final name, as it could pass for a whole
    // PDF.
    EXPECT_FALSE(Exists(dir / "a.pdf"));
}

// The DVD template's first page is A4 landscape, its second A4 portrait: 150 dpi.
TEST_F(SleevioImportRender, PageDrawsTheOnePageAskedForIntoTheFileNamed) {
    const ToolRun run =
        RunTool({"--module", ModulePath(), SummerPartyProject(), "-o", dir / "party.nel", "--page",
                 "2", "--png", dir / "back.png", "--svg", "-v"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A4 is 210 x 297 mm, at 150 dpi 1240.2 x 1753.9 pixels, both rounded up. The width being the
    // smaller shows that the portrait second page was drawn, not the landscape first.
    EXPECT_EQ(testsupport::PngSize(ReadFile(dir / "back.png")), std::make_pair(1241, 1754));
    EXPECT_NE(ReadFile(dir / "party.svg").find("<svg"), std::string::npos);
    // With one page chosen the names carry no page number: back.png as given, and party.svg from
    // the document, since --svg names no file.
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"back.png", "party.nel", "party.svg"}));
    EXPECT_NE(run.err.find(" -> " + dir / "back.png\n"), std::string::npos) << run.err;
}

// A drawing to standard output beside a document written to a file: a PDF, or one page.
TEST_F(SleevioImportRender, DrawsAPdfOrOnePageToStandardOutput) {
    const struct {
        std::vector<std::string> options;
        int status;
        const char *start; // of standard output
        std::string error;
    } kCases[] = {
        {{"--pdf=-"}, 0, "%PDF-", ""},
        {{"--png=-", "--page", "1"}, 0, "\x89PNG", ""},
        {{"--svg=-", "--pdf"},
         2,
         "",
         "sleevio-import: " + AlbumProject() +
             ": cannot render to standard output: standard output takes one page and the "
             "document has more: choose one with --page N, or name a file to have each page "
             "drawn into a file of its own\n"},
    };
    // In the refused case too the document must exist: the number of pages is known from the
    // document, so this refusal comes after the import, unlike the terminal's below.
    for (const auto &drawing : kCases) {
        SCOPED_TRACE(drawing.options[0]);
        Scratch out;
        const std::vector<std::string> arguments = AlbumImportInto(out, drawing.options);
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, drawing.status);
        EXPECT_EQ(run.err, drawing.error);
        // For the refused case the expected start is empty and this comparison passes for any
        // output, so the check below it asks for no output at all.
        EXPECT_EQ(run.out.compare(0, std::strlen(drawing.start), drawing.start), 0);
        if (drawing.status != 0) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_TRUE(Exists(out / "a.nel"));
    }
}

// A PDF and a PNG are noise on a terminal, as a native document is; an SVG is text.
TEST_F(SleevioImportRender, WritesABinaryDrawingToATerminalOnlyWithForce) {
    const struct {
        std::vector<std::string> options;
        int status;
        const char *message;
    } kCases[] = {
        {{"--pdf=-"},
         2,
         "sleevio-import: a PDF is not written to a terminal; redirect standard "
         "output into a file or a pipe, name a file with -o FILE, or give --force\n"},
        {{"--png=-", "--page", "2"},
         2,
         "sleevio-import: a PNG picture is not written to a "
         "terminal; redirect standard output into a file or a "
         "pipe, name a file with -o FILE, or give --force\n"},
        {{"--pdf=-", "--force"}, 0, ""},
        {{"--svg=-", "--page", "2"}, 0, ""},
    };
    for (const auto &drawing : kCases) {
        SCOPED_TRACE(drawing.options[0]);
        Scratch out;
        const std::vector<std::string> arguments = AlbumImportInto(out, drawing.options);
        const ToolRun run = RunTool(arguments, false, true);
        EXPECT_EQ(run.status, drawing.status);
        EXPECT_EQ(run.err, drawing.message);
        // A refusal must come before the import: no document is written when the drawing may not
        // go to the terminal.
        EXPECT_EQ(Exists(out / "a.nel"), drawing.status == 0);
        EXPECT_EQ(run.out.empty(), drawing.status != 0);
    }
}

// a-1.toc's one-page drawing could be page 1 of a.toc's: refused before anything is written,
// unless one page is drawn; the PDFs never clash.
TEST_F(SleevioImportRender, ABatchWhoseDrawingsMayMeetIsRefusedBeforeAnythingIsWritten) {
    for (const char *name : {"a.toc", "a-1.toc"})
        WriteFile(dir / name, ProjectText("Songs", "", {"One"}));
    const ToolRun run = RunTool(
        {"--module", ModulePath(), "-d", dir / "out", "--png", dir / "a.toc", dir / "a-1.toc"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "sleevio-import: " + dir / "a.toc" + " and " + dir / "a-1.toc" +
                           " would both be drawn into " + dir / "out/a-1.png" +
                           " (page 1 of the first's drawing); import them into different "
                           "folders (-d) or one at a time, or draw one page with --page N\n");
    // Not even the output folder may be made when the batch is refused.
    EXPECT_FALSE(Exists(dir / "out"));
    // PDFs become a.pdf and a-1.pdf, and with one page chosen the PNGs become a.png and a-1.png
    // without a page number, so neither pair meets. Both runs use the same folder, so the second
    // also has to accept the documents of the first.
    for (const std::vector<std::string> &options :
         {std::vector<std::string>{"--pdf"}, std::vector<std::string>{"--png", "--page", "1"}}) {
        std::vector<std::string> arguments = {"--module",  ModulePath(),  "-d",
                                              dir / "out", dir / "a.toc", dir / "a-1.toc"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_EQ(RunTool(arguments).status, 0) << options.back();
    }
}

TEST_F(SleevioImportRender, RefusesRenderingsThatCannotWork) {
    // Values are given both after "=" and as the next argument, and both forms must bring the same
    // refusal. A second --pdf is a repeated option, not the file name of the first. The bleed's
    // bounds are tried from both sides, with 10.5 and -2.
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
        {{"-", "--pdf"}, "cannot be rendered; give -o FILE"},
        {{"a.toc", "--page", "2"}, "--page goes with --svg or --png"},
        {{"a.toc", "--pdf", "--page", "2"}, "a PDF holds every page: --page goes with --svg"},
        {{"a.toc", "--png", "--page", "0"}, "option --page takes the number of a page, from 1"},
        {{"a.toc", "--pdf=-", "--svg=-"}, "standard output takes one drawing"},
        {{"a.toc", "-d", "out", "--svg=-"}, "names the rendering of one project"},
        {{"a.toc", "--pdf", "--paper", "a3"}, "option --paper takes A4 or letter"},
        {{"a.toc", "--pdf", "--bleed", "10.5"},
         "option --bleed takes millimetres from 0 to 10 (2.5, say)"},
        {{"a.toc", "--pdf", "--bleed=-2"}, "option --bleed takes millimetres"},
        {{"a.toc", "--paper", "letter"},
         "--paper, --bleed and --no-crop-marks lay out a drawing: they go with --pdf, --svg or "
         "--png"},
        {{"a.toc", "--no-crop-marks"}, "they go with --pdf, --svg or --png"},
    };
    for (const auto &refused : kCases) {
        // None of the named projects exists. Status 2 with the expected words therefore shows that
        // the arguments are judged before a project is read.
        const ToolRun run = RunTool(refused.arguments);
        EXPECT_EQ(run.status, 2) << refused.message;
        EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace importtest
