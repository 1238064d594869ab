// What the host finds out about a project for itself, since the filter answers a failed import
// with E_FAIL alone: which template the import uses and why, and afterwards the reason the
// import failed, in words that name the file.
#pragma once

#include "CompanionFile.h"

#include <string>
#include <vector>

namespace host {

struct ProjectFacts {
    CompanionFile companion;
    // The default template beside the module, and the template the filter reads: the one the
    // companion names when that file exists, else the default.
    std::string defaultTemplate;
    std::string templatePath;
    // Things the user should know although the import goes on (a companion that is ignored).
    std::vector<std::string> warnings;
};

// <module folder>/Templates/ENG/CD Jewelbox Cover+Inlay+Label (A4).nel, named by the texts of
// the module's string table.
std::string DefaultTemplatePathOf(const std::string &modulePath);

ProjectFacts InspectProject(const std::string &projectPath, const std::string &modulePath);

// The reason the import of the project failed. Relative picture paths are looked up from the
// current directory, as the filter opens them.
std::string ExplainFailure(const std::string &projectPath, const ProjectFacts &facts);

// The project path as the BSTR the host hands to the filter (UTF-16 of the ANSI text); false
// when the ANSI code page cannot express it.
bool ProjectNameText(const std::string &projectPath, std::u16string *name);

} // namespace host
