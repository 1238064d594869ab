// A bleed is a plain decimal number: no unit, no sign, no exponent, the same in every locale.
#include "PrintOption.h"

#include <strings.h>

#include <cstdio>

namespace tools {

bool ParsePaper(const std::string &text, render::Paper *paper) {
    for (const render::PaperSize &size : render::kPaperSizes) {
        if (strcasecmp(text.c_str(), size.name) == 0) {
            *paper = size.paper;
            return true;
        }
    }
    return false;
}

std::string PaperNames() {
    std::string names;
    const size_t count = sizeof render::kPaperSizes / sizeof render::kPaperSizes[0];
    for (size_t i = 0; i < count; ++i)
        names += std::string(i == 0          ? ""
                             : i + 1 < count ? ", "
                                             : " or ") +
                 render::kPaperSizes[i].name;
    return names;
}

bool ParseBleed(const std::string &text, double *points) {
    // Read by hand: strtod would take the locale's decimal point, an exponent and "inf".
    double millimetres = 0;
    double scale = 1;
    bool point = false;
    size_t digits = 0;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && digits < 12) {
            ++digits;
            if (point)
                millimetres += (scale /= 10) * (c - '0');
            else
                millimetres = millimetres * 10 + (c - '0');
        } else {
            return false;
        }
    }
    if (digits == 0 || millimetres > render::kMaxBleedMillimetres)
        return false;
    *points = millimetres * render::kPointsPerMillimetre;
    return true;
}

std::string BleedValues() {
    char text[64];
    std::snprintf(text, sizeof text, "millimetres from 0 to %g (2.5, say)",
                  render::kMaxBleedMillimetres);
    return text;
}

} // namespace tools
