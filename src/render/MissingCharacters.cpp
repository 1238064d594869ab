// Which Debian package of fonts draws a character is told by its block: the Noto families
// cover nearly every script, Chinese, Japanese and Korean in one package of their own, emoji in
// another. Private-use characters mean what a font made for them says, and no package is named.
#include "render/MissingCharacters.h"

#include "support/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace render {

namespace {

// The packages named, in the order a warning names them.
const char *const kPackages[] = {"fonts-noto-cjk", "fonts-noto-color-emoji", "fonts-noto-core"};
const unsigned kCjk = 0, kEmoji = 1, kOtherScripts = 2;

// The blocks of Han, kana, Hangul and their punctuation and forms; of emoji.
const struct {
    uint32 first, last;
    unsigned package;
} kBlocks[] = {
    {0x1100, 0x11FF, kCjk},     {0x2E80, 0x2FDF, kCjk}, {0x2FF0, 0x9FFF, kCjk},
    {0xA960, 0xA97F, kCjk},     {0xAC00, 0xD7FF, kCjk}, {0xF900, 0xFAFF, kCjk},
    {0xFE30, 0xFE4F, kCjk},     {0xFF00, 0xFFEF, kCjk}, {0x20000, 0x3FFFF, kCjk},
    {0x1F000, 0x1FAFF, kEmoji},
};

bool IsPrivateUse(uint32 code) {
    return (code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000;
}

} // namespace

void MissingCharacters::Add(uint32 code) {
    if (IsPrivateUse(code)) {
        m_bPrivateUse = true;
    } else {
        unsigned package = kOtherScripts;
        for (const auto &block : kBlocks)
            if (code >= block.first && code <= block.last)
                package = block.package;
        m_nPackages |= 1u << package;
    }
    if (std::find(m_shown.begin(), m_shown.end(), code) != m_shown.end())
        return;
    if (m_shown.size() < kMaxShown)
        m_shown.push_back(code);
    else
        m_bOthers = true;
}

std::string MissingCharacters::Warning(const std::string &subject) const {
    std::string text = subject + ": no installed font has ";
    for (size_t i = 0; i < m_shown.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, " (U+%04X)", m_shown[i]);
        if (i > 0)
            text += i + 1 == m_shown.size() && !m_bOthers ? " and " : ", ";
        AppendUtf8(&text, m_shown[i]);
        text += number;
    }
    if (m_bOthers)
        text += " and others";
    std::vector<std::string> packages;
    for (unsigned i = 0; i < sizeof kPackages / sizeof kPackages[0]; ++i)
        if (m_nPackages & (1u << i))
            packages.push_back(kPackages[i]);
    if (packages.empty())
        return text + "; characters of Unicode's private use area draw only in a font made for "
                      "them";
    text += "; install a font for them, e.g. ";
    for (size_t i = 0; i < packages.size(); ++i)
        text += (i == 0 ? "" : i + 1 == packages.size() ? " and " : ", ") + packages[i];
    return text;
}

} // namespace render
