// Through UTF-16, as the platform converts every code page.
#include "inputs/InputText.h"

#include "platform/text.h"

namespace host {

// Texts reach UTF-8 here, and the code page's choice is reported in two steps: DecideInputEncoding
// fills a separate disc, said, and TakeEncodingSay later merges it into the disc that was read.
bool InputTextToUtf8(const std::string &text, unsigned codePage, std::string *utf8) {
    // UTF-8 input is copied as it is, without a check that it is well formed.
    if (codePage == platform::kCodePageUtf8) {
        *utf8 = text;
        return true;
    }
    std::u16string units;
    return platform::CodePageToWide(codePage, text.data(), text.size(), &units) &&
           platform::WideToCodePage(platform::kCodePageUtf8, units.data(), units.size(), utf8);
}

bool DecideInputEncoding(const std::string &bytes, unsigned given, bool verbose,
                         EncodingDecision *decision, ConvertedDisc *said, std::string *reason) {
    if (!DecideEncoding(bytes, given, platform::LocaleCodePage(), decision, reason))
        return false;
    // Unreadable text is fatal only when the tool chose the code page; with one given by the user
    // the reading goes on and unreadableCharacters is set below.
    if (given == 0 && !decision->unreadable.empty()) {
        *reason = UnreadableReason(*decision);
        return false;
    }
    if (verbose && decision->basis == EncodingDecision::Basis::kDetector)
        MeasureAgreement(decision);
    // A byte-order mark leaves no choice: only -v tells of it.
    const std::string note = DescribeDecision(*decision, verbose);
    if (decision->basis == EncodingDecision::Basis::kByteOrderMark)
        said->notes.push_back(note);
    else
        said->encodingNote = note;
    const std::vector<std::string> warnings = DecisionWarnings(*decision, given);
    said->warnings.insert(said->warnings.end(), warnings.begin(), warnings.end());
    said->unreadableCharacters = !decision->unreadable.empty();
    return true;
}

// Lists are joined at the front, so warnings A, B in said and C in disc become A, B, C; a second
// call would repeat A and B.
void TakeEncodingSay(const ConvertedDisc &said, ConvertedDisc *disc) {
    disc->encodingNote = said.encodingNote;
    disc->unreadableCharacters = said.unreadableCharacters;
    disc->warnings.insert(disc->warnings.begin(), said.warnings.begin(), said.warnings.end());
    disc->notes.insert(disc->notes.begin(), said.notes.begin(), said.notes.end());
}

} // namespace host
