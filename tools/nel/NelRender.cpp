// The output's extension chooses the format, --format that of standard output; --page goes
// with one-page formats and --dpi with PNG, so an option that would change nothing is refused
// rather than ignored.
#include "NelRender.h"

#include "MessageText.h"
#include "PrintOption.h"
#include "RenderedFile.h"
#include "SizeOption.h"
#include "record/NeltFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace nel {

namespace {

// A whole number from 1 to INT_MAX.
bool ParseCount(const std::string &text, int *value) {
    // An empty text leaves *end at 0 just as a full match does, so it is tested apart. "12x" and
    // "1.5" stop at a character that is not 0 and are refused. A number too big for long sets
    // errno, which is why errno is cleared first; one that fits long but not int fails the INT_MAX
    // test. *value is written only on success.
    char *end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || errno != 0 || number < 1 || number > INT_MAX)
        return false;
    *value = int(number);
    return true;
}

// The format --format names: pdf, svg or png, as the extensions are named.
bool ParseFormat(const std::string &text, render::Format *format) {
    for (const render::Format known :
         {render::Format::kPdf, render::Format::kSvg, render::Format::kPng}) {
        // The + 1 steps over the dot, so ".pdf" is compared as "pdf". The comparison is exact:
        // "PDF" does not match.
        if (text == tools::RenderExtension(known) + 1) {
            *format = known;
            return true;
        }
    }
    return false;
}

// A resolution from kMinDpi to kMaxDpi, both included; fractions such as 72.5 are taken.
bool ParseDpi(const std::string &text, double *value) {
    char *end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The range is written as a negated "inside" test because strtod also reads "nan", for which
    // every comparison is false: it is refused here, where "number < min || number > max" would
    // let it through. An overflow gives infinity and fails the upper bound, so errno is not
    // needed.
    if (text.empty() || *end != 0 || !(number >= render::kMinDpi && number <= render::kMaxDpi))
        return false;
    *value = number;
    return true;
}

// A name sleevio-import takes as a project or cue sheet, by its extension in any case.
bool IsImportInput(const std::string &name) {
    for (const char *extension : {".toc", ".cue"}) {
        // The size test keeps the pointer inside the name and asks for at least one character
        // before the extension: "a.cue" matches, ".cue" alone does not.
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, extension) == 0)
            return true;
    }
    return false;
}

// The limits a user may raise, each a number above 0 (K, M and G multiply by 1024).
struct LimitOption {
    const char *name;
    // Points into the caller's RenderArguments, so a parsed number lands directly in the field it
    // limits.
    uint64 *value;
};

} // namespace

