// The dump sees content records through the default handler's callback and the records the
// engine's own handlers consume through the reader's observer. A plain section (one whose text
// starts with kPlainSectionText) cannot be read as records by the engine; the dump's default
// handler takes its text raw, up to its zero byte, and reading goes on after it. The reading
// has an import's limits (RecordReadLimits), and a body is written out a piece at a time as its
// text form grows, so that the dump holds each record once and never its text whole.
#include "NelDump.h"

#include "NelFormat.h"
#include "file/OleStream.h"
#include "platform/streams.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"
#include "record/StandardDefaultRecordHandler.h"
#include "support/ErrorState.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace nel {

namespace {

class Dumper;

// The default handler of the dump: the standard one, except for the text of a plain section,
// which it reads from the file itself.
class DumpDefaultHandler : public StandardDefaultRecordHandler {
public:
    explicit DumpDefaultHandler(Dumper *dumper) : m_pDumper(dumper) {}

    void ExpectPlainText() { m_bPlainPending = true; }
    BOOL IsStreamed(uint32) override { return m_bPlainPending; }
    BOOL HandleStreamedRecord(CNeltFileServices *reader, uint32 tag, uint32 size,
                              int32 sequenceNumber) override;

private:
    Dumper *m_pDumper;
    bool m_bPlainPending = false;
};

class Dumper : public CNeltFileObserver {
public:
    Dumper(const DumpOptions &options, DumpSink *sink)
        : m_options(options), m_pSink(sink), m_handler(this) {}

    bool Run(IStream *stream, uint64 size, std::string *error);

    void RecordRead(const CNeltFileRecord &record) override { Emit(record); }
    void StreamedRecordHandled(uint32 tag, uint32 size, int32 sequenceNumber, BOOL result) override;
    void EmitPlain(int32 sequenceNumber, uint32 tag, uint32 size, const std::string &text);
    void PlainTextUnterminated() { m_bPlainUnterminated = true; }
    void PlainTextPastLimit() { m_bPlainPastLimit = true; }
    // The most bytes of a body the dump holds (0: any).
    uint64 RecordLimit() const { return m_options.limits.record; }
    static int32 OnRecord(void *context, CNeltFileRecord *record);

private:
    void Emit(const CNeltFileRecord &record);
    // The start of a line: the record number column and the indentation.
    void BeginLine(int32 sequenceNumber, int depth);
    // Ends a line of the given depth: deep lines say their depth, which the indent no longer
    // shows.
    void EndLine(int depth);
    // Hands the text gathered so far to the sink once there is enough of it (or all of it
    // when final); false when the sink refused it, now or before.
    bool Flush(bool final);
    // Writes the form of a run of count elements piece by piece, each piece(out, begin, end)
    // appending the form of [begin, end) and answering where the next begins, and hands the
    // text on between pieces.
    template <class Piece> void Pieces(size_t count, const Piece &piece);
    void Hex(const uint8 *bytes, size_t count, bool grouped);
    void QuotedBytes(const uint8 *bytes, size_t count);
    void QuotedUnits(const UnitRun &units);
    void JsonString(const UnitRun &units);
    // ,"name":"..." and, when the units are not valid UTF-16, ,"name_units":[...].
    void JsonText(const char *name, const UnitRun &units);
    // The count little-endian u32 words at bytes in decimal, separator between two.
    void Words(const uint8 *bytes, size_t count, char separator);
    // The fields that build back into exactly this body, in the most readable form the tag
    // has; JsonFields the same as JSON members.
    void Fields(uint32 tag, const uint8 *body, size_t size);
    void JsonFields(uint32 tag, const uint8 *body, size_t size);
    // Fields of a file header: 3 characters, 3 numbers and up to 3 zero-terminated texts; what
    // does not take that form stays hex.
    void HeaderFields(const uint8 *body, size_t size);
    void JsonHeader(const uint8 *body, size_t size);
    void BeginJson(int32 sequenceNumber, uint32 tag, uint32 size);
    void EndJson() { m_sPending += "}\n"; }
    void EmitTrailingBytes();
    std::string Describe(int32 countBefore, const std::string &errorBefore);

