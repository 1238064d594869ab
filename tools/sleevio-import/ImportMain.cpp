// The actions of the command line. The filter module is found beside the program or in its
// installed module folder, named with --module, or taken from the registration;
// --list-filters needs no module at all.
#include "ImportMain.h"

#include "CommandLine.h"
#include "FilterModule.h"
#include "FilterRegistry.h"
#include "HostSystem.h"
#include "JsonText.h"
#include "MessageText.h"
#include "OutputSystem.h"
#include "ProgramDirectory.h"
#include "ProjectImport.h"
#include "RenderedFile.h"
#include "TemplateCatalog.h"
#include "UsageText.h"
#include "filter/Placeholders.h"
#include "filter/ProjectReader.h"
#include "inputs/AudioFolder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "record/NeltFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <set>

#ifndef SLEEVIO_IMPORT_VERSION
#define SLEEVIO_IMPORT_VERSION "unknown"
#endif

namespace host {

namespace {

const char kProgram[] = "sleevio-import";

void Say(const Console &console, const std::string &text) {
    std::fprintf(console.err, "%s: %s\n", kProgram, tools::Printable(text).c_str());
}

std::string Absolute(const std::string &path) {
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(FilePath(path), failure);
    return failure ? path : FileName(absolute.lexically_normal());
}

bool FindModule(const CommandLine &line, std::string *path, std::string *error) {
    switch (line.moduleSource) {
    case CommandLine::kModulePath:
        *path = Absolute(line.modulePath);
        return true;
    case CommandLine::kRegistered:
        *path = RegisteredFilterModule();
        if (path->empty())
            *error = "no import filter is registered (see --register)";
        return !path->empty();
    case CommandLine::kBesideProgram:
        break;
    }
    *path = tools::FindModuleFile(ModuleFileName());
    if (!path->empty())
        return true;
    *path = RegisteredFilterModule();
    if (path->empty()) {
        std::string folders;
        for (const std::string &folder : tools::ModuleDirectories())
            folders += (folders.empty() ? "" : " nor in ") + folder;
        if (folders.empty())
            folders = "the program's folder, which is unknown,";
        *error = std::string("no filter module: ") + ModuleFileName() + " is not in " + folders +
                 " and none is registered; name it with --module PATH";
    }
    return !path->empty();
}

bool LoadModule(const CommandLine &line, FilterModule *module, const Console &console) {
    std::string path;
    std::string error;
    if (!FindModule(line, &path, &error)) {
        Say(console, error);
        return false;
    }
    if (!module->Load(path, &error)) {
        Say(console, "cannot load the filter module " + path + ": " + error);
        return false;
    }
    return true;
}

int ListFilters(const CommandLine &line, const Console &console) {
    std::vector<std::string> problems;
    const std::vector<RegisteredFilter> filters = ListRegisteredFilters(&problems);
    for (const std::string &problem : problems) {
        if (!line.quiet)
            Say(console, "warning: " + problem);
    }
    if (line.json) {
        std::string json = "{\"filters\":[";
        for (size_t i = 0; i < filters.size(); ++i) {
            const RegisteredFilter &filter = filters[i];
            json += std::string(i > 0 ? "," : "") +
                    "{\"type\":" + tools::JsonString(filter.typeName) +
                    ",\"pattern\":" + tools::JsonString(filter.extensions) +
                    ",\"filter\":" + std::to_string(filter.filterId) +
                    ",\"hive\":" + tools::JsonString(filter.hive) +
                    ",\"class\":" + tools::JsonString(filter.classId) +
                    ",\"module\":" + tools::JsonString(filter.modulePath) + "}";
        }
        std::fprintf(console.out, "%s]}\n", json.c_str());
        return 0;
    }
    if (filters.empty()) {
        std::fprintf(console.out, "no import filters are registered\n");
        return 0;
    }
    const char *headings[] = {"TYPE", "PATTERN", "FILTER", "HIVE", "MODULE"};
    std::vector<std::vector<std::string>> rows;
    rows.push_back(std::vector<std::string>(std::begin(headings), std::end(headings)));
    for (const RegisteredFilter &filter : filters)
        rows.push_back({filter.typeName, filter.extensions, std::to_string(filter.filterId),
                        filter.hive, filter.modulePath});
    std::vector<size_t> widths(5, 0);
    for (const auto &row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    for (const auto &row : rows) {
        std::string text;
        for (size_t i = 0; i < row.size(); ++i)
            text += i + 1 < row.size() ? row[i] + std::string(widths[i] - row[i].size() + 2, ' ')
                                       : row[i];
        std::fprintf(console.out, "%s\n", tools::Printable(text).c_str());
    }
    return 0;
}

int Register(const CommandLine &line, const Console &console) {
    FilterModule module;
    if (!LoadModule(line, &module, console))
        return 1;
    const bool doRegister = line.action == CommandLine::kRegister;
    const HRESULT result = module.Register(doRegister);
    // The module says only whether it worked: a hive that cannot be read says more (a
    // damaged machine hive sends a registration to the user's).
    std::vector<std::string> problems;
    ListRegisteredFilters(&problems);
    if (FAILED(result)) {
        std::string reason = result == E_ACCESSDENIED ? ", access denied" : "";
        for (const std::string &problem : problems)
            reason += "; " + problem;
        Say(console, std::string(doRegister ? "registering " : "unregistering ") + module.Path() +
                         " failed (" + HresultText(result) + reason + ")");
        return 1;
    }
    for (const std::string &problem : problems) {
        if (!line.quiet)
            Say(console, "warning: " + problem);
    }
    std::fprintf(console.out, "%s %s\n", doRegister ? "registered" : "unregistered",
                 tools::Printable(module.Path()).c_str());
    return 0;
}

int Check(const CommandLine &line, const Console &console) {
    FilterModule module;
    if (!LoadModule(line, &module, console))
        return 1;
    int status = 0;
    std::string json;
    for (const std::string &project : line.projects) {
        std::string error;
        const long score = CompatibilityScore(&module, Absolute(project), &error);
        if (line.json) {
            json += std::string(json.empty() ? "" : ",") +
                    "{\"project\":" + tools::JsonString(project) +
                    (score < 0 ? ",\"error\":" + tools::JsonString(error)
                               : ",\"score\":" + std::to_string(score)) +
                    "}";
            status = score < 0 ? 1 : status;
            continue;
        }
        if (score < 0) {
            Say(console, project + ": " + error);
            status = 1;
        } else {
            std::string ansi;
            if (score == 0 && !line.quiet &&
                platform::AnsiFileName(Absolute(project).c_str(), &ansi) &&
                ansi.size() > kMaxNamedPath)
                Say(console, project + ": warning: its path has " + std::to_string(ansi.size()) +
                                 " bytes, more than the " + std::to_string(kMaxNamedPath) +
                                 " the filter takes");
            std::fprintf(console.out, "%s: %ld\n", tools::Printable(project).c_str(), score);
        }
    }
    if (line.json)
        std::fprintf(console.out, "{\"projects\":[%s]}\n", json.c_str());
    return status;
}

std::string OutputPath(const CommandLine &line, const std::string &project) {
    if (line.output == "-")
        return line.output;
    if (!line.output.empty())
        return Absolute(line.output);
    std::filesystem::path output = FilePath(Absolute(project));
    if (!line.directory.empty())
        output = FilePath(Absolute(line.directory)) / output.filename();
    return FileName(
        output.replace_extension(line.writeProject ? kProjectExtension : CNeltFile::kExtension));
}

// The same file, however the two paths are written: through links of the folders too.
std::string FileIdentity(const std::string &path) {
    std::error_code failure;
    const std::filesystem::path canonical =
        std::filesystem::weakly_canonical(FilePath(path), failure);
    return FileName(failure ? FilePath(path).lexically_normal() : canonical);
}

// One input of the run as the user named it: a project, a cue sheet, a folder, a disc image,
// or the audio files of one folder named together, which are read as one album.
struct NamedInput {
    std::string name;               // as given: the file, or the folder of the audio files
    std::vector<std::string> files; // the audio files, absolute
};

// A name as given, without the separator a shell's completion leaves after a folder.
std::string WithoutTrailingSeparator(std::string name) {
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\'))
        name.pop_back();
    return name;
}

// The inputs of the command line: audio files (by their content) gathered by their folder, at
// the place of the first of them; --disc alone stands for the system's drive.
std::vector<NamedInput> NamedInputs(const CommandLine &line) {
    std::vector<NamedInput> inputs;
    if (line.projects.empty() && line.disc)
        inputs.push_back({std::string(), {}});
    std::map<std::string, size_t> albums;
    for (const std::string &given : line.projects) {
        const std::string name = WithoutTrailingSeparator(given);
        std::error_code failure;
        if (line.disc || IsStandardInput(name) ||
            !std::filesystem::is_regular_file(FilePath(name), failure) ||
            !IsAudioFile(Absolute(name))) {
            inputs.push_back({name, {}});
            continue;
        }
        std::string folder = FileName(FilePath(name).parent_path());
        folder = folder.empty() ? "." : folder;
        const auto found = albums.emplace(Absolute(folder), inputs.size());
        if (found.second)
            inputs.push_back({folder, {}});
        inputs[found.first->second].files.push_back(Absolute(name));
    }
    return inputs;
}

// The document of an input: beside it, named after it; "disc" for the system's drive. Standard
// input has no folder to write beside: its document goes to standard output, or with -d to
// DIR/stdin.nel.
std::string InputOutputPath(const CommandLine &line, const NamedInput &input) {
    if (IsStandardInput(input.name))
        return line.output.empty() && line.directory.empty() ? std::string("-")
                                                             : OutputPath(line, "stdin");
    return OutputPath(line, input.name.empty() ? std::string("disc") : input.name);
}

// The name of an output in messages.
std::string ShownOutput(const std::string &output) {
    return output == "-" ? std::string("standard output") : output;
}

// The name of an input in messages.
std::string ShownInput(const std::string &name) {
    return name.empty()            ? std::string("disc")
           : IsStandardInput(name) ? std::string("standard input")
                                   : name;
}

// Standard input read into a file of a private folder, named stdin.toc: the filter reads
// projects from files named so, and the converters judge the bytes by their content. Read to
// at most --max-project bytes; removed with the folder, also on a signal.
class StandardInputCopy {
public:
    StandardInputCopy() = default;
    StandardInputCopy(const StandardInputCopy &) = delete;
    StandardInputCopy &operator=(const StandardInputCopy &) = delete;
    ~StandardInputCopy() {
        for (const std::string &path : {m_sPath, m_sFolder}) {
            if (path.empty())
                continue;
            std::error_code ignored;
            std::filesystem::remove(FilePath(path), ignored);
            tools::KeepOnSignal(path);
        }
    }

    bool Read(FILE *in, uint64 limit, std::string *error) {
        std::string reason;
        if (!CreatePrivateDirectory(&m_sFolder, &reason)) {
            *error = "cannot create a private temporary folder: " + reason;
            return false;
        }
        tools::RemoveOnSignal(m_sFolder);
        m_sPath =
            FileName(FilePath(m_sFolder) / FilePath(std::string("stdin") + kProjectExtension));
        tools::RemoveOnSignal(m_sPath);
        FILE *file = std::fopen(m_sPath.c_str(), "wb");
        if (file == nullptr) {
            *error = "a copy of standard input cannot be made: " + tools::SystemReason(errno);
            return false;
        }
        tools::UseBinaryMode(in);
        char step[65536];
        uint64 total = 0;
        size_t count = 0;
        bool written = true;
        errno = 0;
        while (written && total <= limit && (count = std::fread(step, 1, sizeof step, in)) > 0) {
            total += count;
            written = std::fwrite(step, 1, count, file) == count;
        }
        const int failure = errno != 0 ? errno : EIO;
        const bool unread = std::ferror(in) != 0;
        written = std::fclose(file) == 0 && written;
        if (unread) {
            *error = "standard input cannot be read: " + tools::SystemReason(failure);
            return false;
        }
        if (total > limit) {
            *error = "standard input has more than the project limit of " + std::to_string(limit) +
                     " bytes (--max-project BYTES raises it)";
            return false;
        }
        if (!written) {
            *error = "a copy of standard input cannot be written: " + tools::SystemReason(failure);
            return false;
        }
        return true;
    }
    const std::string &Path() const { return m_sPath; }

private:
    std::string m_sFolder;
    std::string m_sPath;
};

// What a rendering of the run draws: the format, the page, the layout for print (--paper,
// --bleed, --no-crop-marks), and the document read as the template was (--max-record and
// --max-ratio apply).
render::RenderOptions RenderingOptions(const CommandLine &line, render::Format format) {
    render::RenderOptions options;
    options.format = format;
    options.page = line.renderPage;
    options.limits.record = line.limits.record;
    options.limits.ratio = line.limits.ratio;
    options.paper = line.paper;
    options.bleed = line.bleed;
    options.cropMarks = line.cropMarks;
    return options;
}

// The file a rendering of document goes to: the one named ("-": standard output), else beside
// the document; a drawing of every page of several writes its pages beside that name.
std::string RenderingPath(const Rendering &rendering, const std::string &document) {
    if (rendering.output == "-")
        return rendering.output;
    return rendering.output.empty() ? FileName(FilePath(document).replace_extension(
                                          tools::RenderExtension(rendering.format)))
                                    : Absolute(rendering.output);
}

// Two projects of the batch that would write the same file: the second would replace the
// first's document, or a drawing of one a page of the other's drawing of every page, whose
// number of pages is known only once it is drawn; so the batch is refused before anything is
// written.
bool FindOutputClash(const CommandLine &line, const std::vector<NamedInput> &inputs,
                     std::string *error) {
    std::map<std::string, std::string> writers;
    struct Drawing {
        std::string identity; // of its file
        std::string file;
        std::string project;
    };
    std::vector<Drawing> drawings; // of every page
    for (const NamedInput &input : inputs) {
        const std::string &project = input.name;
        const std::string output = InputOutputPath(line, input);
        if (output == "-")
            continue;
        const auto entry = writers.emplace(FileIdentity(output), project);
        if (!entry.second) {
            *error = entry.first->second + " and " + project + " would both be written to " +
                     output + "; import them into different folders (-d) or one at a time";
            return false;
        }
        for (const Rendering &rendering : line.renderings) {
            const std::string file = RenderingPath(rendering, output);
            if (tools::DrawsEveryPage(RenderingOptions(line, rendering.format)))
                drawings.push_back({FileIdentity(file), file, project});
        }
    }
    for (const Drawing &drawing : drawings) {
        for (const Drawing &other : drawings) {
            const int page = tools::PageOfFileName(drawing.identity, other.identity);
            if (page == 0)
                continue;
            *error = drawing.project + " and " + other.project + " would both be drawn into " +
                     other.file + " (page " + std::to_string(page) +
                     " of the first's drawing); import them into different folders (-d) or one " +
                     "at a time, or draw one page with --page N";
            return false;
        }
    }
    return true;
}

// --codepage N for this run: a number the platform's conversions know.
bool ChooseCodePage(const std::string &value, CodePageChoice *choice, std::string *error) {
    unsigned number = 0;
    size_t digits = 0;
    while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9' && number <= 65535)
        number = number * 10 + unsigned(value[digits++] - '0');
    std::u16string probe;
    if (digits != value.size() || number == 0 || number > 65535 ||
        !platform::CodePageToWide(number, "A", 1, &probe)) {
        *error = "--codepage " + value +
                 ": not a code page this system converts; give a Windows code page number "
                 "such as 1252, 65001 (UTF-8), 932 or 936";
        return false;
    }
    return choice->Choose(number, error);
}

int ListTemplatesAction(const CommandLine &line, const Console &console) {
    std::string modulePath;
    std::string error;
    if (!FindModule(line, &modulePath, &error)) {
        Say(console, error);
        return 1;
    }
    const std::vector<TemplateEntry> entries = ListTemplates(modulePath, line.limits);
    if (line.json) {
        std::string json = "{\"templates\":[";
        for (size_t i = 0; i < entries.size(); ++i) {
            const TemplateEntry &entry = entries[i];
            std::string placeholders;
            for (const std::string &name : entry.placeholders)
                placeholders += (placeholders.empty() ? "" : ",") + tools::JsonString(name);
            json += std::string(i > 0 ? "," : "") + "{\"name\":" + tools::JsonString(entry.name) +
                    ",\"kind\":" + tools::JsonString(entry.kind) +
                    ",\"default\":" + (entry.isDefault ? "true" : "false") +
                    ",\"readable\":" + (entry.readable ? "true" : "false") +
                    ",\"description\":" + tools::JsonString(entry.description) +
                    ",\"path\":" + tools::JsonString(entry.path) + ",\"placeholders\":[" +
                    placeholders + "]}";
        }
        std::fprintf(console.out, "%s]}\n", json.c_str());
        return 0;
    }
    if (entries.empty())
        std::fprintf(console.out, "no templates found\n");
    for (const TemplateEntry &entry : entries) {
        std::fprintf(console.out, "%s (%s%s)\n    %s\n    %s\n", entry.name.c_str(), entry.kind,
                     entry.isDefault ? ", default" : "", entry.description.c_str(),
                     entry.path.c_str());
        if (!entry.placeholders.empty()) {
            std::string names;
            for (const std::string &name : entry.placeholders)
                names += " " + name;
            std::fprintf(console.out, "    placeholders:%s\n", names.c_str());
        }
    }
    return 0;
}

void ShowProgress(const Console &console, size_t done, size_t total, const std::string &name) {
    if (!console.progress || total < 2)
        return;
    if (done == total)
        std::fprintf(console.err, "\r\033[K");
    else
        std::fprintf(console.err, "\r\033[K[%zu/%zu] %s", done + 1, total,
                     tools::Printable(name).c_str());
    std::fflush(console.err);
}

// Draws the document of an import into each rendering asked for, telling when the project's
// cover, if it holds it, prints blurred; false when one failed, with usage set when the command
// line cannot work with the document. What the drawings of the document warn alike (a page's
// lines past their box, the cover) is said once.
bool RenderDocument(const CommandLine &line, const std::string &project,
                    const std::string &document, bool cover, const Console &console,
                    std::set<std::string> *said, bool *usage) {
    bool rendered = true;
    std::set<std::string> warned;
    for (const Rendering &rendering : line.renderings) {
        const std::string output = RenderingPath(rendering, document);
        render::RenderOptions options = RenderingOptions(line, rendering.format);
        if (cover)
            options.coverName = kCoverKey;
        const tools::RenderOutcome outcome =
            tools::RenderToFile(document, output, options, console.out);
        for (const std::string &warning : outcome.warnings) {
            if (!line.quiet && warned.insert(warning).second)
                Say(console, project + ": warning: " + warning);
        }
        // What the drawings note alike (the faces substituted) is said once a run.
        for (const std::string &note : outcome.notes) {
            if (line.verbose && said->insert(note).second)
                Say(console, project + ": note: " + note);
        }
        if (!outcome.done) {
            // A file that cannot be written is named by the reason already.
            const bool named = outcome.reason.compare(0, output.size() + 2, output + ": ") == 0;
            Say(console,
                project + ": " +
                    (named ? outcome.reason
                           : "cannot render " +
                                 (output == "-" ? std::string("to standard output") : output) +
                                 ": " + outcome.reason));
            rendered = false;
            *usage = *usage || outcome.usage;
        } else if (line.verbose) {
            for (const std::string &file : outcome.files)
                Say(console, project + " -> " + ShownOutput(file));
        }
    }
    return rendered;
}

int Import(const CommandLine &line, const Console &console) {
    std::string error;
    // Audio files named together are one input: -o may name its one document.
    const std::vector<NamedInput> inputs = NamedInputs(line);
    if (!line.output.empty() && inputs.size() > 1) {
        Say(console, "-o names the output of one project; use -d DIR for several");
        std::fprintf(console.err, "usage: %s [OPTIONS] PROJECT%s...  (see --help)\n", kProgram,
                     kProjectExtension);
        return 2;
    }
    if (!FindOutputClash(line, inputs, &error)) {
        Say(console, error);
        return 2;
    }
    // A native document, a PDF and a PNG are binary: onto a terminal they are noise, as gzip
    // knows.
    const std::string advice = " is not written to a terminal; redirect standard output into a "
                               "file or a pipe, name a file with -o FILE, or give --force";
    for (const NamedInput &input : inputs) {
        if (InputOutputPath(line, input) == "-" && console.outTerminal && !line.writeProject &&
            !line.force) {
            Say(console, "a native document" + advice);
            return 2;
        }
    }
    for (const Rendering &rendering : line.renderings) {
        if (rendering.output == "-" && rendering.format != render::Format::kSvg &&
            console.outTerminal && !line.force) {
            Say(console, (rendering.format == render::Format::kPdf ? "a PDF" : "a PNG picture") +
                             std::string(advice));
            return 2;
        }
    }
    StandardInputCopy standardInput;
    for (const NamedInput &input : inputs) {
        if (IsStandardInput(input.name) &&
            !standardInput.Read(console.in, line.limits.project, &error)) {
            Say(console, error);
            return 1;
        }
    }
    int mode = 0;
    std::string why;
    if (!line.cover.empty() &&
        tools::KindOfPath(line.cover, &mode, &why) == tools::PathKind::kMissing) {
        Say(console, "the cover picture " + line.cover + " given with --cover " +
                         (why.empty() ? "does not exist" : "cannot be read: " + why));
        return 2;
    }
    if (!line.directory.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(FilePath(line.directory), failure);
        if (failure) {
            Say(console, "cannot create the folder " + line.directory + ": " + failure.message());
            return 1;
        }
    }
    FilterModule module;
    if (!LoadModule(line, &module, console))
        return 1;
    std::string templatePath;
    if (!line.templateName.empty()) {
        const TemplateChoice choice = ResolveTemplate(line.templateName, module.Path(), line.limits,
                                                      line.writeProject, &templatePath, &error);
        if (choice != TemplateChoice::kFound) {
            Say(console, error);
            return choice == TemplateChoice::kUnknown ? 2 : 1;
        }
    }
    const size_t total = inputs.size();
    size_t imported = 0;
    bool usage = false;         // an input the command line cannot work with
    std::set<std::string> said; // the notes of the drawings said so far
    size_t unreadable = 0;      // imported with characters their code page could not read
    for (size_t i = 0; i < total; ++i) {
        const std::string project = ShownInput(inputs[i].name);
        ShowProgress(console, i, total, project);
        ImportJob job;
        job.project = inputs[i].name.empty()            ? std::string()
                      : IsStandardInput(inputs[i].name) ? standardInput.Path()
                                                        : Absolute(inputs[i].name);
        job.files = inputs[i].files;
        job.output = InputOutputPath(line, inputs[i]);
        job.outputNamed = !line.output.empty();
        job.disc = line.disc;
        job.discNumber = line.discNumber;
        job.allowEmpty = line.allowEmpty;
        job.style = line.style;
        job.templatePath = templatePath;
        job.cover = line.cover.empty() ? std::string() : Absolute(line.cover);
        for (const Rendering &rendering : line.renderings)
            job.renderings.push_back(RenderingPath(rendering, job.output));
        job.renderPage = line.renderPage;
        job.writeProject = line.writeProject;
        job.force = line.force;
        job.limits = line.limits;
        job.anyCover = line.anyCover;
        job.codePage = GivenCodePage();
        job.verbose = line.verbose;
        const ImportOutcome outcome = ImportProject(&module, job, console.out);
        const bool speaks =
            !outcome.done ||
            (!line.quiet && (!outcome.warnings.empty() || !outcome.encodingNote.empty())) ||
            (line.verbose && !outcome.notes.empty());
        if (console.progress && total > 1 && speaks)
            std::fprintf(console.err, "\r\033[K");
        if (!outcome.encodingNote.empty() && !line.quiet)
            Say(console, project + ": note: " + outcome.encodingNote);
        for (const std::string &warning : outcome.warnings) {
            if (!line.quiet)
                Say(console, project + ": warning: " + warning);
        }
        for (const std::string &note : outcome.notes) {
            if (line.verbose)
                Say(console, project + ": note: " + note);
        }
        if (!outcome.done) {
            Say(console, project + ": " + outcome.reason);
            usage = usage || outcome.usage;
            continue;
        }
        unreadable += outcome.unreadableCharacters ? 1 : 0;
        bool rendered = true;
        for (const std::string &document : outcome.documents) {
            if (line.verbose)
                Say(console, project + " -> " + document);
            rendered =
                RenderDocument(line, project, document, outcome.coverDocuments.count(document) != 0,
                               console, &said, &usage) &&
                rendered;
        }
        if (rendered)
            ++imported;
    }
    ShowProgress(console, total, total, std::string());
    if (total > 1 && !line.quiet)
        Say(console, std::to_string(imported) + " of " + std::to_string(total) +
                         " projects imported" +
                         (unreadable > 0 ? " (" + std::to_string(unreadable) +
                                               " with characters their code page cannot read)"
                                         : std::string()));
    return usage ? 2 : imported == total ? 0 : 1;
}

int RunAction(const CommandLine &line, const Console &console) {
    switch (line.action) {
    case CommandLine::kHelp:
        std::fputs(kUsageText, console.out);
        return 0;
    case CommandLine::kVersion:
        std::fprintf(console.out, "%s %s\n", kProgram, SLEEVIO_IMPORT_VERSION);
        return 0;
    case CommandLine::kListFilters:
        return ListFilters(line, console);
    case CommandLine::kListTemplates:
        return ListTemplatesAction(line, console);
    case CommandLine::kRegister:
    case CommandLine::kUnregister:
        return Register(line, console);
    case CommandLine::kCheck:
        return Check(line, console);
    case CommandLine::kImport:
        break;
    }
    return Import(line, console);
}

int Run(const std::vector<std::string> &arguments, const Console &console) {
    CommandLine line;
    std::string error;
    CodePageChoice codePage;
    if (!ParseCommandLine(arguments, &line, &error) ||
        (!line.codePage.empty() && !ChooseCodePage(line.codePage, &codePage, &error))) {
        Say(console, error);
        std::fprintf(console.err, "usage: %s [OPTIONS] PROJECT%s...  (see --help)\n", kProgram,
                     kProjectExtension);
        return 2;
    }
    // -q keeps the terminal quiet of the progress line too.
    Console shown = console;
    shown.progress = console.progress && !line.quiet;
    int status = RunAction(line, shown);
    // What was printed must have arrived: a listing into a full disk is a failure.
    if (line.output != "-" && (std::fflush(console.out) != 0 || std::ferror(console.out))) {
        Say(console, std::string("cannot write to standard output: ") + std::strerror(errno));
        status = 1;
    }
    return status;
}

} // namespace

int ImportMain(const std::vector<std::string> &arguments, const Console &console) {
    // Allocations that grow with a hostile input are avoided; should one still fail, the run
    // ends with a message, its temporary files removed, not with an abort.
    try {
        return Run(arguments, console);
    } catch (const std::bad_alloc &) {
        Say(console, "out of memory");
        return 1;
    } catch (const std::exception &failure) {
        Say(console, std::string("internal error: ") + failure.what());
        return 1;
    }
}

} // namespace host
