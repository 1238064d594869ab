// The floor of bench/compare.sh for imports of plain templates: what reading and writing a
// document record by record costs at the least. The document is read in 256 KiB blocks, every
// 8-byte header walked and every record (header and body) copied into an output block that is
// written when full. It knows nothing of tags and calls none of the engine.
//
//     sleevio_record_copy IN.nel OUT
#include "AnchorSupport.h"
#include "record/NeltFile.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using namespace anchor;

const size_t kBlock = 256 * 1024;

class Output {
public:
    explicit Output(int descriptor) : m_nDescriptor(descriptor) {}
    bool Put(const unsigned char *bytes, size_t count) {
        while (count > 0) {
            const size_t piece = std::min(count, kBlock - m_nUsed);
            std::memcpy(m_pBlock.get() + m_nUsed, bytes, piece);
            m_nUsed += piece;
            bytes += piece;
            count -= piece;
            if (m_nUsed == kBlock && !Flush())
                return false;
        }
        return true;
    }
    bool Flush() {
        for (size_t done = 0; done < m_nUsed;) {
            const ssize_t n = write(m_nDescriptor, m_pBlock.get() + done, m_nUsed - done);
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        m_nUsed = 0;
        return true;
    }

private:
    int m_nDescriptor;
    std::unique_ptr<unsigned char[]> m_pBlock{new unsigned char[kBlock]};
    size_t m_nUsed = 0;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.nel OUT\n", argv[0]);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0)
        return Fail(argv[0], argv[1], "cannot be opened");
    if (out < 0)
        return Fail(argv[0], argv[2], "cannot be written");
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
    Output output(out);
    size_t next = 0;
    size_t end = 0;
    size_t bodyLeft = sizeof CNeltFile::kSignature; // the signature is copied like a body
    unsigned records = 0;
    for (;;) {
        if (bodyLeft > 0) {
            if (next == end) {
                const ssize_t n = read(in, block.get(), kBlock);
                if (n <= 0)
                    return Fail(argv[0], argv[1], "ends inside a record");
                next = 0;
                end = size_t(n);
            }
            const size_t piece = std::min(bodyLeft, end - next);
            if (!output.Put(&block[next], piece))
                return Fail(argv[0], argv[2], "cannot be written");
            next += piece;
            bodyLeft -= piece;
            continue;
        }
        if (end - next < 8) {
            std::memmove(block.get(), block.get() + next, end - next);
            end -= next;
            next = 0;
            const ssize_t n = read(in, block.get() + end, kBlock - end);
            if (n < 0)
                return Fail(argv[0], argv[1], "cannot be read");
            end += size_t(n);
            if (end == 0)
                break;
            if (end < 8)
                return Fail(argv[0], argv[1], "ends inside a record header");
        }
        bodyLeft = LittleEndian32(&block[next + 4]);
        if (!output.Put(&block[next], 8))
            return Fail(argv[0], argv[2], "cannot be written");
        next += 8;
        ++records;
    }
    if (!output.Flush() || close(out) != 0)
        return Fail(argv[0], argv[2], "cannot be written");
    close(in);
    return records > 0 ? 0 : Fail(argv[0], argv[1], "holds no records");
}
