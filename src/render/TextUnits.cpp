// GLib, which Pango draws with, tells the combining marks (Unicode's categories Mn, Mc, Me).
#include "render/TextUnits.h"

#include "support/Utf8.h"

#include <glib.h>

#include <cstdio>

namespace render {

namespace {

// Noncharacters (U+FDD0 to U+FDEF and the last two of every plane) are not for texts, and
// U+FFFE and U+FFFF are no characters of XML, which an SVG is.
bool IsNoncharacter(uint32 code) {
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

// Units that are no character of a text line: lone surrogates, controls, line and paragraph
// separators (one record is one line), noncharacters.
bool IsReplaced(uint32 code) {
    return (code >= 0xD800 && code < 0xE000) || code < 0x20 || (code >= 0x7F && code < 0xA0) ||
           code == 0x2028 || code == 0x2029 || IsNoncharacter(code);
}

} // namespace

std::string TextUnits::Drawn(const std::u16string &units, int32 record) {
    std::string text;
    text.reserve(units.size());
    size_t marks = 0;
    m_nLastMarks = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32 code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (code == '\t') {
            code = ' ';
        } else if (IsReplaced(code)) {
            if (m_nReplaced++ == 0) {
                m_nFirstReplaced = code;
                m_nReplacedRecord = record;
            }
            code = 0xFFFD;
        }
        marks = g_unichar_ismark(gunichar(code)) ? marks + 1 : 0;
        if (marks > kMaxMarksInARow) {
            if (m_nMarksLeftOut++ == 0)
                m_nMarksRecord = record;
            ++m_nLastMarks;
            continue;
        }
        AppendUtf8(&text, code);
    }
    return text;
}

std::string TextUnits::EndPage(int page) {
    const uint64 marks = m_nMarksLeftOut;
    m_nMarksLeftOut = 0;
    if (marks == 0)
        return std::string();
    return "page " + std::to_string(page) + ": " + std::to_string(marks) +
           " combining marks left out, the first in the text object at record " +
           std::to_string(m_nMarksRecord) + ": a character carries at most " +
           std::to_string(kMaxMarksInARow) + " (Unicode's stream-safe text format)";
}

std::string TextUnits::Note() const {
    if (m_nReplaced == 0)
        return std::string();
    char unit[16];
    std::snprintf(unit, sizeof unit, "U+%04X", m_nFirstReplaced);
    return std::to_string(m_nReplaced) + (m_nReplaced == 1 ? " unit" : " units") +
           " of texts and names that are no characters of a text drawn as U+FFFD, the "
           "replacement character: the first, " +
           unit + ", at record " + std::to_string(m_nReplacedRecord);
}

} // namespace render
