// ANSI text to BSTR and back for the filter. Conversion is all or nothing on the platform, so
// a text with a byte the code page cannot read is converted one character at a time.
#include "filter/AnsiText.h"

#include "platform/text.h"

#include <new>

namespace {

const char16_t kReplacementCharacter = 0xFFFD;
// The longest character of any ANSI code page, in bytes (UTF-8).
const size_t kMaxCharBytes = 4;

void ConvertByCharacter(const char *text, size_t length, std::u16string *units) {
    std::u16string character;
    size_t pos = 0;
    while (pos < length) {
        size_t size = 1;
        while (size <= kMaxCharBytes && pos + size <= length &&
               !platform::AnsiToWide(text + pos, size, &character))
            ++size;
        if (size > kMaxCharBytes || pos + size > length) {
            units->push_back(kReplacementCharacter);
            ++pos;
        } else {
            units->append(character);
            pos += size;
        }
    }
}

} // namespace

bool AnsiToBstr(const char *text, size_t length, platform::BstrHolder *out) {
    try {
        std::u16string units;
        if (!platform::AnsiToWide(text, length, &units)) {
            units.clear();
            ConvertByCharacter(text, length, &units);
        }
        if (units.size() > 0xFFFFFFF0u)
            return false;
        BSTR result =
            SysAllocStringLen(platform::AsOle(units.data()), static_cast<uint32>(units.size()));
        if (result == nullptr)
            return false;
        out->Reset(result);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool BstrToAnsiPath(BSTR text, size_t maxBytes, std::string *path) {
    path->clear();
    const uint32 length = SysStringLen(text);
    for (uint32 i = 0; i < length; ++i) {
        if (text[i] == 0)
            return false;
    }
    try {
        if (!platform::WideToAnsi(text == nullptr ? u"" : platform::Units(text), length, path) ||
            path->size() > maxBytes) {
            path->clear();
            return false;
        }
        return true;
    } catch (const std::bad_alloc &) {
        path->clear();
        return false;
    }
}
