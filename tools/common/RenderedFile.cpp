// The file names of renderings, the same on every target.
#include "RenderedFile.h"

#include <strings.h>

namespace tools {

namespace {

const struct {
    const char *extension;
    render::Format format;
} kExtensions[] = {
    {".pdf", render::Format::kPdf}, {".svg", render::Format::kSvg}, {".png", render::Format::kPng}};

} // namespace

bool RenderFormatOf(const std::string &name, render::Format *format) {
    for (const auto &known : kExtensions) {
        const size_t length = std::char_traits<char>::length(known.extension);
        if (name.size() > length &&
            strcasecmp(name.c_str() + name.size() - length, known.extension) == 0) {
            *format = known.format;
            return true;
        }
    }
    return false;
}

const char *RenderExtension(render::Format format) {
    for (const auto &known : kExtensions) {
        if (known.format == format)
            return known.extension;
    }
    return "";
}

} // namespace tools
