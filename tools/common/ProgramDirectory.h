// The folder of the running program: the tools find the modules installed beside them there
// (the filter module, the renderer).
#pragma once

#include <string>

namespace tools {

// The folder of the running program, with a trailing separator; empty when unknown.
std::string ProgramDirectory();

} // namespace tools
