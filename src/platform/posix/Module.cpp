// The module's own file and string table on POSIX: the shared object (or program) that holds
// this code, found through the dynamic loader, and the string table compiled in.
#include "platform/module.h"

#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <new>

namespace platform {

namespace {

struct ModuleString {
    uint32 m_nId;
    const char *m_pText;
};

// The same texts as the Windows module's string table; the template folder uses '/'.
const ModuleString kModuleStrings[] = {
    {513, "/Templates/ENG"}, {515, "CD-Cover"},
    {516, "CD-Inlay"},       {517, "CD-Label"},
    {518, "CD-Booklet"},     {519, "DVD-Cover"},
    {520, "DVD-Inlay"},      {521, "DVD-Label"},
    {522, "DVD-Booklet"},    {800, "CD Jewelbox Cover+Inlay+Label (A4).nel"},
};

std::string RealPath(const char *path) {
    std::string result;
    char *resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return result;
    try {
        result = resolved;
    } catch (const std::bad_alloc &) {
        result.clear();
    }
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

const char *LoadModuleString(uint32 id) {
    for (const ModuleString &entry : kModuleStrings) {
        if (entry.m_nId == id)
            return entry.m_pText;
    }
    return nullptr;
}

} // namespace platform
