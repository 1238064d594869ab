// The checks convert through the platform's text services, the same conversions the filter
// makes: a line is read in a code page exactly when the conversion from it succeeds. The
// detector ranks the code pages; a hand-made order of candidates would favour the code pages
// that read almost any bytes (1252 above all) over the one a text was written in.
#include "EncodingCheck.h"

#include "CharsetDetector.h"
#include "MessageText.h"
#include "platform/text.h"

#include <cstdio>

namespace host {

namespace {

// The array is NUL-terminated after its three bytes, so it can be compared as a C string; the
// count of 3 in DropByteOrderMark must match it.
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// The detector's names for the character sets a Windows code page reads: the ISO sets are read
// by their Windows code page, of which they are the older standard. Sets no Windows ANSI code
// page reads (KOI8-R, EUC-JP, ...) are left out: the detector's answer then counts as none.
const struct {
    // Matched exactly, upper case included, by CodePageOfCharset.
    const char *charset;
    // Several charsets share one code page, so answers are compared by code page and not by name:
    // a line detected as ISO-8859-1 agrees with a whole text detected as WINDOWS-1252.
    unsigned codePage;
} kCharsets[] = {
    {"UTF-8", platform::kCodePageUtf8},
    {"WINDOWS-1250", 1250},
    {"ISO-8859-2", 1250},
    {"WINDOWS-1251", 1251},
    {"ISO-8859-5", 1251},
    {"WINDOWS-1252", platform::kCodePageWestern},
    {"ISO-8859-1", platform::kCodePageWestern},
    {"ISO-8859-15", platform::kCodePageWestern},
    {"WINDOWS-1253", 1253},
    {"ISO-8859-7", 1253},
    {"WINDOWS-1254", 1254},
    {"ISO-8859-9", 1254},
    {"WINDOWS-1255", 1255},
    {"ISO-8859-8", 1255},
    {"WINDOWS-1256", 1256},
    {"ISO-8859-6", 1256},
    {"WINDOWS-1257", 1257},
    {"ISO-8859-13", 1257},
    {"ISO-8859-4", 1257},
    {"WINDOWS-1258", 1258},
    {"TIS-620", 874},
    {"ISO-8859-11", 874},
    {"WINDOWS-874", 874},
    {"SHIFT_JIS", platform::kCodePageJapanese},
    {"GB18030", platform::kCodePageSimplifiedChinese},
    {"GB2312", platform::kCodePageSimplifiedChinese},
    {"GBK", platform::kCodePageSimplifiedChinese},
    {"UHC", platform::kCodePageKorean},
    {"EUC-KR", platform::kCodePageKorean},
    {"BIG5", platform::kCodePageTraditionalChinese},
};

// Only the success of the conversion counts; the converted text is thrown away.
bool ReadsIn(unsigned codePage, const std::string &text) {
    std::u16string units;
    return platform::CodePageToWide(codePage, text.data(), text.size(), &units);
}

bool IsAscii(const std::string &text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for ASCII without
        // the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsSingleByte(unsigned codePage) {
    // UTF-8 has to be ruled out by name, since it is multi-byte without being a double-byte code
    // page.
    return codePage != platform::kCodePageUtf8 && !platform::IsDoubleByteCodePage(codePage);
}

unsigned CodePageOfCharset(const std::string &charset) {
    for (const auto &known : kCharsets) {
        if (charset == known.charset)
            return known.codePage;
    }
    // 0 stands for "no answer" throughout, so it must never become the code page of an entry in
    // the table.
    return 0;
}

// UTF-16 after its mark as UTF-8; false when it is cut short or holds a lone surrogate.
bool Utf16AsUtf8(const std::string &bytes, bool bigEndian, std::string *text) {
    // An even size also guarantees that bytes[i + 1] exists for every i of the loop below.
    if (bytes.size() % 2 != 0)
        return false;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned char first = static_cast<unsigned char>(bytes[i]);
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 give 0x0041 ("A") when little-endian, and 0x4100 when big-endian.
        units += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return platform::WideToCodePage(platform::kCodePageUtf8, units.data(), units.size(), text);
}

// The lines of text, from 1, that codePage cannot read, and those holding other than ASCII.
void CheckLines(const std::string &text, EncodingDecision *decision) {
    // Needs decision->codePage to be settled already. Pure ASCII lines are skipped, and a line
    // goes into at most one of the two lists.
    const std::vector<std::string> lines = SplitLines(text);
    decision->unreadable.clear();
    decision->utf8Lines.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsAscii(lines[i]))
            continue;
        // The UTF-8 test is only for lines the code page does read: in 1252 the bytes C3 A9
        // convert without error, but to two characters, where UTF-8 has the single character é.
        if (!ReadsIn(decision->codePage, lines[i]))
            decision->unreadable.push_back(i + 1);
        else if (IsSingleByte(decision->codePage) && IsUtf8(lines[i]))
            decision->utf8Lines.push_back(i + 1);
    }
}

