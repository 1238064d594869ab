// Registry keys on both targets, in a key of the current user's that each test makes and
// removes: values of each type, enumeration, the deletion rules, the access rules and the
// classes-root redirection; and the text form of a class identifier. The hive files of POSIX
// are tested in RegistryHiveTest.cpp.
#include "platform/registry.h"

#include "platform/TestHives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture creates one key under the current user's root, hands it to the test as m_sandbox and
// deletes the whole tree afterwards. The tests open subkeys relative to it and check both the
// returned error code and the data read back. The classes-root redirection is set by a free
// function and not by a key, so the teardown has to clear it as well. The test of the identifier
// text touches no registry and runs without the fixture.
const char kSandbox[] = "Software\\SleevioRegistryTest";

class RegistrySandbox : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_hives.IsReady());
        m_user = platform::RegistryKey::Root(platform::RegistryRoot::CurrentUser);
        // Clears what an interrupted run left behind, which would upset the counts in the
        // enumeration test. The result is not checked, because a missing key is the normal case
        // and gives an error.
        m_user.DeleteTree(kSandbox);
        ASSERT_EQ(m_sandbox.Create(m_user, kSandbox), ERROR_SUCCESS);
    }
    void TearDown() override {
        // Done here too, so that a test stopped by a failed ASSERT does not leave the redirection
        // to the next one.
        platform::RegistryOverrideClassesRoot(nullptr);
        // Closed before the deletion, because Windows keeps a deleted key until its last handle is
        // closed.
        m_sandbox.Close();
        m_user.DeleteTree(kSandbox);
    }

    // Declared before the keys, so it is constructed first and destroyed after they are.
    TestHives m_hives;
    platform::RegistryKey m_user;
    platform::RegistryKey m_sandbox;
};

