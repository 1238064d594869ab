// The system's text for a Windows error code, shared by the tools' Windows parts.
#pragma once

#include <string>

namespace tools {

// FormatMessage's text for code, without the line break it ends with.
std::string WindowsReason(unsigned long code);

} // namespace tools
