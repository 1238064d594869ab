// Tests of the nel command line: exit status, messages, files and standard streams.
#include "NelMain.h"
#include "NelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace neltest;

namespace {

TEST(NelCommand, AnswersBadUsageWithStatusTwo) {
    // Status 2 is for a command line that cannot be carried out as given, so no case needs its
    // files to exist. "build a.nel" is refused for want of an output, whereas a name ending in
    // .txt is accepted without -o, as a later test shows. --max-record is an option of dump and
    // not of build, and a limit of 0 is no limit value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"render", "a.nel", "-o", "a.pdf", "--paper", "a5"},
        {"dump"},
        {"dump", "a.nel", "b.nel"},
        {"dump", "--verbose", "a.nel"},
        {"build", "a.nel"},
        {"build", "a.nel.txt", "-o"},
        {"dump", "--max-record", "0", "a.nel"},
        {"dump", "--max-ratio", "two", "a.nel"},
        {"dump", "a.nel", "--max-ratio"},
        {"build", "--max-record", "1K", "a.nel.txt"},
    };
    for (const auto &arguments : cases) {
        NelRun run(arguments);
        EXPECT_EQ(run.status, 2) << (arguments.empty() ? "" : arguments[0]);
        // The reason and one usage line, not the whole help that would bury the reason.
        EXPECT_EQ(run.errors.compare(0, 5, "nel: "), 0) << run.errors;
        // Two line ends are exactly the reason and the usage line.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
        // Without a known command the usage line offers all three; otherwise it is that of the
        // command given, so that the user sees only what applies.
        const std::string command =
            arguments.empty() || arguments[0] == "frobnicate" ? "dump|build|render" : arguments[0];
        EXPECT_NE(run.errors.find("\nusage: nel " + command + " "), std::string::npos)
            << run.errors;
    }
}

// Help that was asked for is a success and goes to standard output, where it can be piped. A usage
// error writes to the error stream instead.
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
    // The length 16 is given because the bytes contain zeros, at which a string made from the
    // literal alone would end. They are the 8 bytes of the signature, then the tag 3 and the size
    // 0 as little-endian u32 values.
    EXPECT_EQ(run.output, std::string("NELT\xA3\xA3\r\n\x03\0\0\0\0\0\0\0", 16));
}

TEST(NelCommand, DumpsFromStandardInput) {
    const Bytes bytes = BuildOrFail("eof\n");
    // Built from a pair of iterators, so the zero bytes in the document reach standard input too.
    NelRun run({"dump", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "@1     eof size 0\n");
}

TEST(NelCommand, BuildsAFileNextToItsTextAndDumpsItBack) {
    ScratchFile text("4000 u8 1\neof\n");
    const std::string output = text.Path() + ".nel";
    NelRun build({"build", text.Path(), "-o", output});
    // The dump below reads the file this run writes, so going on after a failure would only add a
    // misleading second error.
    ASSERT_EQ(build.status, 0) << build.errors;
    NelRun dump({"dump", "--json", output});
    EXPECT_EQ(dump.status, 0) << dump.errors;
    EXPECT_EQ(dump.output, "{\"seq\":1,\"tag\":4000,\"size\":1,\"level\":0,\"body\":\"01\"}\n"
                           "{\"seq\":2,\"tag\":3,\"size\":0,\"level\":0,\"kind\":\"eof\"}\n");
    // The build created this file under a name of its own, so no ScratchFile removes it.
    std::remove(output.c_str());
}

TEST(NelCommand, FailsWithStatusOneNamingTheProblem) {
    // Status 1 means that the command was understood but its work failed. The first case has its
    // error on the second line, which shows that the number in "<stdin>:2" counts lines from 1.
    // The second gives only four of the eight signature bytes.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char *error;
    } cases[] = {
        {{"build", "-", "-o", "-"}, "eof\n5 hex 1\n", "nel: <stdin>:2: hex '1' has an odd"},
        {{"dump", "-"}, "NELT", "nel: <stdin>: not a native document"},
        {{"dump", "/nonexistent/a.nel"},
         "",
         "nel: /nonexistent/a.nel: cannot be read: No such file or directory"},
        {{"build", "/nonexistent/a.nel.txt"},
         "",
         "nel: /nonexistent/a.nel.txt: cannot be read: No such file or directory"},
        {{"build", "-", "-o", "/nonexistent/a.nel"},
         "eof\n",
         // The system's reason follows, in its own words on each system.
         "nel: /nonexistent/a.nel: cannot be written: "},
    };
    for (const auto &c : cases) {
        NelRun run(c.arguments, c.input);
        EXPECT_EQ(run.status, 1) << c.error;
        // Only the start is compared, since the rest of some messages is the system's own wording.
        EXPECT_EQ(run.errors.compare(0, std::strlen(c.error), c.error), 0) << run.errors;
    }
}

