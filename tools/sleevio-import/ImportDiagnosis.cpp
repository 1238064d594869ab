// The project itself is read with the filter layer's own project reader, so the cover path the
// diagnosis tests is the one the filter's import opened; the template is read with the record
// engine (TemplateCheck).
#include "ImportDiagnosis.h"

#include "HostSystem.h"
#include "TemplateCheck.h"
#include "filter/Filter.h"
#include "filter/StringNumbers.h"
#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdio>

namespace host {

namespace {

// The cover picture path the project names, or empty when it names none.
std::string CoverPicturePath(const std::string &projectPath) {
    std::u16string name;
    if (!ProjectNameText(projectPath, &name))
        return std::string();
    platform::BstrHolder text(SysAllocString(platform::AsOle(name.c_str())));
    CFilter reader(nullptr);
    if (text.Get() == nullptr || !reader.ReadProject(text.Get()))
        return std::string();
    platform::BstrHolder key(SysAllocString(platform::AsOle(u"#JPG_COVER1.JPG")));
    const BSTR path = reader.PicturePaths().Element(reader.PictureKeys().Find(key.Get()));
    std::string cover;
    if (path == nullptr || !platform::WideToAnsi(platform::Units(path), SysStringLen(path), &cover))
        return std::string();
    return cover;
}

std::string CompanionName(const CompanionFile &companion) {
    const std::string path = ShownPath(companion.path);
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool ProjectNameText(const std::string &projectPath, std::u16string *name) {
    std::string path;
    return platform::AnsiFileName(projectPath.c_str(), &path) &&
           platform::AnsiToWide(path.data(), path.size(), name) &&
           name->find(u'\0') == std::u16string::npos;
}

std::string CodePageReason(const std::string &what) {
    return what + " cannot be written in the ANSI code page " +
           std::to_string(platform::AnsiCodePage()) + "; " + CodePageAdvice();
}

std::string ShownPath(const std::string &path) {
    std::string name;
    return platform::SystemFileName(path.c_str(), &name) ? name : path;
}

std::string DefaultTemplatePathOf(const std::string &modulePath) {
    size_t start = modulePath.size();
    while (start > 0 && !platform::IsPathSeparator(modulePath[start - 1]))
        --start;
    std::string path = modulePath.substr(0, start);
    const char *folder = platform::LoadModuleString(kTemplateFolderString);
    const char *file = platform::LoadModuleString(kTemplateFileString);
    std::string folderText = folder != nullptr ? folder : "";
    if (!path.empty() && !folderText.empty() && platform::IsPathSeparator(folderText[0]))
        folderText.erase(0, 1);
    return path + folderText + platform::kPathSeparator + (file != nullptr ? file : "");
}

ProjectFacts InspectProject(const std::string &projectPath, const std::string &modulePath) {
    ProjectFacts facts;
    std::string project;
    std::string module;
    if (platform::AnsiFileName(projectPath.c_str(), &project))
        facts.companion = ReadCompanionFile(project);
    facts.modulePath = modulePath;
    if (platform::AnsiFileName(modulePath.c_str(), &module))
        facts.defaultTemplate = DefaultTemplatePathOf(module);
    facts.templatePath = facts.defaultTemplate;
    const std::string companion = CompanionName(facts.companion);
    switch (facts.companion.state) {
    case CompanionFile::kAbsent:
        break;
    case CompanionFile::kMalformed:
        facts.warnings.push_back(companion +
                                 " is not a companion file of the expected form; the default "
                                 "template is used");
        break;
    case CompanionFile::kNamed:
        if (platform::FileExists(facts.companion.templatePath.c_str()))
            facts.templatePath = facts.companion.templatePath;
        else
            facts.warnings.push_back(companion + " names the template " +
                                     ShownPath(facts.companion.templatePath) +
                                     ", which does not exist; the default template is used");
        break;
    }
    return facts;
}

std::string ExplainFailure(const std::string &projectPath, const ProjectFacts &facts) {
    if (facts.templatePath.empty())
        return CodePageReason("the path of the filter module " + facts.modulePath +
                              ", beside which its default template lies,");
    const std::string shownTemplate = ShownPath(facts.templatePath);
    if (!platform::FileExists(facts.templatePath.c_str())) {
        if (facts.companion.state == CompanionFile::kNamed &&
            facts.templatePath != facts.companion.templatePath)
            return "the template " + ShownPath(facts.companion.templatePath) + " named by " +
                   CompanionName(facts.companion) + " was not found, nor the default template " +
                   shownTemplate;
        return "the default template " + shownTemplate + " was not found";
    }
    const TemplateCheck check = CheckTemplate(facts.templatePath);
    if (check.result == TemplateCheck::kUnopenable || check.result == TemplateCheck::kNotNative)
        return DescribeTemplateCheck(check, shownTemplate);
    const std::string cover = CoverPicturePath(projectPath);
    if (!cover.empty()) {
        FILE *picture = platform::OpenFile(cover.c_str(), "rb");
        if (picture == nullptr)
            return platform::FileExists(cover.c_str())
                       ? "the cover picture " + ShownPath(cover) + " cannot be read"
                       : "the cover picture " + ShownPath(cover) + " was not found";
        std::fclose(picture);
    }
    if (check.result != TemplateCheck::kReadable)
        return DescribeTemplateCheck(check, shownTemplate);
    return "the filter could not import it (the import answered E_FAIL)";
}

} // namespace host
