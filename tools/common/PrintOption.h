// The values of the options that lay a rendering out for print, the same in both tools:
// --paper NAME and --bleed MM.
#pragma once

#include "render/RenderOptions.h"

#include <string>

namespace tools {

// A paper of render::kPaperSizes by its name, in any case; false for another name.
bool ParsePaper(const std::string &text, render::Paper *paper);
// The paper names, for a message: "A4 or letter".
std::string PaperNames();
// Millimetres from 0 to render::kMaxBleedMillimetres, as points; false for anything else.
bool ParseBleed(const std::string &text, double *points);
// What --bleed takes, for a message: "millimetres from 0 to 10 (2.5, say)".
std::string BleedValues();

} // namespace tools
