// Stream files over a standard stream: reads past the end, lines, writes, seeks, positions and
// the stream's state bits as the file's state.
#include "file/StreamFile.h"

#include "FileTestSupport.h"

#include <cerrno>
#include <system_error>

namespace {

using StreamFileTest = FileTest;

// Three bytes are there and eight are asked for: the three still arrive, one read error is raised,
// and the count grows by 8, not 3.
TEST_F(StreamFileTest, ReadingPastTheEndFailsTheStreamAndCountsTheWholeRequest) {
    StringStreamFile file("abc");
    // The zeros end the text after the three bytes read, so the buffer can be compared as a
    // string.
    char buffer[8] = {};
    file.ReadBytes(buffer, 8);
    EXPECT_EQ(std::string("abc"), std::string(buffer));
    EXPECT_TRUE(file.AtEnd());
    EXPECT_TRUE(file.HasFailed());
    EXPECT_TRUE(file.IsBroken());
    EXPECT_EQ(std::vector<uint32>{kErrorStreamRead}, file.m_aRaised);
    EXPECT_EQ(8u, file.ConsumedCount());
}

// Asking a healthy stream whether it is broken leaves the last error at 0; once it is marked and
// found broken, the last error is kErrorStreamBroken.
TEST_F(StreamFileTest, ABrokenStreamRecordsThatItWasFoundBroken) {
    StringStreamFile file("abc");
    EXPECT_FALSE(file.IsBroken());
    EXPECT_EQ(0u, LastError());
    file.MarkBroken();
    EXPECT_TRUE(file.IsBroken());
    EXPECT_EQ(kErrorStreamBroken, LastError());
    file.ClearState();
    EXPECT_TRUE(file.IsHealthy());
}

TEST_F(StreamFileTest, LinesEndAtOneLineEndOfAnyKind) {
    // A line end is one or two characters, CR or LF in any mix. In "ab\r\r\rcd" the first two CRs
    // end "ab" and the third ends an empty line. A line end at the very end of the data starts no
    // further line. The byte 0xFF ends the data, so "ab" after it is not seen; the literal is
    // split there because "ab" would otherwise be read as more hex digits.
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\n\ncd", {"ab", "cd"}},
        {"ab\n\rcd\n", {"ab", "cd"}},
        {"ab\r\r\rcd", {"ab", "", "cd"}},
        {"\xFF"
         "ab",
         {""}},
    };
    for (const auto &c : cases) {
        StringStreamFile file(c.bytes);
        std::vector<std::string> lines;
        // The end is tested before each read, so the last line must set it, or the loop would
        // collect an extra empty line.
        while (!file.AtEnd()) {
            String_256 line;
            file.ReadLine(&line);
            lines.push_back(line.Text());
        }
        EXPECT_EQ(c.lines, lines) << c.bytes;
        EXPECT_FALSE(file.HasFailed()) << c.bytes;
        EXPECT_TRUE(file.m_aRaised.empty()) << c.bytes;
    }
}

// Meeting the end of the data inside a line ends that line normally: it sets AtEnd but must not
// set the failed state.
TEST_F(StreamFileTest, ALastLineWithoutLineEndKeepsAllItsCharactersAndEndsTheData) {
    StringStreamFile file("ab\r\ncd");
    String_256 line;
    file.ReadLine(&line);
    EXPECT_STREQ("ab", line.Text());
    EXPECT_FALSE(file.AtEnd());
    file.ReadLine(&line);
    EXPECT_STREQ("cd", line.Text());
    EXPECT_TRUE(file.AtEnd());
    EXPECT_FALSE(file.HasFailed());
}

// The text takes 255 characters, those at 0 to 254. The character at 255 is consumed and lost, so
// the second line starts at 256 and has the remaining 44.
TEST_F(StreamFileTest, ALineLongerThanTheTextLosesOneCharacterAtTheLimit) {
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>('a' + i % 26);
    StringStreamFile file(bytes);
    String_256 line;
    file.ReadLine(&line);
    EXPECT_EQ(bytes.substr(0, 255), line.Text());
    file.ReadLine(&line);
    EXPECT_EQ(bytes.substr(256), line.Text());
}

