// The program's folder on POSIX: /proc/self/exe, its links followed.
#include "ProgramDirectory.h"

#include <cstdlib>

namespace tools {

std::string ProgramDirectory() {
    char *resolved = realpath("/proc/self/exe", nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string path = resolved;
    std::free(resolved);
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace tools
