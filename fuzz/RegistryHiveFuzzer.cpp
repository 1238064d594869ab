// Fuzz target: the REGEDIT4 text of a POSIX registry hive. The text is parsed as the hive the
// control byte names; a text the parser takes formats into a text that parses into the same
// tree, and one it refuses leaves only the keys that always exist. The text is then the hive's
// file: the registry reads it as the parser did, and a change through the registry is written
// into a hive that reads back as the tree with that change, while a malformed hive is refused
// and left as it was.
#include "FuzzSupport.h"

#include "platform/posix/RegistryFile.h"
#include "platform/posix/RegistryHive.h"
#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The subkeys and values of a key the registry's enumeration is compared on: every call reads
// the whole hive file again, so only the first few of each.
const uint32 kEnumerated = 8;
// The change made through the registry: a string value of a key below the keys that always
// exist.
const char kChangedKey[] = "Software\\Classes\\.fuzz";
const char kChangedValue[] = "fuzz value";

[[noreturn]] void Broken(const char *what) {
    std::fprintf(stderr, "registry hive: %s\n", what);
    std::abort();
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios_base::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The hive files the registry reads, named by its settings, and their writers' lock files,
// removed with the objects.
struct HiveFiles {
    fuzz::ScratchFile machine{".reg"};
    fuzz::ScratchFile machineLock{machine, ".reg.lock"};
    fuzz::ScratchFile user{".reg"};
    fuzz::ScratchFile userLock{user, ".reg.lock"};
    bool named = !machine.Path().empty() && !user.Path().empty() &&
                 setenv("SLEEVIO_MACHINE_HIVE", machine.Path().c_str(), 1) == 0 &&
                 setenv("SLEEVIO_USER_HIVE", user.Path().c_str(), 1) == 0;

    const fuzz::ScratchFile &Of(platform::HiveKind kind) const {
        return kind == platform::HiveKind::Machine ? machine : user;
    }
};

// The registry's view of the first subkeys of the hive's root and their first values, against
// the tree the parser made.
void CompareEnumeration(platform::RegistryRoot rootName, const platform::HiveKey &tree) {
    const platform::RegistryKey root = platform::RegistryKey::Root(rootName);
    for (uint32 i = 0; i < kEnumerated; ++i) {
        std::string name;
        const int32 listed = root.EnumKey(i, &name);
        if (i >= tree.SubKeys().size()) {
            if (listed != ERROR_NO_MORE_ITEMS)
                Broken("a subkey listed past the last");
            return;
        }
        const platform::HiveKey *sub = tree.FindSubKey(name);
        if (listed != ERROR_SUCCESS || sub == nullptr)
            Broken("a subkey the registry lists is not in the tree");
        platform::RegistryKey key;
        if (key.Open(root, name.c_str()) != ERROR_SUCCESS)
            Broken("a subkey listed does not open");
        for (uint32 v = 0; v < kEnumerated && v < sub->Values().size(); ++v) {
            const platform::HiveValue &expected = sub->Values()[v];
            std::string valueName;
            uint32 type = 0;
            std::string data;
            if (key.EnumValue(v, &valueName, &type) != ERROR_SUCCESS ||
                valueName != expected.m_sName || type != expected.m_nType)
                Broken("a value listed is not the tree's");
            // A name holding a zero byte cannot be asked for by name.
            if (valueName.find('\0') == std::string::npos &&
                (key.QueryValue(valueName.c_str(), &type, &data) != ERROR_SUCCESS ||
                 data != expected.m_sData))
                Broken("a value read is not the tree's");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static HiveFiles files;
    if (!files.named)
        return 0;
    fuzz::InputCursor input(data, size);
    const bool machine = (input.Byte() & 1) == 0;
    const platform::HiveKind kind =
        machine ? platform::HiveKind::Machine : platform::HiveKind::User;
    const platform::RegistryRoot rootName =
        machine ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser;
    const std::string text(reinterpret_cast<const char *>(input.Rest()), input.RestSize());

    platform::RegistryHive hive = platform::MakeHive(kind);
    const bool parsed = hive.Parse(text);
    const std::string formatted = hive.Format();
    if (!parsed && formatted != platform::MakeHive(kind).Format())
        Broken("a refused text left keys behind");
    if (parsed) {
        platform::RegistryHive again = platform::MakeHive(kind);
        if (!again.Parse(formatted))
            Broken("the formatted text of a hive does not parse");
        if (again.Format() != formatted)
            Broken("the formatted text parses into another tree");
    }

    const fuzz::ScratchFile &file = files.Of(kind);
    if (!file.Write(text))
        return 0;
    platform::RegistryHive loaded = platform::MakeHive(kind);
    const int32 load = platform::LoadHive(kind, &loaded);
    if (load != (parsed ? ERROR_SUCCESS : ERROR_BADDB) || loaded.Format() != formatted)
        Broken("the hive file reads otherwise than its text parses");
    if (parsed)
        CompareEnumeration(rootName, hive.Root());

    platform::RegistryKey changed;
    const int32 created = changed.Create(platform::RegistryKey::Root(rootName), kChangedKey,
                                         platform::kRegistryAllAccess);
    if (!parsed) {
        if (created != ERROR_BADDB || ReadFile(file.Path()) != text)
            Broken("a malformed hive was not refused as it is");
        return 0;
    }
    if (created != ERROR_SUCCESS || changed.SetString(nullptr, kChangedValue) != ERROR_SUCCESS)
        Broken("a change of a well-formed hive failed");
    std::vector<std::string> path;
    platform::SplitKeyPath(kChangedKey, &path);
    platform::HiveKey *key = &hive.Root();
    for (const std::string &name : path)
        key = key->AddSubKey(name);
    key->SetValue(std::string(), platform::kRegistryString,
                  std::string(kChangedValue, sizeof kChangedValue));
    platform::RegistryHive written = platform::MakeHive(kind);
    if (platform::LoadHive(kind, &written) != ERROR_SUCCESS || written.Format() != hive.Format())
        Broken("the changed hive reads back otherwise");
    return 0;
}
