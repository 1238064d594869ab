// The characters of a text that no face on the machine has, gathered as its lines are drawn,
// for the one warning that names them: the first few, each once, and the fonts to install.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace render {

class MissingCharacters {
public:
    // A warning names at most this many characters; it says there are others.
    static const size_t kMaxShown = 5;

    void Add(uint32 code);
    bool Empty() const { return m_shown.empty(); }
    // The warning for the text the subject names: "the front cover's title: no installed font
    // has 桜 (U+685C), の (U+306E); install a font for them, e.g. fonts-noto-cjk".
    std::string Warning(const std::string &subject) const;

private:
    std::vector<uint32> m_shown;
    bool m_bOthers = false;
    // The font packages of the characters added, by their index in the table of scripts.
    unsigned m_nPackages = 0;
    bool m_bPrivateUse = false;
};

} // namespace render
