// The loaded module's own file and its string table.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform {

// Full path of the module (DLL or shared object) that holds this code.
std::string ModuleFilePath();

// A text of the module's string table, or null when there is no such entry.
const char* LoadModuleString(uint32 id);

} // namespace platform