// The detector's answer for the whole text.
void Detect(EncodingDecision *decision) {
    // The code page can be 0 while the charset is named; DetectorAnswer words that case
    // separately.
    decision->detectedCodePage = DetectCodePage(decision->text, &decision->detectedCharset);
}

std::string Override() {
    return "--codepage N reads it in another";
}

std::string DetectorAnswer(const EncodingDecision &decision) {
    if (decision.detectedCodePage == 0)
        return decision.detectedCharset.empty() ? "the detector has no answer"
                                                : "the detector names " + decision.detectedCharset +
                                                      ", which no Windows code page reads";
    // The two counts stay 0 until MeasureAgreement has run on the decision, so a caller that shows
    // them must run it first.
    return "the detector names " + decision.detectedCharset + " (" +
           CodePageName(decision.detectedCodePage) + ") for the whole text and for " +
           std::to_string(decision.agreeingLines) + " of its " +
           std::to_string(decision.textLines) + " lines beyond ASCII on their own";
}

} // namespace

void MeasureAgreement(EncodingDecision *decision) {
    // Starting from zero lets it run again on the same decision without doubling the counts.
    decision->agreeingLines = decision->textLines = 0;
    for (const std::string &line : SplitLines(decision->text)) {
        if (IsAscii(line))
            continue;
        ++decision->textLines;
        std::string charset;
        // Without the test for 0, a line the detector has no answer for would count as agreeing
        // with a whole text it has no answer for. It also spares the detector run on each line.
        if (decision->detectedCodePage != 0 &&
            DetectCodePage(line, &charset) == decision->detectedCodePage)
            ++decision->agreeingLines;
    }
}

