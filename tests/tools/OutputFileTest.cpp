// Tests of the tools' output file on POSIX: a file replaced whole or not at all, with its
// permissions and without its set-ID bits; links written through; devices and FIFOs written
// directly; a destination that is an input refused; temporary files gone after every signal
// that ends a tool.
#include "OutputFile.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test writes in a folder of its own; Names() tells what is left in it.
using testsupport::ScratchFolder;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line of a test looks at it. Opening cuts an existing file to nothing first. A
// failure is not reported here.
void Write(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing or cannot be opened reads as "", the same as an empty one, which is why
// the tests compare the folder's names as well. On a FIFO the open waits for a writer and the read
// ends when the last writer closes; the reader threads below rely on both.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// lstat describes a link itself and not what it leads to, which lets a test see that a link is
// still a link. For a missing path the zeroed status gives mode 0, which matches no file type.
mode_t ModeOf(const std::string &path) {
    struct stat status = {};
    lstat(path.c_str(), &status);
    return status.st_mode;
}

// The order in which a folder is read is unspecified, so the names are sorted before they are
// compared with a fixed list. Names that start with a dot are listed too, so a hidden temporary
// file would show.
std::vector<std::string> NamesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The first step that fails leaves its message in error and keeps the later ones from running. The
// output is destroyed on return, committed or not, so a caller that gets false sees the folder as
// the destructor left it.
bool WriteWhole(const std::string &destination, const std::string &text,
                const std::vector<std::string> &inputs, std::string *error) {
    tools::OutputFile output(destination, stdout, tools::OutputFile::kDirect);
    return output.Open(inputs, error) && output.Write(text.data(), text.size(), error) &&
           output.Commit(error);
}

TEST(OutputFile, ReplacesAFileWholeKeepingItsPermissionsWithoutSetIdBits) {
    const struct {
        mode_t before; // 0 for no file yet
        mode_t after;
    } cases[] = {
        {0640, 0640},
        {04755, 0755},
        {02775, 0775},
        {0, 0666 &
                ~[] {
                    // The mask can be read only by setting it, so it is set to 0 and put back at
                    // once. With a mask of 022 a new file is expected to get 0666 & ~022, which is
                    // 0644.
                    const mode_t mask = umask(0);
                    umask(mask);
                    return mask;
                }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        ScratchFolder folder;
        const std::string path = folder / "out.nel";
        if (c.before != 0) {
            Write(path, "old");
            // The mode is set after the write because writing to a file as an ordinary user can
            // clear its set-ID bits, and because the mode a file is created with is cut by the
            // umask.
            chmod(path.c_str(), c.before);
        }
        tools::OutputFile output(path, stdout, tools::OutputFile::kDirect);
        std::string error;
        ASSERT_TRUE(output.Open({}, &error)) << error;
        ASSERT_TRUE(output.Write("new", 3, &error)) << error;
        // Until the rename the bytes are in a temporary file for the user alone.
        const std::vector<std::string> during = folder.Names();
        // Two names are the old file and the temporary one. Without an old file the temporary one
        // is alone: the destination must not appear before the commit.
        ASSERT_EQ(during.size(), c.before != 0 ? 2u : 1u);
        // 07777 keeps the permission, set-ID and sticky bits and drops the file type, which lstat
        // reports in the same number.
        EXPECT_EQ(ModeOf(output.TemporaryPath()) & 07777, 0600u);
        EXPECT_EQ(c.before != 0 ? Read(path) : "", c.before != 0 ? "old" : "");
        ASSERT_TRUE(output.Commit(&error)) << error;
        EXPECT_EQ(Read(path), "new");
        EXPECT_EQ(ModeOf(path) & 07777, c.after);
        // The output is still alive here, so it is Commit, not the destructor, that must have left
        // no temporary file.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.nel"});
    }
}

TEST(OutputFile, AnOutputNotCommittedLeavesTheFileAsItWasAndNothingBeside) {
    ScratchFolder folder;
    Write(folder / "out.nel", "old");
    {
        // The closing brace destroys this output with no Commit before it, so the checks after the
        // block see what the destructor leaves of a half-written file.
        tools::OutputFile output(folder / "out.nel", stdout, tools::OutputFile::kDirect);
        std::string error;
        ASSERT_TRUE(output.Open({}, &error));
        ASSERT_TRUE(output.Write("half", 4, &error));
    }
    EXPECT_EQ(Read(folder / "out.nel"), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.nel"});
}

TEST(OutputFile, WritesThroughALinkAndKeepsIt) {
    ScratchFolder folder;
    fs::create_directory(folder / "real");
    Write(folder / "real/out.nel", "old");
    // A relative target is looked up from the folder the link lies in, not from the current folder
    // of the test.
    fs::create_symlink("real/out.nel", folder / "link.nel");
    fs::create_symlink("real", folder / "folder");
    std::string error;
    ASSERT_TRUE(WriteWhole(folder / "link.nel", "new", {}, &error)) << error;
    // Here the link is a folder on the way and the file itself is new. That is allowed, unlike a
    // last link that leads to nothing, which the next test expects to be refused.
    ASSERT_TRUE(WriteWhole(folder / "folder/made.nel", "made", {}, &error)) << error;
    EXPECT_TRUE(S_ISLNK(ModeOf(folder / "link.nel")));
    EXPECT_EQ(Read(folder / "real/out.nel"), "new");
    EXPECT_EQ(Read(folder / "real/made.nel"), "made");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder", "link.nel", "real"}));
}

TEST(OutputFile, MakesNoFileThroughALinkToNothing) {
    ScratchFolder folder;
    fs::create_directory(folder / "real");
    fs::create_symlink("real/new.nel", folder / "dangling.nel");
    fs::create_symlink("dangling.nel", folder / "chain.nel");
    // This link names itself, so following it never arrives, and the system's own error text is
    // expected instead of the message about a missing target.
    fs::create_symlink("loop.nel", folder / "loop.nel");
    // The / binds tighter than the +, so each path is joined before text is added to it. chain.nel
    // leads to dangling.nel and that one to real/new.nel; both messages name this last target.
    const std::string nothing = ": cannot be written: it is a link to " + folder / "real/new.nel" +
                                ", which does not exist; no file is made through a link (name "
                                "the file itself)";
    const struct {
        std::string destination;
        std::string error;
    } cases[] = {
        {folder / "dangling.nel", folder / "dangling.nel" + nothing},
        {folder / "chain.nel", folder / "chain.nel" + nothing},
        {folder / "loop.nel",
         folder / "loop.nel" + ": cannot be written: Too many levels of symbolic links"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(WriteWhole(c.destination, "new", {}, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(fs::is_empty(folder / "real"));
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"chain.nel", "dangling.nel", "loop.nel", "real"}));
}

// The kernel's protected_symlinks rule, which a rename onto a link's target would pass by, held
// whether or not the system enforces it: in a sticky folder anyone may write, a link is
// followed only when the user or the folder's owner owns it. Another user's link is made by
// giving it to another user id, which needs root.
TEST(OutputFile, FollowsALinkInASharedFolderOnlyWhenTheUserOrTheFolderOwnerOwnsIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    // As root, lchown takes a number whether or not an account has it. It only has to differ from
    // 0, which is the user's own id here because the test runs as root.
    const uid_t other = 54321;
    const struct {
        const char *what;
        mode_t mode;        // of the folder the link lies in
        uid_t folderOwner;  // 0: the user
        uid_t linkOwner;    // 0: the user
        const char *link;   // in the shared folder
        const char *target; // in the scratch folder
        const char *output; // in the shared folder
        bool followed;
    } cases[] = {
        {"another user's link", 01777, 0, other, "notes.txt", "home/notes.txt", "notes.txt", false},
        {"another user's link to a folder", 01777, 0, other, "home", "home", "home/notes.txt",
         false},
        {"the user's own link", 01777, 0, 0, "notes.txt", "home/notes.txt", "notes.txt", true},
        {"the folder owner's link", 01777, other, other, "notes.txt", "home/notes.txt", "notes.txt",
         true},
        {"another user's link in a folder that is not sticky", 0777, 0, other, "notes.txt",
         "home/notes.txt", "notes.txt", true},
        {"another user's link in a sticky folder others cannot write", 01775, 0, other, "notes.txt",
         "home/notes.txt", "notes.txt", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        folder.Write("home/notes.txt", "notes");
        fs::create_directory(folder / "shared");
        const std::string link = folder / (std::string("shared/") + c.link);
        const std::string output = folder / (std::string("shared/") + c.output);
        // The target is given from the scratch folder's path, since a bare "home/notes.txt" would
        // be looked up inside shared.
        fs::create_symlink(folder / c.target, link);
        // lchown changes the owner of the link itself; chown would follow it and change the notes
        // or their folder instead.
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chown((folder / "shared").c_str(), c.folderOwner, c.folderOwner), 0);
        // chmod sets the mode exactly, sticky bit 01000 included. A folder made under a umask of
        // 022 would lack the write permission for others on which these cases turn.
        ASSERT_EQ(chmod((folder / "shared").c_str(), c.mode), 0);
        std::string error;
        EXPECT_EQ(WriteWhole(output, "replaced", {}, &error), c.followed) << error;
        EXPECT_EQ(Read(folder / "home/notes.txt"), c.followed ? "replaced" : "notes");
        if (!c.followed) {
            // The message names the link that was not followed, which need not be the destination:
            // for the output home/notes.txt it is the folder link shared/home on the way.
            EXPECT_EQ(error, output + ": cannot be written: " + link +
                                 " is a link another user owns in the shared folder " +
                                 folder / "shared" +
                                 " (sticky, anyone may write there), and is not followed; name "
                                 "a file of your own");
        }
        // Nothing beside the link and the notes: no temporary file left in either folder.
        EXPECT_EQ(NamesIn(folder / "shared"), std::vector<std::string>{c.link});
        EXPECT_EQ(NamesIn(folder / "home"), std::vector<std::string>{"notes.txt"});
    }
}

TEST(OutputFile, KeepsItsTemporaryFileByAPathFromTheRootWhereverTheToolGoes) {
    ScratchFolder folder;
    fs::create_directory(folder / "elsewhere");
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());
    tools::OutputFile output("out.nel", stdout, tools::OutputFile::kDirect);
    std::string error;
    // Results are kept in variables and checked only after the current folder is put back. That
    // folder belongs to the whole process, and an assertion returning midway would leave later
    // tests in a scratch folder.
    const bool opened = output.Open({}, &error) && output.Write("new", 3, &error);
    // The move falls between writing the temporary file and committing it. A relative name kept
    // until then would be looked up in elsewhere.
    fs::current_path(folder / "elsewhere");
    const bool committed = opened && output.Commit(&error);
    fs::current_path(previous);
    EXPECT_TRUE(committed) << error;
    EXPECT_EQ(Read(folder / "out.nel"), "new");
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"elsewhere", "out.nel"}));
}

