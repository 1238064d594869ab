// The engine's importer reads the document and hands every content record to the design
// reader; the engine's own records (header, tag lists, compressed sections) never reach it.
#include "render/Renderer.h"

#include "platform/streams.h"
#include "record/Importer.h"
#include "record/NeltFile.h"
#include "record/NeltFileRecord.h"
#include "render/DesignReader.h"

namespace render {

namespace {

struct Reading {
    DesignReader *reader;
    int32 lastRecord;
};

int32 TakeRecord(void *context, CNeltFileRecord *record) {
    Reading *reading = static_cast<Reading *>(context);
    reading->lastRecord = record->SequenceNumber();
    return reading->reader->Take(record) ? 0 : -1;
}

} // namespace

bool RenderDocument(const std::string &path, const RenderOptions &options, OutputSink *sink,
                    RenderReport *report, std::string *error) {
    IStream *stream = nullptr;
    if (FAILED(platform::OpenFileStream(path.c_str(), platform::kFileStreamRead, &stream))) {
        *error = "cannot open the document";
        return false;
    }
    CImporter importer;
    const bool opened = importer.OpenStream(stream);
    stream->Release();
    if (!opened) {
        *error = CNeltFile::kNotNativeText;
        return false;
    }
    Canvas canvas(options, sink);
    DesignReader reader(options, &canvas, report);
    Reading reading = {&reader, 0};
    importer.SetRecordCallback(&reading, &TakeRecord);
    if (!importer.ReadAllRecords()) {
        *error = !reader.Error().empty()
                     ? reader.Error()
                     : "the document cannot be read after record " +
                           std::to_string(reading.lastRecord) + " (nel dump shows where)";
        return false;
    }
    if (!reader.Finish()) {
        *error = reader.Error();
        return false;
    }
    return true;
}

} // namespace render
