// The registration script interpreter on temporary hives: what registering and unregistering
// do with each removal rule, the value types, replacements, the refusal of malformed scripts,
// and the removal of a partial registration.
#include "server/Registrar.h"

#include "platform/TempHives.h"
#include "server/RegistryDump.h"

#include <gtest/gtest.h>

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using Lines = std::vector<std::string>;

// The scripts write through the classes root, and the tests read the result back below the
// machine's SOFTWARE\Classes as sorted lines. Expected lists therefore have to be in byte order: a
// backslash sorts before a bar, so the subkeys of a key come before its values.
class Registrar : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_hives.IsReady()); }

    // Gives an empty list both when the key is missing and when it holds nothing, so an empty
    // expectation covers either case.
    static Lines Classes() { return DumpKey(RegistryRoot::LocalMachine, "SOFTWARE\\Classes"); }

    TempHives m_hives;
};

TEST_F(Registrar, AppliesAndRemovesEachRemovalRule) {
    // Each case goes through three states with one script: before, registered and unregistered.
    // For NoRemove Kept, registration adds the value Mine and the key Sub beside Foreign;
    // unregistration takes those two away and leaves Kept and Foreign. Shared has no NoRemove and
    // stays only because Foreign is still below it.
    const struct {
        const char *title;
        Lines before; // keys that exist before registration
        const char *script;
        Lines registered;
        Lines unregistered;
    } cases[] = {
        {"plain keys and values",
         {},
         "HKCR { Top = s 'default' { val Named = s 'n' Sub { Leaf } } }",
         {"Top", "Top\\Sub", "Top\\Sub\\Leaf", "Top|@=default", "Top|Named=n"},
         {}},
        {"ForceRemove replaces the key whole and removes it whole",
         {"Forced\\Old\\Deeper"},
         "HKCR { ForceRemove Forced = s 'new' { New } }",
         {"Forced", "Forced\\New", "Forced|@=new"},
         {}},
        {"NoRemove keeps the key and what the script does not name",
         {"Kept\\Foreign"},
         "HKCR { NoRemove Kept { val Mine = s 'm' Sub = s 's' } }",
         {"Kept", "Kept\\Foreign", "Kept\\Sub", "Kept\\Sub|@=s", "Kept|Mine=m"},
         {"Kept", "Kept\\Foreign"}},
        {"a key that holds other subkeys stays",
         {"Shared\\Foreign"},
         "HKCR { Shared { Mine } }",
         {"Shared", "Shared\\Foreign", "Shared\\Mine"},
         {"Shared", "Shared\\Foreign"}},
        {"Delete removes the key on registration only",
         {"Gone\\Sub", "Other"},
         "HKCR { Delete Gone { Ignored } Delete Missing }",
         {"Other"},
         {"Other"}},
        {"names are quoted or bare, with any text; a quoted 'val' is a name",
         {},
         "HKCR { 'Two Words' { {42F818E1-9EF6-4241-909B-91E783B9B9AB} } 'It''s' = s 'a ''q''' "
         "'val' }",
         {"It's", "It's|@=a 'q'", "Two Words", "Two Words\\{42F818E1-9EF6-4241-909B-91E783B9B9AB}",
          "val"},
         {}},
        {"keywords ignore case",
         {"Forced\\Old"},
         "hkey_classes_root { FORCEREMOVE Forced { VAL N = S 'x' } noremove Kept }",
         {"Forced", "Forced|N=x", "Kept"},
         {"Kept"}},
    };
    for (const auto &c : cases) {
        // Each case gets hives of its own, so keys that one script leaves behind cannot show up in
        // the next dump.
        TempHives hives;
        for (const std::string &path : c.before) {
            // Creating a path also makes the keys above it: Forced\Old\Deeper stands for three
            // keys.
            RegistryKey key;
            ASSERT_EQ(key.Create(RegistryKey::Root(RegistryRoot::ClassesRoot), path.c_str()),
                      ERROR_SUCCESS);
        }
        CRegistrar registrar;
        EXPECT_EQ(registrar.RegisterScript(c.script), S_OK) << c.title;
        EXPECT_EQ(Classes(), c.registered) << c.title;
        EXPECT_EQ(registrar.UnregisterScript(c.script), S_OK) << c.title;
        EXPECT_EQ(Classes(), c.unregistered) << c.title;
    }
}

TEST_F(Registrar, StoresNumbersAndBytes) {
    CRegistrar registrar;
    ASSERT_EQ(registrar.RegisterScript("HKCR { K { val D = d '312' val H = d '0xFFFFFFFF' "
                                       "val Z = d '0' val B = b '00ff10' val E = b '' } }"),
              S_OK);
    RegistryKey key;
    ASSERT_EQ(key.Open(RegistryKey::Root(RegistryRoot::ClassesRoot), "K"), ERROR_SUCCESS);
    // The number 312 is 0x138 and is stored low byte first, as 38 01 00 00. The lengths are given
    // because a string built from a plain literal would end at its first zero byte.
    const struct {
        const char *name;
        uint32 type;
        std::string data;
    } values[] = {
        {"D", platform::kRegistryDword, std::string("\x38\x01\x00\x00", 4)},
        {"H", platform::kRegistryDword, std::string("\xFF\xFF\xFF\xFF", 4)},
        {"Z", platform::kRegistryDword, std::string("\0\0\0\0", 4)},
        {"B", platform::kRegistryBinary, std::string("\x00\xFF\x10", 3)},
        {"E", platform::kRegistryBinary, std::string()},
    };
    for (const auto &v : values) {
        // Fresh variables for each value keep a failed read from passing with the data of the one
        // before.
        uint32 type = 0;
        std::string data;
        // The raw bytes are read, not a converted number, so byte order and length are checked as
        // well. The empty binary value must exist with its type and no data.
        EXPECT_EQ(key.QueryValue(v.name, &type, &data), ERROR_SUCCESS) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        EXPECT_EQ(data, v.data) << v.name;
    }
}

