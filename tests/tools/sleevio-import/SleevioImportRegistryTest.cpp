// The registration as a host reads it: the module registered into temporary hives is listed
// with its type name, pattern, filter number and path, and can be loaded through it.
#include "ImportTestSupport.h"

#include "platform/TempHives.h"

namespace importtest {
namespace {

TEST(SleevioImportRegistry, ListsTheRegisteredFilterAndImportsThroughTheRegistration) {
    for (const bool machineBlocked : {false, true}) {
        SCOPED_TRACE(machineBlocked ? "user hive" : "machine hive");
        TempHives hives;
        ASSERT_TRUE(hives.IsReady());
        if (machineBlocked)
            hives.BlockMachineHive();
        EXPECT_EQ(RunTool({"--list-filters"}).out, "no import filters are registered\n");
        const ToolRun unregistered = RunTool({"--registered", "--check", "a.toc"});
        EXPECT_EQ(unregistered.status, 1);
        EXPECT_EQ(unregistered.err,
                  "sleevio-import: no import filter is registered (see --register)\n");

        const ToolRun registration = RunTool({"--module", ModulePath(), "--register"});
        ASSERT_EQ(registration.status, 0) << registration.err;
        EXPECT_EQ(registration.out, "registered " + ModulePath() + "\n");
        char *resolved = realpath(ModulePath().c_str(), nullptr);
        const std::string module = resolved != nullptr ? resolved : "";
        std::free(resolved);
        const ToolRun list = RunTool({"--list-filters"});
        EXPECT_EQ(list.status, 0);
        EXPECT_EQ(list.out, machineBlocked ? "TYPE              PATTERN  FILTER  HIVE  MODULE\n"
                                             "NeltDraw Sleevio  *.toc    312     user  " +
                                                 module + "\n"
                                           : "TYPE              PATTERN  FILTER  HIVE     MODULE\n"
                                             "NeltDraw Sleevio  *.toc    312     machine  " +
                                                 module + "\n");

        Scratch dir;
        WriteFile(dir / "night.toc", ProjectText("Night Songs", "", {"One"}));
        const ToolRun import = RunTool({"--registered", dir / "night.toc"});
        EXPECT_EQ(import.status, 0) << import.err;
        EXPECT_TRUE(Exists(dir / "night.nel"));

        ASSERT_EQ(RunTool({"--module", ModulePath(), "--unregister"}).status, 0);
        EXPECT_EQ(RunTool({"--list-filters"}).out, "no import filters are registered\n");
    }
}

} // namespace
} // namespace importtest
