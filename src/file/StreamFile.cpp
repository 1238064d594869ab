// VkStreamFile: reads, writes, seeks and state over the owned standard stream, and the
// compressed-section switch; while a section is active, reads go through its decoder.
#include "file/StreamFile.h"

#include "file/CompressedSection.h"
#include "file/FileErrors.h"
#include "file/OpenMode.h"
#include "file/StreamPosition.h"
#include "file/StreamRead.h"
#include "support/ErrorState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

const char kEndOfData = static_cast<char>(0xFF);

// Large transfers go to the standard stream in pieces that fit a 32-bit streamsize.
const uint32 kLargestTransfer = 0x40000000u;

// The mode text of a section: "w" or "r" by the out and in bits, then "b" when binary.
void BuildModeText(int32 mode, char *text) {
    char *end = text;
    if (mode & kOpenOut)
        *end++ = 'w';
    else if (mode & kOpenIn)
        *end++ = 'r';
    if (mode & kOpenBinary)
        *end++ = 'b';
    *end = 0;
}

// The record reader and writer move a few bytes at a time; when they are all in the stream
// buffer's get area, or all fit in its put area, they are copied there directly, as sgetn and
// sputn would copy them, without the virtual call and the loop of those. The areas' pointers
// are protected: pointers to the members, formed through this class, reach them in any stream
// buffer. Transfers of 1 KiB and more are left to the buffer, which may hand them to the
// system directly.
class StreamAreas : private std::streambuf {
public:
    static const uint32 kCopyLimit = 1024;

    // The bytes waiting in the get area: their count, with where they stand in next.
    static uint32 Waiting(std::streambuf *buffer, const uint8 **next) {
        char *const from = (buffer->*&StreamAreas::gptr)();
        *next = reinterpret_cast<const uint8 *>(from);
        return static_cast<uint32>((buffer->*&StreamAreas::egptr)() - from);
    }
    // Takes count of the bytes Waiting shows.
    static void Skip(std::streambuf *buffer, uint32 count) {
        (buffer->*&StreamAreas::gbump)(static_cast<int>(count));
    }
    // Puts count (1 or more) bytes into the put area when they all fit in it; false, having put
    // nothing, otherwise.
    static bool PutFitting(std::streambuf *buffer, const char *bytes, uint32 count) {
        char *const next = (buffer->*&StreamAreas::pptr)();
        if (count == 0 || count >= kCopyLimit ||
            (buffer->*&StreamAreas::epptr)() - next < std::ptrdiff_t(count))
            return false;
        std::memcpy(next, bytes, count);
        (buffer->*&StreamAreas::pbump)(static_cast<int>(count));
        return true;
    }
};

// What std::istream::read does, without its sentry object: a stream that is not good reads
// nothing and fails; a short read sets end-of-file and fail, a failed system read bad (and its
// error number into readError). No stream is tied to another.
void ReadFromBuffer(std::iostream *stream, char *buffer, uint32 count, int32 *readError) {
    if (!stream->good()) {
        stream->setstate(std::ios_base::failbit);
        return;
    }
    if (ReadStreamBuffer(stream, buffer, count, readError) != count)
        stream->setstate(std::ios_base::eofbit | std::ios_base::failbit);
}

// What std::ostream::write does, without its sentry object: a stream that is not good writes
// nothing (and a bad one fails too); a short write makes it bad.
void WriteToBuffer(std::iostream *stream, const char *buffer, uint32 count) {
    if (!stream->good()) {
        if (stream->bad())
            stream->setstate(std::ios_base::failbit);
        return;
    }
    std::streambuf *target = stream->rdbuf();
    if (!StreamAreas::PutFitting(target, buffer, count) &&
        target->sputn(buffer, count) != static_cast<std::streamsize>(count))
        stream->setstate(std::ios_base::badbit);
}

} // namespace

VkStreamFile::VkStreamFile(std::iostream *stream, uint32, BOOL primary, BOOL secondary)
    : VkLexFile(primary, secondary), m_bHasStream(stream != nullptr), m_pStream(stream),
      m_nOpenMode(0) {}

