// The anchor of bench/compare.sh for imports of compressed templates: zlib's raw inflate of a
// document's first compressed section in one call, and the decompressed bytes written to a
// file. It walks only the record framing up to the section's start record, by the signature
// and tag the record layer defines, and calls none of the engine.
//
//     sleevio_raw_inflate IN.nel OUT
#include "AnchorSupport.h"
#include "record/NeltFile.h"
#include "record/RecordTags.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using namespace anchor;

// Room for the decompressed bytes: far more than the bench's data ever expands to.
const size_t kExpansion = 16;

bool ReadWhole(int descriptor, unsigned char *buffer, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = read(descriptor, buffer + done, size - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.nel OUT\n", argv[0]);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    struct stat status;
    if (in < 0 || fstat(in, &status) != 0)
        return Fail(argv[0], argv[1], "cannot be opened");
    const size_t size = size_t(status.st_size);
    std::unique_ptr<unsigned char[]> input(new unsigned char[size]);
    if (!ReadWhole(in, input.get(), size))
        return Fail(argv[0], argv[1], "cannot be read");
    close(in);

    size_t at = sizeof CNeltFile::kSignature;
    for (;;) {
        if (at + 8 > size)
            return Fail(argv[0], argv[1], "holds no compressed section");
        const unsigned tag = LittleEndian32(&input[at]);
        const unsigned body = LittleEndian32(&input[at + 4]);
        at += 8 + body;
        if (tag == kTagStartCompression)
            break;
    }
    const size_t room = (size - at) * kExpansion;
    std::unique_ptr<unsigned char[]> output(new unsigned char[room]);
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (at > size || inflateInit2(&z, -15) != Z_OK)
        return Fail(argv[0], argv[1], "cannot be inflated");
    z.next_in = &input[at];
    z.avail_in = unsigned(size - at);
    z.next_out = output.get();
    z.avail_out = unsigned(room);
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        return Fail(argv[0], argv[1], "is not a whole DEFLATE section");

    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || !WriteWhole(out, output.get(), z.total_out) || close(out) != 0)
        return Fail(argv[0], argv[2], "cannot be written");
    return 0;
}
