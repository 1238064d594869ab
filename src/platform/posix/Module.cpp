// The module's own file and string table on POSIX: the shared object (or program) that holds
// this code, found through the dynamic loader, and the string table that the program links in
// and registers (ModuleStrings.h).
#include "platform/module.h"

#include "platform/files.h"
#include "platform/posix/ModuleStrings.h"

#include <cstdlib>
#include <dlfcn.h>
#include <link.h>

namespace platform {

namespace {

// Registered before main by static data, read afterwards: no lock needed.
const ModuleString *g_pStrings = nullptr;
size_t g_nStrings = 0;

// The ANSI path of the file the system names path, with links resolved; empty when the code
// page cannot name it.
std::string RealPath(const char *path) {
    std::string result;
    char *resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return result;
    if (!AnsiFileName(resolved, &result))
        result.clear();
    std::free(resolved);
    return result;
}

} // namespace

std::string ModuleFilePath() {
    Dl_info info;
    link_map *map = nullptr;
    if (dladdr1(reinterpret_cast<void *>(&ModuleFilePath), &info, reinterpret_cast<void **>(&map),
                RTLD_DL_LINKMAP) == 0)
        return std::string();
    // The program itself has an empty name in the loader's list.
    if (map == nullptr || map->l_name == nullptr || map->l_name[0] == 0)
        return RealPath("/proc/self/exe");
    return RealPath(map->l_name);
}

void RegisterModuleStrings(const ModuleString *table, size_t count) {
    g_pStrings = table;
    g_nStrings = count;
}

const char *LoadModuleString(uint32 id) {
    for (size_t i = 0; i < g_nStrings; ++i) {
        if (g_pStrings[i].m_nId == id)
            return g_pStrings[i].m_pText;
    }
    return nullptr;
}

} // namespace platform
