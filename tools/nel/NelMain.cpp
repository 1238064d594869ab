// Argument handling and file input and output of the nel tool; the work is done by the dump
// and the build.
#include "NelMain.h"

#include "NelBuild.h"
#include "NelDump.h"
#include "NelRender.h"
#include "NelText.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>

#ifndef NEL_VERSION
#define NEL_VERSION "unknown"
#endif

namespace nel {

namespace {

const int kExitOk = 0;
const int kExitFailed = 1;
const int kExitUsage = 2;

const char kUsage[] =
    "usage: nel dump [--json] FILE.nel [-o OUT.nel.txt]\n"
    "       nel build FILE.nel.txt [-o OUT.nel]\n"
    "       nel render FILE.nel -o OUT.pdf|OUT.svg|OUT.png [--page N] [--dpi D] [-v]\n"
    "       nel --help | --version\n"
    "\n"
    "dump   prints a native document in the nel text form, one record a line, as the\n"
    "       engine reads it; --json prints JSON Lines instead (one JSON object a line).\n"
    "build  turns the nel text form back into a native document; without -o, FILE.txt\n"
    "       is written as FILE.\n"
    "render draws the document's design records at true size: a PDF page for each page\n"
    "       record, or one page (--page, from 1) as SVG or as PNG at D dots per inch\n"
    "       (--dpi, default 150); -v names substituted fonts and records not drawn.\n"
    "\"-\" names standard input or output. The text form is described in nel(1) and\n"
    "docs/nel-format.md.\n"
    "Exit status: 0 done, 1 failed, 2 bad usage.\n";

bool ReadAll(const std::string &name, FILE *in, std::vector<uint8> *bytes, std::string *error) {
    FILE *file = name == "-" ? in : std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot open '" + name + "': " + std::strerror(errno);
        return false;
    }
    uint8 buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + count);
    const bool failed = std::ferror(file) != 0;
    if (file != in)
        std::fclose(file);
    if (failed) {
        *error = "cannot read '" + name + "'";
        return false;
    }
    return true;
}

// Writes the whole output, or nothing: a file that cannot be written completely is removed.
bool WriteAll(const std::string &name, FILE *out, const void *data, size_t size,
              std::string *error) {
    if (name == "-") {
        if (std::fwrite(data, 1, size, out) != size || std::fflush(out) != 0) {
            *error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    FILE *file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot create '" + name + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) {
        std::remove(name.c_str());
        *error = "cannot write '" + name + "'";
        return false;
    }
    return true;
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

int Usage(FILE *err, const std::string &message) {
    std::fprintf(err, "nel: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

int Failed(FILE *err, const std::string &message) {
    std::fprintf(err, "nel: %s\n", message.c_str());
    return kExitFailed;
}

// Standard input is copied to a temporary file first: the engine reads from files.
bool CopyToTempFile(FILE *in, std::string *path, std::string *error) {
    std::vector<uint8> bytes;
    if (!ReadAll("-", in, &bytes, error))
        return false;
    // The platform names the temporary file in the ANSI code page; the tool opens it by the
    // system's name.
    const std::string directory = platform::TempDirectory();
    std::string ansiPath;
    if (directory.empty() || !platform::CreateTempFile(directory, "nel", &ansiPath) ||
        !platform::SystemFileName(ansiPath.c_str(), path)) {
        *error = "cannot create a temporary file";
        return false;
    }
    return WriteAll(*path, nullptr, bytes.data(), bytes.size(), error);
}

int Dump(const std::string &input, const std::string &output, bool json, FILE *in, FILE *out,
         FILE *err) {
    std::string error;
    std::string path = input;
    if (input == "-" && !CopyToTempFile(in, &path, &error)) {
        if (!path.empty() && path != "-")
            std::remove(path.c_str());
        return Failed(err, error);
    }
    DumpOptions options;
    options.json = json;
    std::string text;
    const bool dumped = DumpFile(path, options, &text, &error);
    if (input == "-")
        std::remove(path.c_str());
    // What was read before a failure is still shown: it tells where the document goes wrong.
    std::string writeError;
    if (!WriteAll(output, out, text.data(), text.size(), &writeError))
        return Failed(err, writeError);
    if (!dumped)
        return Failed(err, (input == "-" ? std::string("<stdin>") : input) + ": " + error);
    return kExitOk;
}

int Build(const std::string &input, const std::string &output, FILE *in, FILE *out, FILE *err) {
    std::vector<uint8> text;
    std::string error;
    if (!ReadAll(input, in, &text, &error))
        return Failed(err, error);
    Document document;
    const std::string name = input == "-" ? "<stdin>" : input;
    if (!ParseText(std::string(text.begin(), text.end()), name,
                   input == "-" ? std::string() : DirectoryOf(input), &document, &error))
        return Failed(err, error);
    std::vector<uint8> bytes;
    if (!BuildDocument(document, &bytes, &error))
        return Failed(err, name + ":" + error);
    if (!WriteAll(output, out, bytes.data(), bytes.size(), &error))
        return Failed(err, error);
    return kExitOk;
}

int Render(const std::vector<std::string> &arguments, FILE *out, FILE *err) {
    RenderArguments render;
    std::string error;
    if (!ParseRenderArguments(arguments, &render, &error))
        return Usage(err, error);
    if (render.help)
        return Print(out, err, kUsage);
    std::string reason;
    if (!RenderFile(render, out, err, &reason))
        return Failed(err, render.input + ": " + reason);
    return kExitOk;
}

} // namespace

int NelMain(const std::vector<std::string> &arguments, FILE *in, FILE *out, FILE *err) {
    if (arguments.empty())
        return Usage(err, "a command is needed");
    const std::string &command = arguments[0];
    if (command == "--help" || command == "-h" || command == "help")
        return Print(out, err, kUsage);
    if (command == "--version")
        return Print(out, err, std::string("nel ") + NEL_VERSION + "\n");
    if (command == "render")
        return Render(arguments, out, err);
    if (command != "dump" && command != "build")
        return Usage(err, "unknown command '" + command + "'");
    bool json = false;
    std::string input;
    std::string output;
    bool haveInput = false;
    bool haveOutput = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            return Print(out, err, kUsage);
        } else if (argument == "--json" && command == "dump") {
            json = true;
        } else if (argument == "-o") {
            if (i + 1 >= arguments.size() || haveOutput)
                return Usage(err, "-o takes one output file");
            output = arguments[++i];
            haveOutput = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Usage(err, "unknown option '" + argument + "'");
        } else if (!haveInput) {
            input = argument;
            haveInput = true;
        } else {
            return Usage(err, "one input file only");
        }
    }
    if (!haveInput)
        return Usage(err, "an input file is needed");
    if (command == "dump")
        return Dump(input, haveOutput ? output : "-", json, in, out, err);
    if (!haveOutput) {
        const std::string suffix = ".txt";
        if (input.size() <= suffix.size() ||
            input.compare(input.size() - suffix.size(), suffix.size(), suffix) != 0)
            return Usage(err, "-o is needed when the input does not end in .txt");
        output = input.substr(0, input.size() - suffix.size());
    }
    return Build(input, output, in, out, err);
}

} // namespace nel
