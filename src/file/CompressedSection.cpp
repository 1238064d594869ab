// The decoder of compressed sections: raw inflate (zlib, 32 KB window, no header) over input
// read ahead from the stream in pieces of 32 KB, the CRC-32 of the delivered bytes, and the
// trailer check that puts the stream right after the section.
#include "file/CompressedSection.h"

#include "file/StreamPosition.h"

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

// Reads up to count bytes, whatever state the stream was left in, and leaves it clear.
uint32 ReadAhead(std::iostream *stream, uint8 *buffer, uint32 count) {
    stream->clear();
    stream->read(reinterpret_cast<char *>(buffer), count);
    const uint32 got = static_cast<uint32>(stream->gcount());
    stream->clear();
    return got;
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
    if (inflateInit2(&reader->m_zStream, kRawWindowBits) != Z_OK)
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
CompressedSectionDecoder::OpenSection(std::iostream *stream, const char *modeText) {
    std::unique_ptr<CompressedSectionReader> reader = CreateReader(stream, modeText);
    if (!reader)
        return nullptr;
    reader->m_nSectionStart = StreamReadPosition(stream);
    if (stream->eof() || stream->fail()) {
        // Nothing can be read from here: every read of the section fails.
        reader->m_nStatus = Z_DATA_ERROR;
    } else if (CheckPlainText(reader.get()) == kSectionNotCompressed) {
        reader->m_nStatus = kSectionNotCompressed;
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

int32 CompressedSectionDecoder::RecheckSection(CompressedSectionReader *reader) {
    if (reader == nullptr || !reader->m_bOpened)
        return -2;
    std::iostream *stream = reader->m_pStream;
    reader->m_nSectionStart = StreamReadPosition(stream);
    if (reader->m_cMode != 'r')
        return 0;
    if (stream->eof() || stream->fail()) {
        reader->m_nStatus = Z_DATA_ERROR;
        return Z_DATA_ERROR;
    }
    // The input is read again from the new start; what was decoded ahead of it goes with it.
    reader->m_zStream.avail_in = 0;
    reader->m_bInputExhausted = FALSE;
    SettleCrc(reader);
    reader->m_nOutputStart = reader->m_nOutputEnd = reader->m_nCrcFrom = 0;
    return CheckPlainText(reader);
}

int32 CompressedSectionDecoder::CheckPlainText(CompressedSectionReader *reader) {
    std::iostream *stream = reader->m_pStream;
    uint8 *input = reader->m_pInput.get();
    const uint32 got = ReadAhead(stream, input, kPlainSectionTextLength);
    // Also after a short read (a section near the end of the stream) the stream goes back to
    // the section's first byte, so that what follows reads the section itself.
    SeekStreamTo(stream, reader->m_nSectionStart);
    reader->m_zStream.next_in = input;
    reader->m_zStream.avail_in = 0;
    if (got == kPlainSectionTextLength &&
        std::memcmp(input, kPlainSectionText, kPlainSectionTextLength) == 0)
        return kSectionNotCompressed;
    return 0;
}

void CompressedSectionDecoder::FillInput(CompressedSectionReader *reader) {
    const uint32 got = ReadAhead(reader->m_pStream, reader->m_pInput.get(), kSectionInputSize);
    reader->m_zStream.next_in = reader->m_pInput.get();
    reader->m_zStream.avail_in = got;
    if (got < kSectionInputSize)
        reader->m_bInputExhausted = TRUE;
}

uint32 CompressedSectionDecoder::Inflate(CompressedSectionReader *reader, uint8 *out,
                                         uint32 count) {
    z_stream &z = reader->m_zStream;
    z.next_out = out;
    z.avail_out = count;
    while (z.avail_out > 0) {
        if (z.avail_in == 0 && !reader->m_bInputExhausted)
            FillInput(reader);
        int r = inflate(&z, Z_NO_FLUSH);
        // A raw stream asks for no dictionary; no progress without input left means the data
        // was cut short.
        if (r == Z_NEED_DICT || (r == Z_BUF_ERROR && reader->m_bInputExhausted))
            r = Z_DATA_ERROR;
        reader->m_nDecoderStatus = r;
        if (r != Z_OK)
            break;
        if (z.avail_out > 0 && z.avail_in == 0 && reader->m_bInputExhausted) {
            reader->m_nDecoderStatus = Z_DATA_ERROR;
            break;
        }
    }
    return count - z.avail_out;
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
        if (reader->m_nDecoderStatus != kSectionRunning) {
            reader->m_nStatus = reader->m_nDecoderStatus;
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
        return -2;
    if (reader->m_nStatus == Z_DATA_ERROR)
        return -1;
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
    if (delivered < count && reader->m_nStatus != kSectionEnded)
        delivered += Deliver(reader, out + delivered, count - delivered);
    if (delivered < count)
        SettleCrc(reader);
    // A failing decoder that delivers nothing must not look like the end of the section.
    if (delivered == 0 && reader->m_nStatus < 0)
        return -1;
    return static_cast<int32>(delivered);
}

int32 CompressedSectionDecoder::PeekSection(CompressedSectionReader *reader, char *out) {
    if (reader == nullptr || reader->m_cMode != 'r' || !reader->m_bInflating || out == nullptr)
        return -2;
    if (reader->m_nStatus == Z_DATA_ERROR)
        return -1;
    if (reader->m_nHeldCount == 1) {
        *out = reader->m_cHeldByte;
        return 1;
    }
    if (reader->m_nStatus == kSectionEnded)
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
    return reader->m_nStatus < 0 ? -1 : 0;
}

int32 CompressedSectionDecoder::CloseSection(std::unique_ptr<CompressedSectionReader> reader) {
    if (!reader)
        return -2;
    if (reader->m_cMode == 'r' && reader->m_bInflating && reader->m_nStatus == kSectionRunning &&
        reader->m_nHeldCount == 0) {
        // Everything asked for was delivered, but the end of the DEFLATE data may lie in input
        // not read yet: decode on to it. A further byte means the section does not end here.
        SettleCrc(reader.get());
        uint8 byte = 0;
        if (Deliver(reader.get(), &byte, 1) == 1)
            reader->m_nStatus = kSectionRunning;
        // A byte decoded here is not delivered.
        reader->m_nCrcFrom = reader->m_nOutputStart;
    }
    SettleCrc(reader.get());
    if (reader->m_cMode == 'r' && reader->m_nStatus == kSectionEnded)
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
        k += ReadAhead(stream, input + k, kTrailerSize);
        z.next_in = input;
        z.avail_in = k;
    }
    if (k < kTrailerSize || LittleEndian32(z.next_in) != reader->m_nCrc ||
        LittleEndian32(z.next_in + 4) != static_cast<uint32>(z.total_out))
        reader->m_nStatus = Z_DATA_ERROR;
    // Right after the trailer, whatever was read ahead; a trailer cut short ends the stream.
    stream->clear();
    const int32 position = StreamReadPosition(stream);
    if (position >= 0)
        SeekStreamTo(stream, static_cast<int64>(position) - k + std::min(k, kTrailerSize));
}

int32 CompressedSectionDecoder::DiscardSection(std::unique_ptr<CompressedSectionReader> reader) {
    if (!reader)
        return -2;
    int32 result = reader->m_nStatus < 0 ? reader->m_nStatus : Z_OK;
    if (reader->m_bInflating) {
        const int ended = inflateEnd(&reader->m_zStream);
        reader->m_bInflating = FALSE;
        if (result >= 0)
            result = ended;
    }
    return result;
}

int32 CompressedSectionDecoder::WriteSection(CompressedSectionReader *, const void *, uint32) {
    return -2;
}

int32 CompressedSectionDecoder::FlushSection(CompressedSectionReader *, int32) {
    return -2;
}

uint32 CompressedSectionDecoder::SectionConsumed(CompressedSectionReader *reader) {
    if (reader == nullptr || reader->m_pStream == nullptr)
        return 0;
    const int64 position = StreamReadPosition(reader->m_pStream);
    const int64 consumed = position - reader->m_zStream.avail_in - reader->m_nSectionStart;
    return position >= 0 && consumed > 0 ? static_cast<uint32>(consumed) : 0;
}
