// The engine's importer reads the document and hands every content record to the design
// reader; the engine's own records (header, tag lists, compressed sections) never reach it.
// Placing a page on other paper and bleeding a picture where no other part lies beyond its
// part need every part of the page before the page is drawn: then a first reading, which
// draws nothing, finds them.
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

// Why the reading stopped: at a read limit (named with the option that raises it), in the
// design reader, or in the engine.
std::string ReadFailure(const CImporter &importer, const RenderOptions &options,
                        const DesignReader &reader, int32 lastRecord) {
    const CNeltFile *file = importer.RecordFile();
    const std::string record = std::to_string(file != nullptr ? file->SequenceCount() : 0);
    switch (importer.LimitStop()) {
    case ReadLimitStop::kRecord:
        return "record " + record + " holds " + std::to_string(file->CurrentSize()) +
               " bytes, more than the record limit of " + std::to_string(options.limits.record) +
               " bytes (--max-record BYTES raises it)";
    case ReadLimitStop::kInflate:
        return "the document unpacks into more than " + std::to_string(options.limits.ratio) +
               " times its size by record " + record +
               ", past the decompression limit (--max-ratio N raises it)";
    case ReadLimitStop::kNone:
        break;
    }
    if (!reader.Error().empty())
        return reader.Error();
    return "the document cannot be read after record " + std::to_string(lastRecord) +
           " (nel dump shows where)";
}

// Reads the document through the engine into the reader, to the reader's end.
bool Read(const std::string &path, const RenderOptions &options, DesignReader *reader,
          std::string *error) {
    IStream *stream = nullptr;
    if (FAILED(platform::OpenFileStream(path.c_str(), platform::kFileStreamRead, &stream))) {
        *error = "cannot open the document";
        return false;
    }
    CImporter importer;
    importer.SetReadLimits(options.limits);
    const bool opened = importer.OpenStream(stream);
    stream->Release();
    if (!opened) {
        *error = CNeltFile::kNotNativeText;
        return false;
    }
    Reading reading = {reader, 0};
    importer.SetRecordCallback(&reading, &TakeRecord);
    if (!importer.ReadAllRecords()) {
        *error = ReadFailure(importer, options, *reader, reading.lastRecord);
        return false;
    }
    if (!reader->Finish()) {
        *error = reader->Error();
        return false;
    }
    return true;
}

} // namespace

bool RenderDocument(const std::string &path, const RenderOptions &options, OutputSink *sink,
                    RenderReport *report, std::string *error) {
    std::vector<Sheet> survey;
    const bool surveyed = options.paper != Paper::kDocument || options.bleed > 0;
    if (surveyed) {
        // What it would warn of, the drawing warns of.
        RenderReport unused;
        DesignReader surveyor(options, nullptr, &unused);
        if (!Read(path, options, &surveyor, error))
            return false;
        survey = surveyor.Sheets();
    }
    Canvas canvas(options, sink);
    DesignReader reader(options, &canvas, report, surveyed ? &survey : nullptr);
    return Read(path, options, &reader, error);
}

} // namespace render
