// getopt_long does the reading; its own messages are off (opterr) so that the tool words them
// in its usual form. Its state is global: every parse starts it afresh (optind 0). --pdf, --svg
// and --png take a value after "=", or the next argument when it ends in the format's
// extension; alone, they put the rendering beside the document.
#include "CommandLine.h"

#include "PrintOption.h"
#include "RenderedFile.h"
#include "SizeOption.h"
#include "filter/ProjectReader.h"
#include "inputs/DiscProject.h"

#include <algorithm>
#include <getopt.h>

namespace host {

namespace {

// The values getopt_long returns for the long options without a short form.
enum LongOnly {
    // Starting at 256 keeps these values above every character code, so none can equal a short
    // option's letter or the ':' and '?' that getopt_long returns for errors.
    kOptCheck = 256,
    kOptListFilters,
    kOptListTemplates,
    kOptRegister,
    kOptUnregister,
    kOptVersion,
    kOptModule,
    kOptRegistered,
    kOptCodePage,
    kOptCover,
    kOptWriteProject,
    kOptPdf,
    kOptSvg,
    kOptPng,
    kOptAnyCover,
    kOptMaxProject,
    kOptMaxRecord,
    kOptMaxOutput,
    kOptMaxRatio,
    kOptDisc,
    kOptDiscNumber,
    kOptTimes,
    kOptTitleFormat,
    kOptAllowEmpty,
    kOptForce,
    kOptJson,
    kOptPaper,
    kOptBleed,
    kOptNoCropMarks,
};

// The leading ":" makes a missing value its own answer.
const char kShortOptions[] = ":o:d:t:vqh";

// The null third field makes getopt_long return the fourth, which the loop in ParseCommandLine
// matches. An optional_argument value arrives only when attached with "="; TakeRendering looks for
// a detached one itself. The zero entry ends the table, both for getopt_long and for the search in
// LongOptionError.
const option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"directory", required_argument, nullptr, 'd'},
    {"template", required_argument, nullptr, 't'},
    {"verbose", no_argument, nullptr, 'v'},
    {"quiet", no_argument, nullptr, 'q'},
    {"force", no_argument, nullptr, kOptForce},
    {"json", no_argument, nullptr, kOptJson},
    {"help", no_argument, nullptr, 'h'},
    {"check", no_argument, nullptr, kOptCheck},
    {"list-filters", no_argument, nullptr, kOptListFilters},
    {"list-templates", no_argument, nullptr, kOptListTemplates},
    {"register", no_argument, nullptr, kOptRegister},
    {"unregister", no_argument, nullptr, kOptUnregister},
    {"version", no_argument, nullptr, kOptVersion},
    {"module", required_argument, nullptr, kOptModule},
    {"registered", no_argument, nullptr, kOptRegistered},
    {"codepage", required_argument, nullptr, kOptCodePage},
    {"cover", required_argument, nullptr, kOptCover},
    {"write-project", no_argument, nullptr, kOptWriteProject},
    {"pdf", optional_argument, nullptr, kOptPdf},
    {"svg", optional_argument, nullptr, kOptSvg},
    {"png", optional_argument, nullptr, kOptPng},
    {"paper", required_argument, nullptr, kOptPaper},
    {"bleed", required_argument, nullptr, kOptBleed},
    {"no-crop-marks", no_argument, nullptr, kOptNoCropMarks},
    {"any-cover", no_argument, nullptr, kOptAnyCover},
    {"max-project", required_argument, nullptr, kOptMaxProject},
    {"max-record", required_argument, nullptr, kOptMaxRecord},
    {"max-output", required_argument, nullptr, kOptMaxOutput},
    {"max-ratio", required_argument, nullptr, kOptMaxRatio},
    {"disc", no_argument, nullptr, kOptDisc},
    {"disc-number", required_argument, nullptr, kOptDiscNumber},
    {"times", required_argument, nullptr, kOptTimes},
    {"title-format", required_argument, nullptr, kOptTitleFormat},
    {"allow-empty", no_argument, nullptr, kOptAllowEmpty},
    {nullptr, 0, nullptr, 0},
};

