// The platform's COM streams on both targets: the growable memory stream, the file stream with
// its modes and failures, and the refusal of a compound document that cannot be created.
#include "platform/streams.h"

#include "common/ScratchFolder.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The helpers wrap the raw IStream calls and check their success, so that a test reads as a
// sequence of positions and contents. A stream carries its position from one call to the next,
// which makes the order of the calls part of what is tested. Streams are counted by hand: the
// tests release what they create or clone. Creation is checked with a fatal assertion, because the
// lines after it use the pointer. The file tests reopen one scratch file in different modes, and
// the last tests look at the pointer left by a failed open.
LARGE_INTEGER Move(int64 offset) {
    LARGE_INTEGER move;
    move.QuadPart = offset;
    return move;
}

// The odd starting value exposes a stream that reports success without storing the position. An
// offset of 0 from STREAM_SEEK_CUR asks for the position without moving it.
uint64 Seek(IStream *stream, int64 offset, DWORD origin) {
    ULARGE_INTEGER reached;
    reached.QuadPart = 0xDEAD;
    EXPECT_EQ(S_OK, stream->Seek(Move(offset), origin, &reached));
    return reached.QuadPart;
}

// Asks for count bytes and cuts the string to what came. Any success code passes, since a read at
// the end may give S_FALSE.
std::string ReadAll(IStream *stream, ULONG count) {
    std::string bytes(count, '\0');
    ULONG read = 0;
    EXPECT_TRUE(SUCCEEDED(stream->Read(&bytes[0], count, &read)));
    bytes.resize(read);
    return bytes;
}

uint64 SizeOf(IStream *stream) {
    STATSTG statistics = {};
    // STATFLAG_NONAME leaves out the name, which the caller would otherwise have to free.
    EXPECT_EQ(S_OK, stream->Stat(&statistics, STATFLAG_NONAME));
    EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), statistics.type);
    return statistics.cbSize.QuadPart;
}

TEST(MemoryStream, GrowsAsItIsWrittenAndReadsBackFromAnyPosition) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStream(&stream));
    ULONG written = 0;
    EXPECT_EQ(S_OK, stream->Write("hello world", 11, &written));
    EXPECT_EQ(11u, written);
    EXPECT_EQ(11u, SizeOf(stream));
    EXPECT_EQ(6u, Seek(stream, 6, STREAM_SEEK_SET));
    // From position 6 of 11 just 5 bytes are left, and a request for 100 returns those.
    EXPECT_EQ("world", ReadAll(stream, 100));
    EXPECT_EQ("", ReadAll(stream, 100));
    // Measured from the end, 11 - 3 = 8; the next seek goes on from there, 8 - 3 = 5.
    EXPECT_EQ(8u, Seek(stream, -3, STREAM_SEEK_END));
    EXPECT_EQ(5u, Seek(stream, -3, STREAM_SEEK_CUR));
    // 5 - 6 would lie before the start of the stream.
    EXPECT_TRUE(FAILED(stream->Seek(Move(-6), STREAM_SEEK_CUR, nullptr)));
    // The valid origins are 0 to 2.
    EXPECT_TRUE(FAILED(stream->Seek(Move(0), 3, nullptr)));
    // Neither refused seek moved the position.
    EXPECT_EQ(5u, Seek(stream, 0, STREAM_SEEK_CUR));
    EXPECT_EQ(0u, stream->Release());
}

TEST(MemoryStream, WritingBeyondTheEndExtendsTheStream) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStream(&stream));
    // A seek past the end is allowed and does not itself extend the stream; the write at 3 brings
    // the size to 3 + 1 = 4.
    Seek(stream, 3, STREAM_SEEK_SET);
    stream->Write("x", 1, nullptr);
    EXPECT_EQ(4u, SizeOf(stream));
    Seek(stream, 3, STREAM_SEEK_SET);
    EXPECT_EQ("x", ReadAll(stream, 10));
    stream->Release();
}