    DumpOptions m_options;
    DumpSink *m_pSink;
    std::string m_sPending;
    DumpDefaultHandler m_handler;
    CNeltFile m_reader;
    std::unique_ptr<VkOleStream> m_pFile;
    int m_nLevel = 0;
    bool m_bInBlock = false;
    bool m_bDelivered = false;
    bool m_bPlainUnterminated = false;
    bool m_bPlainPastLimit = false;
    bool m_bRefused = false;
};

// Elements of a long run written between two hand-overs to the sink: a few tens of KiB of text.
const size_t kPieceSize = 16384;

// The decimal digits of value, appended without a string of their own.
void AppendNumber(std::string *out, uint64 value) {
    char digits[20];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out->append(digits, end.ptr);
}

// The same digits as a string of their own.
std::string Number(uint64 value) {
    std::string digits;
    AppendNumber(&digits, value);
    return digits;
}

uint32 UInt32At(const uint8 *bytes) {
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
           uint32(bytes[3]) << 24;
}

// The index of the first zero unit of the byte pairs of a body, or the count of its units when
// there is none.
size_t ZeroUnit(const uint8 *body, size_t size) {
    const size_t count = size / 2;
    for (size_t i = 0; i < count; ++i) {
        if (body[2 * i] == 0 && body[2 * i + 1] == 0)
            return i;
    }
    return count;
}

std::string SizeField(uint32 size, uint32 natural) {
    return (size == natural ? " size " : " size! ") + Number(size);
}

BOOL DumpDefaultHandler::HandleStreamedRecord(CNeltFileServices *reader, uint32 tag, uint32 size,
                                              int32 sequenceNumber) {
    m_bPlainPending = false;
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += char(tag >> (8 * i));
    for (int i = 0; i < 4; ++i)
        text += char(size >> (8 * i));
    // The text is held whole, as a record's body is, and so within the record limit.
    const uint64 limit = m_pDumper->RecordLimit();
    uint8 byte = 0;
    while (reader->ReadByte(&byte) && byte != 0) {
        if (limit != 0 && text.size() - 8 >= limit) {
            m_pDumper->PlainTextPastLimit();
            return FALSE;
        }
        text += char(byte);
    }
    if (byte != 0) {
        m_pDumper->PlainTextUnterminated();
        return FALSE;
    }
    m_pDumper->EmitPlain(sequenceNumber, tag, size, text);
    return TRUE;
}

int32 Dumper::OnRecord(void *context, CNeltFileRecord *record) {
    static_cast<Dumper *>(context)->Emit(*record);
    return 0;
}

void Dumper::BeginLine(int32 sequenceNumber, int depth) {
    // "@N" padded to 7 columns (or followed by one space), then the indent.
    const size_t start = m_sPending.size();
    m_sPending += '@';
    AppendNumber(&m_sPending, uint64(sequenceNumber));
    const size_t width = m_sPending.size() - start;
    m_sPending.append((width < 7 ? 7 - width : 1) + size_t(2 * std::min(depth, kDeepestIndent)),
                      ' ');
}

void Dumper::EndLine(int depth) {
    if (depth > kDeepestIndent)
        m_sPending += "  # depth " + Number(uint64(depth));
    m_sPending += "\n";
}

bool Dumper::Flush(bool final) {
    const size_t kFlushSize = 65536;
    if (m_bRefused)
        return false;
    if (m_sPending.empty() || (!final && m_sPending.size() < kFlushSize))
        return true;
    m_bRefused = !m_pSink->Write(m_sPending);
    m_sPending.clear();
    return !m_bRefused;
}

template <class Piece> void Dumper::Pieces(size_t count, const Piece &piece) {
    for (size_t at = 0; at < count && !m_bRefused;) {
        at = piece(&m_sPending, at, std::min(count, at + kPieceSize));
        Flush(false);
    }
}

void Dumper::Hex(const uint8 *bytes, size_t count, bool grouped) {
    Pieces(count, [&](std::string *out, size_t begin, size_t end) {
        return AppendHex(out, bytes, begin, end, grouped);
    });
}

void Dumper::QuotedBytes(const uint8 *bytes, size_t count) {
    m_sPending += '"';
    Pieces(count, [&](std::string *out, size_t begin, size_t end) {
        return AppendQuotedBytes(out, bytes, begin, end);
    });
    m_sPending += '"';
}

void Dumper::QuotedUnits(const UnitRun &units) {
    m_sPending += '"';
    Pieces(units.Count(), [&](std::string *out, size_t begin, size_t end) {
        return AppendQuotedUnits(out, units, begin, end);
    });
    m_sPending += '"';
}

void Dumper::JsonString(const UnitRun &units) {
    m_sPending += '"';
    Pieces(units.Count(), [&](std::string *out, size_t begin, size_t end) {
        return AppendJsonUnits(out, units, begin, end);
    });
    m_sPending += '"';
}

void Dumper::JsonText(const char *name, const UnitRun &units) {
    m_sPending += std::string(",\"") + name + "\":";
    JsonString(units);
    if (IsValidUtf16(units))
        return;
    m_sPending += std::string(",\"") + name + "_units\":[";
    Pieces(units.Count(), [&](std::string *out, size_t begin, size_t end) {
        return AppendUnitNumbers(out, units, begin, end);
    });
    m_sPending += "]";
}

void Dumper::Words(const uint8 *bytes, size_t count, char separator) {
    Pieces(count, [&](std::string *out, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (i > 0)
                *out += separator;
            *out += Number(UInt32At(bytes + 4 * i));
        }
        return end;
    });
}

