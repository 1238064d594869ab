// The host tool's system services on Windows: LoadLibrary for the filter module, the program's
// own file name for its folder, a new file of a unique name for the output's temporary
// file and a new folder of a unique name in the user's temporary folder; the ANSI code page is
// the system's.
#include "HostSystem.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace host {

namespace {

// The system's text for an error code, without the line break it ends with.
std::string SystemReason(DWORD code) {
    char *text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string reason =
        length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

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
        *error = SystemReason(GetLastError());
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

std::string ProgramDirectory() {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::string();
    std::string program(path, length);
    size_t end = program.size();
    while (end > 0 && !IsSeparator(program[end - 1]))
        --end;
    return program.substr(0, end);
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

bool IsTerminal(FILE *stream) {
    return stream != nullptr && _isatty(_fileno(stream)) != 0;
}

void UseBinaryMode(FILE *stream) {
    if (stream != nullptr)
        _setmode(_fileno(stream), _O_BINARY);
}

std::string CurrentDirectory() {
    char path[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool ChangeDirectory(const std::string &path) {
    return SetCurrentDirectoryA(path.c_str()) != 0;
}

bool CreateOutputFile(const std::string &directory, const std::string &destination,
                      std::string *path, std::string *error) {
    std::string folder = directory;
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += '\\';
    // Named after the output, so that a file left by a killed run is recognised; a counter
    // and the process number make the name unique, CREATE_NEW makes it this run's alone.
    size_t start = destination.size();
    while (start > 0 && !IsSeparator(destination[start - 1]) && destination[start - 1] != ':')
        --start;
    const std::string base = folder + "~" + destination.substr(start) + "." +
                             std::to_string(GetCurrentProcessId()) + ".";
    DWORD lastError = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < 1000 && lastError == ERROR_FILE_EXISTS; ++attempt) {
        const std::string name = base + std::to_string(attempt) + ".tmp";
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            *path = name;
            return true;
        }
        lastError = GetLastError();
    }
    *error = SystemReason(lastError);
    return false;
}

bool CreatePrivateDirectory(std::string *path, std::string *error) {
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH) {
        *error = SystemReason(GetLastError());
        return false;
    }
    // The user's temporary folder is the user's alone; the new folder inherits that.
    const std::string base =
        std::string(folder) + "sleevio-import." + std::to_string(GetCurrentProcessId()) + ".";
    DWORD lastError = ERROR_ALREADY_EXISTS;
    for (unsigned attempt = 0; attempt < 1000 && lastError == ERROR_ALREADY_EXISTS; ++attempt) {
        const std::string name = base + std::to_string(attempt);
        if (CreateDirectoryA(name.c_str(), nullptr)) {
            *path = name;
            return true;
        }
        lastError = GetLastError();
    }
    *error = SystemReason(lastError);
    return false;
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
