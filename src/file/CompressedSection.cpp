// The decoder of compressed sections: raw inflate (zlib, 32 KB window, no header) over input
// read ahead from the stream in pieces of 32 KB, the CRC-32 of the delivered bytes, and the
// trailer check that puts the stream right after the section.
#include "file/CompressedSection.h"

#include "file/StreamPosition.h"
#include "file/StreamRead.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <new>

namespace {

const int kRawWindowBits = -15;
const uint32 kTrailerSize = 8;

// The reading mode of a mode text: its last 'r' or 'w', 0 with neither.
char ModeOf(const char *modeText) {
    char mode = 0;
    for (const char *c = modeText; c != nullptr && *c != 0; ++c) {
        if (*c == 'r' || *c == 'w')
            mode = *c;
    }
    return mode;
}

uint32 LittleEndian32(const uint8 *bytes) {
    return static_cast<uint32>(bytes[0]) | (static_cast<uint32>(bytes[1]) << 8) |
           (static_cast<uint32>(bytes[2]) << 16) | (static_cast<uint32>(bytes[3]) << 24);
}

// zlib's codes as the decoder's statuses: the one place they are converted. A raw stream asks
// for no dictionary, so a request for one means the data is bad. Z_VERSION_ERROR, which only
// setting up gives (and then fails), is a stream error like Z_STREAM_ERROR.
SectionStatus StatusOfZlib(int code) {
    switch (code) {
    case Z_OK:
        return SectionStatus::kRunning;
    case Z_STREAM_END:
        return SectionStatus::kEnded;
    case Z_NEED_DICT:
    case Z_DATA_ERROR:
        return SectionStatus::kDataError;
    case Z_MEM_ERROR:
        return SectionStatus::kMemoryError;
    case Z_BUF_ERROR:
        return SectionStatus::kBufferError;
    case Z_STREAM_ERROR:
    default:
        return SectionStatus::kStreamError;
    }
}

// Reads up to count bytes of the reader's stream, whatever state the stream was left in, and
// leaves it clear; a failed system read leaves its error number where the reader says.
uint32 ReadAhead(CompressedSectionReader *reader, uint8 *buffer, uint32 count) {
    std::iostream *stream = reader->m_pStream;
    int32 unkept = 0;
    stream->clear();
    const uint32 got =
        ReadStreamBuffer(stream, reinterpret_cast<char *>(buffer), count,
                         reader->m_pReadError != nullptr ? reader->m_pReadError : &unkept);
    stream->clear();
    return got;
}

// The failure a read reports: the budget's own, so that the owner can tell a limit it set from
// bad data; any other failure reads as kReadFailed.
SectionStatus ReadFailure(const CompressedSectionReader *reader) {
    return reader->m_eStatus == SectionStatus::kLimitReached ? SectionStatus::kLimitReached
                                                             : SectionStatus::kReadFailed;
}

} // namespace

CompressedSectionReader::CompressedSectionReader() {
    std::memset(&m_zStream, 0, sizeof m_zStream);
}

CompressedSectionReader::~CompressedSectionReader() {
    if (m_bInflating)
        inflateEnd(&m_zStream);
}

std::unique_ptr<CompressedSectionReader>
CompressedSectionDecoder::CreateReader(std::iostream *stream, const char *modeText) {
    if (stream == nullptr)
        return nullptr;
    std::unique_ptr<CompressedSectionReader> reader(new (std::nothrow) CompressedSectionReader);
    if (!reader)
        return nullptr;
    reader->m_pStream = stream;
    // There is no encoder: only reading sections can be opened.
    reader->m_cMode = ModeOf(modeText);
    if (reader->m_cMode != 'r')
        return nullptr;
    if (StatusOfZlib(inflateInit2(&reader->m_zStream, kRawWindowBits)) != SectionStatus::kRunning)
        return nullptr;
    reader->m_bInflating = TRUE;
    reader->m_pInput.reset(new (std::nothrow) uint8[kSectionInputSize]);
    reader->m_pOutput.reset(new (std::nothrow) uint8[kSectionOutputSize]);
    if (!reader->m_pInput || !reader->m_pOutput)
        return nullptr;
    reader->m_zStream.next_in = reader->m_pInput.get();
    reader->m_zStream.avail_in = 0;
    return reader;
}

