// The dump sees content records through the default handler's callback and the records the
// engine's own handlers consume through the reader's observer. A plain section (one whose text
// starts with kPlainSectionText) cannot be read as records by the engine; the dump's default
// handler takes its text raw, up to its zero byte, and reading goes on after it.
#include "NelDump.h"

#include "NelFormat.h"
#include "file/OleStream.h"
#include "platform/streams.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"
#include "record/StandardDefaultRecordHandler.h"
#include "support/ErrorState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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
        : m_options(options), m_pSink(sink), m_pOut(&m_sPending), m_handler(this) {}

    bool Run(IStream *stream, std::string *error);

    void RecordRead(const CNeltFileRecord &record) override { Emit(record); }
    void StreamedRecordHandled(uint32 tag, uint32 size, int32 sequenceNumber, BOOL result) override;
    void EmitPlain(int32 sequenceNumber, uint32 tag, uint32 size, const std::string &text);
    void PlainTextUnterminated() { m_bPlainUnterminated = true; }
    static int32 OnRecord(void *context, CNeltFileRecord *record);

private:
    void Emit(const CNeltFileRecord &record);
    // The start of a line: the record number column and the indentation.
    void BeginLine(int32 sequenceNumber, int depth);
    // Ends a line of the given depth: deep lines say their depth, which the indent no longer
    // shows.
    void EndLine(int depth);
    // Hands the text gathered so far to the sink once there is enough of it (or all of it
    // when final); false when the sink refused it.
    bool Flush(bool final);
    void BeginJson(int32 sequenceNumber, uint32 tag, uint32 size);
    void EndJson() { *m_pOut += "}\n"; }
    void EmitTrailingBytes();
    std::string Describe(int32 countBefore, const std::string &errorBefore);

    DumpOptions m_options;
    DumpSink *m_pSink;
    std::string m_sPending;
    std::string *m_pOut;
    DumpDefaultHandler m_handler;
    CNeltFile m_reader;
    std::unique_ptr<VkOleStream> m_pFile;
    int m_nLevel = 0;
    bool m_bInBlock = false;
    bool m_bDelivered = false;
    bool m_bPlainUnterminated = false;
};

std::string Number(uint64 value) {
    return std::to_string(value);
}

uint32 UInt32At(const uint8 *bytes) {
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
           uint32(bytes[3]) << 24;
}

std::string JsonHex(const uint8 *bytes, size_t count) {
    std::string hex = HexBytes(bytes, count);
    std::string compact;
    for (char c : hex) {
        if (c != ' ')
            compact += c;
    }
    return "\"" + compact + "\"";
}

// Fields of a file header: 3 characters, 3 numbers and up to 3 zero-terminated texts; what
// does not take that form stays hex. json receives the same fields as JSON members.
std::string HeaderFields(const uint8 *body, size_t size, std::string *json) {
    if (size < 15)
        return " hex " + HexBytes(body, size);
    std::string text = " chars " + QuoteBytes(body, 3) + " u32";
    *json = ",\"header\":{\"type\":" + JsonBytes(body, 3) + ",\"numbers\":[";
    for (int i = 0; i < 3; ++i) {
        const uint32 number = UInt32At(body + 3 + 4 * i);
        text += " " + Number(number);
        *json += (i ? "," : "") + Number(number);
    }
    *json += "],\"texts\":[";
    size_t at = 15;
    for (int i = 0; i < 3 && at < size; ++i) {
        const void *zero = std::memchr(body + at, 0, size - at);
        if (zero == nullptr)
            break;
        const size_t length = size_t(static_cast<const uint8 *>(zero) - (body + at));
        text += (i == 0 ? " text " : " ") + QuoteBytes(body + at, length);
        *json += (i ? "," : "") + JsonBytes(body + at, length);
        at += length + 1;
    }
    *json += "]}";
    if (at < size)
        text += " hex " + HexBytes(body + at, size - at);
    return text;
}

