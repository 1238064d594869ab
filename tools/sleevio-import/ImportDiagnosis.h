// What the host finds out about a project for itself, since the filter answers a failed import
// with E_FAIL alone: which template the import uses and why, and afterwards the reason the
// import failed, in words that name the file.
#pragma once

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
    // the one the companion names when that file exists, else the default.
    std::string modulePath;
    std::string defaultTemplate;
    std::string templatePath;
    // Things the user should know although the import goes on (a companion that is ignored).
    std::vector<std::string> warnings;
};

// <module folder>/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel, named by the texts of
// the module's string table, of the module's ANSI path.
std::string DefaultTemplatePathOf(const std::string &modulePath);

// The project and the module as the system names them.
ProjectFacts InspectProject(const std::string &projectPath, const std::string &modulePath);

// The reason the import of the project failed. Relative picture paths are looked up from the
// current directory, as the filter opens them.
std::string ExplainFailure(const std::string &projectPath, const ProjectFacts &facts);

// The project path as the BSTR the host hands to the filter (UTF-16 of its ANSI path); false
// when the ANSI code page cannot express it.
bool ProjectNameText(const std::string &projectPath, std::u16string *name);

// "<what> cannot be written in the ANSI code page N", and what would make it work.
std::string CodePageReason(const std::string &what);

// An ANSI path as the system names it, for a message.
std::string ShownPath(const std::string &path);

} // namespace host
