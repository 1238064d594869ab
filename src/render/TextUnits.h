// The UTF-16 units of the document's texts and names as the renderer draws them, in UTF-8: a
// unit that is no character of a text becomes U+FFFD, a tab a blank, and the combining marks
// on one character past the most it may carry are left out. What was changed is counted for
// the page's warning and the rendering's note.
#pragma once

#include "platform/types.h"

#include <string>

namespace render {

class TextUnits {
public:
    // Unicode's stream-safe text format (UAX #15) puts no more than this many combining marks
    // on one character; a longer run takes the text shaper time with the square of its length.
    static const size_t kMaxMarksInARow = 30;

    // The units as drawn, for the record they are in.
    std::string Drawn(const std::u16string &units, int32 record);
    // The combining marks the last Drawn left out.
    uint64 LastMarksLeftOut() const { return m_nLastMarks; }
    // Ends a page: the warning for the marks left out on it ("page N: ..."), or nothing.
    std::string EndPage(int page);
    // The note for the units replaced in the whole rendering, or nothing.
    std::string Note() const;

private:
    uint64 m_nLastMarks = 0;
    // Combining marks left out on the page, and the record of the first.
    uint64 m_nMarksLeftOut = 0;
    int32 m_nMarksRecord = 0;
    // Units replaced in the rendering, the first of them and its record.
    uint64 m_nReplaced = 0;
    uint32 m_nFirstReplaced = 0;
    int32 m_nReplacedRecord = 0;
};

} // namespace render