TEST_F(StreamFileTest, WritesReachTheStreamAndTextsAreNeverReadBeyondTheirLength) {
    StringStreamFile file("", kOpenWriteBinary);
    file.WriteBytes("ab", 2);
    file.WriteChar('c');
    // A count of 0 writes the whole text, and a count beyond the length, such as 100 for "jk", is
    // cut to the length.
    file.WriteText(String_256("defg"), 0);
    file.WriteText(String_256("hi"), 2);
    file.WriteText(String_256("jk"), 100);
    file.StoreChar('l');
    EXPECT_EQ("abcdefghijkl", file.Contents());
    EXPECT_TRUE(file.IsHealthy());
}

TEST_F(StreamFileTest, SeeksMoveTheReadPositionFromEachOrigin) {
    // Origins 0, 1 and 2 count from the start, the current position and the end. The rows build on
    // one another: 3, then 3 + 2 = 5, then 10 - 2 = 8.
    const struct {
        int32 offset;
        int32 origin;
        int32 position;
    } cases[] = {{3, 0, 3}, {2, 1, 5}, {-2, 2, 8}};
    StringStreamFile file("0123456789");
    // Starting at 4 shows that origin 0 ignores the current position: the first row must give 3,
    // not 7.
    file.SeekRead(4);
    for (const auto &c : cases) {
        file.SeekReadFrom(c.offset, c.origin);
        EXPECT_EQ(c.position, file.ReadPosition()) << c.origin;
    }
    char ch = 0;
    file.ReadChar(ch);
    EXPECT_EQ('8', ch);
    EXPECT_TRUE(file.m_aRaised.empty());
}

// The seek is reported with the read error, and after it the position is -1.
TEST_F(StreamFileTest, ASeekOutsideTheStreamFailsItAsARead) {
    StringStreamFile file("0123");
    file.SeekRead(-5);
    EXPECT_TRUE(file.HasFailed());
    EXPECT_EQ(std::vector<uint32>{kErrorStreamRead}, file.m_aRaised);
    EXPECT_EQ(-1, file.ReadPosition());
}

// Reading exactly what is there does not touch the end, so the file stays healthy and its position
// is 3.
TEST_F(StreamFileTest, ThePositionAtTheEndIsStillKnown) {
    StringStreamFile file("abc");
    char buffer[3];
    file.ReadBytes(buffer, 3);
    EXPECT_EQ(3, file.ReadPosition());
    EXPECT_TRUE(file.IsHealthy());
}

// Measuring must leave the read position where it was, here at 4.
TEST_F(StreamFileTest, DataSizeMeasuresTheStreamAndKeepsThePosition) {
    StringStreamFile file("0123456789");
    file.SeekRead(4);
    EXPECT_EQ(10u, file.DataSize());
    EXPECT_EQ(4, file.ReadPosition());
}

TEST_F(StreamFileTest, ReplacingTheStreamHandsTheOldOneBack) {
    StringStreamFile file("old");
    // The replaced stream now belongs to the caller, who has to delete it.
    std::iostream *old = file.ReplaceStream(new std::stringstream("new"));
    ASSERT_NE(nullptr, old);
    char buffer[3];
    file.ReadBytes(buffer, 3);
    EXPECT_EQ("new", std::string(buffer, 3));
    delete old;
    old = file.ReplaceStream(nullptr);
    delete old;
    // Without a stream the file accepts reads and writes but ends up failed and at its end.
    EXPECT_FALSE(file.IsUsable());
    file.ReadBytes(buffer, 3);
    file.WriteBytes(buffer, 3);
    EXPECT_TRUE(file.HasFailed());
    EXPECT_TRUE(file.AtEnd());
}

