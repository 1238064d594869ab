// Reading a large template through the importer from a disk file: many small records or few
// large ones, plain or all inside one compressed section. Items are the records the callback
// is given; bytes are the document's record bytes as the reader sees them (decompressed).
#include "BenchSupport.h"

#include "record/Importer.h"
#include "record/NeltFileRecord.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

using namespace bench;

const size_t kContentBytes = size_t(8) << 20;

struct Template {
    std::unique_ptr<ScratchFile> file;
    uint64 records = 0;
    uint64 recordBytes = 0;
    uint64 fileBytes = 0;
};

// The template for a body size, built at its first use and kept for the process.
const Template &TemplateOf(bool compressed, uint32 bodySize) {
    static std::map<std::pair<bool, uint32>, Template> built;
    Template &found = built[{compressed, bodySize}];
    if (found.file)
        return found;
    const Bytes filler = Filler(kContentBytes, 7);
    DocumentBuilder builder;
    if (compressed)
        builder.BeginSection();
    for (size_t at = 0; at + bodySize <= filler.size(); at += bodySize) {
        builder.Record(4000 + found.records % 50,
                       Bytes(filler.begin() + long(at), filler.begin() + long(at + bodySize)));
        ++found.records;
        found.recordBytes += 8 + bodySize;
    }
    if (compressed)
        builder.EndSection();
    const Bytes document = builder.Finish();
    found.fileBytes = document.size();
    found.file.reset(new ScratchFile(document));
    return found;
}

struct Tally {
    uint64 records = 0;
    uint64 bytes = 0;
};

int32 Count(void *context, CNeltFileRecord *record) {
    Tally *tally = static_cast<Tally *>(context);
    ++tally->records;
    tally->bytes += record->BodySize();
    return 0;
}

void BM_ImporterReadsTemplate(benchmark::State &state) {
    const bool compressed = state.range(0) != 0;
    const uint32 bodySize = static_cast<uint32>(state.range(1));
    const Template &source = TemplateOf(compressed, bodySize);
    if (source.file->Path().empty()) {
        state.SkipWithError("the template could not be written");
        return;
    }
    for (auto _ : state) {
        CImporter importer;
        Tally tally;
        if (!importer.OpenFile(source.file->Path().c_str()) ||
            !importer.SetRecordCallback(&tally, &Count) || !importer.ReadAllRecords() ||
            tally.records != source.records) {
            state.SkipWithError("the template did not read whole");
            break;
        }
        benchmark::DoNotOptimize(tally.bytes);
    }
    state.SetItemsProcessed(int64(state.iterations() * source.records));
    state.SetBytesProcessed(int64(state.iterations() * source.recordBytes));
    state.counters["file_MiB"] = double(source.fileBytes) / (1 << 20);
}

BENCHMARK(BM_ImporterReadsTemplate)
    ->ArgNames({"compressed", "body"})
    ->ArgsProduct({{0, 1}, {64, 64 << 10, 4 << 20}})
    ->Unit(benchmark::kMillisecond);

} // namespace
