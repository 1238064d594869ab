// The encoding of a project's (or cue sheet's) bytes before the filter reads them: a byte-order
// mark (UTF-8, or UTF-16, which is converted), bytes that are valid UTF-8, else the code page a
// detector finds; the lines the chosen code page cannot read; and a project from which nothing
// was read.
#pragma once

#include <string>
#include <vector>

namespace host {

// Removes a leading UTF-8 byte-order mark; true when there was one.
bool DropByteOrderMark(std::string *bytes);

// The text of bytes after a byte-order mark: a UTF-8 mark dropped, UTF-16 (little- or
// big-endian) converted to UTF-8; mark gets "UTF-8", "UTF-16LE" or "UTF-16BE", or is empty (and
// text the bytes) without one. False for UTF-16 that is cut or damaged, with the reason.
bool TextAfterByteOrderMark(const std::string &bytes, std::string *text, std::string *mark,
                            std::string *reason);

// The lines of a text split at each LF (a CR before it stays); numbered from 1 in messages.
std::vector<std::string> SplitLines(const std::string &bytes);

// True when the bytes are UTF-8 (strictly: no overlong forms, no surrogates).
bool IsUtf8(const std::string &bytes);

// The code page of the charset the detector finds in text, among those the platform converts
// (1250-1258, 874, 932, 936, 949, 950, 65001); 0 when it has none. charset gets the detector's
// own name for it.
unsigned DetectCodePage(const std::string &text, std::string *charset);

// How the code page of a text was decided.
struct EncodingDecision {
    enum class Basis {
        kAscii,         // every byte is ASCII: any code page reads it alike
        kGiven,         // the code page the user gave, or the system's where none can be chosen
        kByteOrderMark, // a UTF-8 or UTF-16 byte-order mark: UTF-8
        kUtf8,          // the bytes are valid UTF-8
        kDetector,      // the detector's code page, which reads every line
        kFallback,      // the detector has no answer: the code page of the locale
    };
    Basis basis = Basis::kAscii;
    unsigned codePage = 0;
    // The bytes to read in codePage: the file's, a UTF-8 mark dropped, UTF-16 as UTF-8.
    std::string text;
    bool changed = false;
    // What the byte-order mark was ("UTF-8", "UTF-16LE", "UTF-16BE"); empty without one.
    std::string mark;
    // The detector's answer for the whole text (0 and empty for none), and on how many of the
    // lines holding other than ASCII it gives the same answer alone (MeasureAgreement).
    unsigned detectedCodePage = 0;
    std::string detectedCharset;
    size_t agreeingLines = 0;
    size_t textLines = 0;
    // Lines (from 1) that codePage cannot read; with an automatic choice the text is refused.
    std::vector<size_t> unreadable;
    // Lines that are UTF-8 which a single-byte code page given reads as other characters.
    std::vector<size_t> utf8Lines;
};

// Decides the code page of bytes. given is the code page the user set (0: none, the choice is
// the tool's); fallback is the code page used when the detector has no answer. False for UTF-16
// that is cut or damaged, with the reason.
bool DecideEncoding(const std::string &bytes, unsigned given, unsigned fallback,
                    EncodingDecision *decision, std::string *reason);

// Counts the lines of the decision's text beyond ASCII for which the detector, on each line
// alone, gives its answer for the whole text: how sure it is, for -v. It reads each line again.
void MeasureAgreement(EncodingDecision *decision);

// "code page 1252", "code page 65001 (UTF-8)".
std::string CodePageName(unsigned codePage);
// "line 3", "lines 1, 4, 5, 6 and 9 more".
std::string LineList(const std::vector<size_t> &numbers);

// The note on a choice the tool made: what was chosen, why, and how to choose another; with
// verbose, the detector's answer and its agreement. Empty when there is nothing to say.
std::string DescribeDecision(const EncodingDecision &decision, bool verbose);
// The warnings on a given code page: a byte-order mark that overrides it, lines it cannot read
// (and the code page the detector would choose), UTF-8 lines it reads as other characters.
std::vector<std::string> DecisionWarnings(const EncodingDecision &decision, unsigned given);
// The refusal of an automatic choice that cannot read every line.
std::string UnreadableReason(const EncodingDecision &decision);

// A text of the code page given, for a message: UTF-8 (which the messages are written in) where
// it converts, its other bytes escaped as \xHH; control bytes escaped either way.
std::string ShownText(const std::string &text, unsigned codePage);

// The warning for a project from which the filter read no title and no track.
std::string NothingReadWarning();

} // namespace host