// A stream buffer over bytes whose read past them fails as a failed system read of the
// standard file buffer does: it throws std::ios_base::failure with the system's error number.
class FailingBuffer : public std::streambuf {
public:
    // The whole text is the get area from the start, so underflow is reached only when a read goes
    // past the last byte. The area points into the object's own copy of the bytes.
    explicit FailingBuffer(const std::string &bytes) : m_sBytes(bytes) {
        setg(&m_sBytes[0], &m_sBytes[0], &m_sBytes[0] + m_sBytes.size());
    }

protected:
    int_type underflow() override {
        throw std::ios_base::failure("the read failed",
                                     std::error_code(EIO, std::generic_category()));
    }
    pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                     std::ios_base::openmode which) override {
        // The base is 0, the current offset or the size. With 4 bytes, an offset of -1 from the
        // end gives 4 - 1 = 3.
        const off_type base = way == std::ios_base::beg   ? 0
                              : way == std::ios_base::cur ? gptr() - eback()
                                                          : egptr() - eback();
        return seekpos(pos_type(base + offset), which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        const off_type at = off_type(position);
        // A position equal to the size is allowed, since it is the end; beyond that the result is
        // -1, the standard sign of a failed seek.
        if (at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }

private:
    std::string m_sBytes;
};

class FailingStream : public std::iostream {
public:
    // The base class is constructed before m_buffer, so it starts with no buffer. Setting the
    // buffer in the body also clears the badbit that a null buffer causes.
    explicit FailingStream(const std::string &bytes) : std::iostream(nullptr), m_buffer(bytes) {
        rdbuf(&m_buffer);
    }

private:
    FailingBuffer m_buffer;
};

TEST_F(StreamFileTest, ASystemReadThatFailsFailsTheFileWithItsErrorNumberAndThrowsNothing) {
    // Bytes that deflate into about as many: the section's data is read in several pieces.
    std::string bytes;
    // A fixed seed gives the same bytes on every run; the product wraps at 32 bits and the top
    // byte is used.
    uint32 seed = 1;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 24);
    }
    const struct {
        const char *name;
        // The third row cuts the section to its first 40000 bytes, too few for 100000 bytes that
        // hardly compress, so the failing read happens while the data is being inflated.
        std::string bytes;
        bool compressed;
        uint32 count;
        int32 error;
    } cases[] = {
        {"a read of the bytes there are", "abcd", false, 4, 0},
        {"a read past them", "abcd", false, 8, EIO},
        {"a read in a compressed section past them", Section(bytes).substr(0, 40000), true, 100000,
         EIO},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StringStreamFile file("");
        delete file.ReplaceStream(new FailingStream(c.bytes));
        // The stream is swapped before compression is switched on, so the section begins on the
        // failing stream.
        if (c.compressed) {
            ASSERT_TRUE(file.SetCompressed(TRUE));
        }
        std::vector<char> buffer(c.count);
        file.ReadBytes(buffer.data(), c.count);
        EXPECT_EQ(c.error, file.ReadError());
        // Both sides are bool, so a BOOL other than 1 would still count as true.
        EXPECT_EQ(c.error != 0, bool(file.HasFailed()));
    }
}

// While tracking is on, the reported position is one less than the line start: 5 gives 4. With
// tracking off, the stream's own position 8 comes back unchanged.
TEST_F(StreamFileTest, WithLineTrackingThePositionIsTakenFromTheLine) {
    StringStreamFile file("0123456789");
    file.SetLineTracking(TRUE, TRUE);
    file.SeekRead(5);
    EXPECT_EQ(5, file.LineStart());
    EXPECT_EQ(4, file.ReadPosition());
    file.SeekReadFrom(-2, 2);
    EXPECT_EQ(8, file.LineStart());
    file.SetLineTracking(FALSE, FALSE);
    EXPECT_EQ(8, file.ReadPosition());
}

} // namespace
