// Compressed sections of a stream file: raw DEFLATE data followed by a trailer of the CRC-32
// and the length of the decompressed bytes (both little-endian uint32). The decoder's
// operations work on a reader, the per-section state; there is no encoder, so writing fails.
#pragma once

#include "file/SectionStatus.h"
#include "platform/types.h"

#include <iosfwd>
#include <memory>
#include <zlib.h>

// The text that opens a section which is not compressed at all (format).
constexpr char kPlainSectionText[] = "%%RQColourTable";
constexpr uint32 kPlainSectionTextLength = sizeof kPlainSectionText - 1;

constexpr uint32 kSectionInputSize = 32768;
// Decoded bytes are taken from the decoder in pieces of this size; reads of it or more are
// decoded straight into the reader's buffer. Many times inflate's 32 KiB window: after each
// call inflate copies the last window of its output into the window, which for pieces of the
// window's size would be every byte once more.
constexpr uint32 kSectionOutputSize = 262144;

// What the compressed sections of one file may still inflate, all sections together: a limit
// the file's owner sets on data that unpacks into far more than it takes on disk.
struct InflateBudget {
    uint64 room = 0;
    // A section wanted more than the room left: its reads stop with kLimitReached.
    BOOL spent = FALSE;
};

struct CompressedSectionReader {
    CompressedSectionReader();
    ~CompressedSectionReader();
    CompressedSectionReader(const CompressedSectionReader &) = delete;
    CompressedSectionReader &operator=(const CompressedSectionReader &) = delete;

    z_stream m_zStream;
    // What the reads see: running, ended, a data error, not compressed, or inflate's failure.
    SectionStatus m_eStatus = SectionStatus::kRunning;
    // The stream could not fill a whole input buffer: no more input will come.
    BOOL m_bInputExhausted = FALSE;
    std::iostream *m_pStream = nullptr;
    std::unique_ptr<uint8[]> m_pInput;
    uint32 m_nCrc = 0;
    char m_cMode = 0;
    char m_cHeldByte = '#';
    int32 m_nHeldCount = 0;
    int32 m_nSectionStart = 0;
    BOOL m_bOpened = FALSE;
    // The inflate engine is set up and owes an inflateEnd.
    BOOL m_bInflating = FALSE;
    // Bytes decoded ahead and not yet delivered, from m_nOutputStart to m_nOutputEnd, so that
    // a small read is a copy, and the decoder's own status: m_eStatus, what the reads see, takes
    // it only once they are delivered and more is wanted.
    std::unique_ptr<uint8[]> m_pOutput;
    uint32 m_nOutputStart = 0;
    uint32 m_nOutputEnd = 0;
    // Bytes delivered from the output buffer are counted into m_nCrc in one piece, from here to
    // m_nOutputStart, before the buffer is refilled and whenever the crc is looked at (a read
    // that ends short, the section's end).
    uint32 m_nCrcFrom = 0;
    SectionStatus m_eDecoderStatus = SectionStatus::kRunning;
    // The file's budget, shared by its sections; null for no limit. Not owned.
    InflateBudget *m_pBudget = nullptr;
    // Where a failed system read of the stream leaves its error number (ReadStreamBuffer): the
    // file's; null for nowhere. Not owned.
    int32 *m_pReadError = nullptr;
};

class CompressedSectionDecoder {
public:
    // A reader for the section at the stream's read position, for mode text "r" or "rb";
    // null for a write mode or when it cannot be set up. Its status is kNotCompressed when the
    // section starts with the plain-section text (the stream is then back at the section's
    // start) and kDataError when the stream is already at its end or failed. readError becomes
    // its m_pReadError.
    std::unique_ptr<CompressedSectionReader>
    OpenSection(std::iostream *stream, const char *modeText, int32 *readError = nullptr);
    // The same without the checks; level is not used.
    std::unique_ptr<CompressedSectionReader>
    OpenSectionUnchecked(std::iostream *stream, const char *modeText, int32 level);
    // Takes the stream's read position as the section's start and repeats the plain-section
    // check: kRunning, kStreamError (no usable reader), kDataError (at the end) or
    // kNotCompressed.
    SectionStatus RecheckSection(CompressedSectionReader *reader);

    // Decompressed bytes delivered (0 at the end of the DEFLATE data), or the FailedCount of
    // kReadFailed after a data error or when the failing decoder delivers nothing, of
    // kLimitReached when the budget stopped it, of kStreamError for bad arguments.
    int32 ReadSection(CompressedSectionReader *reader, void *buffer, uint32 count);
    // The bytes decoded ahead that the next reads would deliver (none while a peeked byte is
    // held or after a data error): their count, with where they stand in bytes. They stay
    // there until a read or SkipDecoded takes them; taking them is what ReadSection would
    // deliver, without decoding.
    uint32 Decoded(CompressedSectionReader *reader, const uint8 **bytes);
    // Takes count bytes of those Decoded shows, as a read would, without copying them.
    void SkipDecoded(CompressedSectionReader *reader, uint32 count);
    // 1 with the next byte in out, held for the next read; 0 at the end; failures as above.
    int32 PeekSection(CompressedSectionReader *reader, char *out);
    // Finishes the section: when the DEFLATE data has ended (decoding what remains of it if
    // everything was delivered), checks the trailer and puts the stream right after it. Then
    // discards the reader. The result is a failure when the section was bad.
    SectionStatus CloseSection(std::unique_ptr<CompressedSectionReader> reader);
    // Frees the reader: its failure status, else the result of ending the inflate engine.
    SectionStatus DiscardSection(std::unique_ptr<CompressedSectionReader> reader);
    // There is no encoder: the write's count is always the FailedCount of kStreamError, the
    // flush always kStreamError.
    int32 WriteSection(CompressedSectionReader *reader, const void *buffer, uint32 count);
    SectionStatus FlushSection(CompressedSectionReader *reader, int32 mode);
    // Compressed bytes consumed since the section's start.
    uint32 SectionConsumed(CompressedSectionReader *reader);

private:
    std::unique_ptr<CompressedSectionReader> CreateReader(std::iostream *stream,
                                                          const char *modeText);
    // Reads the first bytes of the section and puts the stream back at its start:
    // kNotCompressed when they are the plain-section text, else kRunning.
    SectionStatus CheckPlainText(CompressedSectionReader *reader);
    void FillInput(CompressedSectionReader *reader);
    // Inflates into out until count bytes are produced, the data ends or fails, or the budget
    // is spent; the count produced. The result of inflate is the decoder's status.
    uint32 Inflate(CompressedSectionReader *reader, uint8 *out, uint32 count);
    // Delivers up to count decoded bytes: those decoded ahead first, then new ones. Only when
    // more is wanted than the decoder gave does the reader's status become the decoder's: a
    // read decoded alone would have stopped where its bytes ended.
    uint32 Deliver(CompressedSectionReader *reader, uint8 *out, uint32 count);
    void CheckTrailer(CompressedSectionReader *reader);
    // Counts the bytes delivered from the output buffer and not yet counted into the crc.
    void SettleCrc(CompressedSectionReader *reader);
};
