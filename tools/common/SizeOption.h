// The value of a tool's limit option: a number of bytes, with K, M or G for 1024, 1024^2 and
// 1024^3 bytes.
#pragma once

#include "platform/types.h"

#include <string>

namespace tools {

// False when text is not such a number or the bytes overflow.
bool ParseSize(const std::string &text, uint64 *bytes);

} // namespace tools
