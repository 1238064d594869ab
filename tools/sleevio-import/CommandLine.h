// The command line of sleevio-import: what to do, the projects and where their documents go,
// how the filter module is found, and the choices an import takes (template, code page, cover).
#pragma once

#include "inputs/DiscProject.h"
#include "platform/types.h"
#include "record/ReadLimits.h"
#include "render/RenderOptions.h"

#include <string>
#include <vector>

namespace host {

// A drawing of an imported document asked for with --pdf, --svg or --png.
struct Rendering {
    render::Format format;
    std::string output; // empty: beside the document, named after it
};

// The bytes of a project file an import takes unless --max-project raises it; the tool also
// reads no more than this of a project or companion file itself.
constexpr uint64 kDefaultMaxProject = uint64(16) << 20;

// What one import may take and make, each a limit a user can raise with its option: far more
// than any real project, template or document needs, so that a hostile one is refused before
// it costs the machine its memory, disk or time.
struct ImportLimits {
    uint64 project = kDefaultMaxProject; // --max-project: bytes of the project file
    uint64 record = kDefaultRecordLimit; // --max-record: bytes of one template record
    uint64 output = uint64(2) << 30;     // --max-output: bytes of the document written
    uint64 ratio = kDefaultRatioLimit;   // --max-ratio: the template's records over its size
};

struct CommandLine {
    enum Action {
        kImport,
        kCheck,
        kListFilters,
        kListTemplates,
        kRegister,
        kUnregister,
        kHelp,
        kVersion
    };
    enum ModuleSource {
        kBesideProgram, // the module beside the program or in its module folder, else the
                        // registered one
        kModulePath,    // --module PATH
        kRegistered,    // --registered
    };
    Action action = kImport;
    ModuleSource moduleSource = kBesideProgram;
    std::string modulePath;
    std::vector<std::string> projects; // "-" (or /dev/stdin): standard input, once
    std::string output;                // -o FILE; "-" for standard output
    std::string directory;             // -d DIR
    std::string templateName;          // -t NAME|PATH
    std::string codePage;              // --codepage N, as given
    std::string cover;                 // --cover FILE, for the inputs converted into projects
    std::vector<Rendering> renderings; // --pdf, --svg, --png
    // How the renderings are laid out for print: --paper, --bleed, --no-crop-marks.
    render::Paper paper = render::Paper::kDocument;
    double bleed = 0; // points
    bool cropMarks = true;
    bool writeProject = false;
    bool verbose = false;
    bool quiet = false;      // -q: no warnings and notes, errors only
    bool force = false;      // --force: replace existing outputs, write a document to a terminal
    bool json = false;       // --json: a listing as one JSON document
    bool anyCover = false;   // --any-cover: a cover need not be a picture
    bool disc = false;       // --disc: the inputs are discs or disc images (none: the drive)
    int discNumber = 0;      // --disc-number N: the one disc of a set to import
    bool allowEmpty = false; // --allow-empty: an empty project is imported, with a warning
    ProjectStyle style;      // --times, --title-format
    ImportLimits limits;
};

// An input that names standard input: "-", or /dev/stdin, which names the same pipe.
bool IsStandardInput(const std::string &input);

// Reads the arguments (without the program name) as getopt_long reads them: options anywhere
// among the projects, bundled short options (-vd DIR), attached values (-oFILE, --output=FILE),
// unique abbreviations of long options, "--" ending the options. False with the reason in
// error for a usage that cannot work.
bool ParseCommandLine(const std::vector<std::string> &arguments, CommandLine *line,
                      std::string *error);

} // namespace host
