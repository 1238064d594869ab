// The loaded module's own file and its string table.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform {

// Full ANSI path of the module (DLL or shared object) that holds this code; empty when it
// cannot be found or the ANSI code page cannot name it.
std::string ModuleFilePath();

// A text of the module's string table by number, or null when there is no such entry. The
// texts belong to the layers above (src/filter/StringTable.txt): Windows reads them from the
// module's resources, POSIX from the table the program links in (posix/ModuleStrings.h).
const char *LoadModuleString(uint32 id);

} // namespace platform
