// Tests of `nel render`: its command line, the files it writes and what it says. Rendering is
// part of the POSIX build only.
#include "NelMain.h"
#include "NelTestSupport.h"
#include "common/PngSize.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace neltest;

namespace {

// Runs the nel command in this process through NelMain, with temporary files as its three streams,
// and compares exit status, messages and written files with what is expected. A test builds its
// documents from the text form into a RenderFolder, passes their paths to a NelRun, and reads the
// results back from the folder or from the run's output. The statuses expected are 0 for a
// finished drawing, 1 for a document or file that fails, and 2 for a request that cannot work.
// Inside this unnamed namespace the NelRun here hides the one of neltest.
struct NelRun {
    // Runs nel with the arguments and input as its standard input.
    explicit NelRun(const std::vector<std::string> &arguments, const std::string &input = "") {
        // The standard opens these streams for update in binary mode, so zero bytes and line ends
        // come back as they were written.
        FILE *in = std::tmpfile();
        FILE *out = std::tmpfile();
        FILE *err = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        // Writing left the position at the end: without the rewind nel would find its standard
        // input empty.
        std::rewind(in);
        status = nel::NelMain(arguments, in, out, err);
        std::fclose(in);
        // Read also closes the stream it is given, so out and err must not be touched after these
        // two lines.
        output = Read(out);
        errors = Read(err);
    }
    static std::string Read(FILE *file) {
        std::string text;
        std::rewind(file);
        // An int keeps EOF apart from the byte 0xFF, which a PNG on standard output may well hold.
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += char(c);
        std::fclose(file);
        return text;
    }
    // Stays -1 until NelMain returns, a value that no test here expects.
    int status = -1;
    std::string output;
    std::string errors;
};

// A folder of its own for a test's documents and renderings.
class RenderFolder : public testsupport::ScratchFolder {
public:
    // Builds the text form into a binary document and stores it under the name; the result serves
    // as the path on nel's command line. A text that does not build fails the test, but the file
    // is still written and the test goes on.
    std::string Document(const std::string &name, const std::string &text) const {
        return Write(name, BuildOrFail(text));
    }
};

// One page of 100 x 50 points, given in millipoints, with a single record of tag 9999 that the
// drawing passes over.
const char kPage[] = "4000 u32 100000 50000\ndown\n  9999 hex 01\nup\neof\n";

// No a.nel is created here: the mistakes have to be found in the arguments alone, as an input that
// cannot be read ends in status 1 with another message.
TEST(NelRender, AnswersBadUsageWithStatusTwo) {
    // Some rows are about form, not range: a bleed of 1e1 would be 10 and so within the limit, yet
    // is refused for how it is written, and 1T fails because only K, M or G may follow. With -o -
    // and no --format the output is a PDF, which is why --page is refused there as well.
    const struct {
        std::vector<std::string> arguments;
        const char *message;
    } kCases[] = {
        {{"render"}, "an input file is needed"},
        {{"render", "a.nel"}, "-o names the output, ending in .pdf, .svg or .png"},
        {{"render", "a.nel", "-o", "a.jpg"}, "-o names the output, ending in .pdf, .svg or .png"},
        {{"render", "a.nel", "-o", "a.pdf", "--page", "2"}, "a PDF holds every page"},
        {{"render", "a.nel", "-o", "a.svg", "--dpi", "300"}, "--dpi goes with a .png output"},
        {{"render", "a.nel", "-o", "a.png", "--dpi", "0"}, "--dpi takes a resolution from 1"},
        {{"render", "a.nel", "-o", "a.png", "--dpi", "1e9"}, "--dpi takes a resolution from 1"},
        {{"render", "a.nel", "-o", "a.png", "--page", "0"}, "--page takes a page number"},
        {{"render", "a.nel", "-o", "a.png", "--page", "9999999999"}, "--page takes a page"},
        {{"render", "a.nel", "-o", "a.png", "--page"}, "unknown or incomplete option '--page'"},
        {{"render", "a.nel", "b.nel", "-o", "a.png"}, "one input file only"},
        {{"render", "a.nel", "-o", "a.pdf", "--max-objects", "0"},
         "--max-objects takes a number above 0 (K, M or G may follow)"},
        {{"render", "a.nel", "-o", "a.pdf", "--max-pixels", "1T"},
         "--max-pixels takes a number above 0"},
        {{"render", "a.nel", "-o", "a.pdf", "--max-record"}, "--max-record takes a number"},
        {{"render", "a.nel", "-o", "a.png", "--format", "png"}, "--format goes with -o -"},
        {{"render", "a.nel", "-o", "-", "--format", "jpg"}, "--format takes pdf, svg or png"},
        {{"render", "a.nel", "-o", "-", "--page", "1"}, "a PDF holds every page"},
        {{"dump", "a.nel", "--force"}, "unknown option '--force'"},
        {{"render", "a.nel", "-o", "a.pdf", "--paper", "a3"}, "--paper takes A4 or letter"},
        {{"render", "a.nel", "-o", "a.pdf", "--paper"}, "unknown or incomplete option '--paper'"},
        {{"render", "a.nel", "-o", "a.pdf", "--bleed", "11"},
         "--bleed takes millimetres from 0 to 10 (2.5, say)"},
        {{"render", "a.nel", "-o", "a.pdf", "--bleed", "-1"}, "--bleed takes millimetres"},
        {{"render", "a.nel", "-o", "a.pdf", "--bleed", "1e1"}, "--bleed takes millimetres"},
        {{"render", "a.nel", "-o", "a.pdf", "--bleed", "3mm"}, "--bleed takes millimetres"},
        {{"render", "a.nel", "-o", "a.pdf", "--bleed", "."}, "--bleed takes millimetres"},
    };
    for (const auto &bad : kCases) {
        NelRun run(bad.arguments);
        EXPECT_EQ(run.status, 2) << bad.message;
        // Several rows hold just the beginning of a message, so it is searched for and not
        // compared whole.
        EXPECT_NE(run.errors.find(bad.message), std::string::npos) << run.errors;
        // One usage line, of the command given.
        const std::string usage = bad.arguments[0] == "render"
                                      ? "\nusage: nel render FILE.nel -o OUT.pdf"
                                      : "\nusage: nel " + bad.arguments[0] + " ";
        // The newline at the head of usage makes it begin a line of its own. Together with the
        // count of two newlines below, this leaves one line for the mistake and one for the usage.
        EXPECT_NE(run.errors.find(usage), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
    }
}

TEST(NelRender, WritesTheRenderingAndUnderVerboseNamesWhatWasPassedOver) {
    RenderFolder folder;
    const std::string document = folder.Document("page.nel", kPage);
    // At 36 dpi a point is half a pixel, so the page comes to about 50 x 25 pixels.
    NelRun run({"render", document, "-o", folder / "page.png", "--dpi", "36", "-v"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The passed-over tags come first, each with its count, then the document and the file made
    // from it. Without -v the same page is drawn with no message at all, which the standard output
    // test relies on.
    EXPECT_EQ(run.errors, "nel: " + document + ": records not drawn, passed over: tag 9999 x1\n" +
                              "nel: " + document + " -> " + folder / "page.png" + "\n");
    const std::string png = ReadText(folder / "page.png");
    // These eight bytes open every PNG file. None of them is zero, so a plain literal can be
    // compared.
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    // The whole listing is compared, so a temporary file left behind after a success would fail
    // here.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"page.nel", "page.png"}));
}

TEST(NelRender, AFailedRenderingLeavesNoFileAndKeepsAnExistingOne) {
    RenderFolder folder;
    // The height of 0 still builds, because the text form does not judge page sizes; it is the
    // drawing that refuses it.
    const std::string document = folder.Document("flat.nel", "4000 u32 100000 0\neof\n");
    // Takes the output's name beforehand: a run that emptied its target before it had a finished
    // drawing would lose this text.
    folder.Write("flat.pdf", "keep me");
    NelRun run({"render", document, "-o", folder / "flat.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "nel: " + document +
                              ": page 1 (record 1) is 100000 x 0 millipoints: a page needs a "
                              "width and a height\n");
    EXPECT_EQ(ReadText(folder / "flat.pdf"), "keep me");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"flat.nel", "flat.pdf"}));
}

TEST(NelRender, NamesADocumentItCannotReadWithTheReason) {
    RenderFolder folder;
    folder.Write("plain.nel", "not a document");
    folder.Write("album.TOC", "TITLE \"A project\"\r\n");
    std::filesystem::create_directory(folder / "folder.nel");
    // Opening a FIFO for reading normally waits for a writer, and none comes here. If nel opened
    // it that way before looking at the kind of file, this test would hang and not fail.
    ASSERT_EQ(mkfifo((folder / "fifo.nel").c_str(), 0600), 0);
    const struct {
        std::string input;
        std::string error;
    } kCases[] = {
        {folder / "missing.nel", ": cannot be read: No such file or directory"},
        {folder / "folder.nel", ": cannot be read: Is a directory"},
        {folder / "fifo.nel", ": cannot be read: not a regular file (a device, FIFO or socket)"},
        {folder / "plain.nel", ": not a native document: it does not begin with the signature"},
        {folder / "album.TOC", ": not a native document: it does not begin with the signature; a "
                               "project or cue sheet is imported first: sleevio-import " +
                                   folder / "album.TOC" + " --pdf"},
    };
    // The system's own reason is part of the expected text for the missing file and the folder, so
    // the wording of those rows is tied to the platform's error strings.
    for (const auto &bad : kCases) {
        NelRun run({"render", bad.input, "-o", folder / "out.svg"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "nel: " + bad.input + bad.error + "\n");
    }
    // One check serves all the rows, since they share the output name and none of them may create
    // it.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.svg"));
}

TEST(NelRender, ReadsTheDocumentFromStandardInputOrAFileUpToTheInputLimit) {
    RenderFolder folder;
    const Bytes built = BuildOrFail(kPage);
    // The iterator pair keeps the zero bytes of the binary document, which a conversion through a
    // C string would cut off.
    const std::string document(built.begin(), built.end());
    NelRun run({"render", "-", "-o", folder / "page.svg", "-v"}, document);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Input from standard input has no path, so <stdin> stands where the messages otherwise name
    // the document.
    EXPECT_EQ(run.errors, "nel: <stdin>: records not drawn, passed over: tag 9999 x1\n"
                          "nel: <stdin> -> " +
                              folder / "page.svg" + "\n");
    EXPECT_NE(ReadText(folder / "page.svg").find("<svg"), std::string::npos);
    // Sixteen bytes are too few even for the first record: 8 of signature, 8 of tag and size, and
    // 8 for the two u32 values make 24.
    NelRun large({"render", "-", "-o", folder / "large.svg", "--max-input", "16"}, document);
    EXPECT_EQ(large.status, 1);
    EXPECT_EQ(
        large.errors,
        "nel: <stdin>: larger than the input limit of 16 bytes (--max-input BYTES raises it)\n");
    // The same bytes go through a file, to show that the limit holds on both ways in and that only
    // the name in the message differs.
    const std::string named = folder.Write("page.nel", document);
    NelRun file({"render", named, "-o", folder / "file.svg", "--max-input", "16"});
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.errors, "nel: " + named +
                               ": larger than the input limit of 16 bytes (--max-input BYTES "
                               "raises it)\n");
    // Neither large.svg nor file.svg appears: an input over the limit leaves no output behind.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"page.nel", "page.svg"}));
}

// Three pages of different sizes; the third's height comes last in the text, for a document
// whose last page cannot be drawn.
std::string ThreePages(const std::string &lastHeight = "30000") {
    // The records stand at the top level with no down or up between them, so page N is also record
    // N, as the messages about page 3 expect.
    return "4000 u32 100000 50000\n4000 u32 60000 40000\n4000 u32 20000 " + lastHeight + "\neof\n";
}

TEST(NelRender, AnSvgOrPngWithoutPageDrawsEveryPageIntoAFileOfItsOwn) {
    RenderFolder folder;
    const std::string document = folder.Document("three.nel", ThreePages());
    // The page number goes between the stem and the extension, so page 1 of Three.PNG becomes
    // Three-1.PNG. The capitals of the extension are accepted and kept.
    NelRun run({"render", document, "-o", folder / "Three.PNG", "--dpi", "72", "-v"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // At 72 dpi a point is one pixel, so 100000 x 50000 millipoints give 100 x 50. The differing
    // sizes show that each file holds its own page and not a copy of another.
    const std::pair<int, int> sizes[] = {{100, 50}, {60, 40}, {20, 30}};
    std::string listed;
    for (int page = 1; page <= 3; ++page) {
        const std::string name = folder / ("Three-" + std::to_string(page) + ".PNG");
        EXPECT_EQ(testsupport::PngSize(ReadText(name)), sizes[page - 1]) << name;
        listed += "nel: " + document + " -> " + name + "\n";
    }
    // Comparing the whole text also fixes the order of the messages, page 1 first.
    EXPECT_EQ(run.errors, listed);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"Three-1.PNG", "Three-2.PNG", "Three-3.PNG", "three.nel"}));

    // With --page the output keeps exactly the name given, with no number added.
    NelRun one({"render", document, "-o", folder / "second.png", "--dpi", "72", "--page", "2"});
    ASSERT_EQ(one.status, 0) << one.errors;
    EXPECT_EQ(testsupport::PngSize(ReadText(folder / "second.png")), sizes[1]);
    NelRun svg({"render", document, "-o", folder / "three.svg"});
    ASSERT_EQ(svg.status, 0) << svg.errors;
    for (const char *name : {"three-1.svg", "three-2.svg", "three-3.svg"})
        EXPECT_NE(ReadText(folder / name).find("<svg"), std::string::npos) << name;
    // The name as given is only a pattern here and must not become a file itself.
    EXPECT_FALSE(std::filesystem::exists(folder / "three.svg"));
}

// The pages are committed together once the last is drawn: a failure on any page, in the
// drawing or in a page's file, leaves none of the run's files and the earlier ones as they were.
TEST(NelRender, ADrawingOfEveryPageThatFailsLeavesNoneOfItsFiles) {
    RenderFolder folder;
    // The third page has no height, so the failure comes after two pages that can be drawn.
    const std::string flat = folder.Document("flat.nel", ThreePages("0"));
    const std::string three = folder.Document("three.nel", ThreePages());
    // This is the name page 1 of the flat document would take, so it shows whether an earlier file
    // survives the failure on page 3.
    folder.Write("out-1.png", "keep me");
    // A folder sits where the second page's file should go, so here the pages can be drawn and it
    // is the writing that fails.
    std::filesystem::create_directory(folder / "dir-2.png");
    const struct {
        std::string document, output, error;
    } kCases[] = {
        {flat, folder / "out.png",
         "nel: " + flat +
             ": page 3 (record 3) is 20000 x 0 millipoints: a page needs a width and a height\n"},
        {three, folder / "dir.png",
         "nel: " + three + ": " + folder / "dir-2.png" + ": cannot be written: Is a directory\n"},
    };
    for (const auto &failing : kCases) {
        NelRun run({"render", failing.document, "-o", failing.output, "--dpi", "72"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, failing.error);
    }
    EXPECT_EQ(ReadText(folder / "out-1.png"), "keep me");
    // No out-2.png, dir-1.png or dir-3.png may be listed, nor any temporary file: the pages that
    // did succeed are withdrawn with the one that failed.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"dir-2.png", "flat.nel", "out-1.png", "three.nel"}));
}

// Each page's file is a temporary file until the last page is drawn: a drawing makes at most
// 32, and a document of more pages is refused at its 33rd, leaving none of them.
TEST(NelRender, ADrawingOfEveryPageMakesAtMost32Files) {
    RenderFolder folder;
    std::string pages;
    for (int page = 0; page < 32; ++page)
        pages += "4000 u32 10000 10000\n";
    // Exactly at the limit, while more.nel below is one page over it.
    const std::string most = folder.Document("most.nel", pages + "eof\n");
    const std::string more = folder.Document("more.nel", pages + "4000 u32 10000 10000\neof\n");
    // Pages of 10 points at 10 dpi are under two pixels a side, which keeps 32 images cheap.
    NelRun drawn({"render", most, "-o", folder / "most.png", "--dpi", "10"});
    EXPECT_EQ(drawn.status, 0) << drawn.errors;
    // The two documents and 32 images.
    EXPECT_EQ(folder.Names().size(), 34u);
    EXPECT_TRUE(std::filesystem::exists(folder / "most-32.png"));
    NelRun refused({"render", more, "-o", folder / "more.svg"});
    // Status 2 and not 1: the document itself is sound, and another command line would draw it, as
    // the message says.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors, "nel: " + more +
                                  ": the document has more than 32 pages, more than a drawing of "
                                  "every page makes files of: draw it as a PDF, or one page at a "
                                  "time with --page N\n");
    // Still 34, so the 32 pages before the refused one left nothing.
    EXPECT_EQ(folder.Names().size(), 34u);
    // The limit is on files, not on pages: page 33 of the same document can be drawn alone.
    NelRun one({"render", more, "-o", folder / "more.svg", "--page", "33"});
    EXPECT_EQ(one.status, 0) << one.errors;
}

// Standard output takes a PDF, or one page: the one page of its document, or the one --page
// names; every page of several is refused as a command line that cannot work, writing nothing.
TEST(NelRender, StandardOutputTakesAPdfOrOnePage) {
    RenderFolder folder;
    const std::string one = folder.Document("one.nel", kPage);
    const std::string three = folder.Document("three.nel", ThreePages());
    // A size of {0, 0} marks output that is not a PNG and is not measured; an empty start means
    // that nothing may be written at all.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string start; // of standard output
        std::pair<int, int> size;
        std::string errors;
    } kCases[] = {
        {{three}, 0, "%PDF-", {0, 0}, ""},
        {{three, "--format", "pdf"}, 0, "%PDF-", {0, 0}, ""},
        {{one, "--format", "png", "--dpi", "72"}, 0, "\x89PNG", {100, 50}, ""},
        {{three, "--format", "png", "--dpi", "72", "--page", "3"}, 0, "\x89PNG", {20, 30}, ""},
        {{three, "--format", "svg", "--page", "2"}, 0, "<?xml", {0, 0}, ""},
        {{three, "--format", "svg"},
         2,
         "",
         {0, 0},
         "nel: " + three +
             ": standard output takes one page and the document has more: choose one with "
             "--page N, or name a file to have each page drawn into a file of its own\n"},
    };
    for (const auto &output : kCases) {
        // The output option stands before the document here, so the rows also show that the input
        // file may follow the options.
        std::vector<std::string> arguments = {"render", "-o", "-"};
        arguments.insert(arguments.end(), output.arguments.begin(), output.arguments.end());
        NelRun run(arguments);
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(run.status, output.status);
        EXPECT_EQ(run.errors, output.errors);
        // An empty start matches any output, since zero characters are compared. That is why the
        // refused case needs the separate check for emptiness below.
        EXPECT_EQ(run.output.compare(0, output.start.size(), output.start), 0) << run.output;
        if (output.start.empty()) {
            EXPECT_EQ(run.output, "");
        }
        if (output.size.first != 0) {
            EXPECT_EQ(testsupport::PngSize(run.output), output.size);
        }
    }
    // A lone - must not be taken for a file name, and nothing else may be written beside the
    // documents.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"one.nel", "three.nel"}));
}

