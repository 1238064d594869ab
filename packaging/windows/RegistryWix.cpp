// registry-wix: the module's registration script (src/server/SleevioFilter.rgs) as the Windows
// installer's own registry entries, a WiX include of RegistryValue elements, so that the keys
// and values are defined once, in the script the module registers itself with. The script is
// read by the server's own parser; %MODULE% becomes the installer's path of the module's file.
//   registry-wix SCRIPT.rgs OUTPUT.wxi FILE_ID
// How the script's rules become installer entries (Registry table rows):
//   a key's default value or a named value: one entry, removed on uninstall with its key once
//       the key is empty;
//   ForceRemove, and a key with nothing in it: the key created on install and removed with
//       everything below it on uninstall (the "*" name); the keys above an entry are made by
//       the entry;
//   NoRemove: nothing of its own, only the entries below it.
// Delete, which removes a key on registration, has no such entry and is refused.
#include "InputFile.h"
#include "MessageText.h"
#include "OutputFile.h"
#include "server/ScriptParser.h"
#include "support/XmlText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kProgram[] = "registry-wix";
// Stands for the module's path while the texts are escaped: a byte no script text may hold.
const char kModuleMark[] = "\x01";
// The most bytes of a script read: far more than a registration needs.
const long kMaxScriptBytes = 1024 * 1024;

int Fail(const std::string &message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, tools::Printable(message).c_str());
    return 1;
}

bool ReadScript(const std::string &path, std::string *text, std::string *error) {
    if (!tools::CheckInputFile(path, error))
        return false;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot be opened";
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           text->size() + got <= static_cast<size_t>(kMaxScriptBytes))
        text->append(buffer, got);
    const bool failed = std::ferror(file) != 0 || got > 0;
    std::fclose(file);
    if (failed)
        *error = got > 0 ? "is larger than 1 MiB, no registration script" : "cannot be read";
    return !failed;
}

// A text of the installer's formatted type: [ and ] would start a property, so they are
// written as the installer's escapes; the module's mark becomes [#FILE_ID].
std::string Formatted(const std::string &text, const std::string &fileId) {
    std::string out;
    for (char c : text) {
        if (c == '[' || c == ']')
            out += std::string("[\\") + c + "]";
        else if (c == kModuleMark[0])
            out += "[#" + fileId + "]";
        else
            out += c;
    }
    return XmlEscaped(out);
}

const char *RootName(platform::RegistryRoot root) {
    switch (root) {
    case platform::RegistryRoot::ClassesRoot:
        return "HKCR";
    case platform::RegistryRoot::CurrentUser:
        return "HKCU";
    case platform::RegistryRoot::LocalMachine:
        return "HKLM";
    }
    return "HKCR";
}

class CWriter {
public:
    CWriter(const char *root, const std::string &fileId) : m_pRoot(root), m_sFileId(fileId) {}

    // The entries of one key; false with the reason for what the installer cannot hold.
    bool Entries(const std::string &key, const std::vector<RgsEntry> &entries, std::string *error) {
        for (const RgsEntry &entry : entries) {
            const std::string path = key.empty() ? entry.m_sName : key + "\\" + entry.m_sName;
            if (entry.m_bValue) {
                if (!Value(key, &entry.m_sName, entry, error))
                    return false;
                continue;
            }
            if (entry.m_eRule == RgsEntry::kDelete) {
                *error = "the key " + path +
                         " is to be deleted (Delete), which no installer "
                         "entry does";
                return false;
            }
            if (entry.m_eRule == RgsEntry::kForceRemove ||
                (entry.m_eRule == RgsEntry::kNormal && !entry.m_bHasData &&
                 entry.m_aEntries.empty()))
                Line(path, "Name=\"*\" Type=\"string\" Value=\"\"");
            if (entry.m_bHasData && !Value(path, nullptr, entry, error))
                return false;
            if (!Entries(path, entry.m_aEntries, error))
                return false;
        }
        return true;
    }

    const std::string &Text() const { return m_sText; }

private:
    bool Value(const std::string &key, const std::string *name, const RgsEntry &entry,
               std::string *error) {
        const std::string where = key + (name != nullptr ? " value " + *name : " default value");
        std::string type;
        std::string value;
        const std::string &data = entry.m_sData;
        switch (entry.m_nType) {
        case platform::kRegistryString:
            type = "string";
            value = data.substr(0, data.size() - 1); // the parser's terminating zero
            // An empty text would make the entry a key of its own, a leading # a number.
            if (value.empty() || value[0] == '#') {
                *error = where + ": an empty text or one that begins with # is not written as "
                                 "an installer entry";
                return false;
            }
            break;
        case platform::kRegistryDword: {
            uint32 number = 0;
            for (size_t i = 0; i < 4 && i < data.size(); ++i)
                number |= static_cast<uint32>(static_cast<unsigned char>(data[i])) << (8 * i);
            type = "integer";
            value = std::to_string(number);
            break;
        }
        case platform::kRegistryBinary: {
            static const char kHex[] = "0123456789ABCDEF";
            type = "binary";
            for (unsigned char c : data)
                value += std::string(1, kHex[c >> 4]) + kHex[c & 15];
            break;
        }
        default:
            *error = where + ": the value's type has no installer entry here";
            return false;
        }
        std::string attributes;
        if (name != nullptr)
            attributes = "Name=\"" + Formatted(*name, m_sFileId) + "\" ";
        attributes += "Type=\"" + type + "\" Value=\"" + Formatted(value, m_sFileId) + "\"";
        Line(key, attributes);
        return true;
    }

    void Line(const std::string &key, const std::string &attributes) {
        m_sText += std::string("  <RegistryValue Root=\"") + m_pRoot + "\" Key=\"" +
                   Formatted(key, m_sFileId) + "\" " + attributes + "/>\n";
    }

    const char *m_pRoot;
    std::string m_sFileId;
    std::string m_sText;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 4)
        return Fail("usage: registry-wix SCRIPT.rgs OUTPUT.wxi FILE_ID");
    const std::string scriptPath = argv[1];
    const std::string output = argv[2];
    const std::string fileId = argv[3];
    std::string script;
    std::string error;
    if (!ReadScript(scriptPath, &script, &error))
        return Fail(scriptPath + ": " + error);
    // The installer entries are written as ASCII, as the script is.
    for (unsigned char c : script)
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\r' && c != '\n'))
            return Fail(scriptPath + ": holds a byte beyond printable ASCII, which the installer "
                                     "entries are not written in");
    std::vector<RgsRoot> roots;
    if (!ParseRegistrationScript(script.c_str(), {{"MODULE", kModuleMark}}, &roots))
        return Fail(scriptPath + ": not a registration script the module can read (its syntax, "
                                 "or a %NAME% other than %MODULE%)");
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- Made by the build from " +
                       XmlEscaped(scriptPath) +
                       " (registry-wix): the module's registration as installer entries. -->\n"
                       "<Include>\n";
    for (const RgsRoot &root : roots) {
        CWriter writer(RootName(root.m_eRoot), fileId);
        if (!writer.Entries("", root.m_aEntries, &error))
            return Fail(scriptPath + ": " + error);
        text += writer.Text();
    }
    text += "</Include>\n";
    tools::OutputFile file(output, stdout, tools::OutputFile::kDirect);
    if (!file.Open({scriptPath}, &error) || !file.Write(text.data(), text.size(), &error) ||
        !file.Commit(&error))
        return Fail(error);
    return 0;
}