TEST_F(RegistrySandbox, ValuesReadBackAsTheyWereWritten) {
    platform::RegistryKey key;
    // One call creates both levels, Config and Deep.
    ASSERT_EQ(key.Create(m_sandbox, "Config\\Deep"), ERROR_SUCCESS);
    EXPECT_EQ(key.SetString("TypeName", "NeltDraw Sleevio"), ERROR_SUCCESS);
    // A null name means the key's default value, which is read back below under an empty name.
    EXPECT_EQ(key.SetString(nullptr, "default text"), ERROR_SUCCESS);
    EXPECT_EQ(key.SetDword("FilterID", 312), ERROR_SUCCESS);
    // The length is given because the data begins with a zero byte; the 3 leaves out the literal's
    // own terminator.
    EXPECT_EQ(key.SetValue("Blob", platform::kRegistryBinary, "\0\1\2", 3), ERROR_SUCCESS);

    std::string text;
    EXPECT_EQ(key.QueryString("TypeName", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "NeltDraw Sleevio");
    EXPECT_EQ(key.QueryString("", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "default text");
    uint32 number = 0;
    EXPECT_EQ(key.QueryDword("FilterID", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 312u);
    uint32 type = 0;
    std::string bytes;
    EXPECT_EQ(key.QueryValue("TypeName", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, platform::kRegistryString);
    // 16 characters and the terminator make 17 bytes, while QueryString above returned the same
    // value without the zero.
    EXPECT_EQ(bytes, std::string("NeltDraw Sleevio", 17)); // stored with its zero
    EXPECT_EQ(key.QueryValue("Blob", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, platform::kRegistryBinary);
    EXPECT_EQ(bytes, std::string("\0\1\2", 3));

    // A value of another type is reported as such and not converted, and the error differs from
    // that of a missing value.
    EXPECT_EQ(key.QueryString("FilterID", &text), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryDword("TypeName", &number), ERROR_INVALID_DATA);
    EXPECT_EQ(key.QueryString("Missing", &text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.DeleteValue("TypeName"), ERROR_SUCCESS);
    EXPECT_EQ(key.QueryString("TypeName", &text), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistrySandbox, EnumerationListsEveryKeyAndValueThenEnds) {
    platform::RegistryKey key;
    for (const char *name : {"CLSID", "TypeLib", "ProgID"})
        ASSERT_EQ(key.Create(m_sandbox, name), ERROR_SUCCESS);
    ASSERT_EQ(m_sandbox.SetString("KPFVersion", "1, 0, 0, 0"), ERROR_SUCCESS);

    std::vector<std::string> keys;
    std::string name;
    uint32 index = 0;
    for (; m_sandbox.EnumKey(index, &name) == ERROR_SUCCESS; ++index)
        keys.push_back(name);
    // The loop stops on whatever error comes first; asking again with the same index shows that it
    // was the end of the list.
    EXPECT_EQ(m_sandbox.EnumKey(index, &name), ERROR_NO_MORE_ITEMS);
    // The value set above is not counted among the subkeys. The order of the names is left open.
    EXPECT_EQ(keys.size(), 3u);
    uint32 type = 0;
    EXPECT_EQ(m_sandbox.EnumValue(0, &name, &type), ERROR_SUCCESS);
    EXPECT_EQ(name, "KPFVersion");
    EXPECT_EQ(type, platform::kRegistryString);
    EXPECT_EQ(m_sandbox.EnumValue(1, &name, &type), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistrySandbox, DeletingAKeyWithSubkeysTakesTheTree) {
    platform::RegistryKey key;
    ASSERT_EQ(key.Create(m_sandbox, "Class\\InprocServer32"), ERROR_SUCCESS);
    key.Close();
    // DeleteSubKey refuses a key that still has subkeys; DeleteTree is the call that takes them
    // along.
    EXPECT_EQ(m_sandbox.DeleteSubKey("Class"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_sandbox.DeleteSubKey(""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_sandbox.DeleteTree(""), ERROR_INVALID_PARAMETER);
    // Shows that the three refused deletions left even the deepest key in place.
    EXPECT_EQ(key.Open(m_sandbox, "Class\\InprocServer32"), ERROR_SUCCESS);
    key.Close();
    EXPECT_EQ(m_sandbox.DeleteTree("Class"), ERROR_SUCCESS);
    EXPECT_EQ(key.Open(m_sandbox, "Class"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(m_sandbox.DeleteTree("Class"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistrySandbox, ClassesRootFollowsTheRedirectionUntilItIsRemoved) {
    platform::RegistryKey classes;
    ASSERT_EQ(classes.Create(m_sandbox, "Classes"), ERROR_SUCCESS);
    ASSERT_EQ(platform::RegistryOverrideClassesRoot(&classes), ERROR_SUCCESS);
    platform::RegistryKey root = platform::RegistryKey::Root(platform::RegistryRoot::ClassesRoot);
    platform::RegistryKey key;
    ASSERT_EQ(key.Create(root, "SleevioRedirected.Probe"), ERROR_SUCCESS);
    key.Close();
    // Opened by way of the sandbox, which proves that the key created under the classes root
    // landed there.
    EXPECT_EQ(key.Open(classes, "SleevioRedirected.Probe"), ERROR_SUCCESS);
    key.Close();

    ASSERT_EQ(platform::RegistryOverrideClassesRoot(nullptr), ERROR_SUCCESS);
    // The root object was obtained while the redirection was in force, yet it no longer reaches
    // the key, which still exists under classes.
    EXPECT_EQ(key.Open(root, "SleevioRedirected.Probe"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistrySandbox, KeysRefuseWhatTheyWereNotOpenedFor) {
    platform::RegistryKey readOnly;
    ASSERT_EQ(readOnly.Open(m_user, kSandbox, platform::kRegistryRead), ERROR_SUCCESS);
    // The refusal comes from the access asked for at Open, since m_sandbox may write to the same
    // key.
    EXPECT_EQ(readOnly.SetString("Name", "value"), ERROR_ACCESS_DENIED);

    // Which error a key that is not open gives differs between the targets
    // (tests/win32/platform/RegistryTest.cpp); that it refuses does not.
    platform::RegistryKey closed;
    std::string text;
    EXPECT_NE(closed.SetString("Name", "value"), ERROR_SUCCESS);
    EXPECT_NE(closed.QueryString("Name", &text), ERROR_SUCCESS);
    EXPECT_NE(closed.DeleteTree("Name"), ERROR_SUCCESS);
    EXPECT_NE(closed.Create(platform::RegistryKey(), "Name"), ERROR_SUCCESS);
    // A null pointer removes the redirection, but a key that is not open is an error.
    EXPECT_NE(platform::RegistryOverrideClassesRoot(&closed), ERROR_SUCCESS);
}

// The second case shows the padding: 0xC becomes 0000000C and a zero byte becomes 00. The last two
// groups come from the byte array in order, two bytes and then six.
TEST(RegistryGuidText, WritesEveryGroupInUpperCaseHexWithinBraces) {
    const struct {
        GUID guid;
        const char *text;
    } cases[] = {
        {{0xA17CDB4A, 0xBFB8, 0x41A8, {0x93, 0x16, 0x31, 0x7C, 0x5B, 0x0B, 0x24, 0x97}},
         "{A17CDB4A-BFB8-41A8-9316-317C5B0B2497}"},
        {{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
         "{0000000C-0000-0000-C000-000000000046}"},
        {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::RegistryGuidText(c.guid), c.text);
}

} // namespace
