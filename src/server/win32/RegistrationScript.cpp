// The registration script on Windows: REGISTRY resource 101 of the module that holds this
// code. A resource is not zero-terminated, so its text is copied once into a string.
#include "server/RegistrationScript.h"

#include <windows.h>

#include <mutex>
#include <new>
#include <string>

namespace {

const WORD kScriptResource = 101;

HMODULE ThisModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ThisModule), &module))
        return nullptr;
    return module;
}

bool LoadScript(std::string *script) {
    const HMODULE module = ThisModule();
    const HRSRC found = module != nullptr
                            ? FindResourceA(module, MAKEINTRESOURCEA(kScriptResource), "REGISTRY")
                            : nullptr;
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void *bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return false;
    try {
        script->assign(static_cast<const char *>(bytes), SizeofResource(module, found));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

} // namespace

const char *ModuleRegistrationScript() {
    static std::mutex lock;
    static std::string script;
    static bool loaded = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!loaded)
        loaded = LoadScript(&script);
    return loaded ? script.c_str() : nullptr;
}
