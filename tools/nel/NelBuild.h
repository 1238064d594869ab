// Turns a parsed nel text into the bytes of a native document. Compressed blocks are deflated
// here (raw DEFLATE followed by the CRC-32 and length trailer the reader checks): the engine
// library itself has no encoder.
#pragma once

#include "NelText.h"

#include <string>
#include <vector>

namespace nel {

bool BuildDocument(const Document &document, std::vector<uint8> *bytes, std::string *error);

// Raw DEFLATE of data, then the little-endian CRC-32 and length of data.
bool CompressSection(const std::vector<uint8> &data, std::vector<uint8> *out);

} // namespace nel
