// The resolution a PNG records, so that it prints at true size: Cairo's PNG writer leaves it out,
// and the canvas puts this chunk in after the header chunk of the stream Cairo writes.
#pragma once

#include <cstddef>
#include <string>

namespace render {

// The bytes of a PNG up to the end of its header chunk (IHDR), which the format puts first:
// the 8 bytes of the signature, then the chunk's length, type, 13 bytes of data and CRC.
const size_t kPngHeaderBytes = 8 + 4 + 4 + 13 + 4;

// The pHYs chunk of a picture of dpi pixels per inch: pixels per metre on both axes.
std::string PngPhysChunk(double dpi);

} // namespace render
