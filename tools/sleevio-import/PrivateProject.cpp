// The folder is made with mode 0700 and its files are written only by this process; the
// signal guard removes them when the run is interrupted before the destructor runs.
#include "PrivateProject.h"

#include "HostSystem.h"
#include "OutputSystem.h"
#include "filter/ProjectReader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/XmlText.h"

#include <cstdio>
#include <filesystem>

namespace host {

namespace {

bool WriteWhole(const std::string &path, const std::string &bytes, std::string *error) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot create " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

std::string CompanionText(const std::string &templatePath) {
    // The DOM reads a document without a declaration as UTF-8; the filter turns the text back
    // into the ANSI path, so the text is the ANSI path's characters.
    std::string ansi;
    std::u16string units;
    std::string utf8;
    if (!platform::AnsiFileName(templatePath.c_str(), &ansi) ||
        !platform::AnsiToWide(ansi.data(), ansi.size(), &units) ||
        !platform::WideToCodePage(platform::kCodePageUtf8, units.data(), units.size(), &utf8))
        utf8 = templatePath;
    return "<?TOLVASleevioImportFilter version \"1.0\" ?>\r\n<SleevioProject><NelTemplate path=\"" +
           XmlEscaped(utf8) + "\"/></SleevioProject>\r\n";
}

PrivateProject::~PrivateProject() {
    Remove();
}

void PrivateProject::Remove() {
    if (m_sFolder.empty())
        return;
    ForgetOnSignal();
    for (const std::string &other : m_aOthers)
        tools::KeepOnSignal(other);
    m_aOthers.clear();
    std::error_code ignored;
    std::filesystem::remove_all(FilePath(m_sFolder), ignored);
    m_sFolder.clear();
}

bool PrivateProject::Create(const std::string &fileName, const std::string &text,
                            std::string *error) {
    Remove();
    std::string reason;
    if (!CreatePrivateDirectory(&m_sFolder, &reason)) {
        *error = "cannot create a private temporary folder: " + reason;
        return false;
    }
    const std::filesystem::path project = FilePath(m_sFolder) / FilePath(fileName);
    m_sProject = FileName(project);
    m_sCompanion = FileName(std::filesystem::path(project).replace_extension(kCompanionExtension));
    RemoveOnSignal(m_sFolder, m_sProject, m_sCompanion);
    return WriteWhole(m_sProject, text, error);
}

bool PrivateProject::WriteProject(const std::string &text, std::string *error) {
    return WriteWhole(m_sProject, text, error);
}

bool PrivateProject::WriteCompanion(const std::string &text, std::string *error) {
    return WriteWhole(m_sCompanion, text, error);
}

bool PrivateProject::WriteFile(const std::string &fileName, const std::string &bytes,
                               std::string *path, std::string *error) {
    *path = FileName(FilePath(m_sFolder) / FilePath(fileName));
    m_aOthers.push_back(*path);
    tools::RemoveOnSignal(*path);
    return WriteWhole(*path, bytes, error);
}

} // namespace host