void Dumper::HeaderFields(const uint8 *body, size_t size) {
    m_sPending += " chars " + QuoteBytes(body, 3) + " u32";
    for (int i = 0; i < 3; ++i)
        m_sPending += " " + Number(UInt32At(body + 3 + 4 * i));
    size_t at = 15;
    for (int i = 0; i < 3 && at < size; ++i) {
        const void *zero = std::memchr(body + at, 0, size - at);
        if (zero == nullptr)
            break;
        const size_t length = size_t(static_cast<const uint8 *>(zero) - (body + at));
        m_sPending += i == 0 ? " text " : " ";
        QuotedBytes(body + at, length);
        at += length + 1;
    }
    if (at < size) {
        m_sPending += " hex ";
        Hex(body + at, size - at, true);
    }
}

void Dumper::JsonHeader(const uint8 *body, size_t size) {
    m_sPending += ",\"header\":{\"type\":" + JsonUnits(UnitRun::Bytes(body, 3)) + ",\"numbers\":[";
    for (int i = 0; i < 3; ++i)
        m_sPending += (i ? "," : "") + Number(UInt32At(body + 3 + 4 * i));
    m_sPending += "],\"texts\":[";
    size_t at = 15;
    for (int i = 0; i < 3 && at < size; ++i) {
        const void *zero = std::memchr(body + at, 0, size - at);
        if (zero == nullptr)
            break;
        const size_t length = size_t(static_cast<const uint8 *>(zero) - (body + at));
        if (i > 0)
            m_sPending += ",";
        JsonString(UnitRun::Bytes(body + at, length));
        at += length + 1;
    }
    m_sPending += "]}";
}

void Dumper::Fields(uint32 tag, const uint8 *body, size_t size) {
    if (size == 0)
        return;
    switch (tag) {
    case kTagFileHeader:
        if (size < 15)
            break;
        HeaderFields(body, size);
        return;
    case kTagAtomicTags:
    case kTagEssentialTags: {
        const size_t words = size / 4;
        if (words > 0) {
            m_sPending += " u32 ";
            Words(body, words, ' ');
        }
        if (4 * words < size) {
            m_sPending += " hex ";
            Hex(body + 4 * words, size - 4 * words, true);
        }
        return;
    }
    case kTagText:
        if (size % 2 != 0)
            break;
        m_sPending += " wchars ";
        QuotedUnits(UnitRun::Pairs(body, size / 2));
        return;
    case kTagPicture: {
        const size_t zero = ZeroUnit(body, size);
        if (zero == size / 2)
            break;
        m_sPending += " wtext ";
        QuotedUnits(UnitRun::Pairs(body, zero));
        const size_t rest = 2 * (zero + 1);
        if (rest < size) {
            m_sPending += " hex ";
            Hex(body + rest, size - rest, true);
        }
        return;
    }
    default:
        break;
    }
    m_sPending += " hex ";
    Hex(body, size, true);
}