VkStreamFile::~VkStreamFile() {
    if (m_bCompressing)
        EndCompressedSection();
    m_pSectionReader.reset();
    m_pSectionDecoder.reset();
    m_pStream.reset();
}

BOOL VkStreamFile::IsUsable() {
    return m_bHasStream && m_pStream != nullptr;
}

VkFile &VkStreamFile::SeekReadFrom(int32 offset, int32 origin) {
    if (m_bCompressing || m_pStream == nullptr || origin < 0 || origin > 2) {
        RaiseError(kErrorStreamRead);
        return *this;
    }
    static const std::ios_base::seekdir kWays[] = {std::ios_base::beg, std::ios_base::cur,
                                                   std::ios_base::end};
    m_pStream->seekg(offset, kWays[origin]);
    if (m_bLineTracking && m_bRecordLineStarts) {
        m_cCurrent = 0;
        m_nColumn = 0;
        m_nLineStart = StreamReadPosition(m_pStream.get());
    }
    CheckStream();
    return *this;
}

VkFile &VkStreamFile::SeekRead(int32 position) {
    if (m_bCompressing || m_pStream == nullptr) {
        RaiseError(kErrorStreamRead);
        return *this;
    }
    if (m_bLineTracking && m_bRecordLineStarts) {
        m_cCurrent = 0;
        m_nColumn = 0;
        m_nLineStart = position;
    }
    m_pStream->seekg(position);
    CheckStream();
    return *this;
}

int32 VkStreamFile::ReadPosition() {
    // Inside a section this is the position in the compressed bytes.
    if (!m_bCompressing && m_bLineTracking)
        return m_nLineStart + m_nColumn - 1;
    return StreamReadPosition(m_pStream.get());
}

VkFile &VkStreamFile::SeekWrite(int32 position) {
    if (m_bCompressing || m_pStream == nullptr) {
        RaiseError(kErrorStreamRead);
        return *this;
    }
    m_pStream->seekp(position);
    CheckStream();
    return *this;
}

int32 VkStreamFile::WritePosition() {
    // Refused inside a section: the error leaves the stream bad, so the answer is -1.
    if (m_bCompressing)
        RaiseError(kErrorStreamRead);
    return StreamWritePosition(m_pStream.get());
}

VkFile &VkStreamFile::ReadChar(char &ch) {
    if (m_bCompressing) {
        if (!HasDecoder()) {
            RaiseError(kErrorStreamRead);
            return *this;
        }
        char byte;
        if (ReadSectionByte(&byte) == 0)
            m_cCurrent = kEndOfData;
        CheckStream();
        ch = byte;
        return *this;
    }
    if (m_pStream == nullptr) {
        RaiseError(kErrorStreamRead);
        return *this;
    }
    const int c = m_pStream->get();
    if (c != std::char_traits<char>::eof())
        ch = static_cast<char>(c);
    CheckStream();
    return *this;
}

VkFile &VkStreamFile::FetchChar(char &ch) {
    if (m_bCompressing) {
        if (!HasDecoder())
            RaiseError(kErrorStreamRead);
        else
            ReadSectionByte(&ch);
        return *this;
    }
    if (m_pStream != nullptr) {
        const int c = m_pStream->get();
        if (c != std::char_traits<char>::eof())
            ch = static_cast<char>(c);
    }
    return *this;
}

