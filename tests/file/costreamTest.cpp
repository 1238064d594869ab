// costream and costreambuf over an IStream that logs its calls: the IStream calls that reads,
// writes, flushes and seeks make, the open mode of a stream's STGM flags, and streams opened in
// a storage.
#include "file/costream.h"

#include "FileTestSupport.h"
#include "MockStream.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgPointee;

// A storage that only creates streams.
class MockStorage : public IStorage {
public:
    // The mocked methods have no default actions, so AddRef and Release return 0 and count
    // nothing.
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID, void **),
                (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(ULONG, AddRef, (), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(ULONG, Release, (), (override, Calltype(STDMETHODCALLTYPE)));
    MOCK_METHOD(HRESULT, CreateStream, (const OLECHAR *, DWORD, DWORD, DWORD, IStream **),
                (override, Calltype(STDMETHODCALLTYPE)));
    // From here on the methods answer E_NOTIMPL, apart from none of them touching their output
    // arguments.
    HRESULT STDMETHODCALLTYPE OpenStream(const OLECHAR *, void *, DWORD, DWORD,
                                         IStream **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateStorage(const OLECHAR *, DWORD, DWORD, DWORD,
                                            IStorage **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OpenStorage(const OLECHAR *, IStorage *, DWORD, SNB, DWORD,
                                          IStorage **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID *, SNB, IStorage *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE MoveElementTo(const OLECHAR *, IStorage *, const OLECHAR *,
                                            DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void *, DWORD, IEnumSTATSTG **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DestroyElement(const OLECHAR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameElement(const OLECHAR *, const OLECHAR *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetElementTimes(const OLECHAR *, const FILETIME *, const FILETIME *,
                                              const FILETIME *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG *, DWORD) override { return E_NOTIMPL; }
};

// The OLECHAR text is read as UTF-16 up to its terminating null, so the expected name is written
// as a u"" literal.
MATCHER_P(OleName, text, "") {
    const std::u16string expected = text;
    return std::u16string(reinterpret_cast<const char16_t *>(arg)) == expected;
}

// The digits repeat every ten bytes, so lost or reordered bytes show up in a comparison:
// Numbered(12) is "012345678901".
std::string Numbered(size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>('0' + i % 10);
    return bytes;
}

// The buffer asks for 512 bytes and gets 10. After 3 are taken, 7 are unread, so the sync seeks by
// -7 from 10 back to 3, where the reader really is.
TEST(costream, AShortReadFillsTheGetAreaAndASyncGivesTheRestBack) {
    NiceMock<MockStream> stream("0123456789");
    {
        // Expectations set while this object lives must be met in this order. They name no action,
        // so the calls still reach the memory stream.
        InSequence order;
        EXPECT_CALL(stream, Read(_, 512, _));
        EXPECT_CALL(stream, Seek(Offset(-7), STREAM_SEEK_CUR, _));
    }
    // The costream is declared after the mock and so destroyed before it, which matters because
    // its destructor still calls the stream.
    costream com(&stream);
    char buffer[3];
    com.read(buffer, 3);
    EXPECT_EQ("012", std::string(buffer, 3));
    EXPECT_EQ(10u, stream.Position());
    EXPECT_EQ(0, com.sync());
    EXPECT_EQ(3u, stream.Position());
}

// The put area takes 511 bytes, and the next one overflows it and goes out with them, making 512.
// The other 600 - 512 = 88 wait for the flush.
TEST(costream, AWriteOverflowingThePutAreaGoesOutWithTheOverflowingByte) {
    NiceMock<MockStream> stream;
    {
        InSequence order;
        EXPECT_CALL(stream, Write(_, 512, _));
        EXPECT_CALL(stream, Write(_, 88, _));
    }
    costream com(&stream);
    const std::string bytes = Numbered(600);
    com.write(bytes.data(), 600);
    com.flush();
    EXPECT_TRUE(com.good());
    EXPECT_EQ(bytes, stream.Contents());
}

// Large blocks go to and from the IStream in one call, after what the areas hold, so that a
// large body costs one stream call and the bytes keep their order.
TEST(costream, ALargeWriteGoesOutInOneCallAfterThePendingOutput) {
    NiceMock<MockStream> stream;
    {
        InSequence order;
        EXPECT_CALL(stream, Write(_, 3, _));
        // The three pending bytes go first to keep the order; the block follows in a single call
        // without passing through the put area. The later flush must not call Write again, as that
        // call would match no expectation.
        EXPECT_CALL(stream, Write(_, 65536, _));
    }
    costream com(&stream);
    const std::string bytes = Numbered(65536);
    com.write("abc", 3);
    com.write(bytes.data(), 65536);
    com.flush();
    EXPECT_TRUE(com.good());
    EXPECT_EQ("abc" + bytes, stream.Contents());
}

TEST(costream, ALargeReadTakesTheGetAreaThenTheRestInOneCall) {
    const std::string bytes = Numbered(70000);
    NiceMock<MockStream> stream(bytes);
    {
        InSequence order;
        EXPECT_CALL(stream, Read(_, 512, _));
        // The first read leaves 512 - 3 = 509 bytes in the get area. They are used first, and the
        // rest, 65027 bytes, is read straight into the caller's memory.
        EXPECT_CALL(stream, Read(_, 65536 - 509, _));
    }
    costream com(&stream);
    char first[3];
    com.read(first, 3);
    std::string large(65536, '\0');
    com.read(&large[0], 65536);
    EXPECT_EQ(bytes.substr(0, 3), std::string(first, 3));
    EXPECT_EQ(bytes.substr(3, 65536), large);
    // The position is 512 + 65027 = 65539, exactly what the caller took, so nothing was read
    // ahead.
    EXPECT_EQ(65539u, stream.Position());
}

TEST(costream, ALargeWriteThatTheStreamCutsShortFailsThePut) {
    NiceMock<MockStream> stream;
    IStream *real = stream.m_pReal;
    // The stream accepts 100 of the 65536 bytes. WillOnce also checks that the remainder is not
    // tried again.
    EXPECT_CALL(stream, Write(_, 65536, _))
        .WillOnce(Invoke([real](const void *bytes, ULONG, ULONG *written) {
            // Calling the memory stream directly keeps this write out of the mock's log.
            return real->Write(bytes, 100, written);
        }));
    costream com(&stream);
    const std::string bytes = Numbered(65536);
    com.write(bytes.data(), 65536);
    EXPECT_TRUE(com.bad());
    EXPECT_EQ(bytes.substr(0, 100), stream.Contents());
}

// Changing from writing to reading needs the seek between them: the pending bytes must be written
// before the position moves, or "abc" would not be there to read.
TEST(costream, ReadingFirstWritesThePendingOutput) {
    NiceMock<MockStream> stream;
    {
        InSequence order;
        EXPECT_CALL(stream, Write(_, 3, _));
        EXPECT_CALL(stream, Seek(Offset(0), STREAM_SEEK_SET, _));
        EXPECT_CALL(stream, Read(_, 512, _));
    }
    costream com(&stream);
    com.write("abc", 3);
    com.seekg(0);
    char buffer[3];
    com.read(buffer, 3);
    EXPECT_EQ("abc", std::string(buffer, 3));
}

TEST(costream, AnEmptyReadEndsTheData) {
    NiceMock<MockStream> stream;
    // S_OK with a count of 0 is how a stream reports its end, so success alone does not mean that
    // bytes arrived.
    EXPECT_CALL(stream, Read(_, 512, _)).WillOnce(DoAll(SetArgPointee<2>(0), Return(S_OK)));
    costream com(&stream);
    EXPECT_EQ(std::char_traits<char>::eof(), com.get());
    EXPECT_TRUE(com.eof());
}

TEST(costream, AFailingReadEndsTheData) {
    // The stream does hold bytes, so the end-of-file answer comes from the failed read and not
    // from missing data.
    NiceMock<MockStream> stream("abc");
    EXPECT_CALL(stream, Read(_, _, _)).WillOnce(Return(STG_E_READFAULT));
    costream com(&stream);
    EXPECT_EQ(std::char_traits<char>::eof(), com.get());
}

// The write has to come before the release. The count drops from 1 to 0, so the costream takes
// over the reference it is given instead of adding one.
TEST(costream, DestroyingTheStreamWritesPendingOutputAndReleasesTheIStream) {
    NiceMock<MockStream> stream;
    {
        InSequence order;
        EXPECT_CALL(stream, Write(_, 5, _));
        EXPECT_CALL(stream, Release());
    }
    {
        costream com(&stream);
        com.write("hello", 5);
    }
    EXPECT_EQ("hello", stream.Contents());
    EXPECT_EQ(0u, stream.m_nReferences);
}

TEST(costream, AShortWriteKeepsTheUnwrittenBytesForTheNextFlush) {
    NiceMock<MockStream> stream;
    IStream *real = stream.m_pReal;
    {
        InSequence order;
        EXPECT_CALL(stream, Write(_, 5, _))
            .WillOnce(Invoke([real](const void *bytes, ULONG, ULONG *written) {
                return real->Write(bytes, 3, written);
            }));
        // Three of the five bytes went out first, so just the remaining two may be written, or
        // "hel" would appear twice.
        EXPECT_CALL(stream, Write(_, 2, _));
    }
    costream com(&stream);
    com.write("hello", 5);
    // The buffer is synchronised directly, so the failure shows as -1 and does not set the
    // costream's error bits.
    EXPECT_EQ(-1, com.rdbuf()->pubsync());
    EXPECT_EQ("hel", stream.Contents());
    EXPECT_EQ(0, com.rdbuf()->pubsync());
    EXPECT_EQ("hello", stream.Contents());
}

// The byte after the first 511 overflows the put area and the write fails. The put area keeps its
// 511 bytes, the overflowing byte is not taken, and the put stops there with badbit set.
TEST(costream, AFailedWriteKeepsAllItsBytesAndFailsThePut) {
    NiceMock<MockStream> stream;
    EXPECT_CALL(stream, Write(_, _, _))
        .WillOnce(Return(STG_E_MEDIUMFULL))
        .WillRepeatedly(Invoke(stream.m_pReal, &IStream::Write));
    costream com(&stream);
    const std::string bytes = Numbered(520);
    com.write(bytes.data(), 520);
    EXPECT_TRUE(com.bad());
    // The state must be cleared by hand, since a successful flush does not remove badbit and
    // good() would stay false.
    com.clear();
    com.flush();
    EXPECT_TRUE(com.good());
    EXPECT_EQ(bytes.substr(0, 511), stream.Contents());
}

TEST(costream, APositionOfFourGigabytesIsRefused) {
    NiceMock<MockStream> stream;
    ULARGE_INTEGER beyond;
    // This is 2 to the power of 32, one more than the uint32 result can hold.
    beyond.QuadPart = 0x100000000ull;
    // Two seeks reach the stream, one through SeekStream and one through seekg, so the action has
    // to repeat.
    EXPECT_CALL(stream, Seek(_, STREAM_SEEK_END, _))
        .WillRepeatedly(DoAll(SetArgPointee<2>(beyond), Return(S_OK)));
    costream com(&stream);
    uint32 reached = 0;
    EXPECT_EQ(E_NOTIMPL, com.Buffer()->SeekStream(0, 2, &reached, 0x01));
    com.seekg(0, std::ios_base::end);
    EXPECT_TRUE(com.fail());
}

// The last argument gives the direction and may not be 0; the origin runs from 0 to 2. An offset
// of -1 from the end of three bytes reaches 2.
TEST(costream, SeeksNeedADirectionAndAKnownOrigin) {
    NiceMock<MockStream> stream("abc");
    costream com(&stream);
    uint32 reached = 0;
    EXPECT_EQ(STG_E_INVALIDFLAG, com.Buffer()->SeekStream(0, 0, &reached, 0));
    EXPECT_EQ(STG_E_INVALIDFLAG, com.Buffer()->SeekStream(0, 3, &reached, 0x01));
    EXPECT_EQ(S_OK, com.Buffer()->SeekStream(-1, 2, &reached, 0x02));
    EXPECT_EQ(2u, reached);
}

TEST(costream, OperationsWithoutAStreamAreInvalidAndFailTheStream) {
    costream com(nullptr);
    EXPECT_FALSE(com.HasStream());
    EXPECT_EQ(STG_E_INVALIDFUNCTION, com.CloseStream());
    EXPECT_TRUE(com.fail());
    com.clear();
    EXPECT_EQ(STG_E_INVALIDFUNCTION, com.ResizeStream(10));
    // Both output pointers may be null; the missing stream is what makes the answer false.
    EXPECT_FALSE(com.QueryOpenMode(nullptr, nullptr));
    int32 ch = 0;
    EXPECT_EQ(STG_E_INVALIDFUNCTION, com.Buffer()->FillGet(&ch));
    // The argument is checked before the stream: both are missing here, and the invalid parameter
    // is what gets reported.
    EXPECT_EQ(STG_E_INVALIDPARAMETER, com.Buffer()->FillGet(nullptr));
}

TEST(costream, AttachingASecondStreamIsRefused) {
    NiceMock<MockStream> first;
    NiceMock<MockStream> second;
    costream com(&first);
    // The refusal fails the costream but leaves the first stream attached.
    EXPECT_EQ(STG_E_INVALIDFUNCTION, com.AttachStream(&second));
    EXPECT_TRUE(com.fail());
    EXPECT_EQ(&first, com.StreamPointer());
    EXPECT_EQ(nullptr, com.SetBuffer(nullptr, 0));
}

// Closing resets the failbit set beforehand, so the object is good again even though it has no
// stream.
TEST(costream, ClosingReleasesTheStreamAndClearsTheState) {
    NiceMock<MockStream> stream;
    costream com(&stream);
    com.setstate(std::ios_base::failbit);
    EXPECT_EQ(S_OK, com.CloseStream());
    EXPECT_TRUE(com.good());
    EXPECT_FALSE(com.HasStream());
    EXPECT_EQ(0u, stream.m_nReferences);
}

TEST(costream, ACompoundDocumentThatCannotBeCreatedFailsTheStreamAndLongNamesAreRefused) {
    costream com(nullptr);
    // The exact code depends on the platform, so any failure is accepted.
    EXPECT_TRUE(FAILED(com.OpenDocument("missing-directory/doc.nel", kOpenOut, kShareExclusive)));
    EXPECT_TRUE(com.fail());
    // A name of 261 characters is over the limit and gets its own error code, distinct from a
    // failed creation.
    const std::string longName(261, 'x');
    EXPECT_EQ(STG_E_INVALIDNAME, com.OpenDocument(longName.c_str(), kOpenOut, kShareExclusive));
    EXPECT_EQ(STG_E_INVALIDPOINTER, com.OpenSubStream(nullptr, "CONTENTS", kOpenOut, 1));
}

TEST(costream, AClonedBufferReadsTheSameBytesFromItsOwnPosition) {
    NiceMock<MockStream> stream("abcdef");
    costreambuf original(&stream, 512);
    // The copy has a buffer size of its own, 64 against 512, and no stream until the assignment.
    costreambuf copy(nullptr, 64);
    copy = original;
    ASSERT_TRUE(copy.HasStream());
    // Assignment gives the copy a clone and not the same pointer, so reading through one does not
    // move the other.
    EXPECT_NE(&stream, copy.StreamPointer());
    char buffer[6];
    EXPECT_EQ(6, copy.sgetn(buffer, 6));
    EXPECT_EQ("abcdef", std::string(buffer, 6));
}

// The mock's mode has no share flag, yet the query succeeds; the share result may be null when it
// is not wanted.
TEST(costream, TheOpenModeOfAReadWriteStreamIsTransactedReadWrite) {
    NiceMock<MockStream> stream;
    costream com(&stream);
    int32 mode = 0;
    EXPECT_TRUE(com.QueryOpenMode(&mode, nullptr));
    EXPECT_EQ(kOpenIn | kOpenOut | kOpenBinary | kOpenTransacted, mode);
}

TEST(costream, AStreamOpenedForAppendingWritesAtItsEnd) {
    NiceMock<MockStream> stream("abc");
    MockStorage storage;
    // The storage is asked for exclusive sharing although kShareReadWrite is passed below, and the
    // open mode arrives as STGM_CREATE with STGM_WRITE.
    EXPECT_CALL(storage, CreateStream(OleName(u"CONTENTS"),
                                      STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, _))
        .WillOnce(DoAll(SetArgPointee<4>(&stream), Return(S_OK)));
    costreambuf buffer(nullptr, 512);
    ASSERT_EQ(S_OK,
              buffer.OpenSubStream(&storage, "CONTENTS", kOpenOut | kOpenApp, kShareReadWrite));
    // Opening for appending moves to the end at once, past the three bytes already there.
    EXPECT_EQ(3u, stream.Position());
    // The seek to 0 must have no effect on the write that follows: in append mode the bytes go to
    // the end, giving "abcde" and not "dec".
    buffer.pubseekpos(0, std::ios_base::out);
    buffer.sputn("de", 2);
    EXPECT_EQ(0, buffer.pubsync());
    EXPECT_EQ("abcde", stream.Contents());
    int32 mode = 0;
    EXPECT_EQ(S_OK, buffer.QueryOpenMode(&mode, nullptr));
    // The mock's mode has no append flag, so the buffer has to remember it from the open call.
    EXPECT_TRUE(mode & kOpenApp);
}

} // namespace