void Dumper::JsonFields(uint32 tag, const uint8 *body, size_t size) {
    if (size == 0)
        return;
    switch (tag) {
    case kTagFileHeader:
        if (size >= 15)
            JsonHeader(body, size);
        break;
    case kTagAtomicTags:
    case kTagEssentialTags:
        m_sPending += ",\"tags\":[";
        Words(body, size / 4, ',');
        m_sPending += "]";
        break;
    case kTagText:
        if (size % 2 == 0)
            JsonText("text", UnitRun::Pairs(body, size / 2));
        break;
    case kTagPicture: {
        const size_t zero = ZeroUnit(body, size);
        if (zero != size / 2)
            JsonText("name", UnitRun::Pairs(body, zero));
        break;
    }
    default:
        break;
    }
}

void Dumper::BeginJson(int32 sequenceNumber, uint32 tag, uint32 size) {
    m_sPending += "{\"seq\":" + Number(uint64(sequenceNumber)) + ",\"tag\":" + Number(tag) +
                  ",\"size\":" + Number(size) + ",\"level\":" + Number(uint64(m_nLevel));
    if (TagName(tag) != nullptr)
        m_sPending += std::string(",\"kind\":\"") + TagName(tag) + "\"";
    if (m_bInBlock)
        m_sPending += ",\"compressed\":true";
}

void Dumper::Emit(const CNeltFileRecord &record) {
    m_bDelivered = true;
    const uint32 tag = record.Tag();
    const uint32 size = record.BodySize();
    const uint8 *body = record.Body();
    const size_t shown = body != nullptr ? size : 0;
    if (tag == kTagUp && m_nLevel > 0)
        --m_nLevel;
    if (m_options.json) {
        BeginJson(record.SequenceNumber(), tag, size);
        JsonFields(tag, body, shown);
        if (shown != 0) {
            m_sPending += ",\"body\":\"";
            Hex(body, shown, false);
            m_sPending += "\"";
        }
        EndJson();
    } else {
        const int depth = m_nLevel + (m_bInBlock ? 1 : 0);
        BeginLine(record.SequenceNumber(), depth);
        const char *name = TagName(tag);
        if (name != nullptr)
            m_sPending += name;
        else
            AppendNumber(&m_sPending, tag);
        m_sPending += " size ";
        AppendNumber(&m_sPending, size);
        Fields(tag, body, shown);
        EndLine(depth);
    }
    if (tag == kTagDown)
        ++m_nLevel;
}

void Dumper::StreamedRecordHandled(uint32 tag, uint32 size, int32 sequenceNumber, BOOL result) {
    m_bDelivered = true;
    if (tag == kTagStartCompression) {
        const uint32 word = m_reader.CompressionStartWord();
        const bool compressed = result && m_pFile->IsCompressing();
        if (m_options.json) {
            BeginJson(sequenceNumber, tag, size);
            m_sPending += ",\"word\":" + Number(word) + ",\"section\":\"" +
                          (compressed ? "compressed" : "plain") + "\"";
            EndJson();
        } else {
            const int depth = m_nLevel + (m_bInBlock ? 1 : 0);
            BeginLine(sequenceNumber, depth);
            m_sPending +=
                "compress" + SizeField(size, 4) + " u32 " + Number(word) + (compressed ? " {" : "");
            EndLine(depth);
        }
        if (compressed)
            m_bInBlock = true;
        else if (result)
            m_handler.ExpectPlainText();
        return;
    }
    const char *name = TagName(tag);
    const std::string shown = name != nullptr ? std::string(name) : Number(tag);
    if (m_options.json) {
        BeginJson(sequenceNumber, tag, size);
        EndJson();
    } else {
        const int depth = m_nLevel + (m_bInBlock ? 1 : 0);
        BeginLine(sequenceNumber, depth);
        m_sPending += shown + SizeField(size, 0);
        EndLine(depth);
    }
    if (tag == kTagEndCompression && m_bInBlock) {
        m_bInBlock = false;
        if (!m_options.json) {
            m_sPending +=
                std::string(7 + size_t(2 * std::min(m_nLevel, kDeepestIndent)), ' ') + "}";
            EndLine(m_nLevel);
        }
    }
}

