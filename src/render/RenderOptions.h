// What a rendering makes (the output format, the page, the resolution) and what it tells the
// person who asked for it: warnings about the document and, for -v, notes on what was done.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace render {

enum class Format { kPdf, kSvg, kPng };

// The resolutions a PNG may be drawn at, and the default.
const double kMinDpi = 1;
const double kMaxDpi = 2400;
const double kDefaultDpi = 150;

struct RenderOptions {
    Format format = Format::kPdf;
    // The page an SVG or a PNG shows, from 1; a PDF holds every page.
    int page = 1;
    // Pixels per inch of a PNG; PDF and SVG are drawn in points.
    double dpi = kDefaultDpi;
};

// Where the output's bytes go.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual bool Write(const unsigned char *data, size_t size) = 0;
};

struct RenderReport {
    // Things in the document that were not drawn as the records say, one sentence each.
    std::vector<std::string> warnings;
    // What was done in a way the person may want to know: substituted fonts, records passed
    // over.
    std::vector<std::string> notes;
};

} // namespace render
