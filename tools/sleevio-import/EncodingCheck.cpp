// The checks convert through the platform's text services, the same conversions the filter
// makes: a line is read in a code page exactly when the conversion from it succeeds.
#include "EncodingCheck.h"

#include "platform/text.h"

#include <iterator>

namespace host {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The code pages tried for a line the code page in use cannot read, in this order: UTF-8, 1252
// (which reads every byte), then the double-byte ones.
std::vector<unsigned> Candidates() {
    std::vector<unsigned> candidates = {platform::kCodePageUtf8, platform::kCodePageWestern};
    candidates.insert(candidates.end(), std::begin(platform::kDoubleByteCodePages),
                      std::end(platform::kDoubleByteCodePages));
    return candidates;
}

bool ReadsIn(unsigned codePage, const std::string &text) {
    std::u16string units;
    return platform::CodePageToWide(codePage, text.data(), text.size(), &units);
}

bool IsAscii(const std::string &text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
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

std::string CodePageName(unsigned codePage) {
    return codePage == platform::kCodePageUtf8 ? "code page 65001 (UTF-8)"
                                               : "code page " + std::to_string(codePage);
}

std::string Remedy(unsigned codePage) {
    return "import with --codepage " + std::to_string(codePage) +
           " (or SLEEVIO_CODEPAGE=" + std::to_string(codePage) + ")";
}

bool IsSingleByte(unsigned codePage) {
    return codePage != platform::kCodePageUtf8 && !platform::IsDoubleByteCodePage(codePage);
}

} // namespace

std::vector<std::string> SplitLines(const std::string &bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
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
    if (bytes->compare(0, 3, kByteOrderMark) != 0)
        return false;
    bytes->erase(0, 3);
    return true;
}

bool IsUtf8(const std::string &bytes) {
    return ReadsIn(platform::kCodePageUtf8, bytes);
}

std::vector<std::string> CheckEncoding(const std::string &bytes) {
    std::vector<std::string> warnings;
    const unsigned inUse = platform::AnsiCodePage();
    const std::vector<std::string> lines = SplitLines(bytes);
    std::vector<size_t> unreadable;
    std::vector<size_t> utf8;
    std::string unreadableText;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsAscii(lines[i]))
            continue;
        if (!ReadsIn(inUse, lines[i])) {
            unreadable.push_back(i + 1);
            unreadableText += lines[i] + "\n";
        } else if (IsSingleByte(inUse) && IsUtf8(lines[i])) {
            utf8.push_back(i + 1);
        }
    }
    if (!unreadable.empty()) {
        std::string warning = "the text of " + LineList(unreadable) + " is not valid in " +
                              CodePageName(inUse) + ", the code page in use";
        for (const unsigned candidate : Candidates()) {
            if (candidate != inUse && ReadsIn(candidate, unreadableText)) {
                warning += "; it reads in " + CodePageName(candidate) + ": " + Remedy(candidate);
                break;
            }
        }
        warnings.push_back(warning);
    }
    if (!utf8.empty())
        warnings.push_back("the text of " + LineList(utf8) + " is UTF-8, which " +
                           CodePageName(inUse) + " (the code page in use) reads as other " +
                           "characters: " + Remedy(platform::kCodePageUtf8));
    return warnings;
}

std::string NothingReadWarning() {
    return "no title and no track were read: is it a Sleevio project? Its first byte must "
           "begin the line TITLE \"Disc title\", then come NAME \"Name\", COVERBMP cover.jpg "
           "and one line INDEX AT mm:ss:ff \"Track title\" for each track";
}

} // namespace host
