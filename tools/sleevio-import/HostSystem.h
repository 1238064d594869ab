// The few services of the operating system the host tool needs beyond the engine's platform
// layer and the tools' shared ones (tools/common): loading the filter module, the working
// directory, the private folder an import's own copy of a project lives in, and the ANSI code
// page of a run.
#pragma once

#include <filesystem>
#include <string>

namespace host {

// A loaded module (shared object or DLL); unloaded when the object is destroyed.
class LoadedLibrary {
public:
    LoadedLibrary() = default;
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;
    ~LoadedLibrary();

    // Loads the module at path; false with the system's reason in error.
    bool Load(const std::string &path, std::string *error);
    bool IsLoaded() const { return m_pHandle != nullptr; }
    // The address of an exported function, or null.
    void *Symbol(const char *name) const;
    void Unload();

private:
    void *m_pHandle = nullptr;
};

// The file name the filter module has on this system ("SleevioFilter.so").
const char *ModuleFileName();

// A name of the system's as a path of std::filesystem, and back. libstdc++ takes narrow names
// for UTF-8 on Windows, where the system's narrow names are ANSI.
std::filesystem::path FilePath(const std::string &name);
std::string FileName(const std::filesystem::path &path);

// What gives the process an ANSI code page with the characters of a name it cannot hold.
const char *CodePageAdvice();

std::string CurrentDirectory();
bool ChangeDirectory(const std::string &path);

// The current directory changed to folder until the object is destroyed, then put back.
class DirectoryChange {
public:
    explicit DirectoryChange(const std::string &folder) : m_sPrevious(CurrentDirectory()) {
        ChangeDirectory(folder);
    }
    DirectoryChange(const DirectoryChange &) = delete;
    DirectoryChange &operator=(const DirectoryChange &) = delete;
    ~DirectoryChange() {
        if (!m_sPrevious.empty())
            ChangeDirectory(m_sPrevious);
    }

private:
    std::string m_sPrevious;
};

// Creates a new folder in the system's temporary folder that only this user can open (mode
// 0700 on POSIX); its path, from the root folder, goes to path. False with the system's reason
// in error.
bool CreatePrivateDirectory(std::string *path, std::string *error);

// Until ForgetOnSignal, a signal that ends the process (any the tools' output files are removed
// on, tools/common/OutputSystem.h; a console close on Windows) removes the two files and then
// the folder before the program ends as the signal ends it. One folder at a time.
void RemoveOnSignal(const std::string &folder, const std::string &file,
                    const std::string &otherFile);
void ForgetOnSignal();

// The code page the user set for the run (--codepage, or SLEEVIO_CODEPAGE on POSIX), or on
// Windows the system's, which the tool cannot change; 0 when the tool may choose each
// project's.
unsigned GivenCodePage();

// The ANSI code page the module and the engine use, chosen for the time the object lives
// (SLEEVIO_CODEPAGE on POSIX, put back afterwards). Windows keeps the system's code page: a
// choice of another one is refused there, with the reason.
class CodePageChoice {
public:
    CodePageChoice() = default;
    CodePageChoice(const CodePageChoice &) = delete;
    CodePageChoice &operator=(const CodePageChoice &) = delete;
    ~CodePageChoice();

    bool Choose(unsigned codePage, std::string *error);

private:
    bool m_bChanged = false;
    bool m_bHadSetting = false;
    std::string m_sPrevious;
};

} // namespace host
