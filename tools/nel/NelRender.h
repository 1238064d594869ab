// `nel render FILE.nel -o OUT.pdf|OUT.svg|OUT.png [--page N] [--dpi D] [-v]`: the command line
// of a rendering and the rendering itself, written as sleevio-import writes its renderings.
#pragma once

#include "render/RenderOptions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace nel {

struct RenderArguments {
    std::string input;
    std::string output;
    render::RenderOptions options;
    bool verbose = false;
    bool help = false;
};

// Reads the arguments of the command (the first is "render"); false with the reason for a
// usage that cannot work.
bool ParseRenderArguments(const std::vector<std::string> &arguments, RenderArguments *render,
                          std::string *error);
// Draws the document into the output; warnings, and under -v the notes, go to err as
// "nel: FILE: ...". False with the reason when no output was made.
bool RenderFile(const RenderArguments &render, FILE *out, FILE *err, std::string *reason);

} // namespace nel