TEST(NelCommand, ShowsWhatWasReadBeforeADocumentFails) {
    // Without an eof record the document ends too early, but record 1 is complete. The dump must
    // show it even though the run fails.
    const Bytes bytes = BuildOrFail("4000\n");
    NelRun run({"dump", "-"}, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "@1     4000 size 0\n");
    EXPECT_NE(run.errors.find("reading stopped after record 1"), std::string::npos) << run.errors;
}

TEST(NelCommand, RefusesInputsPastTheLimitAndEscapesControlBytes) {
    // 1K is 1024, so 2000 bytes are too many; they are no native document either, but the limit is
    // reported first. Three lines of "eof" are 12 bytes against 10. In the last two cases the
    // control bytes would act on a terminal if echoed: the message leaves out the quoted text and
    // writes the escape byte of a field type as \x1b in plain characters.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char *error;
    } cases[] = {
        {{"dump", "--max-input", "1K", "-"},
         std::string(2000, 'x'),
         "nel: <stdin>: larger than the input limit of 1024 bytes (--max-input BYTES raises "
         "it)\n"},
        {{"build", "-", "--max-input", "10", "-o", "-"},
         "eof\neof\neof\n",
         "nel: <stdin>: larger than the input limit of 10 bytes (--max-input BYTES raises it)\n"},
        {{"build", "-", "-o", "-"},
         "5 chars \"\x1b]0;title\x07\" bogus\n",
         "nel: <stdin>:1: unknown field type 'bogus'\n"},
        {{"build", "-", "-o", "-"},
         "5 \x1b[2J\n",
         "nel: <stdin>:1: unknown field type '\\x1b[2J'\n"},
    };
    for (const auto &c : cases) {
        NelRun run(c.arguments, c.input);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_EQ(run.errors, c.error);
        // In the build cases standard output would receive the document, so a failed build must
        // not leave part of one there.
        EXPECT_EQ(run.output, "");
    }
}

TEST(NelCommand, DumpsDeepDocumentsWithABoundedIndentThatBuildsBack) {
    // Eight levels past the deepest indent, so the cap is certain to apply.
    const int depth = nel::kDeepestIndent + 8;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "down\n";
    text += "4000 u8 1\n";
    for (int i = 0; i < depth; ++i)
        text += "up\n";
    const Bytes bytes = BuildOrFail(text + "eof\n");
    const std::string dump = DumpOrFail(bytes);
    const std::string deepest = "@" + std::to_string(depth + 1);
    // The line break before and the space after make the match exact; "@7" alone would also be
    // found in "@70". The records called down take the numbers 1 to depth, so the one searched for
    // is depth + 1.
    const size_t line = dump.find("\n" + deepest + " ");
    ASSERT_NE(line, std::string::npos) << dump;
    // The number is padded to seven columns, and the indent stops at two spaces for each of
    // kDeepestIndent levels. As the indent no longer tells the depth, a comment at the end of the
    // line does.
    const std::string expected = deepest + std::string(7 - deepest.size(), ' ') +
                                 std::string(2 * nel::kDeepestIndent, ' ') +
                                 "4000 size 1 hex 01  # depth " + std::to_string(depth) + "\n";
    EXPECT_EQ(dump.substr(line + 1, expected.size()), expected);
    // The nesting is carried by the down and up records, so neither the capped indent nor the
    // depth comment may change what is built.
    EXPECT_EQ(BuildOrFail(dump), bytes);
}

} // namespace
