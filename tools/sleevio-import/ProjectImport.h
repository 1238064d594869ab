// One project through the filter: the checks a host makes before it hands the project over,
// the private copy the tool makes when the filter must read something else than the file
// (an input converted into a project, a byte-order mark dropped, a template chosen),
// HowCompatible, DoImport into a file-backed stream, and the document moved to its destination.
#pragma once

#include "CommandLine.h"
#include "FilterModule.h"
#include "inputs/DiscProject.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace host {

struct ImportJob {
    // Absolute path of the input: a project, a cue sheet, a burner's table, a folder of audio
    // files, a disc image or device (empty with disc for the system's drive).
    std::string project;
    std::vector<std::string> files; // the audio files given together, read as one album
    std::string output;       // absolute path of the document (or of the project written), or "-"
    bool outputNamed = false; // -o named the output
    std::string templatePath; // the template chosen with --template, absolute; or empty
    std::string cover;        // --cover for a converted input, absolute; or empty
    // The files the document is rendered into afterwards (absolute, or "-"), and the page an SVG
    // or PNG shows (render::kEveryPage: every page, a file each): none of the files they may
    // write may be an input of the import either.
    std::vector<std::string> renderings;
    int renderPage = render::kEveryPage;
    bool writeProject = false; // write the project converted from the input, not a document
    bool force = false;        // --force: the project written may replace an existing one
    bool disc = false;         // --disc: the input is a disc or disc image
    int discNumber = 0;        // --disc-number: the one disc of a set to import; 0 for all
    bool allowEmpty = false;   // --allow-empty: an empty project is imported with a warning
    ProjectStyle style;        // --times, --title-format
    ImportLimits limits;
    bool anyCover = false; // a cover need not be a picture
    // The code page the user set (or the system's, where none can be chosen); 0: the tool
    // decides each project's from its bytes.
    unsigned codePage = 0;
    bool verbose = false; // the notes say more (the detector's answer)
};

struct ImportOutcome {
    bool done = false;
    std::string reason; // why it failed, naming the file
    std::vector<std::string> warnings;
    std::vector<std::string> notes; // shown with -v
    // The code page the tool chose for the project and why: shown whenever it is not empty.
    std::string encodingNote;
    // The project was imported in a code page given that cannot read all of its characters.
    bool unreadableCharacters = false;
    // The documents written (one a disc of a set), or the project with --write-project.
    std::vector<std::string> documents;
    // Those of the documents that hold the project's cover picture: their renderings say when
    // it prints blurred.
    std::set<std::string> coverDocuments;
    // It failed because the command line cannot work with this input (exit status 2).
    bool usage = false;
};

// Imports job.project: a Sleevio project as the filter reads it, any other input through the
// converter that claims it (inputs/InputKinds.h), one document a disc. The import runs in the
// project's folder, so that a relative cover path is found beside the project; the current
// directory is restored afterwards. standardOutput receives the document when the output is
// "-".
ImportOutcome ImportProject(FilterModule *module, const ImportJob &job, FILE *standardOutput);

// The filter's compatibility score for the project (HowCompatible), or -1 with the reason.
long CompatibilityScore(FilterModule *module, const std::string &project, std::string *error);

} // namespace host
