// Tests of `nel render`: its command line, the files it writes and what it says. Rendering is
// part of the POSIX build only.
#include "NelMain.h"
#include "NelTestSupport.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace neltest;

namespace {

struct NelRun {
    explicit NelRun(const std::vector<std::string> &arguments) {
        FILE *out = std::tmpfile();
        FILE *err = std::tmpfile();
        status = nel::NelMain(arguments, stdin, out, err);
        output = Read(out);
        errors = Read(err);
    }
    static std::string Read(FILE *file) {
        std::string text;
        std::rewind(file);
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += char(c);
        std::fclose(file);
        return text;
    }
    int status = -1;
    std::string output;
    std::string errors;
};

// A folder of its own for a test's documents and renderings.
class RenderFolder : public testsupport::ScratchFolder {
public:
    std::string Document(const std::string &name, const std::string &text) const {
        return Write(name, BuildOrFail(text));
    }
};

const char kPage[] = "4000 u32 100000 50000\ndown\n  9999 hex 01\nup\neof\n";

TEST(NelRender, AnswersBadUsageWithStatusTwo) {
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
    };
    for (const auto &bad : kCases) {
        NelRun run(bad.arguments);
        EXPECT_EQ(run.status, 2) << bad.message;
        EXPECT_NE(run.errors.find(bad.message), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("nel render FILE.nel -o OUT.pdf"), std::string::npos);
    }
}

TEST(NelRender, WritesTheRenderingAndUnderVerboseNamesWhatWasPassedOver) {
    RenderFolder folder;
    const std::string document = folder.Document("page.nel", kPage);
    NelRun run({"render", document, "-o", folder / "page.png", "--dpi", "36", "-v"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "nel: " + document + ": records not drawn, passed over: tag 9999 x1\n");
    const std::string png = ReadText(folder / "page.png");
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"page.nel", "page.png"}));
}

TEST(NelRender, AFailedRenderingLeavesNoFileAndKeepsAnExistingOne) {
    RenderFolder folder;
    const std::string document = folder.Document("flat.nel", "4000 u32 100000 0\neof\n");
    folder.Write("flat.pdf", "keep me");
    NelRun run({"render", document, "-o", folder / "flat.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "nel: " + document +
                              ": page 1 (record 1) is 100000 x 0 millipoints: a page needs a "
                              "width and a height\n");
    EXPECT_EQ(ReadText(folder / "flat.pdf"), "keep me");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"flat.nel", "flat.pdf"}));
}

TEST(NelRender, NamesADocumentItCannotRead) {
    RenderFolder folder;
    folder.Write("plain.nel", "not a document");
    const struct {
        std::string input;
        const char *error;
    } kCases[] = {
        {folder / "missing.nel", ": cannot open the document"},
        {folder / "plain.nel", ": not a native document: it does not begin with the signature"},
    };
    for (const auto &bad : kCases) {
        NelRun run({"render", bad.input, "-o", folder / "out.svg"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "nel: " + bad.input + bad.error + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out.svg"));
}

} // namespace