VkFile &VkStreamFile::ReadLine(StringBase *text) {
    // At most capacity / 2 - 2 characters are stored, then the terminator.
    char *out = nullptr;
    int32 limit = 0;
    if (text != nullptr && text->Buffer() != nullptr && text->Capacity() > 0) {
        out = text->Buffer();
        limit = std::max<int32>(text->Capacity() / 2 - 2, 0);
    }
    char ch = LookAhead();
    if (ch == kEndOfData) {
        SetStreamState(std::ios_base::eofbit);
        if (out != nullptr)
            out[0] = 0;
        return *this;
    }
    ReadBytes(&ch, 1);
    int32 stored = 0;
    while (stored < limit) {
        if (ch == '\n' || ch == '\r')
            break;
        if (m_bCompressing) {
            if (ch == kEndOfData)
                break;
        } else if (m_pStream == nullptr || m_pStream->peek() == std::char_traits<char>::eof()) {
            out[stored++] = ch;
            break;
        }
        out[stored++] = ch;
        ReadBytes(&ch, 1);
    }
    // CR LF, LF LF and LF CR each end one line.
    ch = LookAhead();
    if (ch == '\n' || ch == '\r')
        ReadBytes(&ch, 1);
    if (ch == kEndOfData)
        SetStreamState(std::ios_base::eofbit);
    if (out != nullptr)
        out[stored] = 0;
    return *this;
}

VkFile &VkStreamFile::ReadBytes(void *buffer, uint32 count) {
    if (m_bCompressing) {
        if (!HasDecoder()) {
            RaiseError(kErrorStreamRead);
        } else if (count > 0) {
            const int32 n = m_pSectionDecoder->ReadSection(m_pSectionReader.get(), buffer, count);
            if (n < 0) {
                m_eCompressionStatus = StatusOfCount(n);
                RaiseError(kErrorDecodeFailed);
            } else if (n == 0) {
                // The end of the section reads as the end of the data.
                static_cast<char *>(buffer)[0] = kEndOfData;
                SetStreamState(std::ios_base::eofbit);
            } else if (static_cast<uint32>(n) < count) {
                SetStreamState(std::ios_base::failbit);
            }
            CheckStream();
        }
        m_nBytesRead += count;
        return *this;
    }
    if (m_pStream == nullptr || (buffer == nullptr && count > 0)) {
        RaiseError(kErrorStreamRead);
        m_nBytesRead += count;
        return *this;
    }
    char *next = static_cast<char *>(buffer);
    uint32 remaining = count;
    // The first piece is always asked for, so that a read at the end fails the stream.
    if (remaining > 0) {
        do {
            const uint32 piece = std::min(remaining, kLargestTransfer);
            ReadFromBuffer(m_pStream.get(), next, piece, &m_nReadError);
            next += piece;
            remaining -= piece;
        } while (remaining > 0 && m_pStream->good());
    }
    CheckStream();
    m_nBytesRead += count;
    return *this;
}

BOOL VkStreamFile::ReadChecked(void *buffer, uint32 count) {
    VkStreamFile::ReadBytes(buffer, count);
    // Not failed means not bad either, so IsBroken is FALSE and records nothing; AtEnd is then
    // the end-of-file bit alone.
    return m_pStream != nullptr && !m_pStream->fail() && !m_pStream->eof();
}

inline uint32 VkStreamFile::WaitingBytes(const uint8 **bytes) {
    if (m_pStream == nullptr || !m_pStream->good())
        return 0;
    if (!m_bCompressing)
        return StreamAreas::Waiting(m_pStream->rdbuf(), bytes);
    return HasDecoder() ? m_pSectionDecoder->Decoded(m_pSectionReader.get(), bytes) : 0;
}

inline void VkStreamFile::TakeWaitingBytes(uint32 count) {
    if (m_bCompressing)
        m_pSectionDecoder->SkipDecoded(m_pSectionReader.get(), count);
    else
        StreamAreas::Skip(m_pStream->rdbuf(), count);
    m_nBytesRead += count;
}

BOOL VkStreamFile::TakeBuffered(void *buffer, uint32 count) {
    // Only bytes already in the get area (at most a small transfer's worth) or decoded ahead:
    // the copy makes no system read, which could fail. (in_avail would count the bytes the file
    // holds beyond the buffer as well.)
    const uint8 *bytes = nullptr;
    if (count == 0 || (!m_bCompressing && count >= StreamAreas::kCopyLimit) ||
        WaitingBytes(&bytes) < count)
        return FALSE;
    std::memcpy(buffer, bytes, count);
    TakeWaitingBytes(count);
    return TRUE;
}

