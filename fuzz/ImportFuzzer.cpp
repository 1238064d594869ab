// Fuzz target: a whole import (DoImport) of a fixed project whose companion file names a
// fuzzed template, into a memory stream. The project has a title, a cover picture and three
// tracks, so every placeholder rule has data to put in. An import that succeeds must have
// written a document that reads back to its end-of-file record.
#include "FuzzSupport.h"

#include "filter/Filter.h"
#include "filter/ProjectReader.h"
#include "platform/bstr.h"
#include "platform/streams.h"
#include "record/Importer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The files of the project, made once: the template is written for every input.
struct Project {
    fuzz::ScratchFile toc{kProjectExtension};
    fuzz::ScratchFile companion{toc, kCompanionExtension};
    fuzz::ScratchFile nel{".nel"};
    fuzz::ScratchFile cover{".jpg"};
    fuzz::ScratchFile output{".out"};
    platform::BstrHolder name;
    bool ready = false;

    Project() {
        const unsigned char picture[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',
                                         'F',  'I',  'F',  0x00, 0xFF, 0xD9};
        ready = cover.Write(picture, sizeof picture) &&
                toc.Write("TITLE \"Blue Train\"\nNAME \"Disc 1\"\nCOVERBMP " + cover.Path() +
                          "\nINDEX AT 00:00:00 \"Blue Train\"\n"
                          "INDEX AT 10:43:12 \"Moment's Notice\"\n"
                          "INDEX AT 19:53:40 \"Locomotion\"\n") &&
                companion.Write("<?TOLVASleevioImportFilter version \"1.0\" ?><Sleevio>"
                                "<NelTemplate path=\"" +
                                nel.Path() + "\"/></Sleevio>");
        const std::u16string units(toc.Path().begin(), toc.Path().end());
        name.Reset(
            SysAllocStringLen(platform::AsOle(units.data()), static_cast<uint32>(units.size())));
        ready = ready && name.Get() != nullptr;
    }
};

std::vector<uint8> StreamBytes(IStream *stream) {
    std::vector<uint8> bytes;
    LARGE_INTEGER start = {};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return bytes;
    uint8 piece[4096];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(piece, sizeof piece, &got)) && got > 0)
        bytes.insert(bytes.end(), piece, piece + got);
    return bytes;
}

int32 AcceptRecord(void *, CNeltFileRecord *) {
    return 0;
}

// The written document read through the engine, from a file as templates are read.
bool ReadsBack(const fuzz::ScratchFile &file, const std::vector<uint8> &document) {
    if (!file.Write(document.data(), document.size()))
        return true;
    CImporter importer;
    return importer.OpenFile(file.Path().c_str()) &&
           importer.SetRecordCallback(nullptr, &AcceptRecord) && importer.ReadAllRecords();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static Project project;
    if (!project.ready || !project.nel.Write(data, size))
        return 0;
    CFilter filter(nullptr);
    LONG score = 0;
    filter.HowCompatible(project.name.Get(), &score);
    IStream *stream = nullptr;
    if (FAILED(platform::CreateMemoryStream(&stream)))
        return 0;
    const HRESULT result = filter.DoImport(project.name.Get(), stream, nullptr);
    if (result == S_OK && !ReadsBack(project.output, StreamBytes(stream))) {
        std::fprintf(stderr, "an import succeeded with a document that does not read back\n");
        std::abort();
    }
    stream->Release();
    return 0;
}
