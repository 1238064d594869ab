// The dump: reads a native document through the engine (the record reader, its handlers and
// a callback) and writes the nel text form, or one JSON object a line.
#pragma once

#include "platform/types.h"

#include <string>

namespace nel {

struct DumpOptions {
    bool json = false;
};

// Dumps the document in the file at path into out. On failure out holds every record read
// before reading stopped and error says where and why.
bool DumpFile(const std::string &path, const DumpOptions &options, std::string *out,
              std::string *error);

} // namespace nel
