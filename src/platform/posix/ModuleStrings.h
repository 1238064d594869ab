// The module's string table on POSIX: the layer that owns the texts compiles its table into
// the program and registers it here when the program starts; LoadModuleString reads it.
// Windows has no counterpart: its table is a resource of the module.
#pragma once

#include "platform/types.h"

#include <cstddef>

namespace platform {

struct ModuleString {
    uint32 m_nId;
    const char *m_pText;
};

// Makes table (count entries, kept by pointer: static data) the module's string table.
void RegisterModuleStrings(const ModuleString *table, size_t count);

} // namespace platform