TEST_F(Registrar, TakesReplacementTextsLiterally) {
    CRegistrar registrar;
    // The path holds a quote, braces, percent signs and an equals sign, which all mean something
    // in a script. Were it put into the text before parsing, the quote would end the string early.
    const char *module = "/opt/it's {odd}/%PATH%/=Sleevio Filter.so";
    ASSERT_TRUE(registrar.AddReplacement("MODULE", module));
    // The replacement is used as a default value, inside a longer value under a lower-case name,
    // and as part of a key name. The doubled percent sign stands for a single one.
    ASSERT_EQ(registrar.RegisterScript(
                  "HKCR { Server = s '%MODULE%' { val Both = s '%module% 100%%' } %MODULE%x }"),
              S_OK);
    // The key named after the path comes first, because a slash sorts before the letter S. The
    // %PATH% inside the replacement stays as it is: inserted text is not expanded again.
    const Lines expected = {std::string(module) + "x", "Server", "Server|@=" + std::string(module),
                            "Server|Both=" + std::string(module) + " 100%"};
    EXPECT_EQ(Classes(), expected);
}

TEST_F(Registrar, RefusesMalformedScriptsAndWritesNothing) {
    // One brace for the root and 40 for the keys make 41, matched by the 41 closing ones below.
    // The braces balance, so the nesting depth is all that can be refused.
    std::string deep = "HKCR {";
    for (int i = 0; i < 40; ++i)
        deep += " K {";
    for (int i = 0; i < 41; ++i)
        deep += " }";
    // Some entries sit just past a limit: 4294967296 is 2^32, one more than 32 bits can hold, and
    // a single hex digit is only half a byte. Others start with a valid part, such as key A before
    // a stray brace, and must still write nothing.
    const std::string scripts[] = {
        "HKCR {",
        "HKCR { A = s 'x'",
        "HKCR { A } }",
        "HKXX { }",
        "HKU { }",
        "'HKCR' { }",
        "HKCR A",
        "HKCR { A = q 'x' }",
        "HKCR { A = s x }",
        "HKCR { A = s }",
        "HKCR { A = }",
        "HKCR { = s 'x' }",
        "HKCR { A = s 'unterminated }",
        "HKCR { A = d '12a' }",
        "HKCR { A = d '4294967296' }",
        "HKCR { A = d '' }",
        "HKCR { A = d '0x' }",
        "HKCR { A = b '0' }",
        "HKCR { A = b 'zz' }",
        "HKCR { %UNKNOWN% }",
        "HKCR { A = s '%MODULE }",
        "HKCR { val }",
        "HKCR { val X }",
        "HKCR { val X = s 'x' { } }",
        "HKCR { ForceRemove val X = s 'x' }",
        "HKCR { NoRemove }",
        "HKCR { '' }",
        deep,
    };
    for (const std::string &script : scripts) {
        CRegistrar registrar;
        // MODULE is defined, so %UNKNOWN% fails for its name and '%MODULE }' for its missing
        // closing percent sign.
        ASSERT_TRUE(registrar.AddReplacement("MODULE", "/m.so"));
        EXPECT_EQ(registrar.RegisterScript(script.c_str()), RegistrationScriptSyntaxError())
            << script;
        // Unregistering refuses the same texts, so a bad script cannot remove anything either.
        EXPECT_EQ(registrar.UnregisterScript(script.c_str()), RegistrationScriptSyntaxError())
            << script;
        // Even the hive file must be missing, which shows that the whole script is checked before
        // the first write.
        EXPECT_FALSE(TempHives::Exists(m_hives.MachineHive())) << script;
    }
    CRegistrar registrar;
    // A null script is an error, while the empty one below is valid.
    EXPECT_EQ(registrar.RegisterScript(nullptr), RegistrationScriptSyntaxError());
    EXPECT_EQ(registrar.RegisterScript(""), S_OK); // no roots: nothing to do
}

TEST_F(Registrar, RemovesWhatItWroteWhenALaterStepFails) {
    m_hives.BlockMachineHive();
    CRegistrar registrar;
    // The order of the roots matters: the user's key is written first, and only then does the
    // blocked machine hive refuse.
    EXPECT_EQ(registrar.RegisterScript("HKCU { NoRemove Software { Written = s 'w' } } "
                                       "HKLM { NoRemove SOFTWARE { Refused } }"),
              E_ACCESSDENIED);
    // The key Written is gone again, while Software stays because the script marks it NoRemove.
    const Lines expected = {"Software", "Software\\Classes"};
    EXPECT_EQ(DumpKey(RegistryRoot::CurrentUser, ""), expected);
}

} // namespace