// A part of 290 x 100 mm on an A3 page: it fits on A4 paper turned, on letter paper not at all.
const char kPoster[] = "4000 u32 841890 1190551\ndown\n"
                       "  4010 i32 9921 141732 831969 425197 wtext \"poster\"\n"
                       "  down\n    4020 i32 9921 141732 831969 425197 u32 283\n  up\nup\neof\n";

// The part spans 9921 to 831969 across, 822048 millipoints or 290 mm, so on A4 it needs the 297 mm
// side, and the page comes out 841.89 wide and 595.276 high. A bleed of 2.5 mm on both sides makes
// 295 mm, which still fits. Letter paper has at most 279 mm.
TEST(NelRender, LaysTheDrawingOutForPrintAsAsked) {
    RenderFolder folder;
    const std::string document = folder.Document("poster.nel", kPoster);
    // The two stroke widths tell the lines apart: 0.283 is the part's own outline, from the 283
    // millipoints in its record, and 0.25 is that of the crop marks. The semicolon ends the
    // number, so that a longer one beginning with the same digits does not match.
    const struct {
        std::vector<std::string> options;
        const char *output;
        int status;
        std::string errors;
        std::vector<std::string> holds; // in the output
        std::vector<std::string> lacks; // not in the output
    } kCases[] = {
        {{}, "own.pdf", 0, "", {"/MediaBox [ 0 0 841.89 1190.551 ]"}, {}},
        {{"--paper", "a4", "--bleed", "2.5"},
         "a4.pdf",
         0,
         "",
         {"/MediaBox [ 0 0 841.89 595.276 ]"},
         {}},
        {{"--paper", "A4"}, "a4.svg", 0, "", {"width=\"841.89pt\"", "stroke-width:0.25;"}, {}},
        {{"--no-crop-marks"},
         "unmarked.svg",
         0,
         "",
         {"stroke-width:0.283;"},
         {"stroke-width:0.25;"}},
        {{"--paper", "letter", "--page", "1"},
         "small.png",
         1,
         "nel: " + document +
             ": page 1: the poster (290 x 100 mm) does not fit on letter paper (216 x 279 mm) "
             "upright or turned; without --paper the page is drawn at its own size (297 x 420 "
             "mm)\n",
         {},
         {}},
    };
    for (const auto &c : kCases) {
        std::vector<std::string> arguments = {"render", document, "-o", folder / c.output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        NelRun run(arguments);
        EXPECT_EQ(run.status, c.status) << c.output;
        EXPECT_EQ(run.errors, c.errors) << c.output;
        // A failed run has no file to read, and ReadText would add a failure of its own for the
        // missing one.
        const std::string output = c.status == 0 ? ReadText(folder / c.output) : "";
        for (const std::string &held : c.holds)
            EXPECT_NE(output.find(held), std::string::npos) << c.output << ": " << held;
        for (const std::string &lacked : c.lacks)
            EXPECT_EQ(output.find(lacked), std::string::npos) << c.output << ": " << lacked;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "small.png"));
}

