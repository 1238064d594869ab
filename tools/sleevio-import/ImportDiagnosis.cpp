// The project itself is read with the filter layer's own project reader, so the cover path the
// diagnosis tests is the one the filter's import opens; the default template path is composed
// by the filter's function for the module the tool loaded; the template is read with the
// record engine (TemplateCheck).
#include "ImportDiagnosis.h"

#include "HostSystem.h"
#include "InputFile.h"
#include "ProjectName.h"
#include "TemplateCheck.h"
#include "filter/Filter.h"
#include "filter/Placeholders.h"
#include "filter/ProjectReader.h"
#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/text.h"

namespace host {

namespace {

// What the filter's project reader takes from the project (from its bytes, when given): the
// cover path and whether any title or track was read.
void ReadWithFilter(const std::string &projectPath, const std::string *projectText,
                    ProjectFacts *facts) {
    std::u16string name;
    // This return and the one below leave facts as they were: no cover, and readSomething false.
    if (!ProjectNameText(projectPath, &name))
        return;
    platform::BstrHolder text(SysAllocString(platform::AsOle(name.c_str())));
    CFilter reader(nullptr);
    // SysAllocString answers null when memory runs out, so the text is tested before the reader
    // gets it.
    if (text.Get() == nullptr ||
        !(projectText != nullptr
              ? reader.ReadProjectBytes(text.Get(), projectText->data(), projectText->size())
              : reader.ReadProject(text.Get())))
        return;
    facts->readSomething = reader.TextKeys().Count() > 0 || reader.Tracks().Count() > 0;
    platform::BstrHolder key(SysAllocString(platform::AsOle(kCoverKey)));
    // The two lists run in parallel: the position of kCoverKey among the picture keys selects the
    // path.
    const BSTR path = reader.PicturePaths().Element(reader.PictureKeys().Find(key.Get()));
    // A path the code page cannot hold is cleared like an absent one, so ExplainFailure skips its
    // cover test instead of testing a partly converted name.
    if (path == nullptr ||
        !platform::WideToAnsi(platform::Units(path), SysStringLen(path), &facts->cover))
        facts->cover.clear();
}

std::string CompanionName(const CompanionFile &companion) {
    const std::string path = ShownPath(companion.path);
    // Either separator ends the folder part: both "music/a.txt" and "music\a.txt" give "a.txt",
    // and a name without one is kept whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string CodePageReason(const std::string &what) {
    return what + " cannot be written in the ANSI code page " +
           std::to_string(platform::AnsiCodePage()) + "; " + CodePageAdvice();
}

std::string ShownPath(const std::string &path) {
    std::string name;
    // When the conversion fails the ANSI path itself is shown, so a message still names the file.
    return platform::SystemFileName(path.c_str(), &name) ? name : path;
}

ProjectFacts InspectProject(const std::string &projectPath, const std::string *projectText,
                            const std::string &modulePath) {
    ProjectFacts facts;
    facts.companion = ReadCompanionFile(projectPath);
    facts.modulePath = modulePath;
    std::string module;
    // The default template is composed from the module's ANSI path. When that path cannot be
    // converted, defaultTemplate stays empty, which ExplainFailure tests before anything else.
    if (platform::AnsiFileName(modulePath.c_str(), &module))
        DefaultTemplatePathOf(module, &facts.defaultTemplate);
    // The default stands unless the companion names a template that was taken; the other companion
    // states leave it in place, and all but kAbsent add a warning.
    facts.templatePath = facts.defaultTemplate;
    ReadWithFilter(projectPath, projectText, &facts);
    const std::string companion = CompanionName(facts.companion);
    switch (facts.companion.state) {
    case CompanionFile::kAbsent:
        break;
    case CompanionFile::kUnreadable:
        facts.warnings.push_back(companion + " cannot be read: " + facts.companion.reason +
                                 "; the default template is used");
        break;
    case CompanionFile::kMalformed:
        facts.warnings.push_back(companion +
                                 " is not a companion file of the expected form; the default "
                                 "template is used");
        break;
    case CompanionFile::kNamed:
        if (facts.companion.templateTaken)
            facts.templatePath = facts.companion.templatePath;
        else
            facts.warnings.push_back(companion + " names the template " +
                                     ShownPath(facts.companion.templatePath) +
                                     ", which does not exist; the default template is used");
        break;
    }
    return facts;
}

std::string ExplainFailure(const ProjectFacts &facts, const ImportLimits &limits) {
    // The tests run in a fixed order and the first that fails gives the answer, so a later fault
    // goes unmentioned until the earlier one is mended. An empty path has to be caught here, since
    // the tests below need a file name.
    if (facts.templatePath.empty())
        return CodePageReason("the path of the filter module " + facts.modulePath +
                              ", beside which its default template lies,");
    const std::string shownTemplate = ShownPath(facts.templatePath);
    if (!platform::FileExists(facts.templatePath.c_str())) {
        // With the default missing as well, the user has two ways out, so the message names both
        // files: the one the companion asked for and the one used in its place.
        if (facts.companion.state == CompanionFile::kNamed && !facts.companion.templateTaken)
            return "the template " + ShownPath(facts.companion.templatePath) + " named by " +
                   CompanionName(facts.companion) + " was not found, nor the default template " +
                   shownTemplate;
        return "the default template " + shownTemplate + " was not found";
    }
    const TemplateCheck check = CheckTemplate(facts.templatePath, limits);
    // Just these two results are reported ahead of the cover. Any other template fault waits until
    // the cover has passed: with a missing cover and a template that opens as native but fails
    // further on, the answer is "the cover picture ... was not found".
    if (check.result == TemplateCheck::kUnopenable || check.result == TemplateCheck::kNotNative)
        return DescribeTemplateCheck(check, shownTemplate, limits);
    std::string reason;
    // CheckInputFile gets the system's name and FileExists the ANSI one. Existence is asked only
    // after the check has failed, to tell an unreadable picture from a missing one; reason is used
    // just for the former.
    if (!facts.cover.empty() && !tools::CheckInputFile(ShownPath(facts.cover), &reason))
        return platform::FileExists(facts.cover.c_str())
                   ? "the cover picture " + ShownPath(facts.cover) + " cannot be read: " + reason
                   : "the cover picture " + ShownPath(facts.cover) + " was not found";
    if (check.result != TemplateCheck::kReadable)
        return DescribeTemplateCheck(check, shownTemplate, limits);
    // Reached when the template reads within the limits and the cover, if there is one, passes its
    // check: nothing tested here explains the failure, so the message gives the bare result.
    return "the filter could not import it (the import answered E_FAIL)";
}

} // namespace host
