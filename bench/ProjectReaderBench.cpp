// The project reader on a large .toc (CR LF lines, as the application writes them): the
// title, name and cover lines, then one INDEX line a track. Items are tracks; bytes are the
// project file's.
#include "BenchSupport.h"

#include "filter/Filter.h"
#include "filter/ProjectReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace bench;

// The folder must live as long as the name is used, since its destructor deletes the project file.
// A null name marks a file that could not be written.
struct TocFile {
    std::unique_ptr<ScratchFolder> folder;
    platform::BstrHolder name;
    uint64 bytes = 0;
};

const TocFile &TocOf(int32 tracks) {
    // Kept across calls, so the file is written once per track count however often the benchmark
    // function is entered. References into a std::map stay valid when other entries are added.
    static std::map<int32, TocFile> built;
    TocFile &found = built[tracks];
    // The folder pointer doubles as the mark that this entry was built, even if writing failed.
    if (found.folder)
        return found;
    std::string toc = "TITLE \"Field Recordings, Complete\"\r\nNAME \"ARCHIVE\"\r\n"
                      "COVERBMP C:\\Projects\\Archive\\cover.jpg\r\n";
    for (int32 track = 0; track < tracks; ++track) {
        char line[96];
        // Track 125 gives 02:05:50 and number 126. The % 100 keeps the first field at two digits
        // for the large counts.
        std::snprintf(line, sizeof line, "INDEX AT %02d:%02d:%02d \"Recording number %d\"\r\n",
                      int(track / 60 % 100), int(track % 60), int(track % 75), int(track + 1));
        toc += line;
    }
    found.folder.reset(new ScratchFolder);
    const std::string path = found.folder->Write(std::string("project") + kProjectExtension, toc);
    const std::u16string units(path.begin(), path.end());
    if (!path.empty())
        found.name.Reset(
            SysAllocStringLen(platform::AsOle(units.data()), static_cast<uint32>(units.size())));
    found.bytes = toc.size();
    return found;
}

void BM_ProjectReaderOnALargeToc(benchmark::State &state) {
    const int32 tracks = static_cast<int32>(state.range(0));
    const TocFile &toc = TocOf(tracks);
    if (toc.name.Get() == nullptr) {
        state.SkipWithError("the project could not be written");
        return;
    }
    // Made before the loop, so its allocation is not timed.
    const platform::BstrHolder firstKey(SysAllocString(platform::AsOle(u"#1")));
    // One filter serves all iterations. The count check below therefore also requires each read to
    // replace the earlier tracks, not add to them.
    CFilter filter(nullptr);
    for (auto _ : state) {
        const BOOL read = filter.ReadProject(toc.name.Get());
        const StringList *numbers = filter.Tracks().Lookup(firstKey.Get());
        if (!read || numbers == nullptr || numbers->Count() != tracks) {
            state.SkipWithError("the project did not read whole");
            break;
        }
    }
    state.SetItemsProcessed(int64(state.iterations()) * tracks);
    state.SetBytesProcessed(int64(state.iterations() * toc.bytes));
}

BENCHMARK(BM_ProjectReaderOnALargeToc)
    ->ArgName("tracks")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
