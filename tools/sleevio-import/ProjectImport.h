// One project through the filter: the checks a host makes before it hands the project over,
// HowCompatible, DoImport into a file-backed stream, and the document moved to its destination.
#pragma once

#include "FilterModule.h"

#include <cstdio>
#include <string>
#include <vector>

namespace host {

struct ImportJob {
    std::string project; // absolute path of the .toc file
    std::string output;  // absolute path of the document, or "-" for standard output
};

struct ImportOutcome {
    bool done = false;
    std::string reason; // why it failed, naming the file
    std::vector<std::string> warnings;
};

// Imports job.project. The import runs in the project's folder, so that a relative cover path
// is found beside the project; the current directory is restored afterwards. standardOutput
// receives the document when the output is "-".
ImportOutcome ImportProject(FilterModule *module, const ImportJob &job, FILE *standardOutput);

// The filter's compatibility score for the project (HowCompatible), or -1 with the reason.
long CompatibilityScore(FilterModule *module, const std::string &project, std::string *error);

} // namespace host