uint32 VkStreamFile::BufferedBytes(const uint8 **bytes, uint32 limit) {
    const uint32 count = WaitingBytes(bytes);
    return count < limit ? count : limit;
}

void VkStreamFile::SkipBuffered(uint32 count) {
    TakeWaitingBytes(count);
}

VkFile &VkStreamFile::WriteChar(const char &ch) {
    if (m_bCompressing) {
        if (!HasDecoder()) {
            RaiseError(kErrorStreamRead);
            return *this;
        }
        const int32 n = m_pSectionDecoder->WriteSection(m_pSectionReader.get(), &ch, 1);
        if (n <= 0 || (m_pStream != nullptr && m_pStream->bad())) {
            m_eCompressionStatus = StatusOfCount(n);
            RaiseError(kErrorEncodeFailed);
        }
        if (n != 1)
            RaiseError(kErrorStreamWrite);
        CheckWrite();
        return *this;
    }
    if (m_pStream == nullptr) {
        RaiseError(kErrorStreamWrite);
        return *this;
    }
    m_pStream->put(ch);
    CheckWrite();
    return *this;
}

VkFile &VkStreamFile::WriteText(const StringBase &text, uint32 count) {
    // Never more than the text holds.
    const uint32 length = static_cast<uint32>(text.Length());
    const uint32 n = count == 0 ? length : std::min(count, length);
    if (m_bCompressing) {
        WriteWhileCompressing(text.Text(), n);
        return *this;
    }
    if (m_pStream == nullptr) {
        RaiseError(kErrorStreamWrite);
        return *this;
    }
    if (n > 0)
        m_pStream->write(text.Text(), n);
    CheckWrite();
    return *this;
}

VkFile &VkStreamFile::WriteBytes(const void *buffer, uint32 count) {
    if (m_bCompressing) {
        WriteWhileCompressing(buffer, count);
        return *this;
    }
    if (m_pStream == nullptr || (buffer == nullptr && count > 0)) {
        RaiseError(kErrorStreamWrite);
        return *this;
    }
    const char *next = static_cast<const char *>(buffer);
    uint32 remaining = count;
    while (remaining > 0 && !m_pStream->bad()) {
        const uint32 piece = std::min(remaining, kLargestTransfer);
        WriteToBuffer(m_pStream.get(), next, piece);
        next += piece;
        remaining -= piece;
    }
    CheckWrite();
    return *this;
}

void VkStreamFile::WriteWhileCompressing(const void *buffer, uint32 count) {
    if (!HasDecoder()) {
        RaiseError(kErrorStreamRead);
        return;
    }
    const int32 n = m_pSectionDecoder->WriteSection(m_pSectionReader.get(), buffer, count);
    if (n < 0) {
        m_eCompressionStatus = StatusOfCount(n);
        RaiseError(kErrorEncodeFailed);
    }
    if (n < 0 || static_cast<uint32>(n) != count)
        RaiseError(kErrorStreamWrite);
    CheckWrite();
}

VkFile &VkStreamFile::StoreChar(const char &ch) {
    if (m_bCompressing) {
        if (!HasDecoder()) {
            RaiseError(kErrorStreamWrite);
            return *this;
        }
        const int32 n = m_pSectionDecoder->WriteSection(m_pSectionReader.get(), &ch, 1);
        if (n < 0) {
            m_eCompressionStatus = StatusOfCount(n);
            RaiseError(kErrorEncodeFailed);
        }
        if (n != 1)
            RaiseError(kErrorStreamWrite);
        return *this;
    }
    if (m_pStream != nullptr)
        m_pStream->put(ch);
    return *this;
}

uint32 VkStreamFile::DataSize() {
    if (m_pStream == nullptr || m_pStream->rdbuf() == nullptr)
        return 0;
    std::streambuf *buffer = m_pStream->rdbuf();
    const std::streamoff here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    const std::streamoff begin = buffer->pubseekoff(0, std::ios_base::beg, std::ios_base::in);
    const std::streamoff end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    if (here >= 0)
        buffer->pubseekpos(here, std::ios_base::in);
    if (begin < 0 || end < begin)
        return 0;
    return static_cast<uint32>(end - begin);
}

