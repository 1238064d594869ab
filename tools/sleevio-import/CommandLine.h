// The command line of sleevio-import: what to do, the projects and where their documents go,
// and how the filter module is found.
#pragma once

#include <string>
#include <vector>

namespace host {

struct CommandLine {
    enum Action { kImport, kCheck, kListFilters, kRegister, kUnregister, kHelp, kVersion };
    enum ModuleSource {
        kBesideProgram, // the module beside the program, else the registered one
        kModulePath,    // --module PATH
        kRegistered,    // --registered
    };
    Action action = kImport;
    ModuleSource moduleSource = kBesideProgram;
    std::string modulePath;
    std::vector<std::string> projects;
    std::string output;    // -o FILE; "-" for standard output
    std::string directory; // -d DIR
    bool verbose = false;
};

// Reads the arguments (without the program name); false with the reason in error for a usage
// that cannot work.
bool ParseCommandLine(const std::vector<std::string> &arguments, CommandLine *line,
                      std::string *error);

} // namespace host
