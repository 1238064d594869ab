// Argument handling and file input and output of the nel tool; the work is done by the dump
// and the build. Inputs are checked to be regular files before they are opened and read up to
// a limit; outputs go through the tools' output file, which replaces a file only when it is
// complete and never writes over an input.
#include "NelMain.h"

#include "InputFile.h"
#include "MessageText.h"
#include "NelBuild.h"
#include "NelDump.h"
#include "NelRender.h"
#include "NelText.h"
#include "OutputFile.h"
#include "OutputSystem.h"
#include "SizeOption.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

#ifndef NEL_VERSION
#define NEL_VERSION "unknown"
#endif
// The installed description of the text form (the build names it, below the install prefix).
#ifndef NEL_FORMAT_DOC
#define NEL_FORMAT_DOC "nel-format.md"
#endif

namespace nel {

namespace {

const int kExitOk = 0;
const int kExitFailed = 1;
const int kExitUsage = 2;

// The most bytes nel reads from one input unless --max-input says otherwise: far more than
// any document or text, and still little enough memory for a text read whole.
const uint64 kDefaultMaxInput = uint64(1) << 30;

const char kUsage[] =
    "usage: nel dump [--json] [--max-input BYTES] [--max-record BYTES] [--max-ratio N]\n"
    "                FILE.nel [-o OUT.nel.txt]\n"
    "       nel build [--max-input BYTES] [--force] FILE.nel.txt [-o OUT.nel]\n"
    "       nel render FILE.nel -o OUT.pdf|OUT.svg|OUT.png|- [--format pdf|svg|png]\n"
    "                  [--page N] [--dpi D] [-v] [--force]\n"
    "                  [--paper A4|letter] [--bleed MM] [--no-crop-marks]\n"
    "                  [--max-input BYTES] [--max-record BYTES] [--max-ratio N]\n"
    "                  [--max-pixels N] [--max-objects N] [--max-text N] [--max-fonts N]\n"
    "                  [--max-fill N]\n"
    "       nel --help | --version\n"
    "\n"
    "dump   prints a native document in the nel text form, one record a line, as the\n"
    "       engine reads it; --json prints JSON Lines instead (one JSON object a line).\n"
    "       A record larger than --max-record (default 256M), or compressed sections\n"
    "       that unpack into more than --max-ratio (default 200) times the document's\n"
    "       size, stop it as they stop an import.\n"
    "build  turns the nel text form back into a native document; without -o, FILE.txt\n"
    "       is written as FILE.\n"
    "render draws the document's design records at true size: a PDF page for each page\n"
    "       record; SVG, or PNG at D dots per inch (--dpi, default 150): the one page\n"
    "       --page N names (from 1) into OUT, else each page, a document of several\n"
    "       pages into OUT-1.png, OUT-2.png, ... -o - writes a PDF or one page to\n"
    "       standard output (--format, default pdf). -v names substituted fonts,\n"
    "       records not drawn and the files written.\n"
    "       Crop marks stand at the corners of every part (--no-crop-marks: none);\n"
    "       --paper centres each page's parts on A4 or letter paper, --bleed MM draws\n"
    "       the pictures at a part's edge MM (up to 10) past it.\n"
    "       --max-record and --max-ratio stop its reading as they stop a dump; what a\n"
    "       page draws past a budget is left out with a warning: pictures of more than\n"
    "       --max-pixels (default 256M) pixels, more than --max-objects (5000) shapes,\n"
    "       pictures and lines, --max-text (200000) units of text, --max-fonts (64)\n"
    "       faces and sizes, --max-fill (20) times the page's area filled.\n"
    "\"-\" names standard input or output. A native document, a PDF or a PNG is not\n"
    "written to a terminal unless --force is given. An input larger than --max-input\n"
    "(default 1G; K, M and G multiply by 1024) is refused. The text form is described\n"
    "in nel(1) and in " NEL_FORMAT_DOC ".\n"
    "Exit status: 0 done, 1 failed, 2 bad usage.\n";

// The one line under the reason of a command line that cannot work, for the command given.
std::string ShortUsage(const std::string &command) {
    const char *form = command == "dump"    ? "dump [--json] FILE.nel [-o OUT.nel.txt]"
                       : command == "build" ? "build FILE.nel.txt [-o OUT.nel]"
                       : command == "render"
                           ? "render FILE.nel -o OUT.pdf|OUT.svg|OUT.png|- [OPTIONS]"
                           : "dump|build|render FILE [-o OUT] [OPTIONS]";
    return std::string("usage: nel ") + form + "  (see nel --help)\n";
}

struct Options {
    bool json = false;
    bool force = false; // a native document may be written to a terminal
    std::string input;
    std::string output;
    uint64 maxInput = kDefaultMaxInput;
    RecordReadLimits limits = {kDefaultRecordLimit, kDefaultRatioLimit};
};

std::string InputName(const std::string &input) {
    return input == "-" ? std::string("<stdin>") : input;
}

std::string TooLarge(const std::string &input, uint64 limit) {
    return InputName(input) + ": " + InputLimitReason(limit);
}

// Copies from file to the end, at most limit bytes, into bytes or out (one of them).
bool Copy(FILE *file, const std::string &input, uint64 limit, std::vector<uint8> *bytes, FILE *out,
          std::string *error) {
    uint8 buffer[65536];
    uint64 total = 0;
    size_t count;
    errno = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        total += count;
        if (total > limit) {
            *error = TooLarge(input, limit);
            return false;
        }
        if (bytes != nullptr) {
            bytes->insert(bytes->end(), buffer, buffer + count);
        } else if (std::fwrite(buffer, 1, count, out) != count) {
            *error = "a temporary copy of standard input cannot be written: " +
                     tools::SystemReason(errno != 0 ? errno : EIO);
            return false;
        }
    }
    if (std::ferror(file)) {
        *error =
            InputName(input) + ": cannot be read: " + tools::SystemReason(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

bool ReadAll(const std::string &name, FILE *in, uint64 limit, std::vector<uint8> *bytes,
             std::string *error) {
    if (name == "-") {
        tools::UseBinaryMode(in);
        return Copy(in, name, limit, bytes, nullptr, error);
    }
    std::string reason;
    FILE *file = tools::CheckInputFile(name, &reason) ? std::fopen(name.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        *error = name + ": cannot be read: " + (reason.empty() ? std::strerror(errno) : reason);
        return false;
    }
    const bool read = Copy(file, name, limit, bytes, nullptr, error);
    std::fclose(file);
    return read;
}

std::string DirectoryOf(const std::string &path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (platform::IsPathSeparator(path[i - 1]))
            return path.substr(0, i - 1);
    }
    return std::string();
}

// Text for standard output that must arrive whole: a full disk is a failure.
int Print(FILE *out, FILE *err, const std::string &text) {
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0) {
        std::fprintf(err, "nel: cannot write to standard output: %s\n", std::strerror(errno));
        return kExitFailed;
    }
    return kExitOk;
}

// The reason and one usage line, as sleevio-import says it: the whole usage would bury the reason.
int Usage(FILE *err, const std::string &command, const std::string &message) {
    std::fprintf(err, "nel: %s\n%s", tools::Printable(message).c_str(),
                 ShortUsage(command).c_str());
    return kExitUsage;
}

int Failed(FILE *err, const std::string &message) {
    std::fprintf(err, "nel: %s\n", tools::Printable(message).c_str());
    return kExitFailed;
}

// A command line that cannot work, for a reason the usage text does not show.
int Refused(FILE *err, const std::string &message) {
    std::fprintf(err, "nel: %s\n", tools::Printable(message).c_str());
    return kExitUsage;
}

// Binary bytes onto a terminal are noise, as gzip knows: what (a native document, a PDF, a
// PNG) goes there only when --force asks.
bool OntoTerminal(const std::string &output, FILE *out, bool force) {
    return output == "-" && !force && tools::IsTerminal(out);
}

int RefusedOnTerminal(FILE *err, const std::string &what) {
    return Refused(err, what + " is not written to a terminal; redirect standard output into a "
                               "file or a pipe, name a file with -o FILE, or give --force");
}

// Standard input is copied to a temporary file first: the engine reads from files.
bool CopyToTemporaryFile(FILE *in, uint64 limit, std::string *path, std::string *error) {
    std::string reason;
    FILE *file = tools::CreateTemporary(platform::TempDirectory(), "nel-input", path, &reason);
    if (file == nullptr) {
        *error = "a temporary copy of standard input cannot be made: " + reason;
        return false;
    }
    tools::UseBinaryMode(in);
    const bool copied = Copy(in, "-", limit, nullptr, file, error);
    if (std::fclose(file) != 0 && copied) {
        *error =
            "a temporary copy of standard input cannot be written: " + tools::SystemReason(errno);
        return false;
    }
    return copied;
}

// The dump's text into the output file; the first failure is kept for the message.
class OutputSink : public DumpSink {
public:
    explicit OutputSink(tools::OutputFile *file) : m_pFile(file) {}
    bool Write(const std::string &text) override {
        return m_pFile->Write(text.data(), text.size(), &m_sError);
    }
    const std::string &Error() const { return m_sError; }

private:
    tools::OutputFile *m_pFile;
    std::string m_sError;
};

// Removes the temporary copy of standard input when the dump is over.
class InputCopy {
public:
    InputCopy() = default;
    InputCopy(const InputCopy &) = delete;
    InputCopy &operator=(const InputCopy &) = delete;
    ~InputCopy() {
        if (!m_sPath.empty())
            tools::RemoveTemporary(m_sPath);
    }
    std::string m_sPath;
};

int Dump(const Options &options, FILE *in, FILE *out, FILE *err) {
    std::string error;
    InputCopy copy;
    std::string path = options.input;
    if (options.input == "-") {
        if (!CopyToTemporaryFile(in, options.maxInput, &copy.m_sPath, &error))
            return Failed(err, error);
        path = copy.m_sPath;
    } else {
        std::string reason;
        if (!tools::CheckInputFile(path, &reason))
            return Failed(err, path + ": cannot be read: " + reason);
    }
    tools::OutputFile output(options.output, out, tools::OutputFile::kDirect);
    if (!output.Open({options.input}, &error))
        return Failed(err, error);
    DumpOptions dumpOptions;
    dumpOptions.json = options.json;
    dumpOptions.limits = options.limits;
    dumpOptions.maxInput = options.maxInput;
    OutputSink sink(&output);
    const bool dumped = DumpFile(path, dumpOptions, &sink, &error);
    if (!dumped && error.empty())
        return Failed(err, sink.Error());
    // What was read before a failure is still shown: it tells where the document goes wrong.
    std::string writeError;
    if (!output.Commit(&writeError))
        return Failed(err, writeError);
    if (!dumped)
        return Failed(err, InputName(options.input) + ": " + error);
    return kExitOk;
}

int Build(const Options &options, FILE *in, FILE *out, FILE *err) {
    if (OntoTerminal(options.output, out, options.force))
        return RefusedOnTerminal(err, "a native document");
    std::vector<uint8> text;
    std::string error;
    if (!ReadAll(options.input, in, options.maxInput, &text, &error))
        return Failed(err, error);
    Document document;
    const std::string name = InputName(options.input);
    if (!ParseText(std::string(text.begin(), text.end()), name,
                   options.input == "-" ? std::string() : DirectoryOf(options.input), &document,
                   &error))
        return Failed(err, error);
    std::vector<uint8> bytes;
    if (!BuildDocument(document, &bytes, &error))
        return Failed(err, name + ":" + error);
    tools::OutputFile output(options.output, out, tools::OutputFile::kDirect);
    if (!output.Open({options.input}, &error) ||
        !output.Write(bytes.data(), bytes.size(), &error) || !output.Commit(&error))
        return Failed(err, error);
    return kExitOk;
}

// Standard input is copied to a temporary file first, as for a dump: the engine reads files.
int Render(const std::vector<std::string> &arguments, FILE *in, FILE *out, FILE *err) {
    RenderArguments render;
    render.maxInput = kDefaultMaxInput;
    std::string error;
    if (!ParseRenderArguments(arguments, &render, &error))
        return Usage(err, "render", error);
    if (render.help)
        return Print(out, err, kUsage);
    if (render.options.format != render::Format::kSvg &&
        OntoTerminal(render.output, out, render.force))
        return RefusedOnTerminal(
            err, render.options.format == render::Format::kPdf ? "a PDF" : "a PNG picture");
    InputCopy copy;
    std::string path = render.input;
    if (render.input == "-") {
        if (!CopyToTemporaryFile(in, render.maxInput, &copy.m_sPath, &error))
            return Failed(err, error);
        path = copy.m_sPath;
    } else if (!tools::CheckInputFile(path, &error)) {
        return Failed(err, path + ": cannot be read: " + error);
    } else {
        std::error_code unknown;
        const uintmax_t size = std::filesystem::file_size(path, unknown);
        if (!unknown && size > render.maxInput)
            return Failed(err, TooLarge(path, render.maxInput));
    }
    const std::string name = InputName(render.input);
    bool usage = false;
    if (!RenderFile(render, path, name, out, err, &error, &usage))
        return usage ? Refused(err, name + ": " + error) : Failed(err, name + ": " + error);
    return kExitOk;
}

int Run(const std::vector<std::string> &arguments, FILE *in, FILE *out, FILE *err) {
    if (arguments.empty())
        return Usage(err, "", "a command is needed");
    const std::string &command = arguments[0];
    if (command == "--help" || command == "-h" || command == "help")
        return Print(out, err, kUsage);
    if (command == "--version")
        return Print(out, err, std::string("nel ") + NEL_VERSION + "\n");
    if (command == "render")
        return Render(arguments, in, out, err);
    if (command != "dump" && command != "build")
        return Usage(err, "", "unknown command '" + command + "'");
    Options options;
    bool haveInput = false;
    bool haveOutput = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            return Print(out, err, kUsage);
        } else if (argument == "--json" && command == "dump") {
            options.json = true;
        } else if (argument == "--force" && command == "build") {
            options.force = true;
        } else if (argument == "-o") {
            if (i + 1 >= arguments.size() || haveOutput)
                return Usage(err, command, "-o takes one output file");
            options.output = arguments[++i];
            haveOutput = true;
        } else if (argument == "--max-input") {
            if (i + 1 >= arguments.size() || !tools::ParseSize(arguments[i + 1], &options.maxInput))
                return Usage(err, command,
                             "--max-input takes a number of bytes (K, M or G may follow)");
            ++i;
        } else if ((argument == "--max-record" || argument == "--max-ratio") && command == "dump") {
            uint64 *limit =
                argument == "--max-record" ? &options.limits.record : &options.limits.ratio;
            if (i + 1 >= arguments.size() || !tools::ParseSize(arguments[i + 1], limit) ||
                *limit == 0)
                return Usage(err, command,
                             argument + " takes a number above 0 (K, M or G may follow)");
            ++i;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Usage(err, command, "unknown option '" + argument + "'");
        } else if (!haveInput) {
            options.input = argument;
            haveInput = true;
        } else {
            return Usage(err, command, "one input file only");
        }
    }
    if (!haveInput)
        return Usage(err, command, "an input file is needed");
    if (command == "dump") {
        if (!haveOutput)
            options.output = "-";
        return Dump(options, in, out, err);
    }
    if (!haveOutput) {
        const std::string suffix = ".txt";
        const std::string &input = options.input;
        if (input.size() <= suffix.size() ||
            input.compare(input.size() - suffix.size(), suffix.size(), suffix) != 0)
            return Usage(err, command, "-o is needed when the input does not end in .txt");
        options.output = input.substr(0, input.size() - suffix.size());
    }
    return Build(options, in, out, err);
}

} // namespace

int NelMain(const std::vector<std::string> &arguments, FILE *in, FILE *out, FILE *err) {
    // The tool avoids allocations that grow with a hostile input; should one still fail, the
    // run ends with a message and its outputs cleaned up, not with an abort.
    try {
        return Run(arguments, in, out, err);
    } catch (const std::bad_alloc &) {
        return Failed(err, "out of memory");
    } catch (const std::exception &failure) {
        return Failed(err, std::string("internal error: ") + failure.what());
    }
}

} // namespace nel
