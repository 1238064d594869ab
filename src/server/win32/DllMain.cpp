// The DLL entry point. The module and COM's initialisation are static objects, constructed
// before this runs and destroyed after its process-detach call, so the entry point only turns
// off the thread notifications the module has no use for: it creates no threads and keeps
// nothing per thread.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}
