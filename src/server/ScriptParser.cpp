// Registration script parsing: a tokenizer that applies the replacements as it reads, and a
// recursive descent over the tokens with bounded nesting.
#include "server/ScriptParser.h"

#include <cstring>

namespace {

const size_t kMaxScriptBytes = 1024 * 1024;
const int kMaxDepth = 32;

struct Token {
    std::string m_sText;
    bool m_bQuoted = false;
};

char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool SameText(const std::string &a, const char *b) {
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

class CTokenizer {
public:
    CTokenizer(const char *text, const RgsReplacements &replacements)
        : m_pText(text), m_replacements(replacements) {}

    bool Run(std::vector<Token> *tokens) {
        while (true) {
            while (IsSpace(m_pText[m_nPos]))
                ++m_nPos;
            if (m_pText[m_nPos] == '\0')
                return true;
            Token token;
            if (!(m_pText[m_nPos] == '\'' ? Quoted(&token) : Bare(&token)))
                return false;
            tokens->push_back(token);
        }
    }

private:
    bool Quoted(Token *token) {
        token->m_bQuoted = true;
        ++m_nPos;
        while (true) {
            const char c = m_pText[m_nPos];
            if (c == '\0')
                return false;
            if (c == '\'') {
                ++m_nPos;
                if (m_pText[m_nPos] != '\'')
                    return true;
                token->m_sText.push_back('\'');
                ++m_nPos;
            } else if (c == '%') {
                if (!Replace(&token->m_sText))
                    return false;
            } else {
                token->m_sText.push_back(c);
                ++m_nPos;
            }
        }
    }

    bool Bare(Token *token) {
        while (m_pText[m_nPos] != '\0' && !IsSpace(m_pText[m_nPos]) && m_pText[m_nPos] != '\'') {
            if (m_pText[m_nPos] == '%') {
                if (!Replace(&token->m_sText))
                    return false;
            } else {
                token->m_sText.push_back(m_pText[m_nPos++]);
            }
        }
        return true;
    }

    // At a percent sign: %% or %NAME%.
    bool Replace(std::string *out) {
        const char *end = std::strchr(m_pText + m_nPos + 1, '%');
        if (end == nullptr)
            return false;
        const std::string name(m_pText + m_nPos + 1, end);
        m_nPos = static_cast<size_t>(end - m_pText) + 1;
        if (name.empty()) {
            out->push_back('%');
            return true;
        }
        for (const auto &replacement : m_replacements)
            if (SameText(name, replacement.first.c_str())) {
                out->append(replacement.second);
                return true;
            }
        return false;
    }

    const char *m_pText;
    const RgsReplacements &m_replacements;
    size_t m_nPos = 0;
};

class CParser {
public:
    explicit CParser(const std::vector<Token> &tokens) : m_tokens(tokens) {}

    bool Script(std::vector<RgsRoot> *roots) {
        while (m_nNext < m_tokens.size()) {
            RgsRoot root;
            if (!RootName(&root.m_eRoot) || !Punctuation("{") || !Body(&root.m_aEntries, 1))
                return false;
            roots->push_back(root);
        }
        return true;
    }

private:
    const Token *Peek() const { return m_nNext < m_tokens.size() ? &m_tokens[m_nNext] : nullptr; }

    bool IsPunctuation(const Token *token, const char *mark) const {
        return token != nullptr && !token->m_bQuoted && token->m_sText == mark;
    }

    bool Punctuation(const char *mark) {
        if (!IsPunctuation(Peek(), mark))
            return false;
        ++m_nNext;
        return true;
    }

    // A key or value name: any quoted token, or a bare one that is not punctuation.
    bool Name(std::string *name) {
        const Token *token = Peek();
        if (token == nullptr || IsPunctuation(token, "{") || IsPunctuation(token, "}") ||
            IsPunctuation(token, "=") || token->m_sText.empty())
            return false;
        *name = token->m_sText;
        ++m_nNext;
        return true;
    }

    bool RootName(platform::RegistryRoot *root) {
        const Token *token = Peek();
        if (token == nullptr || token->m_bQuoted)
            return false;
        const std::string &name = token->m_sText;
        if (SameText(name, "HKCR") || SameText(name, "HKEY_CLASSES_ROOT"))
            *root = platform::RegistryRoot::ClassesRoot;
        else if (SameText(name, "HKCU") || SameText(name, "HKEY_CURRENT_USER"))
            *root = platform::RegistryRoot::CurrentUser;
        else if (SameText(name, "HKLM") || SameText(name, "HKEY_LOCAL_MACHINE"))
            *root = platform::RegistryRoot::LocalMachine;
        else
            return false;
        ++m_nNext;
        return true;
    }

    // Entries up to and including the closing brace.
    bool Body(std::vector<RgsEntry> *entries, int depth) {
        if (depth > kMaxDepth)
            return false;
        while (!Punctuation("}")) {
            RgsEntry entry;
            if (Peek() == nullptr || !Entry(&entry, depth))
                return false;
            entries->push_back(entry);
        }
        return true;
    }

    bool Keyword(const char *word) {
        const Token *token = Peek();
        if (token == nullptr || token->m_bQuoted || !SameText(token->m_sText, word))
            return false;
        ++m_nNext;
        return true;
    }

    bool Entry(RgsEntry *entry, int depth) {
        if (Keyword("ForceRemove"))
            entry->m_eRule = RgsEntry::kForceRemove;
        else if (Keyword("NoRemove"))
            entry->m_eRule = RgsEntry::kNoRemove;
        else if (Keyword("Delete"))
            entry->m_eRule = RgsEntry::kDelete;
        // A bare "val" is always the keyword, and a value takes no rule.
        if (Keyword("val")) {
            entry->m_bValue = true;
            return entry->m_eRule == RgsEntry::kNormal && Name(&entry->m_sName) &&
                   Punctuation("=") && Data(entry);
        }
        if (!Name(&entry->m_sName))
            return false;
        if (Punctuation("=") && !Data(entry))
            return false;
        return !Punctuation("{") || Body(&entry->m_aEntries, depth + 1);
    }

    bool Data(RgsEntry *entry) {
        const Token *type = Peek();
        if (type == nullptr || type->m_bQuoted || m_nNext + 1 >= m_tokens.size() ||
            !m_tokens[m_nNext + 1].m_bQuoted)
            return false;
        const std::string &text = m_tokens[m_nNext + 1].m_sText;
        bool ok = false;
        if (SameText(type->m_sText, "s")) {
            entry->m_nType = platform::kRegistryString;
            entry->m_sData = text;
            entry->m_sData.push_back('\0');
            ok = text.find('\0') == std::string::npos;
        } else if (SameText(type->m_sText, "d")) {
            uint32 number = 0;
            ok = Number(text, &number);
            entry->m_nType = platform::kRegistryDword;
            for (int i = 0; i < 4; ++i)
                entry->m_sData.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
        } else if (SameText(type->m_sText, "b")) {
            entry->m_nType = platform::kRegistryBinary;
            ok = HexBytes(text, &entry->m_sData);
        }
        entry->m_bHasData = ok;
        m_nNext += 2;
        return ok;
    }

    static int Digit(char c, int base) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (Fold(c) >= 'A' && Fold(c) <= 'F')
            d = Fold(c) - 'A' + 10;
        return d < base ? d : -1;
    }

    // Decimal, or hex after 0x; at most 0xFFFFFFFF.
    static bool Number(const std::string &text, uint32 *value) {
        const bool hex = text.size() > 2 && text[0] == '0' && Fold(text[1]) == 'X';
        const int base = hex ? 16 : 10;
        size_t i = hex ? 2 : 0;
        uint64 n = 0;
        if (i >= text.size())
            return false;
        for (; i < text.size(); ++i) {
            const int d = Digit(text[i], base);
            if (d < 0)
                return false;
            n = n * static_cast<uint64>(base) + static_cast<uint64>(d);
            if (n > 0xFFFFFFFFu)
                return false;
        }
        *value = static_cast<uint32>(n);
        return true;
    }

    static bool HexBytes(const std::string &text, std::string *bytes) {
        if (text.size() % 2 != 0)
            return false;
        for (size_t i = 0; i < text.size(); i += 2) {
            const int high = Digit(text[i], 16);
            const int low = Digit(text[i + 1], 16);
            if (high < 0 || low < 0)
                return false;
            bytes->push_back(static_cast<char>(high * 16 + low));
        }
        return true;
    }

    const std::vector<Token> &m_tokens;
    size_t m_nNext = 0;
};

} // namespace

bool ParseRegistrationScript(const char *script, const RgsReplacements &replacements,
                             std::vector<RgsRoot> *roots) {
    roots->clear();
    if (script == nullptr || std::strlen(script) > kMaxScriptBytes)
        return false;
    std::vector<Token> tokens;
    if (!CTokenizer(script, replacements).Run(&tokens) || !CParser(tokens).Script(roots)) {
        roots->clear();
        return false;
    }
    return true;
}