// ParseCommandLine looks an option up here and in kActions before it reaches its switch, so these
// options have no case there.
const struct {
    int option;
    render::Format format;
} kRenderings[] = {
    {kOptPdf, render::Format::kPdf},
    {kOptSvg, render::Format::kSvg},
    {kOptPng, render::Format::kPng},
};

// 'h' stands for both -h and --help, since the long option returns the same letter.
const struct {
    int option;
    CommandLine::Action action;
} kActions[] = {
    {kOptCheck, CommandLine::kCheck},
    {kOptListFilters, CommandLine::kListFilters},
    {kOptListTemplates, CommandLine::kListTemplates},
    {kOptRegister, CommandLine::kRegister},
    {kOptUnregister, CommandLine::kUnregister},
    {'h', CommandLine::kHelp},
    {kOptVersion, CommandLine::kVersion},
};

// Must run right after the getopt_long call that returned the option, because it reads the global
// optarg. An attached but empty value, as in --output=, is refused like a missing one; by then
// *value has already been overwritten with the empty text.
bool TakeValue(const char *name, std::string *value, std::string *error) {
    *value = optarg != nullptr ? optarg : "";
    if (value->empty()) {
        *error = std::string("option ") + name + " needs a value";
        return false;
    }
    return true;
}

// The value of a limit option: a number of bytes (K, M or G may follow), or a ratio, above 0.
bool TakeLimit(int option, ImportLimits *limits, std::string *error) {
    // Each row pairs an option with a pointer to the ImportLimits member it sets, so one parse and
    // one message serve all the limits.
    const struct {
        int option;
        const char *name;
        uint64 ImportLimits::*field;
    } kLimits[] = {
        {kOptMaxProject, "--max-project", &ImportLimits::project},
        {kOptMaxRecord, "--max-record", &ImportLimits::record},
        {kOptMaxOutput, "--max-output", &ImportLimits::output},
        {kOptMaxRatio, "--max-ratio", &ImportLimits::ratio},
    };
    for (const auto &limit : kLimits) {
        if (limit.option != option)
            continue;
        uint64 value = 0;
        // The parsed number goes to a local first, so a refused value leaves the limit as it was.
        // Zero is refused even though ParseSize may read it.
        if (optarg == nullptr || !tools::ParseSize(optarg, &value) || value == 0) {
            *error = std::string("option ") + limit.name +
                     " takes a number above 0 (K, M or G may follow)";
            return false;
        }
        limits->*limit.field = value;
    }
    // An option without a row in kLimits also ends here, with nothing stored and no error. A new
    // limit therefore needs its row as well as its enum value, its long option and its case in
    // ParseCommandLine.
    return true;
}

// Why getopt_long refused a long option: no option begins so, several do, or it was given a
// value it does not take.
std::string LongOptionError(const std::string &argument) {
    // For --verbose=1 the sign is at 9, so the name is the 7 characters from position 2,
    // "verbose". Without a sign npos is passed on as the count and takes the rest of the argument.
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
    std::string matches;
    int count = 0;
    for (const option *entry = kLongOptions; entry->name != nullptr; ++entry) {
        // Compares only the first name.size() characters of the entry, so an abbreviation matches
        // every option it begins: --re collects --register and --registered, and is reported as
        // ambiguous with both names.
        if (std::string(entry->name).compare(0, name.size(), name) == 0) {
            matches += std::string(count > 0 ? ", --" : "--") + entry->name;
            ++count;
        }
    }
    // Cutting at the sign leaves the value out of the message: --nope=3 is reported as --nope.
    // With no sign, npos keeps the whole argument.
    if (count == 0)
        return "unknown option " + argument.substr(0, equals);
    if (count > 1)
        return "ambiguous option --" + name + " (" + matches + ")";
    // With a single match, matches holds the option's full name, so --verb=1 is answered with
    // --verbose.
    return "option " + matches + " takes no value";
}

// The + 1 skips the first character of the extension, so the option's name has to equal what
// follows it.
std::string RenderOption(render::Format format) {
    return std::string("--") + (tools::RenderExtension(format) + 1);
}

