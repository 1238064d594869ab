// The getopt conventions of the command line: bundled short options, attached values, unique
// abbreviations of long options, options among the projects and "--" ending them.
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Rows are filled by position, so a new field has to take the same place in each row. An empty
// output, directory or templateName stands for an option that was not given, and the parser must
// then leave that string empty.
struct LineCase {
    std::vector<std::string> arguments;
    std::vector<std::string> projects;
    std::string output;
    std::string directory;
    std::string templateName;
    bool verbose;
};

TEST(CommandLine, ReadsOptionsAsGetoptLongDoes) {
    // In -vd the v takes no value, so d, the last letter of the bundle, takes the next argument,
    // out; in -oalbum.nel the rest of the word is the value. After -- even -odd.toc and --check
    // count as projects.
    const LineCase cases[] = {
        {{"-vd", "out", "a.toc", "b.toc"}, {"a.toc", "b.toc"}, "", "out", "", true},
        {{"-oalbum.nel", "a.toc"}, {"a.toc"}, "album.nel", "", "", false},
        {{"a.toc", "--output=x.nel", "-v"}, {"a.toc"}, "x.nel", "", "", true},
        {{"--temp", "DVD", "--verb", "a.toc"}, {"a.toc"}, "", "", "DVD", true},
        {{"-tDVD", "a.cue"}, {"a.cue"}, "", "", "DVD", false},
        {{"-v", "--", "-odd.toc", "--check"}, {"-odd.toc", "--check"}, "", "", "", true},
        {{"a.toc", "-d", "out", "b.toc"}, {"a.toc", "b.toc"}, "", "out", "", false},
    };
    for (const LineCase &test : cases) {
        SCOPED_TRACE(test.arguments.front());
        host::CommandLine line;
        std::string error;
        // A refused line ends the whole test here, because the fields checked below would mean
        // nothing; a mismatch in one of those fields lets the other fields and rows still be
        // checked.
        ASSERT_TRUE(host::ParseCommandLine(test.arguments, &line, &error)) << error;
        EXPECT_EQ(line.action, host::CommandLine::kImport);
        EXPECT_EQ(line.projects, test.projects);
        EXPECT_EQ(line.output, test.output);
        EXPECT_EQ(line.directory, test.directory);
        EXPECT_EQ(line.templateName, test.templateName);
        EXPECT_EQ(line.verbose, test.verbose);
    }
}

TEST(CommandLine, TakesTheActionsAndTheirSettings) {
    host::CommandLine line;
    std::string error;
    ASSERT_TRUE(
        host::ParseCommandLine({"--list-t", "--codepage=1252", "--module", "m.so"}, &line, &error))
        << error;
    EXPECT_EQ(line.action, host::CommandLine::kListTemplates);
    EXPECT_EQ(line.codePage, "1252");
    EXPECT_EQ(line.moduleSource, host::CommandLine::kModulePath);
    EXPECT_EQ(line.modulePath, "m.so");

    // A second CommandLine keeps the action and module settings of the first parse out of this
    // one.
    host::CommandLine cue;
    ASSERT_TRUE(
        host::ParseCommandLine({"--write-project", "--cover", "f.jpg", "a.cue"}, &cue, &error))
        << error;
    EXPECT_TRUE(cue.writeProject);
    EXPECT_EQ(cue.cover, "f.jpg");
}

TEST(CommandLine, TakesTheLayoutOfTheDrawingsForPrint) {
    host::CommandLine line;
    std::string error;
    ASSERT_TRUE(host::ParseCommandLine(
        {"a.toc", "--pdf", "--paper", "Letter", "--bleed=2.5", "--no-crop"}, &line, &error))
        << error;
    EXPECT_EQ(line.paper, render::Paper::kLetter);
    // The 2.5 millimetres of the option are held in points: 2.5 * 72 / 25.4 is about 7.087.
    EXPECT_DOUBLE_EQ(line.bleed, 2.5 * 72 / 25.4);
    EXPECT_FALSE(line.cropMarks);

    // Without layout options the defaults must hold: the document's own paper, no bleed, and crop
    // marks on.
    host::CommandLine plain;
    ASSERT_TRUE(host::ParseCommandLine({"a.toc", "--png"}, &plain, &error)) << error;
    EXPECT_EQ(plain.paper, render::Paper::kDocument);
    EXPECT_EQ(plain.bleed, 0);
    EXPECT_TRUE(plain.cropMarks);
}

} // namespace
