// Tests of the nel command line on POSIX: inputs that are devices, outputs that are inputs by
// another name, standard output that is a terminal.
#include "NelMain.h"
#include "NelTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace neltest;

namespace {

TEST(NelCommand, RefusesInputsThatAreNoRegularFiles) {
    for (const char *command : {"build", "dump"}) {
        // This device delivers zero bytes without end, so a command that tried to read its input
        // to the end would not return. The refusal has to come from the kind of file, before the
        // reading.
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
    // A hard link is a second name for the same file, with a different path. Comparing the two
    // names would miss it; the file's identity has to be compared.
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
        // The message begins with the output's path, which differs from case to case, so only the
        // fixed part is searched for.
        EXPECT_NE(run.errors.find(": cannot be written: it is the input "), std::string::npos)
            << run.errors;
    }
    // The status alone would not show the damage: opening a file for writing empties it, so a
    // check made after that would still report the error but lose the input.
    EXPECT_EQ(ReadText(document.Path()), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(ReadText(text.Path()), "eof\n");
    // The link was made here and not by a ScratchFile, so it is removed here.
    std::remove(link.c_str());
}

// A pseudo-terminal: standard output as a person's terminal is, and what reached it.
class Terminal {
public:
    Terminal() {
        // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
        m_nMaster = posix_openpt(O_RDWR | O_NOCTTY);
        // The order is fixed: the other end can be opened only after grantpt and unlockpt. If any
        // step fails, m_pScreen stays null, which the test checks before it uses the stream.
        if (m_nMaster >= 0 && grantpt(m_nMaster) == 0 && unlockpt(m_nMaster) == 0)
            m_pScreen = std::fopen(ptsname(m_nMaster), "w");
        // While the screen end is open, a read on an empty terminal would wait for more. Without
        // blocking it fails at once, and that ends the loop in Shown().
        if (m_nMaster >= 0)
            fcntl(m_nMaster, F_SETFL, O_NONBLOCK);
    }
    // The screen is closed first, because fclose may still flush text and needs the master end
    // open to take it.
    ~Terminal() {
        if (m_pScreen != nullptr)
            std::fclose(m_pScreen);
        if (m_nMaster >= 0)
            close(m_nMaster);
    }
    FILE *Screen() const { return m_pScreen; }
    // Reading takes the bytes out of the terminal, so a second call gives only what arrived since.
    // The writer must flush its stream first, or the text is still in the FILE buffer.
    std::string Shown() const {
        std::string shown;
        char buffer[4096];
        for (ssize_t count; (count = read(m_nMaster, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, size_t(count));
        return shown;
    }

private:
    int m_nMaster = -1;
    FILE *m_pScreen = nullptr;
};

// A native document, a PDF or a PNG is noise on a terminal: refused (status 2) unless --force
// asks; an SVG and a dump are text, and written.
TEST(NelCommand, WritesBinaryOutputsToATerminalOnlyWithForce) {
    const Bytes bytes = BuildOrFail("4000 u32 20000 10000\neof\n");
    ScratchFile document(bytes);
    ScratchFile text("4000 u32 20000 10000\neof\n");
    const std::string advice = " is not written to a terminal; redirect standard output into a "
                               "file or a pipe, name a file with -o FILE, or give --force\n";
    // The refusals have status 2, the one bad usage gets, and not 1. The render cases show that
    // the format decides: PDF and PNG are refused, SVG goes through without --force.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string errors;
        const char *shown; // the start of what reached the terminal
    } kCases[] = {
        {{"build", text.Path(), "-o", "-"}, 2, "nel: a native document" + advice, ""},
        {{"build", "--force", text.Path(), "-o", "-"}, 0, "", "NELT"},
        {{"render", document.Path(), "-o", "-"}, 2, "nel: a PDF" + advice, ""},
        {{"render", document.Path(), "-o", "-", "--format", "png"},
         2,
         "nel: a PNG picture" + advice,
         ""},
        {{"render", document.Path(), "-o", "-", "--force"}, 0, "", "%PDF-"},
        {{"render", document.Path(), "-o", "-", "--format", "svg"}, 0, "", "<?xml"},
        {{"dump", document.Path()}, 0, "", "@1 "},
    };
    for (const auto &output : kCases) {
        SCOPED_TRACE(output.arguments[0] + " " + output.arguments[1]);
        Terminal terminal;
        ASSERT_NE(terminal.Screen(), nullptr) << "no pseudo-terminal";
        FILE *err = std::tmpfile();
        // Called directly, because the terminal's own stream has to be passed as standard output.
        // Each case names a file as its input, so stdin is not read for a document.
        const int status = nel::NelMain(output.arguments, stdin, terminal.Screen(), err);
        std::fflush(terminal.Screen());
        // The messages were written through this same stream, so it must go back to the start
        // before they can be read.
        std::rewind(err);
        std::string errors;
        for (int c; (c = std::fgetc(err)) != EOF;)
            errors += char(c);
        std::fclose(err);
        EXPECT_EQ(status, output.status);
        EXPECT_EQ(errors, output.errors);
        const std::string shown = terminal.Shown();
        EXPECT_EQ(shown.compare(0, std::strlen(output.shown), output.shown), 0) << shown;
        // An empty expected start matches whatever was shown, so a refusal needs this check that
        // nothing reached the terminal.
        if (*output.shown == 0) {
            EXPECT_EQ(shown, "");
        }
    }
}

} // namespace
