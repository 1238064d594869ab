// OLE streams: a stream file over a COM IStream, its open mode from the stream's statistics,
// its size, closing and the compound documents that do not exist on this platform.
#include "file/OleStream.h"

#include "FileTestSupport.h"
#include "MockStream.h"

#include <cstring>

namespace {

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

using OleStreamTest = FileTest;

// The eight bytes include two above 0x7F and a CR LF pair, which must arrive unchanged.
TEST_F(OleStreamTest, WrittenBytesReachTheStreamWhenTheFileIsClosed) {
    NiceMock<MockStream> stream;
    // The file takes over one reference instead of adding its own: the count goes from 1 to 2
    // here, and closing brings it back to 1, the test's own.
    stream.AddRef();
    VkOleStream file(&stream, 1024, FALSE, FALSE);
    EXPECT_TRUE(file.IsUsable());
    EXPECT_TRUE(file.IsExternalFile());
    file.WriteBytes("NELT\xA3\xA3\r\n", 8);
    EXPECT_EQ(8, file.WritePosition());
    file.CloseFile();
    EXPECT_EQ(std::string("NELT\xA3\xA3\r\n"), stream.Contents());
    EXPECT_EQ(1u, stream.m_nReferences);
    // Closing takes the stream away but is no error, so the file is unusable and healthy at once.
    EXPECT_FALSE(file.IsUsable());
    EXPECT_TRUE(file.IsHealthy());
}

// The inner block ends the file's life without CloseFile, so the flush and the release must come
// from its destructor.
TEST_F(OleStreamTest, DestroyingTheFileFlushesAndReleasesTheStream) {
    NiceMock<MockStream> stream;
    stream.AddRef();
    {
        VkOleStream file(&stream, 1024, FALSE, FALSE);
        file.WriteBytes("abc", 3);
    }
    EXPECT_EQ("abc", stream.Contents());
    EXPECT_EQ(1u, stream.m_nReferences);
}

// The mock reports STGM_READWRITE without STGM_CREATE, and that combination converts to a
// transacted read and write mode. The size 10 is the length of the initial bytes.
TEST_F(OleStreamTest, TheOpenModeAndTheSizeComeFromTheStreamsStatistics) {
    NiceMock<MockStream> stream("0123456789");
    VkOleStream file(&stream, 1024, FALSE, FALSE);
    EXPECT_EQ(kOpenIn | kOpenOut | kOpenBinary | kOpenTransacted, file.OpenMode());
    EXPECT_EQ(10u, file.DataSize());
    char buffer[4];
    file.ReadBytes(buffer, 4);
    EXPECT_EQ("0123", std::string(buffer, 4));
    EXPECT_EQ(4, file.ReadPosition());
}

// With Stat failing, the mode and the size fall back to 0, and neither value stops a write.
TEST_F(OleStreamTest, AStreamWithoutStatisticsIsStillWritten) {
    NiceMock<MockStream> stream;
    EXPECT_CALL(stream, Stat(_, _)).WillRepeatedly(Return(E_NOTIMPL));
    VkOleStream file(&stream, 1024, FALSE, FALSE);
    EXPECT_EQ(0, file.OpenMode());
    EXPECT_TRUE(file.IsHealthy());
    EXPECT_EQ(0u, file.DataSize());
    file.WriteBytes("abc", 3);
    file.CloseFile();
    // Contents calls Stat on the memory stream behind the mock, so the failing expectation does
    // not affect it.
    EXPECT_EQ("abc", stream.Contents());
}

TEST_F(OleStreamTest, AStreamCanBeAttachedOnceToAFileBuiltWithoutOne) {
    NiceMock<MockStream> stream("abc");
    NiceMock<MockStream> other;
    VkOleStream file(nullptr, 1024, FALSE, FALSE);
    EXPECT_FALSE(file.IsUsable());
    EXPECT_EQ(0u, file.DataSize());
    EXPECT_TRUE(file.AttachStream(&stream));
    EXPECT_TRUE(file.IsUsable());
    EXPECT_EQ(3u, file.DataSize());
    // A second stream is refused even though the first was attached late, and the refusal puts the
    // file into the failed state.
    EXPECT_FALSE(file.AttachStream(&other));
    EXPECT_TRUE(file.HasFailed());
}

// The failed open must do three things: answer FALSE, record kErrorOpenFailed and leave the file
// broken.
TEST_F(OleStreamTest, ACompoundDocumentThatCannotBeCreatedFailsTheOpen) {
    // POSIX has no structured storage at all; elsewhere the directory does not exist.
    VkOleStream file(nullptr, 1024, FALSE, FALSE);
    EXPECT_FALSE(
        file.OpenPath(PathName(String_256("missing-directory/doc.nel")), kOpenWriteBinary, 1));
    EXPECT_EQ(kErrorOpenFailed, LastError());
    EXPECT_TRUE(file.IsBroken());
}

TEST_F(OleStreamTest, APathThatIsNotWellFormedIsAnInternalError) {
    VkOleStream file(nullptr, 1024, FALSE, FALSE);
    EXPECT_FALSE(file.OpenPath(PathName(), kOpenWriteBinary, 1));
    // This error is recorded without a number, so the kind and the text are what identify it.
    EXPECT_EQ(0u, LastError());
    EXPECT_EQ(1, TheErrorState().m_nErrorKind);
    EXPECT_NE(nullptr, std::strstr(TheErrorState().m_szErrorText, "vkfile"));
    EXPECT_NE(nullptr, std::strstr(TheErrorState().m_szErrorText, "3985"));
}

} // namespace
