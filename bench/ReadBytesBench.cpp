// One ReadBytes of a large record body, plain or inside a compressed section, from a disk file
// and from a COM stream over the same file. Only the read itself is timed (for a section also
// its end, which checks the trailer). For the COM stream, stream_reads counts the IStream::Read
// calls that one body read makes.
#include "BenchSupport.h"

#include "file/DiskFile.h"
#include "file/OleStream.h"
#include "file/OpenMode.h"
#include "platform/streams.h"
#include "record/NeltFile.h"
#include "support/PathName.h"
#include "support/StringBase.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace bench;

const uint32 kBodySize = 16u << 20;
// The signature and one record header before a plain body; the signature, a compression
// start record (header and 4-byte body) and a record header inside the section before a
// compressed one.
const uint32 kRecordHeader = 8;
const uint32 kPlainLead = sizeof CNeltFile::kSignature + kRecordHeader;
const uint32 kSectionLead = sizeof CNeltFile::kSignature + kRecordHeader + 4;

struct LargeBody {
    std::unique_ptr<ScratchFile> file;
    Bytes body;
};

const LargeBody &LargeBodyOf(bool compressed) {
    static std::map<bool, LargeBody> built;
    LargeBody &found = built[compressed];
    if (found.file)
        return found;
    found.body = Filler(kBodySize, 3);
    // The reads start right after the signature.
    DocumentBuilder builder(false);
    if (compressed)
        builder.BeginSection();
    builder.Record(4000, found.body);
    if (compressed)
        builder.EndSection();
    found.file.reset(new ScratchFile(builder.Finish()));
    return found;
}

std::unique_ptr<VkStreamFile> OpenSource(bool comStream, const std::string &path,
                                         CountingStream **counter) {
    *counter = nullptr;
    if (!comStream) {
        std::unique_ptr<VkDiskFile> file(new VkDiskFile(1024, FALSE, TRUE));
        if (!file->OpenPath(PathName(String_256(path.c_str())), kOpenReadBinary, kShareReadWrite))
            return nullptr;
        return file;
    }
    IStream *stream = nullptr;
    if (FAILED(platform::OpenFileStream(path.c_str(), platform::kFileStreamRead, &stream)))
        return nullptr;
    *counter = new CountingStream(stream);
    // The stream file takes over the counter's one reference.
    return std::unique_ptr<VkStreamFile>(new VkOleStream(*counter, 1024, FALSE, FALSE));
}

void BM_ReadBytesOfALargeBody(benchmark::State &state) {
    const bool comStream = state.range(0) != 0;
    const bool compressed = state.range(1) != 0;
    const LargeBody &source = LargeBodyOf(compressed);
    Bytes body(kBodySize);
    uint8 lead[kSectionLead];
    uint64 streamReads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CountingStream *counter = nullptr;
        std::unique_ptr<VkStreamFile> file = OpenSource(comStream, source.file->Path(), &counter);
        bool positioned = file != nullptr;
        if (positioned && compressed) {
            file->ReadBytes(lead, kSectionLead);
            positioned = !file->HasFailed() && file->SetCompressed(TRUE);
            file->ReadBytes(lead, kRecordHeader);
        } else if (positioned) {
            file->ReadBytes(lead, kPlainLead);
        }
        if (!positioned || file->HasFailed()) {
            state.SkipWithError("the body could not be reached");
            break;
        }
        if (counter != nullptr)
            counter->ResetCounts();
        state.ResumeTiming();

        file->ReadBytes(body.data(), kBodySize);
        const bool read = !file->HasFailed();
        const bool ended = !compressed || file->SetCompressed(FALSE);

        state.PauseTiming();
        if (counter != nullptr)
            streamReads = counter->Reads();
        if (!read || !ended || body != source.body) {
            state.SkipWithError("the body did not read back");
            break;
        }
        file->CloseFile();
        file.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64(state.iterations() * kBodySize));
    if (comStream)
        state.counters["stream_reads"] = double(streamReads);
}

BENCHMARK(BM_ReadBytesOfALargeBody)
    ->ArgNames({"com_stream", "compressed"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
