// Fuzz target: a native document read through the importer from a disk file, from a read-only
// COM stream over the same file and from a read-write stream in memory, with a callback that
// reads each record's body field by field. The first two readings share the record engine and
// differ in the file layer below it, so they must hand over the same records and end alike.
#include "FuzzSupport.h"

#include "platform/bstr.h"
#include "platform/streams.h"
#include "record/Importer.h"
#include "record/NeltFileRecord.h"
#include "support/StringBase.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A callback result that stops the import, for one tag: the stopping path gets inputs too.
const uint32 kStoppingTag = 0xFFFFFFFEu;

struct Seen {
    int32 sequence;
    uint32 tag;
    uint32 size;
    uint32 digest;

    bool operator!=(const Seen &other) const {
        return sequence != other.sequence || tag != other.tag || size != other.size ||
               digest != other.digest;
    }
};

uint32 Digest(const uint8 *bytes, uint32 size) {
    uint32 hash = 2166136261u;
    for (uint32 i = 0; bytes != nullptr && i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Reads the body the way the record's consumers do, by a choice of field types that follows
// the tag; then once more from the start as text, and a copy of the record.
void ReadFields(CNeltFileRecord *record) {
    char text[64];
    uint8 block[10];
    Point point = {};
    Matrix matrix = {};
    double number = 0;
    int32 value = 0;
    switch (record->Tag() % 6) {
    case 0: {
        platform::SharedBstr wide;
        record->FetchWideBstr(wide, 200);
        record->FetchWideToAnsi(text, sizeof text);
        break;
    }
    case 1:
        record->FetchAsciiText(text, sizeof text);
        record->FetchPoint(&point);
        record->FetchPointInterleaved(&point);
        break;
    case 2:
        record->FetchMatrix(&matrix);
        record->FetchXOrdinate(&value);
        record->FetchYOrdinate(&value);
        break;
    case 3:
        record->FetchDouble(&number);
        record->FetchFixed16(&value);
        record->FetchBlock10(block);
        break;
    case 4: {
        String_256 ansi;
        record->FetchWideToString(&ansi);
        record->FetchInt32OrKeep(&value);
        break;
    }
    default:
        while (!record->AtDataEnd() && record->FetchAltInt32(&value)) {
        }
        break;
    }
    record->Rewind();
    platform::SharedBstr again;
    record->FetchWideBstr(again, 1 << 20);
    std::unique_ptr<CNeltFileRecord> copy(record->Clone());
}

int32 OnRecord(void *context, CNeltFileRecord *record) {
    auto *seen = static_cast<std::vector<Seen> *>(context);
    seen->push_back({record->SequenceNumber(), record->Tag(), record->BodySize(),
                     Digest(record->Body(), record->BodySize())});
    ReadFields(record);
    return record->Tag() == kStoppingTag ? -1 : 0;
}

struct Reading {
    BOOL opened = FALSE;
    BOOL read = FALSE;
    std::vector<Seen> seen;
};

enum Source {
    kDiskFile,
    // A read-only stream over the file: the source whose reading must match the disk file's.
    kFileStream,
    // A read-write stream in memory, as a host may hand over: compressed sections cannot be
    // read from it, so it is read only for what it does to the engine.
    kMemoryStream,
};

Reading ReadWith(Source source, const std::string &path, const uint8 *data, size_t size) {
    Reading reading;
    CImporter importer;
    if (source == kDiskFile) {
        reading.opened = importer.OpenFile(path.c_str());
    } else {
        IStream *stream = nullptr;
        const HRESULT made =
            source == kFileStream
                ? platform::OpenFileStream(path.c_str(), platform::kFileStreamRead, &stream)
                : platform::CreateMemoryStreamOn(data, static_cast<uint32>(size), &stream);
        if (FAILED(made))
            return reading;
        reading.opened = importer.OpenStream(stream);
        stream->Release();
    }
    if (reading.opened && importer.SetRecordCallback(&reading.seen, &OnRecord)) {
        reading.read = importer.ReadAllRecords();
        importer.GetPercentRead();
    }
    return reading;
}

[[noreturn]] void Disagree(const char *what) {
    std::fprintf(stderr, "disk file and COM stream readings differ: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static fuzz::ScratchFile document(".nel");
    if (!document.Write(data, size))
        return 0;
    const Reading disk = ReadWith(kDiskFile, document.Path(), data, size);
    const Reading stream = ReadWith(kFileStream, document.Path(), data, size);
    ReadWith(kMemoryStream, document.Path(), data, size);
    if (disk.opened != stream.opened)
        Disagree("open");
    if (disk.read != stream.read)
        Disagree("result");
    if (disk.seen.size() != stream.seen.size())
        Disagree("record count");
    for (size_t i = 0; i < disk.seen.size(); ++i) {
        if (disk.seen[i] != stream.seen[i])
            Disagree("record");
    }
    return 0;
}
