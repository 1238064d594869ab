// The file names of renderings, the same on every target.
#include "RenderedFile.h"

#include <strings.h>

#include <cstring>
#include <filesystem>

namespace tools {

namespace {

const struct {
    const char *extension;
    render::Format format;
} kExtensions[] = {
    {".pdf", render::Format::kPdf}, {".svg", render::Format::kSvg}, {".png", render::Format::kPng}};

// Where the extension of a rendering's file name begins (its end when it has none).
size_t ExtensionStart(const std::string &name) {
    render::Format format;
    return RenderFormatOf(name, &format) ? name.size() - std::strlen(RenderExtension(format))
                                         : name.size();
}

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

bool DrawsEveryPage(const render::RenderOptions &options) {
    return options.format != render::Format::kPdf && options.page == render::kEveryPage;
}

std::string PageFileName(const std::string &output, int page) {
    const size_t extension = ExtensionStart(output);
    return output.substr(0, extension) + "-" + std::to_string(page) + output.substr(extension);
}

std::vector<std::string> FilesARenderingMayReplace(const std::string &output,
                                                   const render::RenderOptions &options) {
    std::vector<std::string> files = {output};
    if (output == "-" || !DrawsEveryPage(options))
        return files;
    const std::filesystem::path path(output);
    const std::string name = path.filename().string();
    const size_t extension = ExtensionStart(name);
    const std::string stem = name.substr(0, extension) + "-";
    const std::string suffix = name.substr(extension);
    std::error_code failure;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const std::string other = entry->path().filename().string();
        if (other.size() <= stem.size() + suffix.size() ||
            other.compare(0, stem.size(), stem) != 0 ||
            other.compare(other.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // The page number as PageFileName writes it: digits, without a leading zero.
        const std::string number =
            other.substr(stem.size(), other.size() - stem.size() - suffix.size());
        if (number[0] != '0' && number.find_first_not_of("0123456789") == std::string::npos)
            files.push_back((path.parent_path() / other).string());
    }
    return files;
}

} // namespace tools