std::vector<std::string> SplitLines(const std::string &bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The bound is inclusive so that a final LF is followed by an empty last line: "a\nb\n" gives
    // "a", "b" and "". Empty input gives one empty line, so the result is never empty.
    while (start <= bytes.size()) {
        const size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool DropByteOrderMark(std::string *bytes) {
    // compare stops at the end of the string, so input shorter than the mark simply does not match
    // and needs no size check.
    if (bytes->compare(0, 3, kUtf8Mark) != 0)
        return false;
    bytes->erase(0, 3);
    return true;
}

bool IsUtf8(const std::string &bytes) {
    return ReadsIn(platform::kCodePageUtf8, bytes);
}

bool TextAfterByteOrderMark(const std::string &bytes, std::string *text, std::string *mark,
                            std::string *reason) {
    *text = bytes;
    mark->clear();
    // Tested on the original bytes, because text may lose its mark in the next step.
    const bool littleEndian = bytes.compare(0, 2, "\xFF\xFE") == 0;
    if (DropByteOrderMark(text)) {
        *mark = "UTF-8";
    } else if (littleEndian || bytes.compare(0, 2, "\xFE\xFF") == 0) {
        *mark = littleEndian ? "UTF-16LE" : "UTF-16BE";
        // The mark is cut off before the conversion; left in, it would become a UTF-8 mark at the
        // start of the text.
        if (!Utf16AsUtf8(bytes.substr(2), !littleEndian, text)) {
            *reason = "it begins with a " + *mark +
                      " byte-order mark, but its text is not whole UTF-16 (cut short, or a "
                      "lone surrogate)";
            return false;
        }
    }
    return true;
}

unsigned DetectCodePage(const std::string &text, std::string *charset) {
    *charset = DetectCharset(text);
    const unsigned codePage = CodePageOfCharset(*charset);
    // Converting a plain "A" probes whether the platform has this code page at all. When it does
    // not, the answer is 0, though charset keeps the detector's name.
    return codePage != 0 && ReadsIn(codePage, "A") ? codePage : 0;
}

// The first rule that applies wins: byte-order mark, pure ASCII, the given code page, valid UTF-8,
// the detector, the fallback. Resetting the decision first keeps nothing from an earlier use.
bool DecideEncoding(const std::string &bytes, unsigned given, unsigned fallback,
                    EncodingDecision *decision, std::string *reason) {
    *decision = EncodingDecision();
    if (!TextAfterByteOrderMark(bytes, &decision->text, &decision->mark, reason))
        return false;
    decision->changed = !decision->mark.empty();
    if (!decision->mark.empty()) {
        decision->basis = EncodingDecision::Basis::kByteOrderMark;
        // Holds for UTF-16 too, whose text has been converted by now. The mark overrides given,
        // which DecisionWarnings reports.
        decision->codePage = platform::kCodePageUtf8;
    } else if (IsAscii(bytes)) {
        decision->basis = EncodingDecision::Basis::kAscii;
        decision->codePage = given != 0 ? given : fallback;
        // No line of an ASCII text can end up in either list, so the line checks are skipped.
        return true;
    } else if (given != 0) {
        // Comes before the UTF-8 test, so UTF-8 bytes with 1252 given stay in 1252; CheckLines
        // then lists those lines in utf8Lines for a warning.
        decision->basis = EncodingDecision::Basis::kGiven;
        decision->codePage = given;
    } else if (IsUtf8(bytes)) {
        decision->basis = EncodingDecision::Basis::kUtf8;
        decision->codePage = platform::kCodePageUtf8;
    } else {
        // The detector sees only text that has no mark, no given code page and is not valid UTF-8.
        Detect(decision);
        decision->basis = decision->detectedCodePage != 0 ? EncodingDecision::Basis::kDetector
                                                          : EncodingDecision::Basis::kFallback;
        decision->codePage =
            decision->detectedCodePage != 0 ? decision->detectedCodePage : fallback;
    }
    // Unreadable lines do not make the function fail. The caller has to look at
    // decision->unreadable, and gets the wording from DecisionWarnings or UnreadableReason.
    CheckLines(decision->text, decision);
    // A given code page is kept even when it fails on some lines; the detector runs here only so
    // that DecisionWarnings can suggest another one.
    if (decision->basis == EncodingDecision::Basis::kGiven && !decision->unreadable.empty())
        Detect(decision);
    return true;
}

std::string CodePageName(unsigned codePage) {
    return codePage == platform::kCodePageUtf8 ? "code page 65001 (UTF-8)"
                                               : "code page " + std::to_string(codePage);
}

std::string LineList(const std::vector<size_t> &numbers) {
    std::string text = numbers.size() == 1 ? "line " : "lines ";
    const size_t shown = numbers.size() < 5 ? numbers.size() : 4;
    for (size_t i = 0; i < shown; ++i)
        text += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > shown)
        text += " and " + std::to_string(numbers.size() - shown) + " more";
    return text;
}

std::string DescribeDecision(const EncodingDecision &decision, bool verbose) {
    const std::string chosen = "read in " + CodePageName(decision.codePage);
    switch (decision.basis) {
    case EncodingDecision::Basis::kAscii:
    case EncodingDecision::Basis::kGiven:
        return std::string();
    case EncodingDecision::Basis::kByteOrderMark:
        return decision.mark == "UTF-8"
                   ? "the UTF-8 byte-order mark at its start makes it UTF-8 (code page 65001); "
                     "it was dropped from the copy the filter reads (with it, no title would "
                     "be read)"
                   : "the " + decision.mark + " byte-order mark at its start makes it UTF-16, " +
                         "converted to UTF-8 (code page 65001) for the copy the filter reads";
    case EncodingDecision::Basis::kUtf8:
        return chosen + ": its bytes are valid UTF-8; " + Override();
    case EncodingDecision::Basis::kDetector:
        // The verbose part prints the agreement counts, so MeasureAgreement must come before this
        // call.
        return chosen + ", the detector's choice (" + decision.detectedCharset + "); " +
               Override() + (verbose ? "; " + DetectorAnswer(decision) : std::string());
    case EncodingDecision::Basis::kFallback:
        return chosen + ", the locale's: " + DetectorAnswer(decision) + "; " + Override();
    }
    // Every basis returns inside the switch; this serves only a value outside the enumeration.
    return std::string();
}

std::vector<std::string> DecisionWarnings(const EncodingDecision &decision, unsigned given) {
    std::vector<std::string> warnings;
    // No warning when the user asked for 65001, since that is what a mark leads to anyway.
    if (decision.basis == EncodingDecision::Basis::kByteOrderMark && given != 0 &&
        given != decision.codePage)
        warnings.push_back("it begins with a " + decision.mark + " byte-order mark, so it is " +
                           "read as UTF-8 (code page 65001), not in the " + CodePageName(given) +
                           " asked for");
    // The lists of lines are turned into warnings only for a given code page; for an automatic
    // choice, UnreadableReason words the refusal.
    if (decision.basis != EncodingDecision::Basis::kGiven)
        return warnings;
    if (!decision.unreadable.empty()) {
        std::string warning = "the text of " + LineList(decision.unreadable) + " is not valid in " +
                              CodePageName(decision.codePage) +
                              ", the code page in use: those characters are lost";
        // Suggested only when the detector has an answer that differs from the code page already
        // in use.
        if (decision.detectedCodePage != 0 && decision.detectedCodePage != decision.codePage)
            warning += "; the detector reads it in " + CodePageName(decision.detectedCodePage) +
                       " (" + decision.detectedCharset + "): import with --codepage " +
                       std::to_string(decision.detectedCodePage);
        warnings.push_back(warning);
    }
    if (!decision.utf8Lines.empty())
        warnings.push_back("the text of " + LineList(decision.utf8Lines) + " is UTF-8, which " +
                           CodePageName(decision.codePage) + " (the code page in use) reads " +
                           "as other characters: import with --codepage 65001");
    return warnings;
}

std::string UnreadableReason(const EncodingDecision &decision) {
    // Expects at least one unreadable line, as LineList would otherwise name none.
    return "the text of " + LineList(decision.unreadable) + " cannot be read in " +
           CodePageName(decision.codePage) +
           (decision.basis == EncodingDecision::Basis::kDetector
                ? ", the detector's choice (" + decision.detectedCharset + ")"
                : ", the locale's (the detector has "
                  "no answer)") +
           ": they would be imported with characters lost; import with --codepage N, N the "
           "code page it was written in";
}

std::string ShownText(const std::string &text, unsigned codePage) {
    // A terminal that is not UTF-8 gets ASCII only; its own character set may lack the text's.
    const bool utf8Terminal = platform::LocaleCodePage() == platform::kCodePageUtf8;
    std::string shown;
    std::u16string units;
    std::string piece;
    // Character by character, so that one byte the code page cannot read leaves the rest
    // readable: a character is at most 4 bytes in any code page read here.
    for (size_t start = 0; start < text.size();) {
        size_t length = 1;
        bool converted = static_cast<unsigned char>(text[start]) < 0x80;
        if (converted) {
            piece.assign(1, text[start]);
        } else if (utf8Terminal) {
            // Tries 1, 2, 3, then 4 bytes and takes the shortest that converts. For C3 A9 in
            // UTF-8, one byte fails and two succeed.
            for (; !converted && length <= 4 && start + length <= text.size(); ++length)
                converted =
                    platform::CodePageToWide(codePage, text.data() + start, length, &units) &&
                    platform::WideToCodePage(platform::kCodePageUtf8, units.data(), units.size(),
                                             &piece);
            // The loop increments length once more after the successful try, so two matching bytes
            // leave it at 3; this brings it back to 2.
            --length;
        }
        if (converted) {
            shown += piece;
            start += length;
            continue;
        }
        // An escape such as \xE9 takes four characters and the NUL, which fits.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[start]));
        shown += escape;
        // Moves on by one byte only, so the next byte is tried afresh as the start of a character.
        ++start;
    }
    // ASCII control bytes were copied unchanged above, and are left for this last step.
    return tools::Printable(shown);
}

std::string NothingReadWarning() {
    return "no title and no track were read: is it a Sleevio project? Its first byte must "
           "begin the line TITLE \"Disc title\", then come NAME \"Name\", COVERBMP cover.jpg "
           "and one line INDEX AT mm:ss:ff \"Track title\" for each track";
}

} // namespace host
