// The POSIX registry: keys and values kept in two REGEDIT4 hive files, the text written and
// read, the access rules, the classes-root redirection, and the atomic locked replacement.
#include "platform/registry.h"

#include "platform/TempHives.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

// Drives RegistryKey against hive files in a directory of the test's own and checks both the
// returned codes and the text on disk. Keys are reached from the two roots that Classes() and
// User() return: changes below the first go to the machine hive, those below the second to the
// user hive. The fixture, and with it m_hives, is made anew for each test, so no test sees
// another's keys. Some tests write the hive text themselves and then read it through a key, others
// go the opposite way. Settings of the whole process that a test changes, such as the classes
// root, are put back before it ends.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_hives.IsReady()); }

    RegistryKey Classes() { return RegistryKey::Root(RegistryRoot::ClassesRoot); }
    RegistryKey User() { return RegistryKey::Root(RegistryRoot::CurrentUser); }

    TempHives m_hives;
};

TEST_F(Registry, KeysAndValuesAreWrittenAsRegedit4Text) {
    RegistryKey key;
    ASSERT_EQ(key.Create(Classes(), "Sample\\Inner"), ERROR_SUCCESS);
    EXPECT_EQ(key.SetString(nullptr, "Default text"), ERROR_SUCCESS);
    EXPECT_EQ(key.SetString("Quoted", "a \"b\" c:\\d"), ERROR_SUCCESS);
    // 312 is 0x138, which the hive holds as eight hexadecimal digits: dword:00000138.
    EXPECT_EQ(key.SetDword("Number", 312), ERROR_SUCCESS);
    const uint8 bytes[] = {0x00, 0xFF, 0x10};
    EXPECT_EQ(key.SetValue("Bytes", platform::kRegistryBinary, bytes, 3), ERROR_SUCCESS);
    // The size of 4 counts the terminating zero, which is why the expected bytes end in 00 after
    // 25,78,25.
    EXPECT_EQ(key.SetValue("Expand", platform::kRegistryExpandString, "%x%", 4), ERROR_SUCCESS);
    // A line feed would break the quoted form, which takes one line, so the string is written as
    // hex(1) bytes with its terminating zero.
    EXPECT_EQ(key.SetString("Lines", "one\ntwo"), ERROR_SUCCESS);
    RegistryKey empty;
    ASSERT_EQ(empty.Create(Classes(), "Sample\\Empty"), ERROR_SUCCESS);

    // Keys come out sorted by name, Empty before Inner although it was created later, while values
    // keep their order of creation. Sample itself gets no section, having subkeys but no values;
    // Empty gets one because nothing else would record it.
    EXPECT_EQ(TempHives::ReadText(m_hives.MachineHive()),
              "REGEDIT4\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Sample\\Empty]\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Sample\\Inner]\r\n"
              "@=\"Default text\"\r\n"
              "\"Quoted\"=\"a \\\"b\\\" c:\\\\d\"\r\n"
              "\"Number\"=dword:00000138\r\n"
              "\"Bytes\"=hex:00,ff,10\r\n"
              "\"Expand\"=hex(2):25,78,25,00\r\n"
              "\"Lines\"=hex(1):6f,6e,65,0a,74,77,6f,00\r\n"
              "\r\n");
    // Nothing was written below the current user, so its hive file must not have been created.
    EXPECT_FALSE(TempHives::Exists(m_hives.UserHive()));
}

