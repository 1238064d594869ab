// A chunk is its data's length (big-endian), its type, its data and the CRC-32 of type and data
// (zlib's, as the PNG format defines it).
#include "render/PngResolution.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>

namespace render {

namespace {

const double kMetresPerInch = 0.0254;
// The unit byte of pHYs that makes its numbers pixels per metre (fixed by the PNG format).
const char kUnitMetre = 1;

void AppendBigEndian(uint32_t value, std::string *bytes) {
    for (int shift = 24; shift >= 0; shift -= 8)
        *bytes += char((value >> shift) & 0xff);
}

} // namespace

std::string PngPhysChunk(double dpi) {
    const uint32_t perMetre = uint32_t(std::lround(dpi / kMetresPerInch));
    std::string body = "pHYs";
    AppendBigEndian(perMetre, &body);
    AppendBigEndian(perMetre, &body);
    body += kUnitMetre;
    std::string chunk;
    AppendBigEndian(uint32_t(body.size() - 4), &chunk);
    chunk += body;
    AppendBigEndian(
        uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(body.data()),
                       uInt(body.size()))),
        &chunk);
    return chunk;
}

} // namespace render
