// The filter's project reader names the companion (ParseProjectName), walks its shape
// (ReadCompanionShape) and decides whether the template is taken (CompanionTemplateUsable);
// the tool only adds whether the file is there at all.
#include "CompanionFile.h"

#include "InputFile.h"
#include "ProjectName.h"
#include "filter/ProjectReader.h"
#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/text.h"

namespace host {

// Converts the path to UTF-16 and then to a BSTR, the form ParseProjectName takes. *companion is
// written only on success.
bool CompanionPathOf(const std::string &projectPath, std::string *companion) {
    std::u16string name;
    ProjectPaths paths;
    if (!ProjectNameText(projectPath, &name))
        return false;
    // SysAllocString returns null when memory runs out, which the next test catches before the
    // name is parsed.
    platform::BstrHolder text(SysAllocString(platform::AsOle(name.c_str())));
    if (text.Get() == nullptr || !ParseProjectName(text.Get(), &paths) || paths.companion.empty())
        return false;
    *companion = paths.companion;
    return true;
}

// Each early return leaves the state reached so far. kAbsent covers two cases: with an empty path
// the project's name was not accepted, with a path set no such file exists.
CompanionFile ReadCompanionFile(const std::string &projectPath) {
    CompanionFile companion;
    if (!CompanionPathOf(projectPath, &companion.path))
        return companion;
    if (!platform::FileExists(companion.path.c_str()))
        return companion;
    std::string systemName;
    // When SystemFileName gives no name, the ANSI path itself is checked.
    if (!tools::CheckInputFile(platform::SystemFileName(companion.path.c_str(), &systemName)
                                   ? systemName
                                   : companion.path,
                               &companion.reason)) {
        companion.state = CompanionFile::kUnreadable;
        return companion;
    }
    platform::BstrHolder named;
    if (!ReadCompanionShape(companion.path.c_str(), &named)) {
        companion.state = CompanionFile::kMalformed;
        return companion;
    }
    companion.state = CompanionFile::kNamed;
    platform::WideToAnsi(platform::Units(named.Get()), named.Length(), &companion.templatePath);
    // Tests the UTF-16 name, not the converted templatePath. kNamed with templateTaken false means
    // a well-formed companion whose template is not taken.
    companion.templateTaken = CompanionTemplateUsable(named.Get());
    return companion;
}

} // namespace host
