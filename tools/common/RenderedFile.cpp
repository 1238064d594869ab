// The file names of renderings, the same on every target.
#include "RenderedFile.h"

#include <strings.h>

#include <cstring>
#include <filesystem>

namespace tools {

namespace {

// Read in both directions, by RenderFormatOf and RenderExtension, so a format's extension is
// spelled in one place.
const struct {
    const char *extension;
    render::Format format;
} kExtensions[] = {
    {".pdf", render::Format::kPdf}, {".svg", render::Format::kSvg}, {".png", render::Format::kPng}};

// Where the extension of a rendering's file name begins (its end when it has none).
size_t ExtensionStart(const std::string &name) {
    render::Format format;
    // The known extension has the same length in any case: inlay.PNG gives 10 - 4, less than its
    // full size, and the original letters stay in the name.
    return RenderFormatOf(name, &format) ? name.size() - std::strlen(RenderExtension(format))
                                         : name.size();
}

} // namespace

bool RenderFormatOf(const std::string &name, render::Format *format) {
    for (const auto &known : kExtensions) {
        const size_t length = std::char_traits<char>::length(known.extension);
        // Strictly longer, so a name that is nothing but ".pdf" has no format; the test also keeps
        // the subtraction below from wrapping.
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

int PageOfFileName(const std::string &output, const std::string &name) {
    const size_t stem = ExtensionStart(output);
    const size_t extension = output.size() - stem;
    // The length test comes first because the later ones index by it: a page name has at least a
    // dash and one digit more than output. For inlay.svg and inlay-12.svg, stem is 5, extension is
    // 4 and number is "12".
    if (name.size() <= output.size() + 1 || name.compare(0, stem, output, 0, stem) != 0 ||
        name[stem] != '-' || name.compare(name.size() - extension, extension, output, stem) != 0)
        return 0;
    // The number as PageFileName writes it: digits, without a leading zero.
    const std::string number = name.substr(stem + 1, name.size() - extension - stem - 1);
    // Nine digits at most keep std::stoi within a 32-bit int. Refusing a leading zero also leaves
    // 0 free to mean no page.
    if (number.size() > 9 || number[0] == '0' ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(number);
}

std::vector<std::string> FilesARenderingMayReplace(const std::string &output,
                                                   const render::RenderOptions &options) {
    std::vector<std::string> files = {output};
    if (output == "-" || !DrawsEveryPage(options))
        return files;
    const std::filesystem::path path(output);
    const std::string name = path.filename().string();
    // With an error code the iterator does not throw: a folder that cannot be read ends the loop,
    // and the files found so far are returned.
    std::error_code failure;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const std::string other = entry->path().filename().string();
        // The path is rebuilt from output's own parent, not from folder, so a bare inlay.svg
        // yields inlay-1.svg without a leading "./".
        if (PageOfFileName(name, other) != 0)
            files.push_back((path.parent_path() / other).string());
    }
    return files;
}

} // namespace tools
