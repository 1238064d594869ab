// The hive tree and its REGEDIT4 text. The text is what a Windows registry editor exports and
// imports: a "REGEDIT4" line, then for each key a "[full path]" line and its values as
// @= or "name"= followed by "text", dword:xxxxxxxx, hex:bytes or hex(type):bytes.
#include "platform/posix/RegistryHive.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

unsigned char Fold(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

bool SameName(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Fold(x) == Fold(y); });
}

bool StartsWithFolded(const std::string &text, const char *prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
        if (i >= text.size() || Fold(text[i]) != Fold(prefix[i]))
            return false;
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string &text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const unsigned char f = Fold(c);
    return f >= 'A' && f <= 'F' ? f - 'A' + 10 : -1;
}

// One to maxDigits hex digits, nothing else.
bool ParseHexNumber(const std::string &text, size_t maxDigits, uint32 *value) {
    if (text.empty() || text.size() > maxDigits)
        return false;
    uint32 n = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        n = n * 16 + static_cast<uint32>(d);
    }
    *value = n;
    return true;
}

// Comma-separated bytes of one or two hex digits; a trailing comma is allowed.
bool ParseHexBytes(const std::string &text, std::string *out) {
    out->clear();
    const std::string list = Trim(text);
    size_t pos = 0;
    while (pos < list.size()) {
        const size_t comma = std::min(list.find(',', pos), list.size());
        uint32 byte = 0;
        if (!ParseHexNumber(Trim(list.substr(pos, comma - pos)), 2, &byte))
            return false;
        if (out->size() >= kMaxValueBytes)
            return false;
        out->push_back(static_cast<char>(byte));
        pos = comma + 1;
    }
    return true;
}

// A quoted text starting at line[*pos]; \\ and \" are the escaped backslash and quote.
bool ParseQuoted(const std::string &line, size_t *pos, std::string *out) {
    out->clear();
    size_t i = *pos + 1;
    while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"'))
            ++i;
        out->push_back(line[i++]);
    }
    if (i >= line.size())
        return false;
    *pos = i + 1;
    return true;
}

bool ParseData(const std::string &text, uint32 *type, std::string *data) {
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        if (!ParseQuoted(text, &pos, data) || !Trim(text.substr(pos)).empty() ||
            data->find('\0') != std::string::npos || data->size() >= kMaxValueBytes)
            return false;
        data->push_back('\0');
        *type = 1;
        return true;
    }
    if (StartsWithFolded(text, "dword:")) {
        uint32 n = 0;
        if (!ParseHexNumber(Trim(text.substr(6)), 8, &n))
            return false;
        *type = 4;
        data->clear();
        for (int i = 0; i < 4; ++i)
            data->push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
        return true;
    }
    if (StartsWithFolded(text, "hex:")) {
        *type = 3;
        return ParseHexBytes(text.substr(4), data);
    }
    if (StartsWithFolded(text, "hex(")) {
        const size_t close = text.find("):", 4);
        return close != std::string::npos && ParseHexNumber(text.substr(4, close - 4), 8, type) &&
               ParseHexBytes(text.substr(close + 2), data);
    }
    return false;
}

void AppendQuoted(const std::string &text, std::string *out) {
    out->push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"')
            out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

// A string value written as text: one terminating zero and no other zero or line break.
bool IsPlainString(const HiveValue &value) {
    const std::string &d = value.m_sData;
    return value.m_nType == 1 && !d.empty() && d.back() == '\0' &&
           d.find_first_of(std::string("\0\r\n", 3)) == d.size() - 1;
}

void AppendValue(const HiveValue &value, std::string *out) {
    const size_t lineStart = out->size();
    if (value.m_sName.empty())
        out->push_back('@');
    else
        AppendQuoted(value.m_sName, out);
    out->push_back('=');
    const std::string &d = value.m_sData;
    char number[24];
    if (IsPlainString(value)) {
        AppendQuoted(d.substr(0, d.size() - 1), out);
    } else if (value.m_nType == 4 && d.size() == 4) {
        uint32 n = 0;
        for (int i = 3; i >= 0; --i)
            n = n * 256 + static_cast<unsigned char>(d[i]);
        std::snprintf(number, sizeof number, "dword:%08x", n);
        out->append(number);
    } else {
        if (value.m_nType == 3)
            out->append("hex:");
        else {
            std::snprintf(number, sizeof number, "hex(%x):", value.m_nType);
            out->append(number);
        }
        // Long byte lists continue on indented lines, as the registry editor writes them.
        size_t lineLength = out->size() - lineStart;
        for (size_t i = 0; i < d.size(); ++i) {
            if (lineLength + 3 > 77 && i > 0) {
                out->append("\\\r\n  ");
                lineLength = 2;
            }
            std::snprintf(number, sizeof number, i + 1 < d.size() ? "%02x," : "%02x",
                          static_cast<unsigned char>(d[i]));
            out->append(number);
            lineLength += i + 1 < d.size() ? 3 : 2;
        }
    }
    out->append("\r\n");
}

void AppendKey(const HiveKey &key, const std::string &path, bool isRoot, std::string *out) {
    // Keys with subkeys come into being through them, so only leaves and keys with values
    // need a section of their own; the root always exists.
    if (!key.Values().empty() || (!isRoot && key.SubKeys().empty())) {
        out->append("\r\n[").append(path).append("]\r\n");
        for (const HiveValue &value : key.Values())
            AppendValue(value, out);
    }
    for (const auto &sub : key.SubKeys())
        AppendKey(*sub.second, path + "\\" + sub.second->Name(), false, out);
}

std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

} // namespace

