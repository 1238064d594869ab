// What the anchor programs of bench/compare.sh share: the format's little-endian fields, whole
// writes to a descriptor and the one-line failure message. They call none of the engine.
#pragma once

#include <cstdio>
#include <unistd.h>

namespace anchor {

inline unsigned LittleEndian32(const unsigned char *bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (unsigned(bytes[3]) << 24);
}

inline bool WriteWhole(int descriptor, const unsigned char *buffer, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(descriptor, buffer + done, size - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

inline int Fail(const char *program, const char *file, const char *what) {
    std::fprintf(stderr, "%s: %s: %s\n", program, file, what);
    return 1;
}

} // namespace anchor
