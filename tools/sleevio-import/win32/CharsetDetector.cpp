// Windows has no detector here: the tool keeps the system's ANSI code page there, which the
// filter reads, and only checks the bytes against it.
#include "CharsetDetector.h"

namespace host {

std::string DetectCharset(const std::string &) {
    return std::string();
}

} // namespace host