TEST(OutputFile, WritesToAFifoDirectly) {
    // A FIFO stands for every destination that is not a regular file: a system device
    // would be lost to a regression, replaced by a file when the tests run as root.
    std::string error;
    ScratchFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing waits until someone reads, so the reading is done in a thread.
    // The main thread looks at received only after joining it.
    std::thread reader([&] { received = Read(fifo); });
    for (const tools::OutputFile::Staging staging :
         {tools::OutputFile::kDirect, tools::OutputFile::kStaged}) {
        tools::OutputFile output(fifo, stdout, staging);
        ASSERT_TRUE(output.Open({}, &error)) << error;
        if (staging == tools::OutputFile::kStaged) {
            // Staged in the temporary folder, never beside the FIFO.
            EXPECT_EQ(fs::path(output.TemporaryPath()).parent_path(), fs::temp_directory_path());
            // The staged bytes are put into the temporary file by its path, not through the
            // output's own Write, and Commit has to carry them on to the FIFO.
            Write(output.TemporaryPath(), " and staged");
        } else {
            EXPECT_EQ(output.TemporaryPath(), "");
            ASSERT_TRUE(output.Write("direct", 6, &error)) << error;
        }
        ASSERT_TRUE(output.Commit(&error)) << error;
        if (staging == tools::OutputFile::kDirect) {
            // The reader ends only once the writing side is closed, and the output is still alive
            // here, so this join returns only if Commit closed the FIFO. The next round needs a
            // new reader.
            reader.join();
            EXPECT_EQ(received, "direct");
            reader = std::thread([&] { received = Read(fifo); });
        }
    }
    reader.join();
    EXPECT_EQ(received, " and staged");
    // A rename onto the destination would have left a regular file in place of the FIFO.
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"fifo"});
}