std::unique_ptr<CompressedSectionReader>
CompressedSectionDecoder::OpenSection(std::iostream *stream, const char *modeText,
                                      int32 *readError) {
    std::unique_ptr<CompressedSectionReader> reader = CreateReader(stream, modeText);
    if (!reader)
        return nullptr;
    reader->m_pReadError = readError;
    reader->m_nSectionStart = StreamReadPosition(stream);
    if (stream->eof() || stream->fail()) {
        // Nothing can be read from here: every read of the section fails.
        reader->m_eStatus = SectionStatus::kDataError;
    } else if (CheckPlainText(reader.get()) == SectionStatus::kNotCompressed) {
        reader->m_eStatus = SectionStatus::kNotCompressed;
        return reader;
    }
    reader->m_bOpened = TRUE;
    return reader;
}

std::unique_ptr<CompressedSectionReader>
CompressedSectionDecoder::OpenSectionUnchecked(std::iostream *stream, const char *modeText, int32) {
    std::unique_ptr<CompressedSectionReader> reader = CreateReader(stream, modeText);
    if (reader)
        reader->m_bOpened = TRUE;
    return reader;
}

SectionStatus CompressedSectionDecoder::RecheckSection(CompressedSectionReader *reader) {
    if (reader == nullptr || !reader->m_bOpened)
        return SectionStatus::kStreamError;
    std::iostream *stream = reader->m_pStream;
    reader->m_nSectionStart = StreamReadPosition(stream);
    if (reader->m_cMode != 'r')
        return SectionStatus::kRunning;
    if (stream->eof() || stream->fail()) {
        reader->m_eStatus = SectionStatus::kDataError;
        return SectionStatus::kDataError;
    }
    // The input is read again from the new start; what was decoded ahead of it goes with it.
    reader->m_zStream.avail_in = 0;
    reader->m_bInputExhausted = FALSE;
    SettleCrc(reader);
    reader->m_nOutputStart = reader->m_nOutputEnd = reader->m_nCrcFrom = 0;
    return CheckPlainText(reader);
}

SectionStatus CompressedSectionDecoder::CheckPlainText(CompressedSectionReader *reader) {
    std::iostream *stream = reader->m_pStream;
    uint8 *input = reader->m_pInput.get();
    const uint32 got = ReadAhead(reader, input, kPlainSectionTextLength);
    // Also after a short read (a section near the end of the stream) the stream goes back to
    // the section's first byte, so that what follows reads the section itself.
    SeekStreamTo(stream, reader->m_nSectionStart);
    reader->m_zStream.next_in = input;
    reader->m_zStream.avail_in = 0;
    if (got == kPlainSectionTextLength &&
        std::memcmp(input, kPlainSectionText, kPlainSectionTextLength) == 0)
        return SectionStatus::kNotCompressed;
    return SectionStatus::kRunning;
}

void CompressedSectionDecoder::FillInput(CompressedSectionReader *reader) {
    const uint32 got = ReadAhead(reader, reader->m_pInput.get(), kSectionInputSize);
    reader->m_zStream.next_in = reader->m_pInput.get();
    reader->m_zStream.avail_in = got;
    if (got < kSectionInputSize)
        reader->m_bInputExhausted = TRUE;
}

uint32 CompressedSectionDecoder::Inflate(CompressedSectionReader *reader, uint8 *out,
                                         uint32 count) {
    // One byte past the budget is asked for, so that data ending exactly at the limit still
    // ends, and only a byte beyond it spends the budget.
    InflateBudget *budget = reader->m_pBudget;
    if (budget != nullptr && budget->room < count)
        count = static_cast<uint32>(budget->room) + 1;
    z_stream &z = reader->m_zStream;
    z.next_out = out;
    z.avail_out = count;
    while (z.avail_out > 0) {
        if (z.avail_in == 0 && !reader->m_bInputExhausted)
            FillInput(reader);
        SectionStatus status = StatusOfZlib(inflate(&z, Z_NO_FLUSH));
        // No progress without input left means the data was cut short.
        if (status == SectionStatus::kBufferError && reader->m_bInputExhausted)
            status = SectionStatus::kDataError;
        reader->m_eDecoderStatus = status;
        if (status != SectionStatus::kRunning)
            break;
        if (z.avail_out > 0 && z.avail_in == 0 && reader->m_bInputExhausted) {
            reader->m_eDecoderStatus = SectionStatus::kDataError;
            break;
        }
    }
    uint32 produced = count - z.avail_out;
    if (budget != nullptr) {
        if (produced > budget->room) {
            budget->spent = TRUE;
            reader->m_eDecoderStatus = SectionStatus::kLimitReached;
            produced = static_cast<uint32>(budget->room);
        }
        budget->room -= produced;
    }
    return produced;
}

