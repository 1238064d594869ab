// A native document drawn into PDF, SVG or PNG files, for `nel render` and the --pdf, --svg
// and --png options of sleevio-import. Each file is written as the documents are (OutputFile):
// a rendering that fails leaves none of its files behind. Rendering is part of the POSIX build
// only.
//
// Which files: a PDF, or the one page --page names, goes to the output named. An SVG or PNG
// without --page draws every page: a document of one page into the output named, one of
// several pages into NAME-1.EXT, NAME-2.EXT, ... beside it (PageFileName), one file a page.
// Standard output takes one page only.
#pragma once

#include "render/RenderOptions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tools {

// The most files a drawing of every page writes: each is a temporary file until the last page
// is drawn. A document of more pages is drawn as a PDF, or a page at a time.
constexpr int kMaxPageFiles = 32;

struct RenderOutcome {
    bool done = false;
    std::string reason; // why it failed
    // It failed because the command line cannot work with the document: every page of one of
    // several pages asked for on standard output, or of one of more than kMaxPageFiles pages.
    bool usage = false;
    std::vector<std::string> warnings;
    std::vector<std::string> notes;
    std::vector<std::string> files; // written, as named ("-" for standard output)
};

// The format an output file name asks for by its extension (.pdf, .svg, .png, in any case);
// false for another name.
bool RenderFormatOf(const std::string &name, render::Format *format);
// The extension of a format's files, with its dot.
const char *RenderExtension(render::Format format);

// True when the options draw every page, each into a file of its own.
bool DrawsEveryPage(const render::RenderOptions &options);
// The file of page (from 1) of a drawing of several pages into output: "-N" before its
// extension, which keeps its case (inlay.PNG: inlay-2.PNG).
std::string PageFileName(const std::string &output, int page);
// The page whose file name is in a drawing of every page into output (name is
// PageFileName(output, N)), or 0 when it is none.
int PageOfFileName(const std::string &output, const std::string &name);
// The files a drawing into output may replace, for a check against the inputs before anything
// is drawn, when the number of pages is not known yet: output and, for a drawing of every
// page, each file beside it that a page of it would be written to (NAME-N.EXT, of any N).
std::vector<std::string> FilesARenderingMayReplace(const std::string &output,
                                                   const render::RenderOptions &options);

// Draws the document at document into output ("-" for standard output), into several files
// when the options draw every page of a document of several pages.
RenderOutcome RenderToFile(const std::string &document, const std::string &output,
                           const render::RenderOptions &options, FILE *standardOutput);

} // namespace tools