bool SplitKeyPath(const char *path, std::vector<std::string> *components) {
    components->clear();
    if (path == nullptr || *path == '\0')
        return true;
    std::string current;
    for (const char *p = path;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (current.empty() || components->size() >= kMaxKeyDepth)
                return false;
            components->push_back(current);
            current.clear();
            if (*p == '\0')
                return true;
        } else {
            if (static_cast<unsigned char>(*p) < 0x20 || current.size() >= kMaxKeyNameBytes)
                return false;
            current.push_back(*p);
        }
    }
}

bool FoldedLess::operator()(const std::string &a, const std::string &b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}

HiveKey *HiveKey::FindSubKey(const std::string &name) const {
    const auto it = m_mapSubKeys.find(name);
    return it != m_mapSubKeys.end() ? it->second.get() : nullptr;
}

HiveKey *HiveKey::AddSubKey(const std::string &name) {
    auto &sub = m_mapSubKeys[name];
    if (sub == nullptr)
        sub = std::make_unique<HiveKey>(name);
    return sub.get();
}

bool HiveKey::RemoveSubKey(const std::string &name) {
    return m_mapSubKeys.erase(name) != 0;
}

const HiveValue *HiveKey::FindValue(const std::string &name) const {
    const auto it = m_mapValueIndex.find(name);
    return it != m_mapValueIndex.end() ? &m_aValues[it->second] : nullptr;
}

void HiveKey::SetValue(const std::string &name, uint32 type, const std::string &data) {
    const auto it = m_mapValueIndex.find(name);
    if (it != m_mapValueIndex.end()) {
        m_aValues[it->second].m_nType = type;
        m_aValues[it->second].m_sData = data;
        return;
    }
    m_aValues.push_back(HiveValue{name, type, data});
    m_mapValueIndex.emplace(name, m_aValues.size() - 1);
}

bool HiveKey::RemoveValue(const std::string &name) {
    const auto it = m_mapValueIndex.find(name);
    if (it == m_mapValueIndex.end())
        return false;
    const size_t index = it->second;
    m_mapValueIndex.erase(it);
    m_aValues.erase(m_aValues.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto &entry : m_mapValueIndex)
        if (entry.second > index)
            --entry.second;
    return true;
}

RegistryHive::RegistryHive(const char *rootName, const char *skeleton)
    : m_root(rootName), m_sSkeleton(skeleton) {
    AddSkeleton();
}

void RegistryHive::AddSkeleton() {
    std::vector<std::string> components;
    SplitKeyPath(m_sSkeleton.c_str(), &components);
    HiveKey *key = &m_root;
    for (const std::string &name : components)
        key = key->AddSubKey(name);
}

HiveKey *RegistryHive::Find(const std::vector<std::string> &components) {
    HiveKey *key = &m_root;
    for (size_t i = 0; key != nullptr && i < components.size(); ++i)
        key = key->FindSubKey(components[i]);
    return key;
}

bool RegistryHive::Parse(const std::string &text) {
    m_root = HiveKey(m_root.Name());
    const std::vector<std::string> lines = SplitLines(text);
    size_t i = 0;
    while (i < lines.size() && Trim(lines[i]).empty())
        ++i;
    bool ok = text.size() <= kMaxHiveBytes && (i == lines.size() || Trim(lines[i++]) == "REGEDIT4");
    HiveKey *current = nullptr;
    for (; ok && i < lines.size(); ++i) {
        std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // "[ROOT\a\b]": a key section; "[-...]" (deletion) is not part of a hive.
            const std::string path = line.substr(1, line.size() - 2);
            const std::string &root = m_root.Name();
            std::vector<std::string> components;
            ok = line.size() >= 2 && line.back() == ']' && path.size() >= root.size() &&
                 SameName(path.substr(0, root.size()), root) &&
                 (path.size() == root.size() ||
                  (path[root.size()] == '\\' &&
                   SplitKeyPath(path.c_str() + root.size() + 1, &components)));
            current = &m_root;
            for (size_t c = 0; ok && c < components.size(); ++c)
                current = current->AddSubKey(components[c]);
            continue;
        }
        // @=data or "name"=data, in the key of the last section.
        std::string name;
        size_t pos = 0;
        if (line[0] == '@')
            pos = 1;
        else
            ok = line[0] == '"' && ParseQuoted(line, &pos, &name);
        ok = ok && current != nullptr;
        while (ok && pos < line.size() && IsBlank(line[pos]))
            ++pos;
        ok = ok && pos < line.size() && line[pos] == '=' && name.size() <= kMaxValueNameBytes;
        if (!ok)
            break;
        std::string data = Trim(line.substr(pos + 1));
        if (StartsWithFolded(data, "hex"))
            while (!data.empty() && data.back() == '\\' && i + 1 < lines.size()) {
                data.pop_back();
                data += Trim(lines[++i]);
            }
        uint32 type = 0;
        std::string bytes;
        ok = ParseData(data, &type, &bytes);
        if (ok)
            current->SetValue(name, type, bytes);
    }
    if (!ok)
        m_root = HiveKey(m_root.Name());
    AddSkeleton();
    return ok;
}

std::string RegistryHive::Format() const {
    std::string out = "REGEDIT4\r\n";
    AppendKey(m_root, m_root.Name(), true, &out);
    out.append("\r\n"); // the registry editor ends its files with an empty line too
    return out;
}

} // namespace platform
