// The program's folder on Windows: the folder of the program's own file name.
#include "ProgramDirectory.h"

#include <windows.h>

namespace tools {

std::string ProgramDirectory() {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::string();
    std::string program(path, length);
    size_t end = program.size();
    while (end > 0 && program[end - 1] != '\\' && program[end - 1] != '/')
        --end;
    return program.substr(0, end);
}

} // namespace tools