// The fields that build back into exactly this body, in the most readable form the tag has.
std::string BodyFields(uint32 tag, const uint8 *body, size_t size, std::string *json) {
    if (size == 0)
        return "";
    switch (tag) {
    case kTagFileHeader:
        return HeaderFields(body, size, json);
    case kTagAtomicTags:
    case kTagEssentialTags: {
        const size_t whole = size / 4 * 4;
        std::string text;
        *json = ",\"tags\":[";
        for (size_t at = 0; at < whole; at += 4) {
            text += (at == 0 ? " u32 " : " ") + Number(UInt32At(body + at));
            *json += (at ? "," : "") + Number(UInt32At(body + at));
        }
        *json += "]";
        if (whole < size)
            text += " hex " + HexBytes(body + whole, size - whole);
        return text;
    }
    case kTagText:
        if (size % 2 == 0) {
            const std::vector<uint16> units = UnitsOf(body, size);
            *json = JsonTextMember("text", units.data(), units.size());
            return " wchars " + QuoteUnits(units.data(), units.size());
        }
        break;
    case kTagPicture: {
        const std::vector<uint16> units = UnitsOf(body, size);
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] != 0)
                continue;
            *json = JsonTextMember("name", units.data(), i);
            std::string text = " wtext " + QuoteUnits(units.data(), i);
            const size_t rest = 2 * (i + 1);
            if (rest < size)
                text += " hex " + HexBytes(body + rest, size - rest);
            return text;
        }
        break;
    }
    default:
        break;
    }
    return " hex " + HexBytes(body, size);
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
    uint8 byte = 0;
    while (reader->ReadByte(&byte) && byte != 0)
        text += char(byte);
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
    std::string number = "@" + Number(uint64(sequenceNumber));
    if (number.size() < 7)
        number.resize(7, ' ');
    else
        number += ' ';
    *m_pOut += number + std::string(size_t(2 * std::min(depth, kDeepestIndent)), ' ');
}

void Dumper::EndLine(int depth) {
    if (depth > kDeepestIndent)
        *m_pOut += "  # depth " + Number(uint64(depth));
    *m_pOut += "\n";
}

bool Dumper::Flush(bool final) {
    const size_t kFlushSize = 65536;
    if (m_sPending.empty() || (!final && m_sPending.size() < kFlushSize))
        return true;
    const bool written = m_pSink->Write(m_sPending);
    m_sPending.clear();
    return written;
}

void Dumper::BeginJson(int32 sequenceNumber, uint32 tag, uint32 size) {
    *m_pOut += "{\"seq\":" + Number(uint64(sequenceNumber)) + ",\"tag\":" + Number(tag) +
               ",\"size\":" + Number(size) + ",\"level\":" + Number(uint64(m_nLevel));
    if (TagName(tag) != nullptr)
        *m_pOut += std::string(",\"kind\":\"") + TagName(tag) + "\"";
    if (m_bInBlock)
        *m_pOut += ",\"compressed\":true";
}

void Dumper::Emit(const CNeltFileRecord &record) {
    m_bDelivered = true;
    const uint32 tag = record.Tag();
    const uint32 size = record.BodySize();
    const uint8 *body = record.Body();
    if (tag == kTagUp && m_nLevel > 0)
        --m_nLevel;
    std::string json;
    const std::string fields = body != nullptr ? BodyFields(tag, body, size, &json) : "";
    if (m_options.json) {
        BeginJson(record.SequenceNumber(), tag, size);
        *m_pOut += json;
        if (size != 0 && body != nullptr)
            *m_pOut += ",\"body\":" + JsonHex(body, size);
        EndJson();
    } else {
        const int depth = m_nLevel + (m_bInBlock ? 1 : 0);
        BeginLine(record.SequenceNumber(), depth);
        const char *name = TagName(tag);
        *m_pOut +=
            (name != nullptr ? std::string(name) : Number(tag)) + " size " + Number(size) + fields;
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
            *m_pOut += ",\"word\":" + Number(word) + ",\"section\":\"" +
                       (compressed ? "compressed" : "plain") + "\"";
            EndJson();
        } else {
            const int depth = m_nLevel + (m_bInBlock ? 1 : 0);
            BeginLine(sequenceNumber, depth);
            *m_pOut +=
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
        *m_pOut += shown + SizeField(size, 0);
        EndLine(depth);
    }
    if (tag == kTagEndCompression && m_bInBlock) {
        m_bInBlock = false;
        if (!m_options.json) {
            *m_pOut += std::string(7 + size_t(2 * std::min(m_nLevel, kDeepestIndent)), ' ') + "}";
            EndLine(m_nLevel);
        }
    }
}

