// The host tool's system services on Windows: LoadLibrary for the filter module and a new
// folder of a unique name in the user's temporary folder; the ANSI code page is the system's.
#include "HostSystem.h"

#include "OutputSystem.h"
#include "WindowsReason.h"
#include "platform/text.h"

#include <windows.h>

namespace host {

namespace {

// What the console handler removes; it runs on a thread of its own while the program goes on.
std::string g_cleanupFolder;
std::string g_cleanupFiles[2];
volatile LONG g_cleanupArmed = 0;

BOOL WINAPI RemoveOnConsoleEvent(DWORD) {
    if (InterlockedCompareExchange(&g_cleanupArmed, 0, 1) == 1) {
        for (const std::string &file : g_cleanupFiles)
            DeleteFileA(file.c_str());
        RemoveDirectoryA(g_cleanupFolder.c_str());
    }
    return FALSE;
}

} // namespace

LoadedLibrary::~LoadedLibrary() {
    Unload();
}

bool LoadedLibrary::Load(const std::string &path, std::string *error) {
    Unload();
    // A name without a folder would be searched for along the DLL search path; this one is a
    // file of the current folder.
    const bool hasFolder = path.find_first_of("\\/:") != std::string::npos;
    const std::string file = hasFolder ? path : ".\\" + path;
    m_pHandle = LoadLibraryExA(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_pHandle == nullptr) {
        *error = tools::WindowsReason(GetLastError());
        return false;
    }
    return true;
}

void *LoadedLibrary::Symbol(const char *name) const {
    if (m_pHandle == nullptr)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_pHandle), name));
}

void LoadedLibrary::Unload() {
    if (m_pHandle != nullptr)
        FreeLibrary(static_cast<HMODULE>(m_pHandle));
    m_pHandle = nullptr;
}

const char *ModuleFileName() {
    return "SleevioFilter.DLL";
}

std::filesystem::path FilePath(const std::string &name) {
    const int units =
        MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(units > 0 ? static_cast<size_t>(units) : 0, L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &wide[0], units);
    return std::filesystem::path(wide);
}

std::string FileName(const std::filesystem::path &path) {
    const std::wstring &wide = path.native();
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string name(bytes > 0 ? static_cast<size_t>(bytes) : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &name[0], bytes,
                            nullptr, nullptr);
    return name;
}

const char *CodePageAdvice() {
    return "choose a system locale whose code page has its characters";
}

std::string CurrentDirectory() {
    char path[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool ChangeDirectory(const std::string &path) {
    return SetCurrentDirectoryA(path.c_str()) != 0;
}

bool CreatePrivateDirectory(std::string *path, std::string *error) {
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH) {
        *error = tools::WindowsReason(GetLastError());
        return false;
    }
    // The user's temporary folder is the user's alone; the new folder inherits that. Its path
    // is taken from the root folder: the import runs in the project's folder.
    const std::string base = tools::AbsolutePath(folder) + "sleevio-import." +
                             std::to_string(GetCurrentProcessId()) + ".";
    DWORD lastError = ERROR_ALREADY_EXISTS;
    for (unsigned attempt = 0; attempt < 1000 && lastError == ERROR_ALREADY_EXISTS; ++attempt) {
        const std::string name = base + std::to_string(attempt);
        if (CreateDirectoryA(name.c_str(), nullptr)) {
            *path = name;
            return true;
        }
        lastError = GetLastError();
    }
    *error = tools::WindowsReason(lastError);
    return false;
}

unsigned GivenCodePage() {
    return platform::AnsiCodePage();
}

CodePageChoice::~CodePageChoice() {}

bool CodePageChoice::Choose(unsigned codePage, std::string *error) {
    if (codePage == GetACP())
        return true;
    *error = "on Windows the ANSI code page is the system's (" + std::to_string(GetACP()) +
             "); choose another one in the system's region settings";
    return false;
}

void RemoveOnSignal(const std::string &folder, const std::string &file,
                    const std::string &otherFile) {
    InterlockedExchange(&g_cleanupArmed, 0);
    g_cleanupFolder = folder;
    g_cleanupFiles[0] = file;
    g_cleanupFiles[1] = otherFile;
    static const BOOL installed = SetConsoleCtrlHandler(RemoveOnConsoleEvent, TRUE);
    (void)installed;
    InterlockedExchange(&g_cleanupArmed, 1);
}

void ForgetOnSignal() {
    InterlockedExchange(&g_cleanupArmed, 0);
}

} // namespace host
