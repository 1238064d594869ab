// Compressed sections read through stream files: sections made with zlib's raw deflate with
// right and wrong trailers, plain sections, damaged and truncated data, and the repositioning
// after the section whatever was read ahead.
#include "file/CompressedSection.h"

#include "FileTestSupport.h"
#include "file/DiskFile.h"
#include "file/OleStream.h"
#include "platform/streams.h"

#include <functional>
#include <memory>

namespace {

using CompressedSectionTest = FileTest;

// The signature and a compression start record: what precedes a section in a document.
const std::string kHead = std::string("NELT\xA3\xA3\r\n") + Record(30, LittleEndian(0));

// Reads count bytes through file; the bytes obtained.
std::string ReadThrough(VkFile &file, size_t count) {
    // The result has count bytes even when the file delivers fewer, the buffer being sized
    // beforehand. A caller learns of a short read from the contents or from the file's state, not
    // from the length.
    std::string bytes(count, '\0');
    file.ReadBytes(&bytes[0], static_cast<uint32>(count));
    return bytes;
}

std::string ThreeRecords() {
    // These are 18, 308 and 8 bytes, 334 together: an ordinary body, a long run that compresses
    // well, and a record with an empty body.
    return Record(100, "first body") + Record(101, std::string(300, 'x')) + Record(31, "");
}

// Bytes that do not compress: a simple pseudo-random sequence.
std::string Noise(size_t count) {
    std::string bytes(count, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated. A shorter
    // sequence is the beginning of a longer one.
    uint32 state = 12345;
    for (auto &b : bytes) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods, which deflate could compress. The uint32 product wraps around, as the sequence
        // needs.
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A stored DEFLATE block: header bits, then the length and its complement, then the bytes.
std::string StoredBlock(const std::string &bytes, bool last) {
    // The length field has 16 bits, so bytes may hold at most 65535; the upper bits of a larger
    // count would be lost. The block takes five bytes more than its contents.
    const uint32 n = static_cast<uint32>(bytes.size());
    // Bit 0 marks the last block and the two zero bits after it the stored type; the rest pads to
    // a byte boundary. For 100 bytes in a block that is not the last, the header is 00 64 00 9B
    // FF.
    std::string block(1, last ? '\x01' : '\x00');
    block += static_cast<char>(n & 0xFF);
    block += static_cast<char>(n >> 8);
    block += static_cast<char>(~n & 0xFF);
    block += static_cast<char>((~n >> 8) & 0xFF);
    return block + bytes;
}

// A last block with fixed codes holding only its end code: the bits 1, 1, 0, then seven 0.
const std::string kEmptyLastBlock("\x03\x00", 2);

// The document is read through each kind of stream file.
struct FileKind {
    // Added to the checks in the loops, since one test body runs for each kind and the line of a
    // failure would not tell them apart.
    const char *name;
    // Gives an open file standing at the first byte of the scratch file. The caller owns it, and
    // the tests close it themselves at the end of each round.
    std::function<std::unique_ptr<VkFile>(const ScratchFile &)> open;
};

const FileKind kFileKinds[] = {
    {"disk file",
     [](const ScratchFile &scratch) {
         std::unique_ptr<VkDiskFile> file(new VkDiskFile(1024, FALSE, TRUE));
         // EXPECT and not ASSERT: a fatal check returns without a value, which does not compile in
         // a function that returns one.
         EXPECT_TRUE(
             file->OpenPath(PathName(String_256(scratch.Path().c_str())), kOpenReadBinary, 0));
         return std::unique_ptr<VkFile>(std::move(file));
     }},
    {"OLE stream over a file",
     [](const ScratchFile &scratch) {
         IStream *stream = nullptr;
         EXPECT_EQ(S_OK, platform::OpenFileStream(scratch.Path().c_str(), platform::kFileStreamRead,
                                                  &stream));
         return std::unique_ptr<VkFile>(new VkOleStream(stream, 1024, FALSE, FALSE));
     }},
    {"string stream",
     [](const ScratchFile &scratch) {
         // The bytes are copied into memory here, so this kind does not touch the scratch file
         // again while it is read.
         return std::unique_ptr<VkFile>(new StringStreamFile(scratch.Read()));
     }},
};

TEST_F(CompressedSectionTest, PlainReadingResumesRightAfterTheTrailerWhateverWasReadAhead) {
    const std::string records = ThreeRecords();
    // The tail has 40016 bytes, more than one input buffer of the decoder. The short section
    // leaves most of the first buffer filled with tail bytes, which have to be readable again
    // after the section ends.
    const std::string tail = Record(200, std::string(40000, 'p')) + Record(3, "");
    ScratchFile scratch;
    scratch.Write(kHead + Section(records) + tail);
    for (const auto &kind : kFileKinds) {
        std::unique_ptr<VkFile> file = kind.open(scratch);
        // Reading the head first matters: a section begins at the file's current position, not at
        // a given offset.
        EXPECT_EQ(kHead, ReadThrough(*file, kHead.size())) << kind.name;
        ASSERT_TRUE(file->SetCompressed(TRUE)) << kind.name;
        EXPECT_TRUE(file->IsCompressing()) << kind.name;
        EXPECT_EQ(records, ReadThrough(*file, records.size())) << kind.name;
        // Ending the section checks the trailer and puts the position behind it. Without that step
        // the plain read below would start in read-ahead data or at the trailer.
        EXPECT_TRUE(file->SetCompressed(FALSE)) << kind.name;
        EXPECT_FALSE(file->IsCompressing()) << kind.name;
        EXPECT_EQ(tail, ReadThrough(*file, tail.size())) << kind.name;
        EXPECT_TRUE(file->IsHealthy()) << kind.name;
        EXPECT_EQ(0u, LastError()) << kind.name;
        file->CloseFile();
    }
}

TEST_F(CompressedSectionTest, ALargeSectionIsReadInOnePieceAcrossManyInputBuffers) {
    // Noise keeps its size when deflated, so the section spans more than three input buffers of
    // 32768 bytes. A repetitive text of this length would fit into one.
    const std::string content = Noise(100000);
    const std::string tail = "after";
    ScratchFile scratch;
    scratch.Write(kHead + Section(content) + tail);
    for (const auto &kind : kFileKinds) {
        std::unique_ptr<VkFile> file = kind.open(scratch);
        ReadThrough(*file, kHead.size());
        ASSERT_TRUE(file->SetCompressed(TRUE)) << kind.name;
        // Compared inside EXPECT_TRUE so that a failure does not print 100000 bytes of noise.
        EXPECT_TRUE(ReadThrough(*file, content.size()) == content) << kind.name;
        EXPECT_TRUE(file->IsHealthy()) << kind.name;
        EXPECT_TRUE(file->SetCompressed(FALSE)) << kind.name;
        EXPECT_EQ(tail, ReadThrough(*file, tail.size())) << kind.name;
        file->CloseFile();
    }
}

TEST_F(CompressedSectionTest, ReadsOfAnySizeWithPeeksBetweenThemGiveTheSectionsBytesOnce) {
    // Pieces smaller than, across and larger than what the decoder decodes ahead.
    const std::string content = Noise(200000);
    // The sizes around kSectionOutputSize make reads end one byte before and seven bytes after a
    // full output buffer, so the places where pieces and buffers meet shift from read to read.
    for (const uint32 piece : {1u, 4u, 1000u, kSectionOutputSize - 1, kSectionOutputSize + 7}) {
        SCOPED_TRACE(piece);
        // Reading uses up the stream and the reader, so each piece size gets its own.
        std::stringstream stream(Section(content) + "next");
        CompressedSectionDecoder decoder;
        std::unique_ptr<CompressedSectionReader> reader = decoder.OpenSection(&stream, "rb");
        ASSERT_TRUE(reader);
        std::string read;
        std::string bytes(piece, '\0');
        for (size_t at = 0; at < content.size(); at += piece) {
            char peeked = 0;
            // Peeking before some reads and not before others covers both states of the reader,
            // with and without a byte held back. With pieces of 4 it happens at 0, 12, 24 and so
            // on.
            if (at % 3 == 0) {
                ASSERT_EQ(1, decoder.PeekSection(reader.get(), &peeked));
            }
            // The last piece may be shorter. Asking for no more than what is left lets the count
            // be checked exactly in each round.
            const uint32 wanted = static_cast<uint32>(std::min<size_t>(piece, content.size() - at));
            ASSERT_EQ(static_cast<int32>(wanted),
                      decoder.ReadSection(reader.get(), &bytes[0], wanted));
            if (at % 3 == 0) {
                // A peek must not consume its byte: the read that follows has to begin with it.
                EXPECT_EQ(peeked, bytes[0]);
            }
            read.append(bytes, 0, wanted);
        }
        EXPECT_TRUE(read == content);
        // At the end of the section a read gives a count of 0, which is not a failure.
        EXPECT_EQ(0, decoder.ReadSection(reader.get(), &bytes[0], 1));
        // The reader is moved into CloseSection and must not be used afterwards. kRunning is the
        // good result, given when the trailer matches, and the stream then stands at the byte
        // after it.
        EXPECT_EQ(SectionStatus::kRunning, decoder.CloseSection(std::move(reader)));
        char next[4];
        stream.read(next, 4);
        EXPECT_EQ("next", std::string(next, 4));
    }
}

TEST_F(CompressedSectionTest, ASectionWhoseEndCodeLiesBeyondTheFirstInputBufferIsClosedProperly) {
    // The stored block fills the first 32767 bytes of input; the end code of the last block
    // starts in byte 32767 and ends in the next input buffer.
    const std::string content = Noise(kSectionInputSize - 6);
    const std::string data = StoredBlock(content, false) + kEmptyLastBlock;
    // Guards the sum the test rests on: 5 header bytes and 2 bytes for the empty block, added to a
    // content 6 bytes short of the buffer. With another layout the end code would no longer
    // straddle the buffers and the test would pass without testing it.
    ASSERT_EQ(kSectionInputSize + 1, data.size());
    const std::string tail = Record(3, "") + std::string(100, 't');
    ScratchFile scratch;
    scratch.Write(kHead + data + Trailer(content) + tail);
    for (const auto &kind : kFileKinds) {
        std::unique_ptr<VkFile> file = kind.open(scratch);
        ReadThrough(*file, kHead.size());
        ASSERT_TRUE(file->SetCompressed(TRUE)) << kind.name;
        EXPECT_TRUE(ReadThrough(*file, content.size()) == content) << kind.name;
        // The content is read completely while the end code is still unread. Ending the section
        // therefore has to go on decoding into the next buffer before it can find the trailer.
        EXPECT_TRUE(file->SetCompressed(FALSE)) << kind.name;
        EXPECT_EQ(tail, ReadThrough(*file, tail.size())) << kind.name;
        EXPECT_EQ(0u, LastError()) << kind.name;
        file->CloseFile();
    }
}

TEST_F(CompressedSectionTest, TheStraddlingEndCodeIsNotSeenBeforeTheSectionIsClosed) {
    const std::string content = Noise(kSectionInputSize - 6);
    const std::string section =
        StoredBlock(content, false) + kEmptyLastBlock + Trailer(content) + "next";
    std::stringstream stream(section);
    CompressedSectionDecoder decoder;
    std::unique_ptr<CompressedSectionReader> reader = decoder.OpenSection(&stream, "rb");
    ASSERT_TRUE(reader);
    std::string bytes(content.size(), '\0');
    EXPECT_EQ(static_cast<int32>(content.size()),
              decoder.ReadSection(reader.get(), &bytes[0], static_cast<uint32>(bytes.size())));
    // kRunning does not mean that content remains: the last byte has been delivered, and the end
    // code and trailer are left for CloseSection to read.
    EXPECT_EQ(SectionStatus::kRunning, reader->m_eStatus);
    EXPECT_EQ(SectionStatus::kRunning, decoder.CloseSection(std::move(reader)));
    char next[4];
    stream.read(next, 4);
    EXPECT_EQ("next", std::string(next, 4));
}

TEST_F(CompressedSectionTest, ASectionThatStartsWithThePlainTextIsReadAsItIs) {
    // The text that marks a plain section belongs to its data, so the look at it when the section
    // begins must not use it up; the comparison below includes it.
    const std::string rest = std::string(kPlainSectionText) + " 1 2 3";
    ScratchFile scratch;
    scratch.Write(kHead + rest);
    for (const auto &kind : kFileKinds) {
        std::unique_ptr<VkFile> file = kind.open(scratch);
        ReadThrough(*file, kHead.size());
        // Beginning a plain section succeeds although nothing is decompressed. IsCompressing, not
        // the result of SetCompressed, tells which of the two was found.
        EXPECT_TRUE(file->SetCompressed(TRUE)) << kind.name;
        EXPECT_FALSE(file->IsCompressing()) << kind.name;
        EXPECT_EQ(rest, ReadThrough(*file, rest.size())) << kind.name;
        EXPECT_TRUE(file->IsHealthy()) << kind.name;
        file->CloseFile();
    }
}

TEST_F(CompressedSectionTest, AWrongOrMissingTrailerFailsTheEndButPositionsAfterIt) {
    const std::string records = ThreeRecords();
    const std::string data = RawDeflate(records);
    const std::string good = Trailer(records);
    std::string badCrc = good;
    // Trailer bytes 0 to 3 hold the CRC and bytes 4 to 7 the length, lowest byte first. Changing a
    // single bit leaves the other field right, so each check is tested alone: the length 334
    // becomes 335.
    badCrc[0] ^= 1;
    std::string badLength = good;
    badLength[4] ^= 1;
    const struct {
        const char *name;
        std::string trailer;
        // Empty for the truncated trailer, because bytes after it would be taken for its
        // remainder: with 5 trailer bytes and a tail of 4, the first 3 tail bytes would complete
        // the 8.
        std::string tail;
    } cases[] = {
        {"wrong CRC", badCrc, "tail"},
        {"wrong length", badLength, "tail"},
        {"truncated trailer", good.substr(0, 5), ""},
    };
    for (const auto &c : cases) {
        // The error state is shared by all files. Without the reset, the error of one case would
        // satisfy the check of the next.
        ResetErrorStateForTesting();
        StringStreamFile file(kHead + data + c.trailer + c.tail);
        ReadThrough(file, kHead.size());
        ASSERT_TRUE(file.SetCompressed(TRUE)) << c.name;
        // The content comes out whole before the fault is known, because the trailer is checked
        // when the section ends. Code that uses the data earlier uses it unchecked.
        EXPECT_EQ(records, ReadThrough(file, records.size())) << c.name;
        EXPECT_FALSE(file.SetCompressed(FALSE)) << c.name;
        EXPECT_EQ(kErrorDecodeFailed, LastError()) << c.name;
        EXPECT_EQ(SectionStatus::kDataError, file.CompressionStatus()) << c.name;
        EXPECT_FALSE(file.IsCompressing()) << c.name;
        // The position is after the trailer bytes that exist: 8 for the two damaged trailers, 5
        // for the truncated one.
        EXPECT_EQ(static_cast<int32>(kHead.size() + data.size() + c.trailer.size()),
                  file.ReadPosition())
            << c.name;
        if (!c.tail.empty()) {
            EXPECT_EQ(c.tail, ReadThrough(file, c.tail.size())) << c.name;
        }
    }
}

TEST_F(CompressedSectionTest, TheEndOfTheSectionReadsAsTheEndOfTheData) {
    StringStreamFile file(kHead + Section("abcd") + "more");
    ReadThrough(file, kHead.size());
    ASSERT_TRUE(file.SetCompressed(TRUE));
    EXPECT_EQ("abcd", ReadThrough(file, 4));
    char byte = 0;
    file.ReadBytes(&byte, 1);
    // A read that finds nothing stores 0xFF over the 0 set above, so a caller has to look at AtEnd
    // to tell it from a real byte of that value.
    EXPECT_EQ(static_cast<char>(0xFF), byte);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(0u, LastError());
    EXPECT_TRUE(file.SetCompressed(FALSE));
    // The read beyond the section put the file into its end state, which is cleared before plain
    // reading goes on.
    file.ClearState();
    EXPECT_EQ("more", ReadThrough(file, 4));
}

TEST_F(CompressedSectionTest, TheInflateLimitHoldsForAllSectionsTogetherAndStopsOnlyPastIt) {
    const std::string first = Noise(40000);
    const std::string second = Noise(30000);
    const struct {
        // The two sections hold 40000 and 30000 bytes. A limit of 70000 is met exactly, 69999 is
        // passed by the last byte of the second section, and 40000 by its first byte.
        uint64 limit;
        bool secondWhole; // the second section is read whole and closes well
    } kCases[] = {{70000, true}, {69999, false}, {40000, false}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.limit);
        StringStreamFile file(kHead + Section(first) + Section(second) + "tail");
        // Set once, before the first section: beginning the second one does not start the count
        // again.
        ASSERT_TRUE(file.SetInflateLimit(c.limit));
        ReadThrough(file, kHead.size());
        ASSERT_TRUE(file.SetCompressed(TRUE));
        EXPECT_EQ(first, ReadThrough(file, first.size()));
        // Ending exactly at the limit is no fault: only a byte beyond it is.
        EXPECT_TRUE(file.SetCompressed(FALSE));
        ASSERT_TRUE(file.SetCompressed(TRUE));
        const std::string read = ReadThrough(file, second.size());
        // A stopped read still gives a string of full length, so the contents show whether the
        // section arrived whole.
        EXPECT_EQ(read == second, c.secondWhole);
        EXPECT_EQ(file.SetCompressed(FALSE), c.secondWhole);
        EXPECT_EQ(file.InflateLimitReached(), !c.secondWhole);
        EXPECT_EQ(file.CompressionStatus(),
                  c.secondWhole ? SectionStatus::kRunning : SectionStatus::kLimitReached);
    }
}

TEST_F(CompressedSectionTest, AReadBeyondTheSectionGetsWhatRemainsThenNothing) {
    std::stringstream stream(Section("abcd"));
    CompressedSectionDecoder decoder;
    std::unique_ptr<CompressedSectionReader> reader = decoder.OpenSection(&stream, "rb");
    ASSERT_TRUE(reader);
    char buffer[10];
    // The count is what was delivered, 4 of the 10 bytes asked for; the rest of the buffer holds
    // nothing usable.
    EXPECT_EQ(4, decoder.ReadSection(reader.get(), buffer, 10));
    EXPECT_EQ("abcd", std::string(buffer, 4));
    EXPECT_EQ(0, decoder.ReadSection(reader.get(), buffer, 10));
    EXPECT_EQ(SectionStatus::kRunning, decoder.CloseSection(std::move(reader)));
}

TEST_F(CompressedSectionTest, APeekedByteIsReadOnceAndCountedOnce) {
    std::stringstream stream(Section("xyz"));
    CompressedSectionDecoder decoder;
    std::unique_ptr<CompressedSectionReader> reader = decoder.OpenSection(&stream, "rb");
    ASSERT_TRUE(reader);
    char peeked = 0;
    EXPECT_EQ(1, decoder.PeekSection(reader.get(), &peeked));
    EXPECT_EQ(1, decoder.PeekSection(reader.get(), &peeked));
    EXPECT_EQ('x', peeked);
    char buffer[3];
    EXPECT_EQ(1, decoder.ReadSection(reader.get(), buffer, 1));
    EXPECT_EQ('x', buffer[0]);
    // After one byte of three has been read, a request for 3 gives the remaining 2.
    EXPECT_EQ(2, decoder.ReadSection(reader.get(), buffer, 3));
    EXPECT_EQ("yz", std::string(buffer, 2));
    // Two peeks and two reads handled the x, yet it may enter the CRC once. Counted again, it
    // would make the sum differ from the trailer and the close fail.
    EXPECT_EQ(Crc32("xyz"), reader->m_nCrc);
    EXPECT_EQ(SectionStatus::kRunning, decoder.CloseSection(std::move(reader)));
}

TEST_F(CompressedSectionTest, LinesAreReadFromTheDecompressedBytes) {
    StringStreamFile file(kHead + Section("ab\r\ncd"));
    ReadThrough(file, kHead.size());
    ASSERT_TRUE(file.SetCompressed(TRUE));
    String_256 line;
    file.ReadLine(&line);
    EXPECT_STREQ("ab", line.Text());
    // The second line has no line end of its own; the end of the section ends it, and this sets
    // the end state checked below.
    file.ReadLine(&line);
    EXPECT_STREQ("cd", line.Text());
    EXPECT_TRUE(file.AtEnd());
    EXPECT_TRUE(file.SetCompressed(FALSE));
}

TEST_F(CompressedSectionTest, ConsumedCountCountsCompressedBytesFromTheSectionStart) {
    const std::string content = Noise(50000);
    const std::string section = Section(content);
    StringStreamFile file(kHead + section);
    ReadThrough(file, kHead.size());
    EXPECT_EQ(static_cast<uint32>(kHead.size()), file.ConsumedCount());
    ASSERT_TRUE(file.SetCompressed(TRUE));
    // Beginning a section starts the count again at 0; before that it was the 20 bytes of the
    // head.
    EXPECT_EQ(0u, file.ConsumedCount());
    ReadThrough(file, content.size());
    // More than one input buffer must have been counted, and no more than the section holds. The
    // exact value is left open, since the trailer has not been read through yet.
    EXPECT_GT(file.ConsumedCount(), kSectionInputSize);
    EXPECT_LE(file.ConsumedCount(), static_cast<uint32>(section.size()));
}

TEST_F(CompressedSectionTest, ASectionBegunAtTheEndOfTheStreamFailsEveryRead) {
    StringStreamFile file(kHead);
    ReadThrough(file, kHead.size());
    char byte;
    // This read meets the end of the stream, so the section is begun on a stream already at its
    // end. The errors it raises are not part of the test and are dropped from the log.
    file.ReadBytes(&byte, 1);
    file.m_aRaised.clear();
    // The call returns TRUE although it has already raised an error. The fault shows in the
    // status, not in the result.
    EXPECT_TRUE(file.SetCompressed(TRUE));
    EXPECT_TRUE(file.IsCompressing());
    EXPECT_EQ(SectionStatus::kDataError, file.CompressionStatus());
    EXPECT_EQ(std::vector<uint32>{kErrorDecodeFailed}, file.m_aRaised);
    file.ReadBytes(&byte, 1);
    // The first entry comes from beginning the section. The read adds two: the decoder's error,
    // then the stream's read error.
    EXPECT_EQ((std::vector<uint32>{kErrorDecodeFailed, kErrorDecodeFailed, kErrorStreamRead}),
              file.m_aRaised);
    EXPECT_FALSE(file.SetCompressed(FALSE));
}

TEST_F(CompressedSectionTest, AShortOrDamagedSectionFailsItsReadsCleanly) {
    const std::string content = Noise(100);
    const struct {
        const char *name;
        // Forty FF bytes, like the two after the good block, begin with the reserved block type 3.
        // The good block is not marked as last, so the decoder goes on into them. The three-byte
        // case gives its length because it contains a zero byte.
        std::string section;
    } cases[] = {
        {"nothing after the start", ""},
        {"a few bytes", std::string("\x04\x00\x01", 3)},
        {"a damaged block", std::string(40, '\xFF')},
        {"data cut short", RawDeflate(Noise(5000)).substr(0, 1000)},
        {"a bad block after a good one", StoredBlock(content, false) + "\xFF\xFF"},
    };
    for (const auto &c : cases) {
        ResetErrorStateForTesting();
        StringStreamFile file(kHead + c.section);
        ReadThrough(file, kHead.size());
        EXPECT_TRUE(file.SetCompressed(TRUE)) << c.name;
        // Input may have been read ahead to begin the section, but the reported position is still
        // the section's start.
        EXPECT_EQ(static_cast<int32>(kHead.size()), file.ReadPosition()) << c.name;
        bool failed = false;
        // A good part may come first, so the failure need not show in the first read. The bound of
        // 20000 bytes is well above the 5000 of the longest content and keeps the loop finite.
        for (int i = 0; i < 200 && !failed; ++i) {
            ReadThrough(file, 100);
            failed = file.HasFailed();
        }
        EXPECT_TRUE(failed) << c.name;
        ReadThrough(file, 100);
        // Reading again after the failure raises the pair of errors anew; the last but one entry
        // is the decoder's.
        EXPECT_EQ(kErrorDecodeFailed, file.m_aRaised[file.m_aRaised.size() - 2]) << c.name;
        EXPECT_FALSE(file.SetCompressed(FALSE)) << c.name;
        EXPECT_EQ(kErrorDecodeFailed, LastError()) << c.name;
    }
}

TEST_F(CompressedSectionTest, ATinySectionAtTheEndOfTheStreamIsStillASection) {
    // An empty section has 10 bytes, 2 of DEFLATE data and 8 of trailer. So little input at the
    // start must not be taken for damage.
    StringStreamFile file(kHead + Section(""));
    ReadThrough(file, kHead.size());
    ASSERT_TRUE(file.SetCompressed(TRUE));
    char byte = 0;
    file.ReadBytes(&byte, 1);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_FALSE(file.HasFailed());
    EXPECT_TRUE(file.SetCompressed(FALSE));
    EXPECT_EQ(0u, LastError());
}

TEST_F(CompressedSectionTest, SectionsCannotBeBegunForWriting) {
    // Writing alone, reading together with writing, and a mode that names neither direction.
    const int32 modes[] = {kOpenWriteBinary, kOpenIn | kOpenOut, kOpenBinary};
    for (int32 mode : modes) {
        StringStreamFile file(Section("abc"), mode);
        EXPECT_FALSE(file.SetCompressed(TRUE)) << mode;
        EXPECT_FALSE(file.IsCompressing()) << mode;
        // The refusal raises no error, so a caller has to look at the result of SetCompressed.
        EXPECT_EQ(0u, LastError()) << mode;
    }
}

TEST_F(CompressedSectionTest, PositioningIsRefusedInsideASection) {
    StringStreamFile file(kHead + Section(ThreeRecords()));
    ReadThrough(file, kHead.size());
    ASSERT_TRUE(file.SetCompressed(TRUE));
    file.SeekRead(0);
    EXPECT_EQ(std::vector<uint32>{kErrorStreamRead}, file.m_aRaised);
    // ClearState resets the file's state but not the log, so each attempt starts healthy while the
    // log grows to the four entries counted below.
    file.ClearState();
    file.SeekReadFrom(0, 0);
    file.ClearState();
    file.SeekWrite(0);
    file.ClearState();
    EXPECT_EQ(-1, file.WritePosition());
    EXPECT_TRUE(file.IsBroken());
    EXPECT_EQ(4u, file.m_aRaised.size());
    file.ClearState();
    // None of the refused calls moved the reader: the first 8 bytes, tag and size of the first
    // record, come next.
    EXPECT_EQ(ThreeRecords().substr(0, 8), ReadThrough(file, 8));
}

TEST_F(CompressedSectionTest, WritesAndFlushesFailInsideASection) {
    const struct {
        const char *name;
        std::function<void(VkFile &)> act;
        // Compared as a whole, so order and repetition count: the codec's error comes first, then
        // the stream's. A flush is reported as a decoding and reading fault, not as a writing one.
        std::vector<uint32> raised;
    } cases[] = {
        {"WriteBytes",
         [](VkFile &f) { f.WriteBytes("ab", 2); },
         {kErrorEncodeFailed, kErrorStreamWrite, kErrorStreamWrite}},
        {"WriteChar",
         [](VkFile &f) { f.WriteChar('a'); },
         {kErrorEncodeFailed, kErrorStreamWrite, kErrorStreamWrite}},
        {"StoreChar", [](VkFile &f) { f.StoreChar('a'); }, {kErrorEncodeFailed, kErrorStreamWrite}},
        {"FlushOutput", [](VkFile &f) { f.FlushOutput(); }, {kErrorDecodeFailed, kErrorStreamRead}},
    };
    for (const auto &c : cases) {
        // A new file for each case, because the act leaves the section in the kStreamError status.
        StringStreamFile file(kHead + Section("abc"));
        ReadThrough(file, kHead.size());
        ASSERT_TRUE(file.SetCompressed(TRUE)) << c.name;
        c.act(file);
        EXPECT_EQ(c.raised, file.m_aRaised) << c.name;
        EXPECT_EQ(SectionStatus::kStreamError, file.CompressionStatus()) << c.name;
    }
}

TEST_F(CompressedSectionTest, OnlyReadingModesOpenASection) {
    std::stringstream stream(Section("abc"));
    CompressedSectionDecoder decoder;
    EXPECT_FALSE(decoder.OpenSection(&stream, "wb"));
    EXPECT_FALSE(decoder.OpenSection(&stream, "b"));
    EXPECT_FALSE(decoder.OpenSection(nullptr, "rb"));
    // Of the modes tried with a stream, the ones without an r are refused. This one opens in spite
    // of its w.
    EXPECT_TRUE(decoder.OpenSection(&stream, "wr"));
    // A null reader gives an error instead of being followed. ReadSection returns a count, so the
    // status is passed through FailedCount; RecheckSection returns it directly.
    EXPECT_EQ(FailedCount(SectionStatus::kStreamError), decoder.ReadSection(nullptr, nullptr, 1));
    EXPECT_EQ(SectionStatus::kStreamError, decoder.RecheckSection(nullptr));
}

TEST_F(CompressedSectionTest, AnOpenedDecoderReadsTheSectionAtTheCurrentPosition) {
    const std::string records = ThreeRecords();
    StringStreamFile file(kHead + Section(records) + "tail");
    ReadThrough(file, kHead.size());
    // Opening the decoder does not begin a section: the file still reads plainly until
    // SetCompressed(TRUE), and the count then starts at the section's first byte.
    ASSERT_TRUE(file.OpenDecoder(6));
    EXPECT_FALSE(file.IsCompressing());
    ASSERT_TRUE(file.SetCompressed(TRUE));
    EXPECT_EQ(0u, file.ConsumedCount());
    EXPECT_EQ(records, ReadThrough(file, records.size()));
    EXPECT_TRUE(file.SetCompressed(FALSE));
    EXPECT_EQ("tail", ReadThrough(file, 4));
}

} // namespace
