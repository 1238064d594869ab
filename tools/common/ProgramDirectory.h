// The folder of the running program and the folders the tools find their modules in (the
// filter module, the renderer): beside the program in the build tree and in a Windows
// installation, the installed module folder under a POSIX prefix.
#pragma once

#include <string>
#include <vector>

namespace tools {

// The folder of the running program, with a trailing separator; empty when unknown.
std::string ProgramDirectory();

// The folders the modules are looked for in, in this order, each with a trailing separator:
// the program's own, then the installed module folder, reached from the program's by the path
// the build was configured with (SLEEVIO_MODULE_DIR: ../lib/<multiarch>/sleevio from /usr/bin,
// cmake/InstallLayout.cmake), when that is another folder. None when the program's is unknown.
std::vector<std::string> ModuleDirectories();

// The module file NAME in the first of ModuleDirectories() that holds it; empty when none does.
std::string FindModuleFile(const std::string &name);

} // namespace tools
