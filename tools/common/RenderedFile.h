// A native document drawn into a PDF, SVG or PNG file, for `nel render` and the --pdf, --svg
// and --png options of sleevio-import. The file is written as the documents are (OutputFile):
// a rendering that fails leaves nothing behind. Rendering is part of the POSIX build only.
#pragma once

#include "render/RenderOptions.h"

#include <string>
#include <vector>

namespace tools {

struct RenderOutcome {
    bool done = false;
    std::string reason; // why it failed
    std::vector<std::string> warnings;
    std::vector<std::string> notes;
};

// The format an output file name asks for by its extension (.pdf, .svg, .png, in any case);
// false for another name.
bool RenderFormatOf(const std::string &name, render::Format *format);
// The extension of a format's files, with its dot.
const char *RenderExtension(render::Format format);

// Draws the document at document into output ("-" for standard output).
RenderOutcome RenderToFile(const std::string &document, const std::string &output,
                           const render::RenderOptions &options, FILE *standardOutput);

} // namespace tools
