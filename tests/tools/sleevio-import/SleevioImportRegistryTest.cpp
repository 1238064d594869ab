// The registration as a host reads it: the module registered into temporary hives is listed
// with its type name, pattern, filter number and path, and can be loaded through it.
#include "ImportTestSupport.h"

#include "platform/TempHives.h"

#include <filesystem>

namespace importtest {
namespace {

// One full round for each hive: nothing registered, register, list, import through the
// registration, unregister, nothing registered. With the machine hive blocked, the same commands
// must end in the user hive.
TEST(SleevioImportRegistry, ListsTheRegisteredFilterAndImportsThroughTheRegistration) {
    for (const bool machineBlocked : {false, true}) {
        SCOPED_TRACE(machineBlocked ? "user hive" : "machine hive");
        TempHives hives;
        ASSERT_TRUE(hives.IsReady());
        if (machineBlocked)
            hives.BlockMachineHive();
        EXPECT_EQ(RunTool({"--list-filters"}).out, "no import filters are registered\n");
        // a.toc is never written. The expected message speaks of the registration alone, so a
        // missing registration is reported ahead of a missing project.
        const ToolRun unregistered = RunTool({"--registered", "--check", "a.toc"});
        EXPECT_EQ(unregistered.status, 1);
        EXPECT_EQ(unregistered.err,
                  "sleevio-import: no import filter is registered (see --register)\n");

        const ToolRun registration = RunTool({"--module", ModulePath(), "--register"});
        ASSERT_EQ(registration.status, 0) << registration.err;
        EXPECT_EQ(registration.out, "registered " + ModulePath() + "\n");
        // The listing is compared with the resolved path, while the register message above repeats
        // the path as given. realpath allocates its result, hence the free, and a null result
        // becomes an empty string because std::string cannot be built from null.
        char *resolved = realpath(ModulePath().c_str(), nullptr);
        const std::string module = resolved != nullptr ? resolved : "";
        std::free(resolved);
        const ToolRun list = RunTool({"--list-filters"});
        EXPECT_EQ(list.status, 0);
        // The HIVE column is as wide as its longest entry plus two spaces: "user" leaves the
        // heading at 4 characters, "machine" stretches it to 7. That is why the two expected
        // headings differ.
        EXPECT_EQ(list.out, machineBlocked ? "TYPE              PATTERN  FILTER  HIVE  MODULE\n"
                                             "NeltDraw Sleevio  *.toc    312     user  " +
                                                 module + "\n"
                                           : "TYPE              PATTERN  FILTER  HIVE     MODULE\n"
                                             "NeltDraw Sleevio  *.toc    312     machine  " +
                                                 module + "\n");

        Scratch dir;
        WriteFile(dir / "night.toc", ProjectText("Night Songs", "", {"One"}));
        // Neither a module nor an output is named: the module comes from the hive, and the
        // document takes the project's name with .nel, beside it.
        const ToolRun import = RunTool({"--registered", dir / "night.toc"});
        EXPECT_EQ(import.status, 0) << import.err;
        EXPECT_TRUE(Exists(dir / "night.nel"));

        ASSERT_EQ(RunTool({"--module", ModulePath(), "--unregister"}).status, 0);
        EXPECT_EQ(RunTool({"--list-filters"}).out, "no import filters are registered\n");
    }
}

// The registration names the module by its ANSI path, as the system's registry functions
// take it; the tool loads the module by the system's name of that path. The module copies run
// in processes of their own (see ModuleWithoutTemplates).
TEST(SleevioImportRegistry, LoadsAModuleRegisteredFromAFolderNamedBeyondAscii) {
    // In code page 932 both characters of the second folder end in the byte 5C, which is also the
    // backslash. They show whether the path survives the hive's escaping and whether such a byte
    // is mistaken for a separator.
    const struct {
        const char *codePage;
        const char *folder;
        // The module's path in the hive, after the test's folder.
        const char *registered;
    } cases[] = {
        {"1252", "josé", "/jos\xe9/SleevioFilter.so"},
        {"932", "表ソ", "/\x95\x5c\x83\x5c/SleevioFilter.so"},
        {"65001", "josé 表", "/josé 表/SleevioFilter.so"},
    };
    for (const auto &c : cases) {
        TempHives hives;
        ASSERT_TRUE(hives.IsReady());
        Scratch dir;
        // The hive is expected to hold the resolved path, so the root is resolved before the
        // module's path is built from it.
        char *resolved = realpath(dir.Path().c_str(), nullptr);
        ASSERT_NE(resolved, nullptr);
        const std::string root = resolved;
        std::free(resolved);
        std::filesystem::create_directories(root + "/" + c.folder);
        const std::string module = root + "/" + c.folder + "/SleevioFilter.so";
        std::filesystem::copy_file(ModulePath(), module);
        WriteFile(dir / "night.toc", ProjectText("Night Songs", "", {"One"}));
        ScopedEnvironment environment;
        environment.Set("SLEEVIO_CODEPAGE", c.codePage);
        ASSERT_EQ(RunProgram({"--module", module, "--register"}).status, 0) << c.folder;
        const std::string hive = ReadFile(hives.MachineHive());
        std::string escaped;
        // Hive text doubles each backslash byte, even one that is half of a character: 95 5C 83 5C
        // is expected as 95 5C 5C 83 5C 5C.
        for (const char ch : root + c.registered)
            escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        EXPECT_NE(hive.find("@=\"" + escaped + "\""), std::string::npos) << c.folder << hive;
        const ToolRun check = RunProgram({"--registered", "--check", dir / "night.toc"});
        EXPECT_EQ(check.status, 0) << c.folder << ": " << check.err;
        EXPECT_EQ(check.out, (dir / "night.toc") + ": 10\n") << c.folder;
    }
}

TEST(SleevioImportRegistry, NamesADamagedHiveAndWhyItCannotBeRead) {
    TempHives hives;
    ASSERT_TRUE(hives.IsReady());
    // The text lacks the REGEDIT4 heading, so the hive exists but cannot be parsed. Listing and
    // registering must both go on with the same warning.
    TempHives::WriteText(hives.MachineHive(), "not a hive\r\n");
    const std::string problem = "the machine registry " + hives.MachineHive() +
                                " cannot be read: it is damaged (not REGEDIT4 text)";
    const ToolRun list = RunTool({"--list-filters"});
    EXPECT_EQ(list.err, "sleevio-import: warning: " + problem + "\n");
    // The registration goes to the user's hive, with a word on why.
    const ToolRun registration = RunTool({"--module", ModulePath(), "--register"});
    EXPECT_EQ(registration.status, 0);
    EXPECT_EQ(registration.err, "sleevio-import: warning: " + problem + "\n");
    // The damaged hive keeps its bytes: registering must not replace a file it could not read.
    EXPECT_EQ(TempHives::ReadText(hives.MachineHive()), "not a hive\r\n");
    EXPECT_EQ(RunTool({"--module", ModulePath(), "--unregister"}).status, 0);
}

} // namespace
} // namespace importtest