BOOL VkStreamFile::AtEnd() {
    return m_pStream == nullptr || m_pStream->eof();
}

void VkStreamFile::CloseFile() {}

BOOL VkStreamFile::IsHealthy() {
    return m_pStream != nullptr && m_pStream->good();
}

BOOL VkStreamFile::IsBroken() {
    if (m_pStream != nullptr && !m_pStream->bad())
        return FALSE;
    SetError(kErrorStreamBroken, 0);
    return TRUE;
}

BOOL VkStreamFile::HasFailed() {
    return m_pStream == nullptr || m_pStream->fail();
}

void VkStreamFile::MarkBroken() {
    if (m_pStream != nullptr)
        m_pStream->setstate(std::ios_base::badbit);
}

void VkStreamFile::ClearState() {
    if (m_pStream != nullptr)
        m_pStream->clear();
}

std::iostream *VkStreamFile::UnderlyingStream() {
    return m_pStream.get();
}

VkFile &VkStreamFile::FlushOutput() {
    if (m_bCompressing) {
        if (HasDecoder()) {
            const SectionStatus r = m_pSectionDecoder->FlushSection(m_pSectionReader.get(), 3);
            if (IsFailure(r)) {
                m_eCompressionStatus = r;
                RaiseError(kErrorDecodeFailed);
            }
            CheckStream();
        } else {
            RaiseError(kErrorStreamRead);
        }
    }
    if (m_pStream != nullptr)
        m_pStream->flush();
    return *this;
}

int32 VkStreamFile::NativeHandle() {
    // Opaque: nothing uses it as a handle.
    return static_cast<int32>(reinterpret_cast<std::uintptr_t>(m_pStream.get()) & 0x7FFFFFFF);
}

BOOL VkStreamFile::OpenDecoder(int32 level) {
    std::unique_ptr<CompressedSectionDecoder> decoder(new (std::nothrow) CompressedSectionDecoder);
    if (!decoder)
        return FALSE;
    char modeText[4];
    BuildModeText(m_nOpenMode, modeText);
    std::unique_ptr<CompressedSectionReader> reader =
        decoder->OpenSectionUnchecked(m_pStream.get(), modeText, level);
    if (!reader)
        return FALSE;
    reader->m_pReadError = &m_nReadError;
    m_pSectionReader = std::move(reader);
    m_pSectionDecoder = std::move(decoder);
    return TRUE;
}

BOOL VkStreamFile::BeginCompressedSection() {
    if (!m_pSectionDecoder) {
        m_pSectionDecoder.reset(new (std::nothrow) CompressedSectionDecoder);
        if (!m_pSectionDecoder)
            return FALSE;
    }
    char modeText[4];
    BuildModeText(m_nOpenMode, modeText);
    m_eCompressionStatus = SectionStatus::kRunning;
    BOOL compressed = TRUE;
    if (m_pSectionReader) {
        const SectionStatus r = m_pSectionDecoder->RecheckSection(m_pSectionReader.get());
        if (r == SectionStatus::kNotCompressed)
            compressed = FALSE;
        else if (IsFailure(r))
            m_eCompressionStatus = r;
    } else {
        m_pSectionReader = m_pSectionDecoder->OpenSection(m_pStream.get(), modeText, &m_nReadError);
        if (!m_pSectionReader) {
            m_pSectionDecoder.reset();
            return FALSE;
        }
        if (m_pSectionReader->m_eStatus == SectionStatus::kNotCompressed)
            compressed = FALSE;
    }
    if (!compressed) {
        // Plain reading goes on from the section's first byte.
        m_pSectionReader.reset();
        m_pSectionDecoder.reset();
        m_bCompressing = FALSE;
        return TRUE;
    }
    m_pSectionReader->m_pBudget = m_pInflateBudget.get();
    if (m_pSectionReader->m_eStatus != SectionStatus::kRunning)
        m_eCompressionStatus = m_pSectionReader->m_eStatus;
    if (m_eCompressionStatus != SectionStatus::kRunning)
        RaiseError((m_nOpenMode & kOpenOut) ? kErrorEncodeFailed : kErrorDecodeFailed);
    return TRUE;
}