// A rendering's file: the value after "=", or the next argument (then taken from argv) when
// it ends in the format's extension; none puts the rendering beside the document.
bool TakeRendering(render::Format format, int argc, char *const *argv, CommandLine *line,
                   std::string *error) {
    Rendering rendering = {format, std::string()};
    render::Format named = format;
    // optarg is set only for the attached form, --pdf=FILE. Otherwise the next word is examined
    // but not yet consumed, and one that begins with '-' is left alone: in "--pdf -" the dash
    // remains an input.
    if (optarg != nullptr) {
        rendering.output = optarg;
        if (!tools::RenderFormatOf(rendering.output, &named) || named != format) {
            *error = "option " + RenderOption(format) + " names a file ending in " +
                     tools::RenderExtension(format);
            return false;
        }
    } else if (optind < argc && argv[optind][0] != '-' &&
               tools::RenderFormatOf(argv[optind], &named)) {
        // A drawing's file after the option is meant for it, whatever its extension: no input
        // of an import ends in one.
        if (named != format) {
            *error = "option " + RenderOption(format) + " names a file ending in " +
                     tools::RenderExtension(format);
            return false;
        }
        // Advancing optind consumes the word, so getopt_long resumes after it and it does not end
        // up among the projects.
        rendering.output = argv[optind++];
    }
    // Keeps at most one rendering of each format, whatever the files: "--pdf --pdf=a.pdf" is
    // refused.
    for (const Rendering &other : line->renderings) {
        if (other.format == format) {
            *error = "option " + RenderOption(format) + " is given twice";
            return false;
        }
    }
    line->renderings.push_back(rendering);
    return true;
}

// printGiven has to be passed in because the line cannot show it: --bleed with a value of 0 leaves
// the same field as no --bleed at all.
bool ValidateRenderings(const CommandLine &line, bool printGiven, std::string *error) {
    if (printGiven && line.renderings.empty()) {
        *error = "--paper, --bleed and --no-crop-marks lay out a drawing: they go with --pdf, "
                 "--svg or --png";
        return false;
    }
    for (const Rendering &rendering : line.renderings) {
        const std::string option = RenderOption(rendering.format);
        if (line.action != CommandLine::kImport) {
            *error = option + " goes with an import only";
            return false;
        }
        // One FILE cannot hold the renderings of several projects. With -d it is refused even for
        // a single project.
        if (!rendering.output.empty() && (line.projects.size() > 1 || !line.directory.empty())) {
            *error = option + " FILE names the rendering of one project; give " + option +
                     " alone to put each project's rendering beside its document";
            return false;
        }
        // This holds for a named rendering too: "-o - --pdf=a.pdf" is refused. Without a rendering
        // the loop does not run, and -o - is accepted.
        if (line.output == "-") {
            *error = "a document written to standard output cannot be rendered; give -o FILE";
            return false;
        }
        if (line.writeProject) {
            *error = option + " draws a document; --write-project writes a project";
            return false;
        }
    }
    return true;
}

