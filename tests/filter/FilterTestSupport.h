// Helpers shared by the filter tests: BSTRs from literals and the filter's lists as plain
// vectors of UTF-16 strings, which GoogleTest compares and prints.
#pragma once

#include "filter/StringList.h"
#include "platform/bstr.h"

#include <string>
#include <vector>

inline platform::BstrHolder MakeBstr(const std::u16string &text) {
    return platform::BstrHolder(
        SysAllocStringLen(platform::AsOle(text.data()), static_cast<uint32>(text.size())));
}

inline std::u16string ToU16(BSTR text) {
    return std::u16string(text == nullptr ? u"" : platform::Units(text), SysStringLen(text));
}

inline std::vector<std::u16string> Elements(const StringList *list) {
    std::vector<std::u16string> elements;
    if (list != nullptr) {
        for (int32 i = 0; i < list->Count(); ++i)
            elements.push_back(ToU16(list->Element(i)));
    }
    return elements;
}

inline std::vector<std::u16string> Elements(const StringList &list) {
    return Elements(&list);
}