TEST(MemoryStream, SetSizeCutsAndExtendsWithoutMovingThePosition) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStreamOn("abcdef", 6, &stream));
    // A stream made on existing bytes starts at their beginning, not after them.
    EXPECT_EQ(0u, Seek(stream, 0, STREAM_SEEK_CUR));
    ULARGE_INTEGER size;
    size.QuadPart = 2;
    EXPECT_EQ(S_OK, stream->SetSize(size));
    // The read ends at the new size and leaves the position at 2, where it stays when the size
    // grows to 4.
    EXPECT_EQ("ab", ReadAll(stream, 10));
    size.QuadPart = 4;
    EXPECT_EQ(S_OK, stream->SetSize(size));
    EXPECT_EQ(2u, Seek(stream, 0, STREAM_SEEK_CUR));
    EXPECT_EQ(4u, SizeOf(stream));
    stream->Release();
}

TEST(MemoryStream, ClonesShareTheBytesAndKeepTheirOwnPosition) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStreamOn("abcdef", 6, &stream));
    Seek(stream, 2, STREAM_SEEK_SET);
    IStream *clone = nullptr;
    ASSERT_EQ(S_OK, stream->Clone(&clone));
    EXPECT_EQ("cd", ReadAll(clone, 2));
    EXPECT_EQ(2u, Seek(stream, 0, STREAM_SEEK_CUR));
    // The clone has read up to position 4, so this overwrites "ef" in the shared bytes.
    clone->Write("XY", 2, nullptr);
    // The original is gone at a count of 0, but the bytes stay alive through the clone, which has
    // a count of its own.
    EXPECT_EQ(0u, stream->Release());
    Seek(clone, 0, STREAM_SEEK_SET);
    EXPECT_EQ("abcdXY", ReadAll(clone, 10));
    EXPECT_EQ(0u, clone->Release());
}

TEST(MemoryStream, AnswersToItsInterfacesAndCountsReferences) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStream(&stream));
    void *object = nullptr;
    EXPECT_EQ(S_OK, stream->QueryInterface(IID_ISequentialStream, &object));
    // The same object answers for the base interface, at the same address.
    EXPECT_EQ(static_cast<void *>(stream), object);
    EXPECT_EQ(E_NOINTERFACE, stream->QueryInterface(IID_IStorage, &object));
    // The pointer still held the result of the first query, so null shows that a refusal clears
    // it.
    EXPECT_EQ(nullptr, object);
    EXPECT_TRUE(FAILED(stream->QueryInterface(IID_IStream, nullptr)));
    // One reference from the creation, one from the successful query and this one make 3; the
    // three releases below give them back.
    EXPECT_EQ(3u, stream->AddRef());
    EXPECT_EQ(2u, stream->Release());
    EXPECT_EQ(1u, stream->Release());
    EXPECT_EQ(0u, stream->Release());
}

TEST(MemoryStream, CopiesToAnotherStream) {
    IStream *from = nullptr;
    IStream *to = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStreamOn("0123456789", 10, &from));
    ASSERT_EQ(S_OK, platform::CreateMemoryStream(&to));
    ULARGE_INTEGER count;
    count.QuadPart = 4;
    ULARGE_INTEGER read;
    ULARGE_INTEGER written;
    EXPECT_EQ(S_OK, from->CopyTo(to, count, &read, &written));
    EXPECT_EQ(4u, read.QuadPart);
    EXPECT_EQ(4u, written.QuadPart);
    // The copy leaves the target's position after the 4 bytes written, so it has to go back before
    // reading.
    Seek(to, 0, STREAM_SEEK_SET);
    EXPECT_EQ("0123", ReadAll(to, 10));
    from->Release();
    to->Release();
}

