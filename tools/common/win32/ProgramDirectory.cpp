// The program's folder on Windows: the folder of the program's own file name; an installed
// module folder elsewhere is made whole by GetFullPathNameA. Names are ANSI paths, as the
// program's own.
#include "ProgramDirectory.h"

#include <windows.h>

#ifndef SLEEVIO_MODULE_DIR
#define SLEEVIO_MODULE_DIR ""
#endif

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

std::vector<std::string> ModuleDirectories() {
    std::vector<std::string> folders;
    const std::string program = ProgramDirectory();
    if (program.empty())
        return folders;
    folders.push_back(program);
    if (SLEEVIO_MODULE_DIR[0] != 0) {
        const std::string joined = program + SLEEVIO_MODULE_DIR + "\\";
        char full[MAX_PATH + 1];
        const DWORD length = GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
        if (length > 0 && length < sizeof full && std::string(full, length) != program)
            folders.push_back(std::string(full, length));
    }
    return folders;
}

std::string FindModuleFile(const std::string &name) {
    for (const std::string &folder : ModuleDirectories()) {
        const std::string path = folder + name;
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return path;
    }
    return std::string();
}

} // namespace tools