TEST_F(Registry, ValuesReadBackWithTheirTypesFromTheFile) {
    {
        // This key ends with the block, so the reads below go through a key opened afresh.
        RegistryKey key;
        ASSERT_EQ(key.Create(Classes(), "Sample"), ERROR_SUCCESS);
        ASSERT_EQ(key.SetString("Text", "caf\xC3\xA9 \\ \"x\""), ERROR_SUCCESS);
        ASSERT_EQ(key.SetDword("Number", 0xDEADBEEF), ERROR_SUCCESS);
        ASSERT_EQ(key.SetString("Lines", "a\r\nb"), ERROR_SUCCESS);
        // The multiplier 7 is odd, so each run of 256 bytes holds every byte value once, zeros and
        // line ends included.
        std::string large(5000, '\0');
        for (size_t i = 0; i < large.size(); ++i)
            large[i] = static_cast<char>(i * 7);
        ASSERT_EQ(key.SetValue("Large", platform::kRegistryBinary, large.data(), 5000),
                  ERROR_SUCCESS);
    }
    RegistryKey key;
    ASSERT_EQ(key.Open(Classes(), "SAMPLE"), ERROR_SUCCESS); // names ignore ASCII case
    std::string text;
    EXPECT_EQ(key.QueryString("text", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "caf\xC3\xA9 \\ \"x\"");
    EXPECT_EQ(key.QueryString("Lines", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "a\r\nb");
    uint32 number = 0;
    EXPECT_EQ(key.QueryDword("Number", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0xDEADBEEFu);
    uint32 type = 0;
    std::string data;
    EXPECT_EQ(key.QueryValue("Large", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, platform::kRegistryBinary);
    ASSERT_EQ(data.size(), 5000u);
    // The last byte shows that the end of the list survived the line breaks: 4999 * 7 is 34993,
    // which leaves 177 in a byte.
    EXPECT_EQ(static_cast<uint8>(data[4999]), static_cast<uint8>(4999 * 7));

    // A value of another type is an error of its own, distinct from a missing value, and is not
    // converted.
    EXPECT_EQ(key.QueryString("Number", &text), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryDword("Text", &number), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryString("Missing", &text), ERROR_FILE_NOT_FOUND);
    RegistryKey missing;
    EXPECT_EQ(missing.Open(Classes(), "Sample\\Missing"), ERROR_FILE_NOT_FOUND);

    // Long byte lists continue on further lines, each short enough for the registry editor.
    const std::string hive = TempHives::ReadText(m_hives.MachineHive());
    size_t start = 0;
    // The length leaves out the line end itself; adding 2 steps over it to the next line.
    for (size_t end; (end = hive.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 80u);
}

TEST_F(Registry, HandWrittenHivesAreRead) {
    // Gathers what a person may type: a blank line before the header, both kinds of line end, a
    // root in lower case, spaces around "=" and commas, a list continued by a backslash, and one
    // key given in two sections, which must be merged.
    TempHives::WriteText(m_hives.UserHive(), "\nREGEDIT4\n"
                                             "; a comment\n"
                                             "[hkey_current_user\\Software\\Thing]\n"
                                             "@ = \"default\"\r\n"
                                             "\"Path\"=\"C:\\\\dir\\\\file\"\n"
                                             "\"Word\"=DWORD:1f\n"
                                             "\"Bin\"=hex:01,02,\\\n"
                                             "    03 , 04\n"
                                             "\"Multi\"=hex(7):61,00,00\n"
                                             "[HKEY_CURRENT_USER\\Software\\Thing]\n"
                                             "\"Later\"=\"merged\"\n");
    RegistryKey key;
    ASSERT_EQ(key.Open(User(), "Software\\Thing"), ERROR_SUCCESS);
    std::string text;
    // The empty name reads the default value, the one written as "@".
    EXPECT_EQ(key.QueryString("", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "default");
    EXPECT_EQ(key.QueryString("Path", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "C:\\dir\\file");
    EXPECT_EQ(key.QueryString("Later", &text), ERROR_SUCCESS);
    uint32 number = 0;
    EXPECT_EQ(key.QueryDword("Word", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 31u);
    uint32 type = 0;
    std::string data;
    EXPECT_EQ(key.QueryValue("Bin", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, std::string("\x01\x02\x03\x04"));
    EXPECT_EQ(key.QueryValue("Multi", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, platform::kRegistryMultiString);
    // The explicit length keeps both zeros; built from the literal alone, the string would stop
    // after "a".
    EXPECT_EQ(data, std::string("a\0\0", 3));
    // The per-user classes always exist, as on Windows.
    RegistryKey classes;
    EXPECT_EQ(classes.Open(User(), "Software\\Classes"), ERROR_SUCCESS);
}

TEST_F(Registry, MalformedHivesAreRefusedAndLeftAsTheyAre) {
    // Each text has one defect: a wrong header, a value before any key, a root that belongs in the
    // other hive, a deletion, a broken key line or a broken value. Numbers too long for their type
    // count too: nine digits for a dword, or 100 as one byte.
    const char *const hives[] = {
        "not a hive\r\n",
        "Windows Registry Editor Version 5.00\r\n",
        "REGEDIT4\r\n\"Value\"=\"before any key\"\r\n",
        "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n",
        "REGEDIT4\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\\\SOFTWARE]\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINEX]\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"Gone\"=-\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"Open=\"x\"\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=\"unterminated\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=dword:123456789\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=dword:\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=hex:1g\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=hex:100\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=hex(x):00\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"N\"=\"x\" trailing\r\n",
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\nN=\"x\"\r\n",
    };
    for (const char *text : hives) {
        TempHives::WriteText(m_hives.MachineHive(), text);
        RegistryKey key;
        // One bad line refuses the whole hive, so even the root does not open.
        EXPECT_EQ(key.Open(RegistryKey::Root(RegistryRoot::LocalMachine), ""), ERROR_BADDB) << text;
        EXPECT_EQ(key.Create(Classes(), "New"), ERROR_BADDB) << text;
        // Create would normally rewrite the file; here the text must stay byte for byte, so that a
        // hive that cannot be understood is not overwritten.
        EXPECT_EQ(TempHives::ReadText(m_hives.MachineHive()), text);
    }
}

TEST_F(Registry, AHiveThatIsNotARegularFileIsRefusedWithoutWaiting) {
    // A FIFO would block an ordinary open until a writer came.
    std::filesystem::create_directories(std::filesystem::path(m_hives.MachineHive()).parent_path());
    // The FIFO takes the hive's place before any key is used; no process ever writes to it, so a
    // blocking open would hang the test.
    ASSERT_EQ(mkfifo(m_hives.MachineHive().c_str(), 0600), 0);
    RegistryKey key;
    EXPECT_EQ(key.Open(RegistryKey::Root(RegistryRoot::LocalMachine), ""), ERROR_BADDB);
    EXPECT_EQ(key.Create(Classes(), "New"), ERROR_BADDB);
}

TEST_F(Registry, DeletingAKeyWithSubkeysNeedsTheTreeDeletion) {
    RegistryKey key;
    ASSERT_EQ(key.Create(Classes(), "Top\\Middle\\Leaf"), ERROR_SUCCESS);
    RegistryKey top;
    ASSERT_EQ(top.Open(Classes(), "Top", platform::kRegistryAllAccess), ERROR_SUCCESS);
    // Middle still holds Leaf, so the plain deletion is refused and changes nothing: the next call
    // still finds Leaf.
    EXPECT_EQ(top.DeleteSubKey("Middle"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(top.DeleteSubKey("Middle\\Leaf"), ERROR_SUCCESS);
    // The key object still refers to the deleted Leaf; using it reports the deletion and does not
    // bring the key back.
    EXPECT_EQ(key.SetString("x", "y"), ERROR_KEY_DELETED);
    EXPECT_EQ(top.DeleteSubKey("Middle\\Leaf"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(key.Create(Classes(), "Top\\Middle\\Leaf\\Deeper"), ERROR_SUCCESS);
    // Removes Middle with Leaf and Deeper in one call; the name matches in lower case too.
    EXPECT_EQ(top.DeleteTree("middle"), ERROR_SUCCESS);
    std::string name;
    EXPECT_EQ(top.EnumKey(0, &name), ERROR_NO_MORE_ITEMS);
    // An empty name would mean Top itself, which this call refuses to delete.
    EXPECT_EQ(top.DeleteTree(""), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, EnumerationListsSubkeysByNameAndValuesInOrderOfCreation) {
    RegistryKey key;
    ASSERT_EQ(key.Create(Classes(), "List"), ERROR_SUCCESS);
    for (const char *name : {"beta", "Alpha", "gamma"}) {
        RegistryKey sub;
        ASSERT_EQ(sub.Create(key, name), ERROR_SUCCESS);
        ASSERT_EQ(key.SetString(name, "v"), ERROR_SUCCESS);
    }
    // Changes the type from string (1) to number (4), yet beta stays first in the enumeration.
    ASSERT_EQ(key.SetDword("beta", 1), ERROR_SUCCESS); // replaces, keeps its place
    std::string keys, values;
    std::string name;
    uint32 type = 0;
    for (uint32 i = 0; key.EnumKey(i, &name) == ERROR_SUCCESS; ++i)
        keys += name + ",";
    for (uint32 i = 0; key.EnumValue(i, &name, &type) == ERROR_SUCCESS; ++i)
        values += name + ":" + std::to_string(type) + ",";
    EXPECT_EQ(keys, "Alpha,beta,gamma,");
    EXPECT_EQ(values, "beta:4,Alpha:1,gamma:1,");
    // Three values have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(key.EnumValue(3, &name, &type), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.DeleteValue("ALPHA"), ERROR_SUCCESS);
    EXPECT_EQ(key.DeleteValue("Alpha"), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, KeysOpenedForReadingRefuseChanges) {
    RegistryKey key;
    ASSERT_EQ(key.Create(Classes(), "ReadOnly"), ERROR_SUCCESS);
    RegistryKey reader;
    // Access belongs to the open key object, not to the key: the same key is open for writing
    // through the other object.
    ASSERT_EQ(reader.Open(Classes(), "ReadOnly", platform::kRegistryRead), ERROR_SUCCESS);
    EXPECT_EQ(reader.SetString("x", "y"), ERROR_ACCESS_DENIED);
    RegistryKey sub;
    EXPECT_EQ(sub.Create(reader, "Sub"), ERROR_ACCESS_DENIED);
    RegistryKey closed;
    EXPECT_NE(closed.SetString("x", "y"), ERROR_SUCCESS);
    // The doubled separator leaves an empty name in the middle of the path.
    EXPECT_EQ(key.Create(Classes(), "Bad\\\\Path"), ERROR_INVALID_PARAMETER);
    // One character over the 255 that a key name may have.
    EXPECT_EQ(key.Create(Classes(), std::string(256, 'k').c_str()), ERROR_INVALID_PARAMETER);
    // The object held ReadOnly before; a failed Create leaves it closed, not on its former key.
    EXPECT_FALSE(key.IsOpen());
}

TEST_F(Registry, AnUnwritableMachineHiveRefusesChangesButNotReading) {
    m_hives.BlockMachineHive();
    RegistryKey key;
    EXPECT_EQ(key.Create(Classes(), "Probe"), ERROR_ACCESS_DENIED);
    // Write access is refused when the key is opened, not at the first change.
    EXPECT_EQ(key.Open(Classes(), "", platform::kRegistryAllAccess), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.Open(Classes(), ""), ERROR_SUCCESS);
    RegistryKey user;
    // The user hive is a separate file, so the blocked machine hive does not affect it.
    EXPECT_EQ(user.Create(User(), "Software\\Classes\\Probe"), ERROR_SUCCESS);
}

TEST_F(Registry, TheClassesRootCanBeRedirectedForTheProcess) {
    RegistryKey userClasses;
    ASSERT_EQ(userClasses.Open(User(), "Software\\Classes", platform::kRegistryAllAccess),
              ERROR_SUCCESS);
    RegistryKey before;
    // Opened before the redirection, to show below that an open key stays with the hive it came
    // from.
    ASSERT_EQ(before.Create(Classes(), "Before"), ERROR_SUCCESS);
    // From here on Classes() leads to the user's Software\Classes, until the call with null ends
    // it.
    ASSERT_EQ(platform::RegistryOverrideClassesRoot(&userClasses), ERROR_SUCCESS);
    RegistryKey redirected;
    EXPECT_EQ(redirected.Create(Classes(), "Redirected"), ERROR_SUCCESS);
    EXPECT_EQ(before.SetString("still", "machine"), ERROR_SUCCESS);
    // The redirection holds for the process, so it has to end here, before the lookups below and
    // before other tests.
    ASSERT_EQ(platform::RegistryOverrideClassesRoot(nullptr), ERROR_SUCCESS);
    RegistryKey probe;
    EXPECT_EQ(probe.Open(Classes(), "Redirected"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(probe.Open(User(), "Software\\Classes\\Redirected"), ERROR_SUCCESS);
    EXPECT_EQ(probe.Open(Classes(), "Before"), ERROR_SUCCESS);
    std::string text;
    // Found through the machine classes: the value set during the redirection went to the machine
    // hive.
    EXPECT_EQ(probe.QueryString("still", &text), ERROR_SUCCESS);
}

TEST_F(Registry, AFailedWriteLeavesThePreviousHive) {
    RegistryKey key;
    ASSERT_EQ(key.Create(Classes(), "Kept"), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString("Value", "old"), ERROR_SUCCESS);
    const std::string before = TempHives::ReadText(m_hives.MachineHive());

    // Files may not grow past 4 KiB: writing the new hive fails part way through.
    const std::string large(8192, 'x');
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, since a process may raise that again up to its hard limit.
    limited.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write return an error instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int32 result = key.SetString("Value", large.c_str());
    // Limit and signal handler go back before any check, so that neither the test's own output nor
    // a later hive write runs into them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_NE(result, ERROR_SUCCESS);
    EXPECT_EQ(TempHives::ReadText(m_hives.MachineHive()), before);
    // Counts the entries beside the hive and its lock file; each comparison adds 0 or 1.
    size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(
             std::filesystem::path(m_hives.MachineHive()).parent_path()))
        files += entry.path().filename() != "machine.reg" &&
                 entry.path().filename() != "machine.reg.lock";
    EXPECT_EQ(files, 0u) << "a temporary file was left behind";
    std::string text;
    // The open key must answer with the old value as well: a change that did not reach the file
    // may not show in memory.
    EXPECT_EQ(key.QueryString("Value", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "old");
}

TEST_F(Registry, ConcurrentWritersInSeveralProcessesLoseNoChange) {
    RegistryKey key;
    ASSERT_EQ(key.Create(Classes(), "Shared"), ERROR_SUCCESS);
    const int kProcesses = 4;
    const int kValues = 20;
    pid_t children[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
        // Each child inherits the open key and writes through its own copy, so only the hive file
        // joins the processes.
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            int failures = 0;
            for (int v = 0; v < kValues; ++v)
                failures +=
                    key.SetDword(("p" + std::to_string(p) + "v" + std::to_string(v)).c_str(),
                                 static_cast<uint32>(v)) != ERROR_SUCCESS;
            // Leaves at once, without returning into the test runner or running exit handlers. The
            // count is at most 20, so it fits the eight bits of an exit status.
            _exit(failures);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit, so that is tested first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    uint32 count = 0;
    std::string name;
    uint32 type = 0;
    while (key.EnumValue(count, &name, &type) == ERROR_SUCCESS)
        ++count;
    // The names p0v0 to p3v19 all differ, so 4 * 20 gives 80 values; a writer that replaced the
    // hive from an outdated copy would lower the count.
    EXPECT_EQ(count, static_cast<uint32>(kProcesses * kValues));
}

TEST_F(Registry, TheUserHiveDefaultsToTheXdgConfigurationDirectory) {
    const struct {
        const char *xdg;
        const char *home;
        const char *expected; // below the test directory
    } cases[] = {
        {"/xdg", "/home", "/xdg/sleevio/user.reg"},
        {"relative", "/home", "/home/.config/sleevio/user.reg"},
        {nullptr, "/home", "/home/.config/sleevio/user.reg"},
    };
    for (const auto &c : cases) {
        ScopedEnvironment environment;
        // The index of the case names its directory, so a hive left by one case cannot satisfy the
        // next, even where both expect the same path.
        const std::string base = m_hives.Directory() + "/" + std::to_string(&c - cases);
        environment.Set("SLEEVIO_USER_HIVE", nullptr);
        // An absolute path is moved below the test directory; a relative one is passed as it
        // stands, since it must be ignored in favour of HOME. The joined string lives until the
        // call returns.
        environment.Set("XDG_CONFIG_HOME", c.xdg == nullptr  ? nullptr
                                           : c.xdg[0] == '/' ? (base + c.xdg).c_str()
                                                             : c.xdg);
        environment.Set("HOME", (base + c.home).c_str());
        RegistryKey key;
        EXPECT_EQ(key.Create(User(), "Software\\Test"), ERROR_SUCCESS);
        EXPECT_TRUE(TempHives::Exists(base + c.expected)) << c.expected;
    }
}

} // namespace
