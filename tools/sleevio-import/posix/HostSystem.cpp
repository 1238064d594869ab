// The host tool's system services on POSIX: the dynamic loader, mkdtemp for a private folder
// and SLEEVIO_CODEPAGE for the code page of a run.
#include "HostSystem.h"

#include "OutputSystem.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace host {

namespace {

// The private folder's names the ending signals remove, as the tools' output files are removed.
std::string g_aRemovedOnSignal[3];

} // namespace

LoadedLibrary::~LoadedLibrary() {
    Unload();
}

bool LoadedLibrary::Load(const std::string &path, std::string *error) {
    Unload();
    // A name without a slash would be searched for on the library path; this one is a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    m_pHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pHandle == nullptr) {
        const char *reason = dlerror();
        *error = reason != nullptr ? reason : "cannot be loaded";
        return false;
    }
    return true;
}

void *LoadedLibrary::Symbol(const char *name) const {
    return m_pHandle != nullptr ? dlsym(m_pHandle, name) : nullptr;
}

void LoadedLibrary::Unload() {
    if (m_pHandle != nullptr)
        dlclose(m_pHandle);
    m_pHandle = nullptr;
}

const char *ModuleFileName() {
    return "SleevioFilter.so";
}

std::filesystem::path FilePath(const std::string &name) {
    return std::filesystem::path(name);
}

std::string FileName(const std::filesystem::path &path) {
    return path.string();
}

const char *CodePageAdvice() {
    return "set SLEEVIO_CODEPAGE to a code page that has its characters (65001, UTF-8, has them "
           "all)";
}

bool IsTerminal(FILE *stream) {
    return stream != nullptr && isatty(fileno(stream)) == 1;
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool ChangeDirectory(const std::string &path) {
    return chdir(path.c_str()) == 0;
}

bool CreatePrivateDirectory(std::string *path, std::string *error) {
    // Named as the system names it (TMPDIR, else /tmp), from the root folder: the import runs
    // in the project's folder.
    std::error_code failure;
    std::string name = tools::AbsolutePath(std::filesystem::temp_directory_path(failure).string());
    if (failure || name.empty())
        name = "/tmp";
    if (name.back() != '/')
        name += '/';
    name += "sleevio-import.XXXXXX";
    // mkdtemp creates the folder with mode 0700, whatever the umask.
    if (mkdtemp(&name[0]) == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    *path = name;
    return true;
}

unsigned GivenCodePage() {
    std::string setting;
    return platform::ReadSetting(platform::kCodePageSetting, &setting) && !setting.empty()
               ? platform::AnsiCodePage()
               : 0;
}

CodePageChoice::~CodePageChoice() {
    if (!m_bChanged)
        return;
    if (m_bHadSetting)
        platform::WriteSetting(platform::kCodePageSetting, m_sPrevious);
    else
        platform::RemoveSetting(platform::kCodePageSetting);
}

bool CodePageChoice::Choose(unsigned codePage, std::string *error) {
    if (!m_bChanged)
        m_bHadSetting = platform::ReadSetting(platform::kCodePageSetting, &m_sPrevious);
    // Written through the platform layer, which has the tool's own conversions read it again;
    // the module reads it at the tool's next call.
    if (!platform::WriteSetting(platform::kCodePageSetting, std::to_string(codePage))) {
        *error = std::strerror(errno);
        return false;
    }
    m_bChanged = true;
    return true;
}

void RemoveOnSignal(const std::string &folder, const std::string &file,
                    const std::string &otherFile) {
    ForgetOnSignal();
    // The files first: the folder can only go once it is empty.
    g_aRemovedOnSignal[0] = file;
    g_aRemovedOnSignal[1] = otherFile;
    g_aRemovedOnSignal[2] = folder;
    for (const std::string &name : g_aRemovedOnSignal)
        tools::RemoveOnSignal(name);
}

void ForgetOnSignal() {
    for (std::string &name : g_aRemovedOnSignal) {
        tools::KeepOnSignal(name);
        name.clear();
    }
}

} // namespace host