TEST(MemoryStream, ClonesStartAtTheOriginalsPositionAndSeeItsWrites) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::CreateMemoryStreamOn("native", 6, &stream));
    EXPECT_EQ("nat", ReadAll(stream, 3));
    IStream *clone = nullptr;
    ASSERT_EQ(S_OK, stream->Clone(&clone));
    // Written at position 3, over "ive" and beyond: 3 + 9 = 12 bytes. The clone, also at 3, reads
    // the new bytes at once.
    EXPECT_EQ(S_OK, stream->Write(" document", 9, nullptr));
    EXPECT_EQ(" docum", ReadAll(clone, 6));
    EXPECT_EQ(12u, SizeOf(stream));
    Seek(clone, 0, STREAM_SEEK_SET);
    EXPECT_EQ("nat document", ReadAll(clone, 100));
    clone->Release();
    stream->Release();
    // Null data is refused when a length comes with it.
    EXPECT_EQ(E_POINTER, platform::CreateMemoryStreamOn(nullptr, 1, &stream));
}

// Each test opens streams on an empty file of its own.
class FileStream : public ::testing::Test {
protected:
    // An empty path means that there is no scratch file, and the test body is then skipped.
    void SetUp() override { ASSERT_FALSE(m_file.Path().empty()); }

    const testsupport::ScratchFile m_file;
};

TEST_F(FileStream, ACreatedFileIsWrittenAndReadBack) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamCreate,
                                             &stream));
    EXPECT_EQ(S_OK, stream->Write("document", 8, nullptr));
    EXPECT_EQ(8u, SizeOf(stream));
    // Lets go of the file before it is opened again in another mode.
    stream->Release();
    ASSERT_EQ(S_OK,
              platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamRead, &stream));
    STATSTG statistics = {};
    stream->Stat(&statistics, STATFLAG_NONAME);
    EXPECT_EQ(static_cast<DWORD>(STGM_READ), statistics.grfMode);
    EXPECT_EQ(4u, Seek(stream, 4, STREAM_SEEK_SET));
    EXPECT_EQ("ment", ReadAll(stream, 100));
    EXPECT_TRUE(FAILED(stream->Write("x", 1, nullptr)));
    // 8 - 1 = 7, so the refused write did not lengthen the file.
    EXPECT_EQ(7u, Seek(stream, -1, STREAM_SEEK_END));
    stream->Release();
}

TEST_F(FileStream, ClonesReadTheSameFileFromTheirOwnPosition) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamCreate,
                                             &stream));
    stream->Write("abcdef", 6, nullptr);
    IStream *clone = nullptr;
    ASSERT_EQ(S_OK, stream->Clone(&clone));
    // The clone takes over position 6, which is the end of the file.
    EXPECT_EQ("", ReadAll(clone, 10));
    Seek(clone, 0, STREAM_SEEK_SET);
    EXPECT_EQ("abc", ReadAll(clone, 3));
    stream->Release();
    // Releasing the original neither closes the file for the clone nor moves the clone's position
    // from 3.
    EXPECT_EQ("def", ReadAll(clone, 10));
    ULARGE_INTEGER size;
    size.QuadPart = 2;
    EXPECT_EQ(S_OK, clone->SetSize(size));
    EXPECT_EQ(2u, SizeOf(clone));
    clone->Release();
}

