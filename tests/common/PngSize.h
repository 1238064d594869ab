// The width and height a PNG's header declares, for the tests of the tools' drawings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace testsupport {

// {0, 0} for bytes that do not begin as a PNG does.
inline std::pair<int, int> PngSize(const std::string &png) {
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    const auto number = [&](size_t at) {
        return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 |
               int(uint8_t(png[at + 2])) << 8 | int(uint8_t(png[at + 3]));
    };
    return {number(16), number(20)};
}

} // namespace testsupport