// /dev/stdout of a tool writing into a pipe: a link of /proc whose text is no path.
TEST(OutputFile, WritesToAPipeThroughItsLinkInProc) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string link = "/proc/self/fd/" + std::to_string(pipe[1]);
    std::string error;
    // The seven bytes fit in the pipe's buffer, so the write does not wait and no reader thread is
    // needed.
    EXPECT_TRUE(WriteWhole(link, "through", {}, &error)) << error;
    close(pipe[1]);
    // The buffer is zeroed and longer than the seven bytes expected, so what was read ends in a
    // null byte and can be made into a string.
    char received[16] = {};
    EXPECT_EQ(read(pipe[0], received, sizeof received), 7);
    EXPECT_EQ(std::string(received), "through");
    close(pipe[0]);
}

TEST(OutputFile, RefusesAnInputOrAFolderBeforeWritingAnything) {
    ScratchFolder folder;
    Write(folder / "input.nel", "input");
    // A hard link is the same file under another name, so comparing paths would miss it; only the
    // identity of the file tells.
    fs::create_hard_link(folder / "input.nel", folder / "hard.nel");
    fs::create_symlink("input.nel", folder / "soft.nel");
    fs::create_directory(folder / "dir");
    const struct {
        std::string destination;
        std::string error;
    } cases[] = {
        {folder / "input.nel", folder / "input.nel" + ": cannot be written: it is the input " +
                                   folder / "input.nel" + " itself (name another output)"},
        {folder / "hard.nel", folder / "hard.nel" + ": cannot be written: it is the input " +
                                  folder / "input.nel" + " itself (name another output)"},
        {folder / "soft.nel", folder / "soft.nel" + ": cannot be written: it is the input " +
                                  folder / "input.nel" + " itself (name another output)"},
        {folder / "dir", folder / "dir" + ": cannot be written: Is a directory"},
        {folder / "dir/", folder / "dir/" + ": cannot be written: Is a directory"},
        {folder / "missing/out.nel", folder / "missing/out.nel" +
                                         ": cannot be written: its folder " + folder / "missing" +
                                         " does not exist"},
    };
    for (const auto &c : cases) {
        std::string error;
        // The first input, "-", matches none of the destinations, and the one after it must still
        // be compared.
        EXPECT_FALSE(WriteWhole(c.destination, "new", {"-", folder / "input.nel"}, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Read(folder / "input.nel"), "input");
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"dir", "hard.nel", "input.nel", "soft.nel"}));
}

