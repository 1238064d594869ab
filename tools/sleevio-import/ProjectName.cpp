// The path comes as the system names it and goes to the filter as its ANSI path; a path with a
// zero unit would name another file than the user's and is refused.
#include "ProjectName.h"

#include "platform/files.h"
#include "platform/text.h"

namespace host {

bool ProjectNameText(const std::string &projectPath, std::u16string *name) {
    std::string path;
    return platform::AnsiFileName(projectPath.c_str(), &path) &&
           platform::AnsiToWide(path.data(), path.size(), name) &&
           name->find(u'\0') == std::u16string::npos;
}

} // namespace host