// The limits of the reading and of the drawing are the user's to raise.
TEST(NelRender, LimitsNameTheOptionThatRaisesThemAndTheOptionRaisesThem) {
    RenderFolder folder;
    // Tags, down and up all count as records: the page is 1, down is 2, the two shapes are 3 and
    // 4, and tag 9999 is 5. With one object allowed, the first one left out is therefore record 4.
    // The 4096 hex digits make 2048 bytes, twice the 1K allowed in the last case.
    const std::string document =
        folder.Document("many.nel", "4000 u32 100000 50000\ndown\n" +
                                        std::string("4020 i32 0 0 1000 1000 u32 100\n") +
                                        "4020 i32 0 0 1000 1000 u32 100\n" + "9999 hex " +
                                        std::string(4096, '0') + "\nup\neof\n");
    const struct {
        std::vector<std::string> options;
        int status;
        std::string errors;
    } kCases[] = {
        {{}, 0, ""},
        {{"--max-objects", "1"},
         0,
         "nel: " + document +
             ": warning: page 1: 1 shape, picture or line left out, the first at record 4: a page "
             "draws at most 1 shapes, pictures and lines (--max-objects N raises it)\n"},
        {{"--max-record", "1K"},
         1,
         "nel: " + document +
             ": record 5 holds 2048 bytes, more than the record limit of 1024 bytes (--max-record "
             "BYTES raises it)\n"},
    };
    // Too many objects still give a drawing, with a warning and status 0, while a record over its
    // limit ends the run with status 1. The first row shows that the default limits let the same
    // document through in silence.
    for (const auto &limit : kCases) {
        std::vector<std::string> arguments = {"render", document, "-o", folder / "many.pdf"};
        arguments.insert(arguments.end(), limit.options.begin(), limit.options.end());
        NelRun run(arguments);
        EXPECT_EQ(run.status, limit.status);
        EXPECT_EQ(run.errors, limit.errors);
    }
}

} // namespace