void Dumper::EmitPlain(int32 sequenceNumber, uint32 tag, uint32 size, const std::string &text) {
    m_bDelivered = true;
    const uint8 *bytes = reinterpret_cast<const uint8 *>(text.data());
    if (m_options.json) {
        BeginJson(sequenceNumber, tag, size);
        m_sPending += ",\"plain\":true,\"text\":";
        JsonString(UnitRun::Bytes(bytes, text.size()));
        EndJson();
    } else {
        BeginLine(sequenceNumber, m_nLevel);
        m_sPending += "plain ";
        QuotedBytes(bytes, text.size());
        EndLine(m_nLevel);
    }
}

void Dumper::EmitTrailingBytes() {
    if (m_pFile->IsCompressing())
        return;
    // Read and written a piece at a time: they may be as many as the file holds.
    std::vector<uint8> piece;
    piece.reserve(kPieceSize);
    bool more = true;
    bool begun = false;
    while (more && !m_bRefused) {
        piece.clear();
        uint8 byte = 0;
        while (piece.size() < kPieceSize && (more = m_reader.ReadByte(&byte)))
            piece.push_back(byte);
        if (piece.empty())
            break;
        if (!begun)
            m_sPending += m_options.json ? "{\"raw\":\""
                                         : "# bytes after the end-of-file record, which the "
                                           "engine does not read\nraw hex ";
        else if (!m_options.json)
            // The pieces are whole groups of 4 bytes: the next begins a group.
            m_sPending += ' ';
        begun = true;
        AppendHex(&m_sPending, piece.data(), 0, piece.size(), !m_options.json);
        Flush(false);
    }
    if (begun)
        m_sPending += m_options.json ? "\"}\n" : "\n";
}

std::string Dumper::Describe(int32 countBefore, const std::string &errorBefore) {
    const int32 count = m_reader.SequenceCount();
    const uint32 tag = m_reader.CurrentTag();
    const uint32 size = m_reader.CurrentSize();
    const char *name = TagName(tag);
    const std::string at = "reading stopped at record " + Number(uint64(count)) + " (tag " +
                           Number(tag) + (name != nullptr ? std::string(" ") + name : "") +
                           ", size " + Number(size) + "): ";
    // A limit is the whole reason: the error the stopped read left adds nothing to it.
    const bool limit =
        m_reader.RecordLimitReached() || m_pFile->InflateLimitReached() || m_bPlainPastLimit;
    std::string reason;
    if (m_reader.RecordLimitReached()) {
        reason = at + "its body is larger than the record limit of " +
                 Number(m_options.limits.record) + " bytes (--max-record BYTES raises it)";
    } else if (m_pFile->InflateLimitReached()) {
        reason =
            (count == countBefore ? "reading stopped after record " + Number(uint64(count)) + ": "
                                  : at) +
            "the compressed sections unpack into more than " + Number(m_options.limits.ratio) +
            " times the document's size, past the decompression limit (--max-ratio N "
            "raises it)";
    } else if (m_bPlainPastLimit) {
        reason = "reading stopped at record " + Number(uint64(count)) +
                 ": the plain section's text is longer than the record limit of " +
                 Number(m_options.limits.record) + " bytes (--max-record BYTES raises it)";
    } else if (count == countBefore) {
        reason = "reading stopped after record " + Number(uint64(count)) +
                 (m_bInBlock ? ": the compressed section ends or is corrupt before the next "
                               "record header is complete"
                             : ": the data ends before the next record header is complete (no "
                               "end-of-file record?)");
    } else if (m_bPlainUnterminated) {
        reason = "reading stopped at record " + Number(uint64(count)) +
                 ": the plain section's text ends without its zero byte";
    } else if (m_bDelivered) {
        reason = at + (tag == kTagStartCompression || tag == kTagEndCompression
                           ? "the compressed section cannot be read"
                           : "its handler rejected it");
    } else if (size >= CNeltFileRecord::kFixedSizeLimit) {
        reason = at + "its size is more than a record can hold";
    } else {
        reason = at + "the data ends inside its body";
    }
    const ErrorState &state = TheErrorState();
    const std::string errorNow = Number(state.m_nErrorNumber) + state.m_szErrorText;
    if (!limit && errorNow != errorBefore && state.m_nErrorNumber != 0)
        reason += " (error " + Number(state.m_nErrorNumber) + ")";
    return reason;
}