// Reads the arguments in one pass, then checks the options against each other, so that their order
// on the command line does not matter. On false, *error holds the reason and *render may be partly
// filled.
bool ParseRenderArguments(const std::vector<std::string> &arguments, RenderArguments *render,
                          std::string *error) {
    // Whether an option was given is kept apart from its value: the checks after the loop need it,
    // and a value equal to the default would not show it.
    bool pageGiven = false;
    bool dpiGiven = false;
    bool formatGiven = false;
    render::RenderOptions &options = render->options;
    options.page = render::kEveryPage;
    const LimitOption limits[] = {
        {"--max-input", &render->maxInput},         {"--max-record", &options.limits.record},
        {"--max-ratio", &options.limits.ratio},     {"--max-pixels", &options.budget.pixels},
        {"--max-objects", &options.budget.objects}, {"--max-text", &options.budget.textUnits},
        {"--max-fonts", &options.budget.fonts},     {"--max-fill", &options.budget.fillPages},
    };
    // arguments[0] is the command itself.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Except for the limits, which have their own message, an option that lacks its value
        // matches no branch of its own and ends as "unknown or incomplete".
        const bool hasValue = i + 1 < arguments.size();
        const LimitOption *limit = nullptr;
        for (const LimitOption &known : limits) {
            if (argument == known.name)
                limit = &known;
        }
        if (limit != nullptr) {
            if (!hasValue || !tools::ParseSize(arguments[i + 1], limit->value) ||
                *limit->value == 0) {
                *error = argument + " takes a number above 0 (K, M or G may follow)";
                return false;
            }
            ++i;
        } else if (argument == "-o" && hasValue && render->output.empty()) {
            // The next argument is taken whatever it starts with, which lets "-o -" name standard
            // output. A second -o fails the empty() test above and is refused as an option.
            render->output = arguments[++i];
        } else if (argument == "--page" && hasValue) {
            pageGiven = true;
            if (!ParseCount(arguments[++i], &render->options.page)) {
                *error = "--page takes a page number from 1";
                return false;
            }
        } else if (argument == "--format" && hasValue) {
            formatGiven = true;
            if (!ParseFormat(arguments[++i], &options.format)) {
                *error = "--format takes pdf, svg or png";
                return false;
            }
        } else if (argument == "--dpi" && hasValue) {
            dpiGiven = true;
            if (!ParseDpi(arguments[++i], &render->options.dpi)) {
                *error = "--dpi takes a resolution from 1 to 2400";
                return false;
            }
        } else if (argument == "--paper" && hasValue) {
            if (!tools::ParsePaper(arguments[++i], &options.paper)) {
                *error = "--paper takes " + tools::PaperNames();
                return false;
            }
        } else if (argument == "--bleed" && hasValue) {
            if (!tools::ParseBleed(arguments[++i], &options.bleed)) {
                *error = "--bleed takes " + tools::BleedValues();
                return false;
            }
        } else if (argument == "--no-crop-marks") {
            options.cropMarks = false;
        } else if (argument == "-v" || argument == "--verbose") {
            render->verbose = true;
        } else if (argument == "--force") {
            render->force = true;
        } else if (argument == "--help" || argument == "-h") {
            // Help ends the parse before the input and output are checked, so "render --help"
            // succeeds alone. The caller must test help before it uses the other fields.
            render->help = true;
            return true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            *error = "unknown or incomplete option '" + argument + "'";
            return false;
        } else if (render->input.empty()) {
            // A lone "-" arrives here as the input, since the option test above asks for more than
            // one character.
            render->input = argument;
        } else {
            *error = "one input file only";
            return false;
        }
    }
    if (render->input.empty()) {
        *error = "an input file is needed";
        return false;
    }
    // Standard output takes a PDF unless --format names another format.
    if (formatGiven && render->output != "-") {
        *error = "--format goes with -o -: a file's extension names its format";
        return false;
    }
    // For a file, RenderFormatOf sets options.format from the extension; for "-" it is not called
    // and the format stays as --format or the default left it. The two checks below read that
    // format, so they must come after this.
    if (render->output != "-" &&
        (render->output.empty() || !tools::RenderFormatOf(render->output, &options.format))) {
        *error = "-o names the output, ending in .pdf, .svg or .png, or - for standard output";
        return false;
    }
    // "--page 2 -o -" without --format is refused here too, as standard output then takes a PDF.
    if (pageGiven && render->options.format == render::Format::kPdf) {
        *error = "a PDF holds every page: --page goes with .svg or .png";
        return false;
    }
    if (dpiGiven && render->options.format != render::Format::kPng) {
        *error = "--dpi goes with a .png output";
        return false;
    }
    return true;
}

// document is the path that is read and name is what messages show; they differ for standard
// input, where document is the temporary copy and name is "<stdin>".
bool RenderFile(const RenderArguments &render, const std::string &document, const std::string &name,
                FILE *out, FILE *err, std::string *reason, bool *usage) {
    const tools::RenderOutcome outcome =
        tools::RenderToFile(document, render.output, render.options, out);
    // Warnings are printed whether or not the drawing succeeded, and without -v, as they tell of a
    // result that may lack something.
    for (const std::string &warning : outcome.warnings)
        std::fprintf(err, "nel: %s: warning: %s\n", name.c_str(), warning.c_str());
    if (render.verbose) {
        for (const std::string &note : outcome.notes)
            std::fprintf(err, "nel: %s: %s\n", name.c_str(), note.c_str());
        for (const std::string &file : outcome.files)
            std::fprintf(err, "nel: %s -> %s\n", name.c_str(),
                         tools::Printable(file == "-" ? "standard output" : file).c_str());
    }
    *reason = outcome.reason;
    // What a person has before an import is a project or a cue sheet: say how it is drawn.
    if (outcome.reason == CNeltFile::kNotNativeText && IsImportInput(document))
        *reason += "; a project or cue sheet is imported first: sleevio-import " +
                   tools::Printable(name) + " --pdf";
    *usage = outcome.usage;
    // *reason and *usage are set on either outcome; the caller reads them only after false, where
    // *usage chooses between the exit status of bad usage and that of a failure.
    return outcome.done;
}

} // namespace nel