uint32 CompressedSectionDecoder::Deliver(CompressedSectionReader *reader, uint8 *out,
                                         uint32 count) {
    uint32 delivered = 0;
    while (delivered < count) {
        if (reader->m_nOutputStart < reader->m_nOutputEnd) {
            const uint32 piece =
                std::min(reader->m_nOutputEnd - reader->m_nOutputStart, count - delivered);
            std::memcpy(out + delivered, reader->m_pOutput.get() + reader->m_nOutputStart, piece);
            reader->m_nOutputStart += piece;
            delivered += piece;
            continue;
        }
        if (reader->m_eDecoderStatus != SectionStatus::kRunning) {
            reader->m_eStatus = reader->m_eDecoderStatus;
            break;
        }
        SettleCrc(reader);
        if (count - delivered >= kSectionOutputSize) {
            const uint32 decoded = Inflate(reader, out + delivered, count - delivered);
            reader->m_nCrc = static_cast<uint32>(crc32(reader->m_nCrc, out + delivered, decoded));
            delivered += decoded;
        } else {
            reader->m_nOutputStart = reader->m_nCrcFrom = 0;
            reader->m_nOutputEnd = Inflate(reader, reader->m_pOutput.get(), kSectionOutputSize);
        }
    }
    return delivered;
}

void CompressedSectionDecoder::SettleCrc(CompressedSectionReader *reader) {
    if (reader->m_nOutputStart > reader->m_nCrcFrom)
        reader->m_nCrc =
            static_cast<uint32>(crc32(reader->m_nCrc, reader->m_pOutput.get() + reader->m_nCrcFrom,
                                      reader->m_nOutputStart - reader->m_nCrcFrom));
    reader->m_nCrcFrom = reader->m_nOutputStart;
}

int32 CompressedSectionDecoder::ReadSection(CompressedSectionReader *reader, void *buffer,
                                            uint32 count) {
    if (reader == nullptr || reader->m_cMode != 'r' || !reader->m_bInflating || buffer == nullptr)
        return FailedCount(SectionStatus::kStreamError);
    if (reader->m_eStatus == SectionStatus::kDataError)
        return FailedCount(SectionStatus::kReadFailed);
    if (count == 0)
        return 0;
    uint8 *out = static_cast<uint8 *>(buffer);
    uint32 delivered = 0;
    // A peeked byte is delivered even when the data ended while it was decoded. Nothing was
    // delivered after it was peeked, so it is the next byte the crc counts.
    if (reader->m_nHeldCount == 1) {
        out[0] = static_cast<uint8>(reader->m_cHeldByte);
        reader->m_nHeldCount = 0;
        reader->m_nCrc = static_cast<uint32>(crc32(reader->m_nCrc, out, 1));
        delivered = 1;
    }
    if (delivered < count && reader->m_eStatus != SectionStatus::kEnded)
        delivered += Deliver(reader, out + delivered, count - delivered);
    if (delivered < count)
        SettleCrc(reader);
    // A failing decoder that delivers nothing must not look like the end of the section.
    if (delivered == 0 && IsFailure(reader->m_eStatus))
        return FailedCount(ReadFailure(reader));
    return static_cast<int32>(delivered);
}

uint32 CompressedSectionDecoder::Decoded(CompressedSectionReader *reader, const uint8 **bytes) {
    // The bytes delivered are counted into the crc later, from m_nCrcFrom on.
    if (reader == nullptr || reader->m_cMode != 'r' || !reader->m_bInflating ||
        reader->m_nHeldCount != 0 || reader->m_eStatus == SectionStatus::kDataError)
        return 0;
    *bytes = reader->m_pOutput.get() + reader->m_nOutputStart;
    return reader->m_nOutputEnd - reader->m_nOutputStart;
}

void CompressedSectionDecoder::SkipDecoded(CompressedSectionReader *reader, uint32 count) {
    reader->m_nOutputStart += count;
}