// Runs after all arguments are read, since its rules combine options that may come in any order.
// The first rule broken supplies the message, so the order of the checks decides which one the
// user sees. actionGiven only chooses whether --help is suggested.
bool Validate(CommandLine *line, bool actionGiven, bool printGiven, std::string *error) {
    const bool imports = line->action == CommandLine::kImport;
    // --disc alone reads the disc in the system's drive.
    const bool needsProjects = (imports && !line->disc) || line->action == CommandLine::kCheck;
    if (needsProjects && line->projects.empty()) {
        *error = actionGiven ? "no project given" : "no project given (try --help)";
        return false;
    }
    // The test of imports matters for --disc, which clears needsProjects but may still be given
    // disc images as inputs.
    if (!needsProjects && !imports && !line->projects.empty()) {
        *error = "this action takes no project";
        return false;
    }
    if (!imports && (!line->output.empty() || !line->directory.empty())) {
        *error = "-o and -d go with an import only";
        return false;
    }
    if (!imports && (!line->templateName.empty() || !line->cover.empty() || line->writeProject)) {
        *error = "--template, --cover and --write-project go with an import only";
        return false;
    }
    // A discNumber of 0 means the option was not given, because ParseCommandLine refuses 0 as a
    // value.
    if (!imports && (line->disc || line->discNumber != 0 || line->allowEmpty)) {
        *error = "--disc, --disc-number and --allow-empty go with an import only";
        return false;
    }
    if (!line->output.empty() && !line->directory.empty()) {
        *error = "-o and -d cannot be given together";
        return false;
    }
    // Both spellings count together, so "-" along with /dev/stdin is refused as two readings of
    // one stream.
    if (std::count_if(line->projects.begin(), line->projects.end(), IsStandardInput) > 1) {
        *error = "standard input (-) can be read once; name the other inputs by their files";
        return false;
    }
    if (line->verbose && line->quiet) {
        *error = "-v and -q cannot be given together";
        return false;
    }
    if (line->json && line->action != CommandLine::kListTemplates &&
        line->action != CommandLine::kCheck && line->action != CommandLine::kListFilters) {
        *error = "--json goes with --list-templates, --check and --list-filters";
        return false;
    }
    return ValidateRenderings(*line, printGiven, error);
}

} // namespace

// Compares the exact text: "./-" is an ordinary file named "-".
bool IsStandardInput(const std::string &input) {
    return input == "-" || input == "/dev/stdin";
}

