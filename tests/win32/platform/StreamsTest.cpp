// Streams on Windows alone: the reasons only Windows gives for a file that cannot be opened (a
// missing folder, a DOS device name) and compound documents of structured storage. The
// memory and file streams are the contract of both targets (tests/platform/StreamsTest.cpp).
#include "platform/streams.h"

#include "common/ScratchFolder.h"
#include "win32/platform/Apartment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens and creates files through the platform's stream functions and checks the error codes and
// bytes that result. ReadAll rewinds a stream and collects its content in pieces; the fixture
// supplies the COM apartment and a scratch folder for the tests.
std::string ReadAll(IStream *stream) {
    LARGE_INTEGER start;
    start.QuadPart = 0;
    EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    std::string bytes;
    char piece[7];
    ULONG got = 0;
    // Reading at the end may still report success, so a count of 0 also has to end the loop.
    while (SUCCEEDED(stream->Read(piece, sizeof piece, &got)) && got > 0)
        bytes.append(piece, got);
    return bytes;
}

class WindowsStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(m_apartment.Entered());
    }

    // Declared first and so destroyed last, after the folder. m_sPath is built from m_folder and
    // must stay below it.
    Apartment m_apartment;
    const testsupport::ScratchFolder m_folder;
    const std::string m_sPath = m_folder / "stream.bin";
};

TEST_F(WindowsStreams, FileStreamsTellWhyAFileCannotBeOpened) {
    const struct {
        std::string path;
        platform::FileStreamMode mode;
        HRESULT expected;
    } cases[] = {
        {m_folder / "no\\such\\dir.bin", platform::kFileStreamCreate, STG_E_PATHNOTFOUND},
        {"NUL", platform::kFileStreamRead, STG_E_INVALIDNAME},
    };
    for (const auto &c : cases) {
        // Starts as a non-null marker, to show that a failed open sets the pointer to null.
        IStream *stream = reinterpret_cast<IStream *>(1);
        EXPECT_EQ(platform::OpenFileStream(c.path.c_str(), c.mode, &stream), c.expected) << c.path;
        EXPECT_EQ(stream, nullptr);
    }
}

TEST_F(WindowsStreams, CompoundDocumentsAreStructuredStorageFiles) {
    // Widens char by char, which suits an ASCII path.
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
    // Both objects were opened for exclusive use and must be released before the file can be
    // opened again.
    stream->Release();
    storage->Release();

    ASSERT_EQ(platform::OpenFileStream(m_sPath.c_str(), platform::kFileStreamRead, &stream), S_OK);
    // Only the signature at the start is compared; substr accepts a shorter file, which then
    // simply differs.
    EXPECT_EQ(ReadAll(stream).substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    stream->Release();
}

} // namespace
