// The companion file of a project as the host sees it: whether there is one, whether it has the
// companion's shape, which template it names and whether the filter takes that template, so
// that the tool can say why the filter falls back to the default template.
#pragma once

#include <string>

namespace host {

struct CompanionFile {
    enum State {
        kAbsent,     // no file of that name beside the project
        kUnreadable, // a file that cannot be read; reason says why
        kMalformed,  // a file, but not of the companion's shape
        kNamed,      // of the companion's shape; templatePath holds the path it names
    };
    State state = kAbsent;
    // ANSI paths, as the filter has them: the companion file and the template it names.
    std::string path;
    std::string templatePath;
    // The filter imports the template named: it exists, seen from the current directory.
    bool templateTaken = false;
    std::string reason;
};

// The companion file the filter reads beside the project at projectPath, by the filter's own
// rule, as an ANSI path; false when the filter would read no project of that name (another
// extension, or a name the code page cannot write).
bool CompanionPathOf(const std::string &projectPath, std::string *companion);

// The companion of the project the filter is handed as projectPath (as the system names it),
// read by the filter layer's own functions: its name, its shape and the test of the template it
// names. Relative template paths are taken from the current directory, as the import takes them.
CompanionFile ReadCompanionFile(const std::string &projectPath);

} // namespace host
