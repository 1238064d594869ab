// A detector of the character set of a text of unknown encoding, by the statistics of its bytes.
#pragma once

#include <string>

namespace host {

// The character set the detector finds in bytes, as the detector names it ("WINDOWS-1252",
// "SHIFT_JIS", "UTF-8", "ASCII"); empty when it has no answer (or there is no detector).
std::string DetectCharset(const std::string &bytes);

} // namespace host