// Expects a freshly constructed line: projects and renderings are appended to, and fields whose
// options are absent keep their values. After a failure the line may be partly filled.
// getopt_long's global state rules out two parses at the same time.
bool ParseCommandLine(const std::vector<std::string> &arguments, CommandLine *line,
                      std::string *error) {
    // getopt_long takes a writable argv with the program name first; the strings stay ours.
    std::vector<std::string> words(1, "sleevio-import");
    // All words must be in place before their addresses are taken below; growing the vector
    // afterwards could move the strings and leave argv dangling.
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(&word[0]);
    // The closing null is not counted in argc, so argv.size() is argc + 1; the bounds test in the
    // default case below relies on that.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    bool actionGiven = false;
    bool printGiven = false;
    opterr = 0;
    // Zero, rather than 1, makes glibc reset its internal position too, which a parse that failed
    // inside a bundle such as -xv would otherwise leave behind.
    optind = 0;
    for (;;) {
        // Kept to find the refused word in the default case, since optind does not advance while
        // letters of a bundle remain.
        const int previous = optind;
        const int option = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (option == -1)
            break;
        bool isAction = false;
        for (const auto &entry : kActions) {
            if (entry.option != option)
                continue;
            // Repeating the same action is accepted; only a different second one is an error.
            if (actionGiven && line->action != entry.action) {
                *error = "only one of --check, --list-filters, --list-templates, --register, "
                         "--unregister, --help and --version may be given";
                return false;
            }
            line->action = entry.action;
            actionGiven = isAction = true;
        }
        if (isAction)
            continue;
        bool isRendering = false;
        for (const auto &entry : kRenderings) {
            if (entry.option != option)
                continue;
            if (!TakeRendering(entry.format, argc, argv.data(), line, error))
                return false;
            isRendering = true;
        }
        if (isRendering)
            continue;
        // A repeated option overwrites its earlier value here: "-o a -o b" leaves b.
        switch (option) {
        case 'o':
            if (!TakeValue("-o", &line->output, error))
                return false;
            break;
        case 'd':
            if (!TakeValue("-d", &line->directory, error))
                return false;
            break;
        case 't':
            if (!TakeValue("--template", &line->templateName, error))
                return false;
            break;
        case 'v':
            line->verbose = true;
            break;
        case 'q':
            line->quiet = true;
            break;
        case kOptForce:
            line->force = true;
            break;
        case kOptJson:
            line->json = true;
            break;
        case kOptModule:
            if (!TakeValue("--module", &line->modulePath, error))
                return false;
            line->moduleSource = CommandLine::kModulePath;
            break;
        // The last of --module and --registered decides moduleSource. modulePath keeps its text
        // after --registered, so it counts only when moduleSource is kModulePath.
        case kOptRegistered:
            line->moduleSource = CommandLine::kRegistered;
            break;
        case kOptCodePage:
            if (!TakeValue("--codepage", &line->codePage, error))
                return false;
            break;
        case kOptCover:
            if (!TakeValue("--cover", &line->cover, error))
                return false;
            break;
        case kOptWriteProject:
            line->writeProject = true;
            break;
        case kOptPaper:
            printGiven = true;
            if (optarg == nullptr || !tools::ParsePaper(optarg, &line->paper)) {
                *error = "option --paper takes " + tools::PaperNames();
                return false;
            }
            break;
        case kOptBleed:
            printGiven = true;
            if (optarg == nullptr || !tools::ParseBleed(optarg, &line->bleed)) {
                *error = "option --bleed takes " + tools::BleedValues();
                return false;
            }
            break;
        case kOptNoCropMarks:
            printGiven = true;
            line->cropMarks = false;
            break;
        case kOptAnyCover:
            line->anyCover = true;
            break;
        case kOptDisc:
            line->disc = true;
            break;
        case kOptAllowEmpty:
            line->allowEmpty = true;
            break;
        case kOptDiscNumber: {
            const std::string value = optarg != nullptr ? optarg : "";
            // The order protects std::stoi: digits only, and at least one, keep it from throwing,
            // and three at most keep the number well inside an int. "007" gives 7, while "000" and
            // "1000" are refused.
            if (value.empty() || value.size() > 3 ||
                value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) == 0) {
                *error = "option --disc-number takes the number of a disc of the set (1, 2, ...)";
                return false;
            }
            line->discNumber = std::stoi(value);
            break;
        }
        case kOptTimes: {
            const std::string value = optarg != nullptr ? optarg : "";
            if (value != "length" && value != "start") {
                *error = "option --times takes length (each track's length) or start (where "
                         "each track starts on the disc)";
                return false;
            }
            line->style.times = value == "length" ? TrackTimes::kLength : TrackTimes::kStart;
            break;
        }
        case kOptTitleFormat:
            // An empty format fails in TakeValue before CheckTitleFormat is called. A format
            // refused by the second check is already stored in the line.
            if (!TakeValue("--title-format", &line->style.titleFormat, error) ||
                !CheckTitleFormat(line->style.titleFormat, error))
                return false;
            break;
        case kOptMaxProject:
        case kOptMaxRecord:
        case kOptMaxOutput:
        case kOptMaxRatio:
            if (!TakeLimit(option, &line->limits, error))
                return false;
            break;
        // A value can be missing only when the option is the last word, and optind is then already
        // past it. For a bundle the whole word is shown, as in -vo.
        case ':':
            *error =
                std::string("option ") + argv[static_cast<size_t>(optind - 1)] + " needs a value";
            return false;
        default: {
            // An unknown short option is optopt within the argument; anything else names the
            // whole argument (unknown, ambiguous, or given a value it does not take).
            const size_t at = static_cast<size_t>(optind > previous ? optind - 1 : previous);
            // The bound keeps the closing null from being read as a string. For -xv as the first
            // word optind has moved only from 0 to 1, so this yields the program name; that does
            // not begin with "--", and the message correctly falls to optopt, x.
            const std::string argument = at + 1 < argv.size() ? argv[at] : std::string();
            if (argument.compare(0, 2, "--") == 0)
                *error = LongOptionError(argument);
            else
                *error = std::string("unknown option -") + static_cast<char>(optopt);
            return false;
        }
        }
    }
    // getopt_long moved the projects behind the options, in their order.
    for (int i = optind; i < argc; ++i)
        line->projects.push_back(argv[static_cast<size_t>(i)]);
    // Help and version skip the combination rules, so "--help --json" passes. Errors in single
    // options have already ended the parse above.
    if (line->action == CommandLine::kHelp || line->action == CommandLine::kVersion)
        return true;
    return Validate(line, actionGiven, printGiven, error);
}

} // namespace host