void Dumper::EmitPlain(int32 sequenceNumber, uint32 tag, uint32 size, const std::string &text) {
    m_bDelivered = true;
    const uint8 *bytes = reinterpret_cast<const uint8 *>(text.data());
    if (m_options.json) {
        BeginJson(sequenceNumber, tag, size);
        *m_pOut += ",\"plain\":true,\"text\":" + JsonBytes(bytes, text.size());
        EndJson();
    } else {
        BeginLine(sequenceNumber, m_nLevel);
        *m_pOut += "plain " + QuoteBytes(bytes, text.size());
        EndLine(m_nLevel);
    }
}

void Dumper::EmitTrailingBytes() {
    if (m_pFile->IsCompressing())
        return;
    std::vector<uint8> bytes;
    uint8 byte = 0;
    while (m_reader.ReadByte(&byte))
        bytes.push_back(byte);
    if (bytes.empty())
        return;
    if (m_options.json) {
        *m_pOut += "{\"raw\":" + JsonHex(bytes.data(), bytes.size()) + "}\n";
    } else {
        *m_pOut += "# " + Number(bytes.size()) +
                   " bytes after the end-of-file record, which the engine does not read\n";
        *m_pOut += "raw hex " + HexBytes(bytes.data(), bytes.size()) + "\n";
    }
}

std::string Dumper::Describe(int32 countBefore, const std::string &errorBefore) {
    const int32 count = m_reader.SequenceCount();
    const uint32 tag = m_reader.CurrentTag();
    const uint32 size = m_reader.CurrentSize();
    std::string reason;
    if (count == countBefore) {
        reason = "reading stopped after record " + Number(uint64(count)) +
                 (m_bInBlock ? ": the compressed section ends or is corrupt before the next "
                               "record header is complete"
                             : ": the data ends before the next record header is complete (no "
                               "end-of-file record?)");
    } else {
        const char *name = TagName(tag);
        reason = "reading stopped at record " + Number(uint64(count)) + " (tag " + Number(tag) +
                 (name != nullptr ? std::string(" ") + name : std::string()) + ", size " +
                 Number(size) + "): ";
        if (m_bPlainUnterminated)
            reason = "reading stopped at record " + Number(uint64(count)) +
                     ": the plain section's text ends without its zero byte";
        else if (m_bDelivered)
            reason += tag == kTagStartCompression || tag == kTagEndCompression
                          ? "the compressed section cannot be read"
                          : "its handler rejected it";
        else if (size >= CNeltFileRecord::kFixedSizeLimit)
            reason += "its size is more than a record can hold";
        else
            reason += "the data ends inside its body";
    }
    const ErrorState &state = TheErrorState();
    const std::string errorNow = Number(state.m_nErrorNumber) + state.m_szErrorText;
    if (errorNow != errorBefore && state.m_nErrorNumber != 0)
        reason += " (error " + Number(state.m_nErrorNumber) + ")";
    return reason;
}

bool Dumper::Run(IStream *stream, std::string *error) {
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
    if (!m_reader.PrepareHandlers()) {
        *error = "the record reader cannot be set up";
        return false;
    }
    bool result = true;
    if (!m_reader.OpenForReading(m_pFile.get())) {
        *error = CNeltFile::kNotNativeText;
        result = false;
    }
    bool written = true;
    while (result && !m_reader.IsEndOfFile()) {
        const int32 countBefore = m_reader.SequenceCount();
        const ErrorState &state = TheErrorState();
        const std::string errorBefore = Number(state.m_nErrorNumber) + state.m_szErrorText;
        m_bDelivered = false;
        if (!m_reader.ReadNextRecord()) {
            *error = Describe(countBefore, errorBefore);
            result = false;
        }
        written = Flush(false);
        if (!written) {
            error->clear();
            result = false;
        }
    }
    if (result)
        EmitTrailingBytes();
    if (m_bInBlock && !m_options.json)
        *m_pOut += "}  # the document ends inside this compressed block\n";
    if (written && !Flush(true)) {
        error->clear();
        result = false;
    }
    m_reader.Close();
    m_reader.DetachFile();
    m_pFile->CloseFile();
    m_pFile.reset();
    return result;
}

} // namespace

bool DumpFile(const std::string &path, const DumpOptions &options, DumpSink *out,
              std::string *error) {
    // A stream opened for reading only: the file layer decodes compressed sections only on
    // a source that is not open for writing.
    IStream *stream = nullptr;
    if (FAILED(platform::OpenSystemFileStream(path.c_str(), platform::kFileStreamRead, &stream))) {
        *error = "cannot open the file";
        return false;
    }
    Dumper dumper(options, out);
    const bool result = dumper.Run(stream, error);
    stream->Release();
    return result;
}

} // namespace nel
