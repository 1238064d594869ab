// Streams on Windows: memory streams, file streams with their modes, positions, clones and
// failures, and compound documents of structured storage.
#include "platform/streams.h"

#include "win32/platform/Apartment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ReadAll(IStream *stream) {
    LARGE_INTEGER start;
    start.QuadPart = 0;
    EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    std::string bytes;
    char piece[7];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(piece, sizeof piece, &got)) && got > 0)
        bytes.append(piece, got);
    return bytes;
}

class WindowsStreams : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH + 1];
        ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
        m_sDirectory = std::string(base) + "sleevio-streams-test\\";
        CreateDirectoryA(m_sDirectory.c_str(), nullptr);
        m_sPath = m_sDirectory + "stream.bin";
        ASSERT_TRUE(m_apartment.Entered());
    }
    void TearDown() override {
        DeleteFileA(m_sPath.c_str());
        RemoveDirectoryA(m_sDirectory.c_str());
    }

    Apartment m_apartment;
    std::string m_sDirectory;
    std::string m_sPath;
};

TEST_F(WindowsStreams, MemoryStreamsGrowAndCloneWithTheirOwnPosition) {
    IStream *stream = nullptr;
    ASSERT_EQ(platform::CreateMemoryStreamOn("native", 6, &stream), S_OK);
    char bytes[6] = {};
    ULONG got = 0;
    EXPECT_EQ(stream->Read(bytes, 3, &got), S_OK);
    EXPECT_EQ(std::string(bytes, got), "nat");
    IStream *clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(stream->Write(" document", 9, nullptr), S_OK);
    EXPECT_EQ(clone->Read(bytes, 6, &got), S_OK);
    EXPECT_EQ(std::string(bytes, got), " docum");
    STATSTG status;
    ASSERT_EQ(stream->Stat(&status, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(status.cbSize.QuadPart, 12u);
    EXPECT_EQ(ReadAll(clone), "nat document");
    clone->Release();
    stream->Release();
    EXPECT_EQ(platform::CreateMemoryStreamOn(nullptr, 1, &stream), E_POINTER);
}

TEST_F(WindowsStreams, FileStreamsWriteReadAndRefuseByMode) {
    IStream *stream = nullptr;
    ASSERT_EQ(platform::OpenFileStream(m_sPath.c_str(), platform::kFileStreamCreate, &stream),
              S_OK);
    EXPECT_EQ(stream->Write("header+records", 14, nullptr), S_OK);
    ULARGE_INTEGER size;
    size.QuadPart = 6;
    EXPECT_EQ(stream->SetSize(size), S_OK);
    stream->Release();

    ASSERT_EQ(platform::OpenFileStream(m_sPath.c_str(), platform::kFileStreamRead, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), "header");
    char bytes[10];
    ULONG got = 9;
    EXPECT_EQ(stream->Read(bytes, sizeof bytes, &got), S_FALSE); // at the end
    EXPECT_EQ(got, 0u);
    ULONG written = 9;
    EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(stream->SetSize(size), STG_E_ACCESSDENIED);
    STATSTG status;
    ASSERT_EQ(stream->Stat(&status, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(status.cbSize.QuadPart, 6u);
    EXPECT_EQ(status.grfMode, static_cast<DWORD>(STGM_READ));
    stream->Release();

    ASSERT_EQ(platform::OpenFileStream(m_sPath.c_str(), platform::kFileStreamReadWrite, &stream),
              S_OK);
    LARGE_INTEGER move;
    move.QuadPart = -2;
    ULARGE_INTEGER reached;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &reached), S_OK);
    EXPECT_EQ(reached.QuadPart, 4u);
    EXPECT_EQ(stream->Write("ED", 2, nullptr), S_OK);
    move.QuadPart = -1;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(ReadAll(stream), "headED");
    stream->Release();
}

TEST_F(WindowsStreams, FileStreamClonesShareTheFileWithTheirOwnPosition) {
    IStream *stream = nullptr;
    ASSERT_EQ(platform::OpenFileStream(m_sPath.c_str(), platform::kFileStreamCreate, &stream),
              S_OK);
    EXPECT_EQ(stream->Write("abcdef", 6, nullptr), S_OK);
    IStream *clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    stream->Release(); // the clone keeps the file open
    LARGE_INTEGER move;
    move.QuadPart = -3;
    EXPECT_EQ(clone->Seek(move, STREAM_SEEK_CUR, nullptr), S_OK);
    char bytes[3];
    ULONG got = 0;
    EXPECT_EQ(clone->Read(bytes, 3, &got), S_OK);
    EXPECT_EQ(std::string(bytes, got), "def");
    clone->Release();
}

TEST_F(WindowsStreams, FileStreamsTellWhyAFileCannotBeOpened) {
    const struct {
        std::string path;
        platform::FileStreamMode mode;
        HRESULT expected;
    } cases[] = {
        {m_sDirectory + "missing.bin", platform::kFileStreamRead, STG_E_FILENOTFOUND},
        {m_sDirectory + "no\\such\\dir.bin", platform::kFileStreamCreate, STG_E_PATHNOTFOUND},
        {m_sDirectory, platform::kFileStreamRead, STG_E_INVALIDNAME},
        {"", platform::kFileStreamRead, STG_E_INVALIDNAME},
        {"NUL", platform::kFileStreamRead, STG_E_INVALIDNAME},
    };
    for (const auto &c : cases) {
        IStream *stream = reinterpret_cast<IStream *>(1);
        EXPECT_EQ(platform::OpenFileStream(c.path.c_str(), c.mode, &stream), c.expected) << c.path;
        EXPECT_EQ(stream, nullptr);
    }
}

TEST_F(WindowsStreams, CompoundDocumentsAreStructuredStorageFiles) {
    const std::wstring name(m_sPath.begin(), m_sPath.end());
    IStorage *storage = nullptr;
    ASSERT_EQ(platform::CreateCompoundDocument(
                  name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &storage),
              S_OK);
    IStream *stream = nullptr;
    ASSERT_EQ(storage->CreateStream(
                  L"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    EXPECT_EQ(stream->Write("native", 6, nullptr), S_OK);
    stream->Release();
    storage->Release();

    ASSERT_EQ(platform::OpenFileStream(m_sPath.c_str(), platform::kFileStreamRead, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream).substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    stream->Release();
}

} // namespace