// Every signal whose default action ends the process, core dump or not, faults among them, and
// the real-time ones. The tool changes its folder after making the file, as an import does.
TEST(OutputFile, ASignalThatEndsTheToolRemovesItsTemporaryFile) {
    // SIGKILL is absent because it cannot be caught: no code of the process could remove the file
    // then.
    const std::vector<int> signals = {
        SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,   SIGXFSZ, SIGQUIT, SIGUSR1,   SIGUSR2,
        SIGALRM, SIGPOLL, SIGPROF, SIGVTALRM, SIGPWR,  SIGXCPU, SIGSTKFLT, SIGSYS,
        SIGTRAP, SIGABRT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGRTMIN,  SIGRTMAX,
    };
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        ScratchFolder folder;
        Write(folder / "out.nel", "old");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child inherits ignored signals and, until an exec, handlers from the test process.
            // They are set back to their defaults before the output is made, as doing so later
            // would undo any handler it had set.
            for (int reset = 1; reset < NSIG; ++reset)
                std::signal(reset, SIG_DFL);
            // Signals such as SIGQUIT and SIGSEGV dump core by default; a limit of 0 keeps them
            // from writing a core file for each case.
            const struct rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (chdir(folder.Path().c_str()) != 0)
                _exit(4);
            tools::OutputFile output("out.nel", stdout, tools::OutputFile::kDirect);
            std::string error;
            // The file was named relative to the scratch folder, and the process is in / when the
            // signal comes, so a clean-up by the relative name would miss it.
            if (output.Open({}, &error) && output.Write("half", 4, &error) && chdir("/") == 0)
                raise(signal);
            // _exit runs no destructors and no exit handlers of the test program in the child.
            // Status 3 means that a step failed or that the signal did not end the process; 4
            // means the scratch folder could not be entered.
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must die of the signal itself, not exit after cleaning up, so that whoever
        // started it can see the cause. The raw status is printed on failure: an exit with 3 shows
        // as 768, which is 3 * 256.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.nel"});
        EXPECT_EQ(Read(folder / "out.nel"), "old");
    }
}

TEST(OutputFile, AFullDiskLeavesTheFileAsItWas) {
    ScratchFolder folder;
    Write(folder / "out.nel", "the document of an earlier run");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit stands for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is set in the child alone, so the test process can still write. With 4096
        // bytes allowed and 100000 to write, part of the text may reach the temporary file before
        // the error.
        const struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = WriteWhole(folder / "out.nel", std::string(100000, 'x'), {}, &error);
        // A failed expectation in the child would not reach the parent's result, so the verdict
        // travels as the exit status: 0 only when the write failed with exactly this message.
        _exit(!written && error == folder / "out.nel" + ": cannot be written: File too large" ? 0
                                                                                              : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(folder / "out.nel"), "the document of an earlier run");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.nel"});
}

} // namespace