TEST_F(FileStream, RefusesByModeAndReportsTheEnd) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamCreate,
                                             &stream));
    EXPECT_EQ(S_OK, stream->Write("header+records", 14, nullptr));
    ULARGE_INTEGER size;
    size.QuadPart = 6;
    // Cuts the 14 bytes to the 6 of "header", which the next open reads back.
    EXPECT_EQ(S_OK, stream->SetSize(size));
    stream->Release();

    ASSERT_EQ(S_OK,
              platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamRead, &stream));
    EXPECT_EQ("header", ReadAll(stream, 100));
    char bytes[10];
    // Starts at a value other than 0, so the check below shows that the call stored the count
    // itself; written is used the same way.
    ULONG got = 9;
    EXPECT_EQ(S_FALSE, stream->Read(bytes, sizeof bytes, &got)); // at the end
    EXPECT_EQ(0u, got);
    ULONG written = 9;
    EXPECT_EQ(STG_E_ACCESSDENIED, stream->Write("x", 1, &written));
    EXPECT_EQ(0u, written);
    // Read mode forbids a change of size as well as a write, even to the size the file already
    // has.
    EXPECT_EQ(STG_E_ACCESSDENIED, stream->SetSize(size));
    EXPECT_EQ(6u, SizeOf(stream));
    stream->Release();

    ASSERT_EQ(S_OK, platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamReadWrite,
                                             &stream));
    // Opening for reading and writing keeps the contents: 6 - 2 = 4, where "ED" then replaces
    // "er".
    EXPECT_EQ(4u, Seek(stream, -2, STREAM_SEEK_END));
    EXPECT_EQ(S_OK, stream->Write("ED", 2, nullptr));
    // A position before the start is refused with its own error code.
    EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(Move(-1), STREAM_SEEK_SET, nullptr));
    Seek(stream, 0, STREAM_SEEK_SET);
    EXPECT_EQ("headED", ReadAll(stream, 100));
    stream->Release();
}

TEST_F(FileStream, ACloneKeepsTheFileOpenAfterTheOriginalIsReleased) {
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, platform::OpenFileStream(m_file.Path().c_str(), platform::kFileStreamCreate,
                                             &stream));
    EXPECT_EQ(S_OK, stream->Write("abcdef", 6, nullptr));
    IStream *clone = nullptr;
    ASSERT_EQ(S_OK, stream->Clone(&clone));
    stream->Release();
    // Counted from the position taken over from the original, 6 - 3 = 3.
    EXPECT_EQ(3u, Seek(clone, -3, STREAM_SEEK_CUR));
    EXPECT_EQ("def", ReadAll(clone, 3));
    clone->Release();
}

TEST_F(FileStream, TellsWhyAFileCannotBeOpened) {
    // A directory exists but is no file to stream, so its expected error is that of a bad name and
    // not of a missing file.
    const std::string directory = platform::TempDirectory();
    const struct {
        std::string path;
        platform::FileStreamMode mode;
        HRESULT expected;
    } cases[] = {
        {m_file.Path() + ".missing", platform::kFileStreamRead, STG_E_FILENOTFOUND},
        {directory, platform::kFileStreamRead, STG_E_INVALIDNAME},
        {"", platform::kFileStreamRead, STG_E_INVALIDNAME},
    };
    for (const auto &c : cases) {
        // A marker that is not null and is not dereferenced; it shows that a failed open sets the
        // pointer to null.
        IStream *stream = reinterpret_cast<IStream *>(1);
        EXPECT_EQ(c.expected, platform::OpenFileStream(c.path.c_str(), c.mode, &stream)) << c.path;
        EXPECT_EQ(nullptr, stream);
    }
}

TEST_F(FileStream, AMissingFileIsNotFound) {
    // The variable's own address serves as the marker that the failed open has to replace with
    // null.
    IStream *stream = reinterpret_cast<IStream *>(&stream);
    const std::string missing = m_file.Path() + ".missing";
    EXPECT_TRUE(
        FAILED(platform::OpenFileStream(missing.c_str(), platform::kFileStreamRead, &stream)));
    EXPECT_EQ(nullptr, stream);
    EXPECT_TRUE(FAILED(platform::OpenFileStream("", platform::kFileStreamRead, &stream)));
}

TEST(CompoundDocument, ADocumentThatCannotBeCreatedGivesNoStorage) {
    // POSIX has no structured storage at all; elsewhere the directory does not exist.
    const std::u16string name = u"missing-directory/doc.nel";
    IStorage *storage = reinterpret_cast<IStorage *>(&storage);
    // The cast fits Windows, where OLECHAR is a 16-bit unit like char16_t.
    EXPECT_TRUE(FAILED(platform::CreateCompoundDocument(
        reinterpret_cast<const OLECHAR *>(name.c_str()),
        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &storage)));
    EXPECT_EQ(nullptr, storage);
}

} // namespace
