// Registration of the server into temporary hives: machine-wide when the machine hive may be
// written, per-user otherwise, with the keys and values of the filter's registration script,
// and unregistration by the script's removal rules.
#include "server/ServerRegistration.h"

#include "filter/FilterIds.h"
#include "platform/TempHives.h"
#include "platform/module.h"
#include "server/RegistryDump.h"

#include <gtest/gtest.h>

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

// The path is relative to the classes root, so it serves for both the machine's and the user's
// classes.
const std::string kClassKey = "CLSID\\" + platform::RegistryGuidText(CLSID_Filter);

// The tests call the registration directly and compare complete dumps, so a key too many fails as
// surely as a missing one. The two readers look at the machine's and the user's hive by name, not
// through the classes root, and so show where the keys really went.
class ServerRegistration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_hives.IsReady()); }

    static std::vector<std::string> MachineClasses() {
        return DumpKey(RegistryRoot::LocalMachine, "SOFTWARE\\Classes");
    }
    static std::vector<std::string> UserClasses() {
        return DumpKey(RegistryRoot::CurrentUser, "Software\\Classes");
    }

    TempHives m_hives;
};

TEST_F(ServerRegistration, WritesEveryKeyMachineWideWhenTheMachineHiveIsWritable) {
    ASSERT_EQ(UpdateServerRegistration(true), S_OK);
    EXPECT_EQ(MachineClasses(), ExpectedRegistration(platform::ModuleFilePath()));
    // The raw text of the hive is searched because the dump covers only what lies below Classes,
    // and this name must not remain anywhere in the file.
    EXPECT_EQ(TempHives::ReadText(m_hives.MachineHive()).find("TestAccKey"), std::string::npos);
    // The user's hive file must not even be created when the machine-wide registration succeeds.
    EXPECT_FALSE(TempHives::Exists(m_hives.UserHive()));
}

TEST_F(ServerRegistration, WritesEveryKeyPerUserWhenTheMachineHiveIsNotWritable) {
    m_hives.BlockMachineHive();
    ASSERT_EQ(UpdateServerRegistration(true), S_OK);
    EXPECT_EQ(UserClasses(), ExpectedRegistration(platform::ModuleFilePath()));
    EXPECT_FALSE(TempHives::Exists(m_hives.MachineHive()));
    // The classes root is the machine's again once registration is over.
    RegistryKey key;
    // The user's classes do hold a CLSID key at this point, so finding one here would mean that
    // the classes root still pointed to the user.
    EXPECT_EQ(key.Open(RegistryKey::Root(RegistryRoot::ClassesRoot), "CLSID"),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(ServerRegistration, FailsWithTheRegistrysAnswerAndWritesNothingWhenNoHiveIsWritable) {
    m_hives.BlockMachineHive();
    // A plain file takes the place of a directory, so the user hive, whose path leads through it,
    // cannot be created. Both places are then closed to the registration.
    TempHives::WriteText(m_hives.Directory() + "/userblocker", "not a directory");
    m_hives.Environment().Set("SLEEVIO_USER_HIVE",
                              (m_hives.Directory() + "/userblocker/user.reg").c_str());
    EXPECT_EQ(UpdateServerRegistration(true), E_ACCESSDENIED);
    EXPECT_FALSE(TempHives::Exists(m_hives.MachineHive()));
    EXPECT_FALSE(TempHives::Exists(m_hives.Directory() + "/userblocker/user.reg"));
    // There is nothing to remove, and removing nothing succeeds.
    EXPECT_EQ(UpdateServerRegistration(false), S_OK);
}

TEST_F(ServerRegistration, ReplacesAnExistingClassKeyWhole) {
    RegistryKey stale;
    // The old keys are planted where the registration will write, as the machine hive is writable
    // in this test.
    ASSERT_EQ(stale.Create(RegistryKey::Root(RegistryRoot::ClassesRoot),
                           (std::string(kClassKey) + "\\Stale\\Deeper").c_str()),
              ERROR_SUCCESS);
    ASSERT_EQ(UpdateServerRegistration(true), S_OK);
    // The comparison is exact, so it fails if Stale or Deeper survives: the class key has to be
    // removed and written anew, not merged.
    EXPECT_EQ(MachineClasses(), ExpectedRegistration(platform::ModuleFilePath()));
}

TEST_F(ServerRegistration, UnregistrationRemovesTheClassKeyWholeButNeverClsid) {
    for (bool blocked : {false, true}) {
        TempHives hives;
        if (blocked)
            hives.BlockMachineHive();
        ASSERT_EQ(UpdateServerRegistration(true), S_OK);
        // Keys the script does not know: another class, and a subkey of the class key.
        RegistryKey classes;
        // The hive is opened by its own root because, after a per-user registration, the classes
        // root leads to the machine again and the keys would land in the wrong place.
        ASSERT_EQ(classes.Open(RegistryKey::Root(blocked ? RegistryRoot::CurrentUser
                                                         : RegistryRoot::LocalMachine),
                               blocked ? "Software\\Classes" : "SOFTWARE\\Classes",
                               platform::kRegistryAllAccess),
                  ERROR_SUCCESS);
        RegistryKey other;
        ASSERT_EQ(other.Create(classes, "CLSID\\{00000000-0000-0000-0000-000000000001}"),
                  ERROR_SUCCESS);
        // This key lies inside the filter's class key and must vanish with it, although the script
        // does not name it. The other class lies beside it and must stay, and with it CLSID.
        ASSERT_EQ(other.Create(classes, (std::string(kClassKey) + "\\Added\\Below").c_str()),
                  ERROR_SUCCESS);

        ASSERT_EQ(UpdateServerRegistration(false), S_OK);
        const std::vector<std::string> expected = {"CLSID",
                                                   "CLSID\\{00000000-0000-0000-0000-000000000001}"};
        EXPECT_EQ(blocked ? UserClasses() : MachineClasses(), expected);
        ASSERT_EQ(UpdateServerRegistration(false), S_OK); // nothing left to remove
        EXPECT_EQ(blocked ? UserClasses() : MachineClasses(), expected);
        EXPECT_EQ(TempHives::ReadText(blocked ? hives.UserHive() : hives.MachineHive())
                      .find("TestAccKey"),
                  std::string::npos);
    }
}

TEST_F(ServerRegistration, UnregistrationKeepsAProgIdKeyThatHoldsOtherSubkeys) {
    ASSERT_EQ(UpdateServerRegistration(true), S_OK);
    RegistryKey foreign;
    // A foreign subkey is put below the version-independent name only, so the two name keys are
    // expected to fare differently.
    ASSERT_EQ(foreign.Create(RegistryKey::Root(RegistryRoot::ClassesRoot),
                             "SleevioFilter.Filter\\Foreign"),
              ERROR_SUCCESS);
    ASSERT_EQ(UpdateServerRegistration(false), S_OK);
    // The kept key loses its CLSID and CurVer subkeys but retains its default value.
    // SleevioFilter.Filter.1 holds nothing foreign and goes completely.
    const std::vector<std::string> expected = {"CLSID", "SleevioFilter.Filter",
                                               "SleevioFilter.Filter\\Foreign",
                                               "SleevioFilter.Filter|@=NeltDraw Sleevio Filter"};
    EXPECT_EQ(MachineClasses(), expected);
}

} // namespace
