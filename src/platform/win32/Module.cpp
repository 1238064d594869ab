// The module's own file and string table on Windows: the DLL (or program) that holds this
// code, found by an address inside it, and the string table of its resources, read with
// LoadStringA. Texts are kept once loaded, so the pointers handed out stay valid.
#include "platform/module.h"

#include <mutex>
#include <new>

namespace platform {

namespace {

// LoadStringA's buffer, as the module's callers size it.
const int kStringRoom = 260;
// The module's string table has a handful of entries; a slot per entry is kept.
const size_t kCachedStrings = 32;
// Windows paths are at most this long, long-path prefix included.
const DWORD kMaxPathRoom = 32768;

struct CachedString {
    uint32 m_nId;
    char m_aText[kStringRoom];
};

std::mutex g_cacheLock;
CachedString g_aCache[kCachedStrings];
size_t g_nCached = 0;

HMODULE ThisModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ThisModule), &module))
        return nullptr;
    return module;
}

} // namespace

std::string ModuleFilePath() {
    const HMODULE module = ThisModule();
    std::string path;
    if (module == nullptr)
        return path;
    // GetModuleFileNameA fills the whole buffer when the path is cut: grow until it fits.
    for (DWORD room = MAX_PATH; room <= kMaxPathRoom; room *= 2) {
        try {
            path.resize(room);
        } catch (const std::bad_alloc &) {
            path.clear();
            return path;
        }
        const DWORD length = GetModuleFileNameA(module, &path[0], room);
        if (length == 0)
            break;
        if (length < room) {
            path.resize(length);
            return path;
        }
    }
    path.clear();
    return path;
}

const char *LoadModuleString(uint32 id) {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    for (size_t i = 0; i < g_nCached; ++i) {
        if (g_aCache[i].m_nId == id)
            return g_aCache[i].m_aText;
    }
    if (g_nCached == kCachedStrings)
        return nullptr;
    CachedString &slot = g_aCache[g_nCached];
    if (id > 0xFFFF ||
        LoadStringA(ThisModule(), static_cast<UINT>(id), slot.m_aText, kStringRoom) <= 0)
        return nullptr;
    slot.m_nId = id;
    ++g_nCached;
    return slot.m_aText;
}

} // namespace platform
