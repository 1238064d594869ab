// `nel render FILE.nel -o OUT.pdf|OUT.svg|OUT.png|- [--format F] [--page N] [--dpi D] [-v]
// [--force] [--paper P] [--bleed MM] [--no-crop-marks] [limits]`: the command line of a
// rendering and the rendering itself, written as sleevio-import writes its renderings.
#pragma once

#include "platform/types.h"
#include "render/RenderOptions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace nel {

struct RenderArguments {
    std::string input;
    std::string output;
    render::RenderOptions options;
    // The most bytes of standard input read as the document: --max-input, else the value the
    // caller set before the arguments were read.
    uint64 maxInput = 0;
    bool verbose = false;
    bool force = false; // a PDF or PNG may be written to a terminal
    bool help = false;
};

// Reads the arguments of the command (the first is "render"); false with the reason for a
// usage that cannot work.
bool ParseRenderArguments(const std::vector<std::string> &arguments, RenderArguments *render,
                          std::string *error);
// Draws the document at document (the input, or the copy of standard input) into the output;
// warnings, and under -v the notes and the files written, go to err as "nel: NAME: ...". False
// with the reason when no output was made, and usage when the command line cannot work with
// the document (every page of several on standard output).
bool RenderFile(const RenderArguments &render, const std::string &document, const std::string &name,
                FILE *out, FILE *err, std::string *reason, bool *usage);

} // namespace nel
