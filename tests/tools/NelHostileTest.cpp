// Tests of the nel command line on POSIX: inputs that are devices, outputs that are inputs by
// another name.
#include "NelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace neltest;

namespace {

TEST(NelCommand, RefusesInputsThatAreNoRegularFiles) {
    for (const char *command : {"build", "dump"}) {
        NelRun run({command, "/dev/zero", "-o", "-"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(
            run.errors,
            "nel: /dev/zero: cannot be read: not a regular file (a device, FIFO or socket)\n");
        EXPECT_EQ(run.output, "");
    }
}

TEST(NelCommand, NeverWritesOverItsInput) {
    const Bytes bytes = BuildOrFail("4000 u8 1\neof\n");
    ScratchFile document(bytes);
    ScratchFile text("eof\n");
    const std::string link = document.Path() + ".link";
    std::filesystem::create_hard_link(document.Path(), link);
    const std::vector<std::vector<std::string>> cases = {
        {"dump", document.Path(), "-o", document.Path()},
        {"dump", document.Path(), "-o", link},
        {"build", text.Path(), "-o", text.Path()},
    };
    for (const auto &arguments : cases) {
        NelRun run(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(": cannot be written: it is the input "), std::string::npos)
            << run.errors;
    }
    EXPECT_EQ(ReadText(document.Path()), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(ReadText(text.Path()), "eof\n");
    std::remove(link.c_str());
}

} // namespace
