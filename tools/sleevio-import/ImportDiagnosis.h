// What the host finds out about a project for itself, since the filter answers a failed import
// with E_FAIL alone: which template the import uses and why, what the filter reads from the
// project, and afterwards the reason the import failed, in words that name the file.
#pragma once

#include "CommandLine.h"
#include "CompanionFile.h"

#include <string>
#include <vector>

namespace host {

// Paths here are ANSI paths, as the filter has them (platform/files.h): the tool tests the files
// the filter opens, and shows them by their system names.
struct ProjectFacts {
    CompanionFile companion;
    // The module's path as the system names it; the default template beside the module (empty
    // when the code page cannot name the module's folder), and the template the filter reads:
    // the one the companion names when the filter takes it, else the default.
    std::string modulePath;
    std::string defaultTemplate;
    std::string templatePath;
    // What the filter's project reader reads: the cover picture path (empty for none), and
    // whether it found a title or a track at all.
    std::string cover;
    bool readSomething = false;
    // Things the user should know although the import goes on (a companion that is ignored).
    std::vector<std::string> warnings;
};

// Inspects the project the filter is handed as projectPath, with the filter layer's own
// functions, in the current directory (the project's folder, where the import runs). The
// project and the module as the system names them; projectText, when not null, holds the
// project file's bytes, which are then read from there rather than from the file again.
ProjectFacts InspectProject(const std::string &projectPath, const std::string *projectText,
                            const std::string &modulePath);

// The reason the import failed, found by reading its inputs again as the module read them,
// with the import's limits. Relative picture paths are looked up from the current directory,
// as the filter opens them.
std::string ExplainFailure(const ProjectFacts &facts, const ImportLimits &limits);

// "<what> cannot be written in the ANSI code page N", and what would make it work.
std::string CodePageReason(const std::string &what);

// An ANSI path as the system names it, for a message.
std::string ShownPath(const std::string &path);

} // namespace host
