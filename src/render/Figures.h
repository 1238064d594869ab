// Numbers as the renderer's warnings and notes show them.
#pragma once

#include <cstdio>
#include <string>

namespace render {

// A value rounded to a whole number ("1e+20" never: a value of any size is written out).
inline std::string Number(double value) {
    char text[320];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace render
