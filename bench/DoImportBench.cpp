// A whole import through the filter's host interface into a memory stream: the default
// template with the album example (12 tracks, a small cover), and the same template with a
// 99-track project and a 4 MiB cover picture. Items are imports; bytes are the document
// written. stream_writes counts the IStream::Write calls of one import.
#include "BenchSupport.h"

#include "NelBuild.h"
#include "NelText.h"
#include "filter/Filter.h"
#include "filter/FilterFactory.h"
#include "filter/FilterIds.h"
#include "filter/ProjectReader.h"
#include "platform/streams.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace bench;

const char kTemplateName[] = "CD Jewelbox Cover+Inlay+Label (A4).nel.txt";

std::string FileText(const std::string &path) {
    std::ifstream in(path, std::ios_base::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The default template, built from its source as the build builds it.
Bytes DefaultTemplate() {
    const std::string folder = SLEEVIO_TEMPLATES_DIR;
    const std::string path = folder + "/" + kTemplateName;
    nel::Document document;
    Bytes bytes;
    std::string error;
    if (!nel::ParseText(FileText(path), path, folder, &document, &error) ||
        !nel::BuildDocument(document, &bytes, &error))
        bytes.clear();
    return bytes;
}

struct Project {
    std::unique_ptr<ScratchFolder> folder;
    platform::BstrHolder name;
    bool ready = false;
};

// The project's .toc with its cover named by full path, the cover, the template and the
// companion file naming it, in a folder of their own.
const Project &ProjectOf(bool large) {
    static std::map<bool, Project> built;
    Project &found = built[large];
    if (found.folder)
        return found;
    found.folder.reset(new ScratchFolder);
    const ScratchFolder &folder = *found.folder;
    std::string toc;
    std::string cover;
    if (large) {
        toc = "TITLE \"The Complete Sessions\"\r\nNAME \"BOX SET\"\r\n";
        for (int track = 0; track < 99; ++track) {
            char line[96];
            std::snprintf(line, sizeof line, "INDEX AT %02d:%02d:%02d \"Session take %d\"\r\n",
                          track / 2, (track * 37) % 60, (track * 11) % 75, track + 1);
            toc += line;
        }
        const Bytes picture = Filler(4 << 20, 11);
        cover = folder.Write("cover.jpg", picture);
    } else {
        const std::string album = SLEEVIO_EXAMPLES_DIR "/album";
        toc = FileText(album + "/album.toc");
        cover = folder.Write("cover.jpg", FileText(album + "/cover.jpg"));
    }
    // The cover line comes third, after the title and name lines.
    const size_t nameEnd = toc.find('\n', toc.find("NAME")) + 1;
    const size_t coverEnd = toc.find("COVERBMP") == nameEnd ? toc.find('\n', nameEnd) + 1 : nameEnd;
    const std::string eol = toc[nameEnd - 2] == '\r' ? "\r\n" : "\n";
    toc.replace(nameEnd, coverEnd - nameEnd, "COVERBMP " + cover + eol);
    const std::string nel = folder.Write("template.nel", DefaultTemplate());
    const std::string tocPath = folder.Write(std::string("project") + kProjectExtension, toc);
    const std::string companion =
        folder.Write(std::string("project") + kCompanionExtension,
                     "<?TOLVASleevioImportFilter version \"1.0\" ?>\r\n<SleevioProject>\r\n"
                     "  <NelTemplate path=\"" +
                         nel + "\"/>\r\n</SleevioProject>\r\n");
    const std::u16string units(tocPath.begin(), tocPath.end());
    found.name.Reset(
        SysAllocStringLen(platform::AsOle(units.data()), static_cast<uint32>(units.size())));
    found.ready = !cover.empty() && !nel.empty() && !tocPath.empty() && !companion.empty() &&
                  found.name.Get() != nullptr;
    return found;
}

uint64 StreamSize(IStream *stream) {
    STATSTG stat = {};
    return SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) ? stat.cbSize.QuadPart : 0;
}

void BM_DoImportOfAProject(benchmark::State &state) {
    const Project &project = ProjectOf(state.range(0) != 0);
    IKPFilter *filter = nullptr;
    if (!project.ready ||
        FAILED(CreateFilterInstance(nullptr, IID_IKPFilter, reinterpret_cast<void **>(&filter)))) {
        state.SkipWithError("the project could not be set up");
        return;
    }
    uint64 written = 0;
    uint64 writes = 0;
    for (auto _ : state) {
        IStream *memory = nullptr;
        if (FAILED(platform::CreateMemoryStream(&memory))) {
            state.SkipWithError("no memory stream");
            break;
        }
        CountingStream *stream = new CountingStream(memory);
        const HRESULT result = filter->DoImport(project.name.Get(), stream, nullptr);
        written = StreamSize(stream);
        writes = stream->Writes();
        stream->Release();
        if (result != S_OK) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    filter->Release();
    state.SetItemsProcessed(int64(state.iterations()));
    state.SetBytesProcessed(int64(state.iterations() * written));
    state.counters["output_KiB"] = double(written) / 1024;
    state.counters["stream_writes"] = double(writes);
}

BENCHMARK(BM_DoImportOfAProject)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
