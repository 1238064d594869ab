// The name of a project as the host hands it to the filter: the BSTR of its path.
#pragma once

#include <string>

namespace host {

// The project path, as the system names it, as the BSTR text the host hands to the filter
// (UTF-16 of its ANSI path); false when the ANSI code page cannot express it.
bool ProjectNameText(const std::string &projectPath, std::u16string *name);

} // namespace host