bool Dumper::Run(IStream *stream, uint64 size, std::string *error) {
    m_pFile.reset(new (std::nothrow) VkOleStream(stream, 1024, FALSE, FALSE));
    if (!m_pFile) {
        *error = "out of memory";
        return false;
    }
    // The stream file releases one reference when it is closed.
    stream->AddRef();
    m_reader.SetDefaultHandler(&m_handler);
    m_reader.SetObserver(this);
    m_handler.SetCallback(this, &Dumper::OnRecord);
    m_reader.SetRecordLimit(m_options.limits.record);
    if (!m_reader.PrepareHandlers() ||
        (m_options.limits.ratio != 0 &&
         !m_pFile->SetInflateLimit(InflateRoom(m_options.limits, size)))) {
        *error = "the record reader cannot be set up";
        return false;
    }
    bool result = true;
    if (!m_reader.OpenForReading(m_pFile.get())) {
        *error = CNeltFile::kNotNativeText;
        result = false;
    }
    while (result && !m_reader.IsEndOfFile()) {
        const int32 countBefore = m_reader.SequenceCount();
        const ErrorState &state = TheErrorState();
        const std::string errorBefore = Number(state.m_nErrorNumber) + state.m_szErrorText;
        m_bDelivered = false;
        if (!m_reader.ReadNextRecord()) {
            *error = Describe(countBefore, errorBefore);
            result = false;
        }
        Flush(false);
        if (m_bRefused)
            result = false;
    }
    if (result)
        EmitTrailingBytes();
    if (m_bInBlock && !m_options.json)
        m_sPending += "}  # the document ends inside this compressed block\n";
    if (!Flush(true))
        result = false;
    if (m_bRefused)
        error->clear();
    m_reader.Close();
    m_reader.DetachFile();
    m_pFile->CloseFile();
    m_pFile.reset();
    return result;
}

} // namespace

std::string InputLimitReason(uint64 limit) {
    return "larger than the input limit of " + Number(limit) +
           " bytes (--max-input BYTES raises it)";
}

bool DumpFile(const std::string &path, const DumpOptions &options, DumpSink *out,
              std::string *error) {
    // A stream opened for reading only: the file layer decodes compressed sections only on
    // a source that is not open for writing.
    IStream *stream = nullptr;
    if (FAILED(platform::OpenSystemFileStream(path.c_str(), platform::kFileStreamRead, &stream))) {
        *error = "cannot open the file";
        return false;
    }
    STATSTG stat = {};
    const uint64 size = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) ? stat.cbSize.QuadPart : 0;
    if (options.maxInput != 0 && size > options.maxInput) {
        stream->Release();
        *error = InputLimitReason(options.maxInput);
        return false;
    }
    Dumper dumper(options, out);
    const bool result = dumper.Run(stream, size, error);
    stream->Release();
    return result;
}

} // namespace nel
