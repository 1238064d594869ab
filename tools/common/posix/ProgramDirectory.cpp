// The program's folder on POSIX: /proc/self/exe, its links followed; the installed module
// folder from it, lexically normalised (the program's folder has no links left to follow).
#include "ProgramDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#ifndef SLEEVIO_MODULE_DIR
#define SLEEVIO_MODULE_DIR ""
#endif

namespace tools {

std::string ProgramDirectory() {
    char *resolved = realpath("/proc/self/exe", nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string path = resolved;
    std::free(resolved);
    return path.substr(0, path.rfind('/') + 1);
}

std::vector<std::string> ModuleDirectories() {
    std::vector<std::string> folders;
    const std::string program = ProgramDirectory();
    if (program.empty())
        return folders;
    folders.push_back(program);
    if (SLEEVIO_MODULE_DIR[0] != 0) {
        std::string installed =
            std::filesystem::path(program + SLEEVIO_MODULE_DIR).lexically_normal().string();
        if (installed.back() != '/')
            installed += '/';
        if (installed != program)
            folders.push_back(installed);
    }
    return folders;
}

std::string FindModuleFile(const std::string &name) {
    for (const std::string &folder : ModuleDirectories()) {
        const std::string path = folder + name;
        if (access(path.c_str(), F_OK) == 0)
            return path;
    }
    return std::string();
}

} // namespace tools
