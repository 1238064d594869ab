// Writes the items of a nel text in order: records framed as tag, size and body; raw runs and
// plain sections as they are; the content of a compressed block collected and deflated as one
// section when the block closes.
#include "NelBuild.h"

#include <zlib.h>

namespace nel {

namespace {

void AppendUInt32(std::vector<uint8> *out, uint32 value) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8(value >> (8 * i)));
}

} // namespace

bool CompressSection(const std::vector<uint8> &data, std::vector<uint8> *out) {
    z_stream stream = {};
    // Window bits -15: raw DEFLATE with a 32 KB window, as the reader inflates it.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::vector<uint8> compressed(deflateBound(&stream, uLong(data.size())));
    stream.next_in = const_cast<Bytef *>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = compressed.data();
    stream.avail_out = uInt(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t length = compressed.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return false;
    out->insert(out->end(), compressed.begin(), compressed.begin() + long(length));
    AppendUInt32(out, uint32(crc32(0, data.data(), uInt(data.size()))));
    AppendUInt32(out, uint32(data.size()));
    return true;
}

bool BuildDocument(const Document &document, std::vector<uint8> *bytes, std::string *error) {
    bytes->assign(document.signature.begin(), document.signature.end());
    std::vector<uint8> block;
    bool inBlock = false;
    for (const Item &item : document.items) {
        std::vector<uint8> *out = inBlock ? &block : bytes;
        switch (item.kind) {
        case Item::kRecord:
            AppendUInt32(out, item.tag);
            AppendUInt32(out, item.size);
            out->insert(out->end(), item.body.begin(), item.body.end());
            if (item.opensBlock) {
                inBlock = true;
                block.clear();
            }
            break;
        case Item::kRaw:
            out->insert(out->end(), item.body.begin(), item.body.end());
            break;
        case Item::kPlain:
            out->insert(out->end(), item.body.begin(), item.body.end());
            out->push_back(0);
            break;
        case Item::kBlockEnd:
            if (!CompressSection(block, bytes)) {
                *error = "line " + std::to_string(item.line) + ": the block cannot be deflated";
                return false;
            }
            inBlock = false;
            break;
        }
    }
    return true;
}

} // namespace nel
