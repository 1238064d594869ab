// The companion file of a project as the host sees it: whether there is one, whether it has the
// companion's shape, and which template it names, so that the tool can say why the filter
// falls back to the default template.
#pragma once

#include <string>

namespace host {

struct CompanionFile {
    enum State {
        kAbsent,    // no file of that name beside the project
        kMalformed, // a file, but not of the companion's shape
        kNamed,     // of the companion's shape; template holds the path it names
    };
    State state = kAbsent;
    // ANSI paths, as the filter has them: the companion file and the template it names.
    std::string path;
    std::string templatePath;
};

// The companion of the project at the ANSI path projectPath: the same name with the extension
// ".xml".
CompanionFile ReadCompanionFile(const std::string &projectPath);

} // namespace host
