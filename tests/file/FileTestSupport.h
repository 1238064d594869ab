// Helpers of the file layer's tests: little-endian numbers, compressed sections made with zlib's
// raw deflate, and stream files over string streams that log raised errors; the scratch files
// are those of tests/common.
#pragma once

#include "common/ScratchFolder.h"
#include "file/FileErrors.h"
#include "file/OpenMode.h"
#include "file/StreamFile.h"
#include "support/ErrorState.h"
#include "support/ErrorStateTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

// The file layer's tests read and write files of their own.
using testsupport::ScratchFile;

inline std::string LittleEndian(uint32 value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A record of the native format: tag, body size, body.
inline std::string Record(uint32 tag, const std::string &body) {
    return LittleEndian(tag) + LittleEndian(static_cast<uint32>(body.size())) + body;
}

// Raw DEFLATE data (no header) of bytes, as zlib's deflate makes it.
inline std::string RawDeflate(const std::string &bytes) {
    z_stream z = {};
    EXPECT_EQ(Z_OK, deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY));
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline uint32 Crc32(const std::string &bytes) {
    return static_cast<uint32>(
        crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The trailer of a section holding bytes: their CRC-32 and their count.
inline std::string Trailer(const std::string &bytes) {
    return LittleEndian(Crc32(bytes)) + LittleEndian(static_cast<uint32>(bytes.size()));
}

// A whole compressed section of bytes: the DEFLATE data and its trailer.
inline std::string Section(const std::string &bytes) {
    return RawDeflate(bytes) + Trailer(bytes);
}

// A stream file over a string stream with the given open mode; it logs the errors raised
// through it, in order.
class StringStreamFile : public VkStreamFile {
public:
    explicit StringStreamFile(const std::string &bytes, int32 mode = kOpenReadBinary)
        : VkStreamFile(new std::stringstream(bytes, std::ios_base::in | std::ios_base::out |
                                                        std::ios_base::binary),
                       1024, FALSE, FALSE) {
        m_nOpenMode = mode;
    }

    BOOL IsExternalFile() override { return FALSE; }
    BOOL ReportFault(uint32 number) override {
        m_aRaised.push_back(number);
        return VkStreamFile::ReportFault(number);
    }
    BOOL ReportSystemError(uint32 number) override {
        m_aRaised.push_back(number);
        return VkStreamFile::ReportSystemError(number);
    }

    std::string Contents() { return static_cast<std::stringstream *>(m_pStream.get())->str(); }

    std::vector<uint32> m_aRaised;
};

// Every test starts from the error state of a freshly loaded library.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorStateForTesting(); }
    uint32 LastError() const { return TheErrorState().m_nErrorNumber; }
};
