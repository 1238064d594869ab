// The streaming anchor of bench/compare.sh for imports of compressed templates: what the
// engine's reading of a section must do at the least. The document is read in 256 KiB blocks,
// the record framing walked up to the first compression start record, its DEFLATE data inflated
// in 256 KiB pieces with the CRC-32 of every byte, and the bytes written out in those pieces.
// It calls none of the engine.
//
//     sleevio_stream_inflate IN.nel OUT
#include "AnchorSupport.h"
#include "record/NeltFile.h"
#include "record/RecordTags.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <zlib.h>

namespace {

using namespace anchor;

const size_t kBlock = 256 * 1024;

// The input in blocks: the bytes not yet taken are [next, end) of the block.
struct Input {
    int descriptor;
    std::unique_ptr<unsigned char[]> block{new unsigned char[kBlock]};
    size_t next = 0;
    size_t end = 0;

    // Moves what is left to the block's start and reads more behind it; false at the end.
    bool Refill() {
        std::memmove(block.get(), block.get() + next, end - next);
        end -= next;
        next = 0;
        const ssize_t n = read(descriptor, block.get() + end, kBlock - end);
        if (n <= 0)
            return false;
        end += size_t(n);
        return true;
    }
    // Skips count bytes; false when the input ends first.
    bool Skip(size_t count) {
        while (end - next < count) {
            count -= end - next;
            next = end;
            if (!Refill())
                return false;
        }
        next += count;
        return true;
    }
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.nel OUT\n", argv[0]);
        return 2;
    }
    Input input;
    input.descriptor = open(argv[1], O_RDONLY);
    if (input.descriptor < 0)
        return Fail(argv[0], argv[1], "cannot be opened");
    if (!input.Skip(sizeof CNeltFile::kSignature))
        return Fail(argv[0], argv[1], "holds no compressed section");
    for (;;) {
        while (input.end - input.next < 8) {
            if (!input.Refill())
                return Fail(argv[0], argv[1], "holds no compressed section");
        }
        const unsigned tag = LittleEndian32(&input.block[input.next]);
        const unsigned body = LittleEndian32(&input.block[input.next + 4]);
        // The start record is followed by exactly 4 bytes, whatever its size says.
        if (!input.Skip(8 + (tag == kTagStartCompression ? 4 : body)))
            return Fail(argv[0], argv[1], "holds no compressed section");
        if (tag == kTagStartCompression)
            break;
    }

    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return Fail(argv[0], argv[2], "cannot be written");
    std::unique_ptr<unsigned char[]> output(new unsigned char[kBlock]);
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -15) != Z_OK)
        return Fail(argv[0], argv[1], "cannot be inflated");
    uLong crc = crc32(0, Z_NULL, 0);
    int result = Z_OK;
    while (result == Z_OK) {
        if (input.next == input.end && !input.Refill())
            break;
        z.next_in = &input.block[input.next];
        z.avail_in = unsigned(input.end - input.next);
        z.next_out = output.get();
        z.avail_out = unsigned(kBlock);
        result = inflate(&z, Z_NO_FLUSH);
        input.next = input.end - z.avail_in;
        const size_t produced = kBlock - z.avail_out;
        crc = crc32(crc, output.get(), unsigned(produced));
        if (!WriteWhole(out, output.get(), produced))
            return Fail(argv[0], argv[2], "cannot be written");
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        return Fail(argv[0], argv[1], "is not a whole DEFLATE section");
    // The trailer: the CRC-32 and the length of the bytes inflated.
    while (input.end - input.next < 8) {
        if (!input.Refill())
            return Fail(argv[0], argv[1], "ends inside the section's trailer");
    }
    if (LittleEndian32(&input.block[input.next]) != unsigned(crc) ||
        LittleEndian32(&input.block[input.next + 4]) != unsigned(z.total_out))
        return Fail(argv[0], argv[1], "has a section whose trailer does not match its data");
    if (close(out) != 0)
        return Fail(argv[0], argv[2], "cannot be written");
    return 0;
}