int32 CompressedSectionDecoder::PeekSection(CompressedSectionReader *reader, char *out) {
    if (reader == nullptr || reader->m_cMode != 'r' || !reader->m_bInflating || out == nullptr)
        return FailedCount(SectionStatus::kStreamError);
    if (reader->m_eStatus == SectionStatus::kDataError)
        return FailedCount(SectionStatus::kReadFailed);
    if (reader->m_nHeldCount == 1) {
        *out = reader->m_cHeldByte;
        return 1;
    }
    if (reader->m_eStatus == SectionStatus::kEnded)
        return 0;
    // Counted in the crc when it is read, not now: what came before it is counted first.
    SettleCrc(reader);
    uint8 byte = 0;
    if (Deliver(reader, &byte, 1) == 1) {
        reader->m_nCrcFrom = reader->m_nOutputStart;
        reader->m_cHeldByte = static_cast<char>(byte);
        reader->m_nHeldCount = 1;
        *out = reader->m_cHeldByte;
        return 1;
    }
    return IsFailure(reader->m_eStatus) ? FailedCount(ReadFailure(reader)) : 0;
}

SectionStatus
CompressedSectionDecoder::CloseSection(std::unique_ptr<CompressedSectionReader> reader) {
    if (!reader)
        return SectionStatus::kStreamError;
    if (reader->m_cMode == 'r' && reader->m_bInflating &&
        reader->m_eStatus == SectionStatus::kRunning && reader->m_nHeldCount == 0) {
        // Everything asked for was delivered, but the end of the DEFLATE data may lie in input
        // not read yet: decode on to it. A further byte means the section does not end here.
        SettleCrc(reader.get());
        uint8 byte = 0;
        if (Deliver(reader.get(), &byte, 1) == 1)
            reader->m_eStatus = SectionStatus::kRunning;
        // A byte decoded here is not delivered.
        reader->m_nCrcFrom = reader->m_nOutputStart;
    }
    SettleCrc(reader.get());
    if (reader->m_cMode == 'r' && reader->m_eStatus == SectionStatus::kEnded)
        CheckTrailer(reader.get());
    return DiscardSection(std::move(reader));
}

void CompressedSectionDecoder::CheckTrailer(CompressedSectionReader *reader) {
    z_stream &z = reader->m_zStream;
    std::iostream *stream = reader->m_pStream;
    uint8 *input = reader->m_pInput.get();
    uint32 k = z.avail_in;
    if (k < kTrailerSize && !reader->m_bInputExhausted) {
        std::memmove(input, z.next_in, k);
        k += ReadAhead(reader, input + k, kTrailerSize);
        z.next_in = input;
        z.avail_in = k;
    }
    if (k < kTrailerSize || LittleEndian32(z.next_in) != reader->m_nCrc ||
        LittleEndian32(z.next_in + 4) != static_cast<uint32>(z.total_out))
        reader->m_eStatus = SectionStatus::kDataError;
    // Right after the trailer, whatever was read ahead; a trailer cut short ends the stream.
    stream->clear();
    const int32 position = StreamReadPosition(stream);
    if (position >= 0)
        SeekStreamTo(stream, static_cast<int64>(position) - k + std::min(k, kTrailerSize));
}

SectionStatus
CompressedSectionDecoder::DiscardSection(std::unique_ptr<CompressedSectionReader> reader) {
    if (!reader)
        return SectionStatus::kStreamError;
    SectionStatus result =
        IsFailure(reader->m_eStatus) ? reader->m_eStatus : SectionStatus::kRunning;
    if (reader->m_bInflating) {
        const SectionStatus ended = StatusOfZlib(inflateEnd(&reader->m_zStream));
        reader->m_bInflating = FALSE;
        if (!IsFailure(result))
            result = ended;
    }
    return result;
}

int32 CompressedSectionDecoder::WriteSection(CompressedSectionReader *, const void *, uint32) {
    return FailedCount(SectionStatus::kStreamError);
}

SectionStatus CompressedSectionDecoder::FlushSection(CompressedSectionReader *, int32) {
    return SectionStatus::kStreamError;
}

uint32 CompressedSectionDecoder::SectionConsumed(CompressedSectionReader *reader) {
    if (reader == nullptr || reader->m_pStream == nullptr)
        return 0;
    const int64 position = StreamReadPosition(reader->m_pStream);
    const int64 consumed = position - reader->m_zStream.avail_in - reader->m_nSectionStart;
    return position >= 0 && consumed > 0 ? static_cast<uint32>(consumed) : 0;
}
