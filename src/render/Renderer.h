// The renderer: a native document of our design records drawn at true size as PDF, SVG or PNG
// (src/render; on POSIX only, and not part of the filter module). It reads the document
// through the record engine, one record at a time, and keeps only what the record being drawn
// needs: memory follows the largest picture, not the document.
#pragma once

#include "render/RenderOptions.h"

#include <string>

namespace render {

// Draws the document at path into sink. False with the reason in error when the document
// cannot be read or drawn (sink may then have received part of an output, which the caller
// discards); report receives warnings and notes either way.
bool RenderDocument(const std::string &path, const RenderOptions &options, OutputSink *sink,
                    RenderReport *report, std::string *error);

} // namespace render