BOOL VkStreamFile::EndCompressedSection() {
    if (!m_pSectionDecoder || !m_pSectionReader)
        return TRUE;
    const SectionStatus r = m_pSectionDecoder->CloseSection(std::move(m_pSectionReader));
    BOOL result = TRUE;
    if (IsFailure(r)) {
        // Reported without breaking the file: the stream keeps the state the section left.
        m_eCompressionStatus = r;
        ReportFault((m_nOpenMode & kOpenOut) ? kErrorEncodeFailed : kErrorDecodeFailed);
        result = FALSE;
    }
    m_pSectionDecoder.reset();
    return result;
}

BOOL VkStreamFile::SetInflateLimit(uint64 bytes) {
    if (!m_pInflateBudget)
        m_pInflateBudget.reset(new (std::nothrow) InflateBudget);
    if (!m_pInflateBudget)
        return FALSE;
    m_pInflateBudget->room = bytes;
    if (m_pSectionReader)
        m_pSectionReader->m_pBudget = m_pInflateBudget.get();
    return TRUE;
}

BOOL VkStreamFile::InflateLimitReached() const {
    return m_pInflateBudget && m_pInflateBudget->spent;
}

uint32 VkStreamFile::ConsumedCount() {
    if (!m_bCompressing)
        return m_nBytesRead;
    if (HasDecoder())
        return m_pSectionDecoder->SectionConsumed(m_pSectionReader.get());
    const int32 position = StreamReadPosition(m_pStream.get());
    return position > 0 ? static_cast<uint32>(position) : 0;
}

std::iostream *VkStreamFile::ReplaceStream(std::iostream *stream) {
    if (m_pSectionReader || m_pSectionDecoder) {
        m_pSectionReader.reset();
        m_pSectionDecoder.reset();
        m_bCompressing = FALSE;
    }
    std::iostream *previous = m_pStream.release();
    m_pStream.reset(stream);
    m_bHasStream = stream != nullptr;
    m_nReadError = 0;
    return previous;
}

void VkStreamFile::CheckStream() {
    if (m_pStream == nullptr || m_pStream->fail())
        RaiseError(kErrorStreamRead);
}

void VkStreamFile::CheckWrite() {
    if (m_pStream == nullptr || m_pStream->bad())
        RaiseError(kErrorStreamWrite);
}

void VkStreamFile::SetStreamState(std::ios_base::iostate state) {
    if (m_pStream != nullptr)
        m_pStream->clear(state);
}

BOOL VkStreamFile::HasDecoder() const {
    return m_pSectionDecoder && m_pSectionReader;
}

int32 VkStreamFile::ReadSectionByte(char *ch) {
    char byte = kEndOfData;
    const int32 n = m_pSectionDecoder->ReadSection(m_pSectionReader.get(), &byte, 1);
    if (n < 0) {
        m_eCompressionStatus = StatusOfCount(n);
        RaiseError(kErrorDecodeFailed);
    }
    *ch = n > 0 ? byte : kEndOfData;
    return n;
}

char VkStreamFile::LookAhead() {
    if (!m_bCompressing) {
        if (m_pStream == nullptr)
            return kEndOfData;
        const int c = m_pStream->peek();
        return c == std::char_traits<char>::eof() ? kEndOfData : static_cast<char>(c);
    }
    if (!m_pSectionDecoder && !m_pSectionReader)
        RaiseError(kErrorStreamRead);
    char byte = kEndOfData;
    const int32 n = m_pSectionDecoder
                        ? m_pSectionDecoder->PeekSection(m_pSectionReader.get(), &byte)
                        : FailedCount(SectionStatus::kStreamError);
    if (n < 0) {
        m_eCompressionStatus = StatusOfCount(n);
        RaiseError(kErrorDecodeFailed);
    }
    CheckStream();
    return n > 0 ? byte : kEndOfData;
}
