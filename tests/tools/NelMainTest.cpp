// Tests of the nel command line: exit status, messages, files and standard streams.
#include "NelMain.h"
#include "NelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace neltest;

namespace {

std::string Contents(FILE *file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

// Runs nel with the arguments, standard input holding input.
struct NelRun {
    NelRun(std::vector<std::string> arguments, const std::string &input = "") {
        FILE *in = std::tmpfile();
        FILE *out = std::tmpfile();
        FILE *err = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        status = nel::NelMain(arguments, in, out, err);
        output = Contents(out);
        errors = Contents(err);
        std::fclose(in);
        std::fclose(out);
        std::fclose(err);
    }
    int status = -1;
    std::string output;
    std::string errors;
};

TEST(NelCommand, AnswersBadUsageWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"dump"},
        {"dump", "a.nel", "b.nel"},
        {"dump", "--verbose", "a.nel"},
        {"build", "a.nel"},
        {"build", "a.nel.txt", "-o"},
    };
    for (const auto &arguments : cases) {
        NelRun run(arguments);
        EXPECT_EQ(run.status, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_NE(run.errors.find("usage: nel dump"), std::string::npos) << run.errors;
    }
}

TEST(NelCommand, PrintsHelpOnStandardOutput) {
    for (const char *help : {"--help", "-h"}) {
        NelRun run({help});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.compare(0, 15, "usage: nel dump"), 0) << run.output;
    }
    EXPECT_EQ(NelRun({"build", "--help"}).status, 0);
}

TEST(NelCommand, BuildsFromStandardInputToStandardOutput) {
    NelRun run({"build", "-", "-o", "-"}, "eof\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, std::string("NELT\xA3\xA3\r\n\x03\0\0\0\0\0\0\0", 16));
}

TEST(NelCommand, DumpsFromStandardInput) {
    const Bytes bytes = BuildOrFail("eof\n");
    NelRun run({"dump", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "@1     eof size 0\n");
}

TEST(NelCommand, BuildsAFileNextToItsTextAndDumpsItBack) {
    TempFile text("4000 u8 1\neof\n");
    const std::string output = text.Path() + ".nel";
    NelRun build({"build", text.Path(), "-o", output});
    ASSERT_EQ(build.status, 0) << build.errors;
    NelRun dump({"dump", "--json", output});
    EXPECT_EQ(dump.status, 0) << dump.errors;
    EXPECT_EQ(dump.output, "{\"seq\":1,\"tag\":4000,\"size\":1,\"level\":0,\"body\":\"01\"}\n"
                           "{\"seq\":2,\"tag\":3,\"size\":0,\"level\":0,\"kind\":\"eof\"}\n");
    std::remove(output.c_str());
}

TEST(NelCommand, FailsWithStatusOneNamingTheProblem) {
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char *error;
    } cases[] = {
        {{"build", "-", "-o", "-"}, "eof\n5 hex 1\n", "nel: <stdin>:2: hex '1' has an odd"},
        {{"dump", "-"}, "NELT", "nel: <stdin>: not a native document"},
        {{"dump", "/nonexistent/a.nel"}, "", "nel: /nonexistent/a.nel: cannot open the file"},
        {{"build", "/nonexistent/a.nel.txt"}, "", "nel: cannot open '/nonexistent/a.nel.txt'"},
        {{"build", "-", "-o", "/nonexistent/a.nel"},
         "eof\n",
         "nel: cannot create '/nonexistent/a.nel'"},
    };
    for (const auto &c : cases) {
        NelRun run(c.arguments, c.input);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_EQ(run.errors.compare(0, std::strlen(c.error), c.error), 0) << run.errors;
    }
}

TEST(NelCommand, ShowsWhatWasReadBeforeADocumentFails) {
    const Bytes bytes = BuildOrFail("4000\n");
    NelRun run({"dump", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "@1     4000 size 0\n");
    EXPECT_NE(run.errors.find("reading stopped after record 1"), std::string::npos) << run.errors;
}

} // namespace
