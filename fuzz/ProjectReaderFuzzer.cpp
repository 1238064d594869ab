// Fuzz target: the project reader on a fuzzed .toc file: HowCompatible, then the project read
// with its captions, twice, and the tables checked for the shape the reader promises (keys and
// values in pairs, the three track lists of one length, the same tables from the same file).
// The input is also taken as a host's name for a project, in UTF-16 units.
#include "FuzzSupport.h"

#include "filter/Filter.h"
#include "filter/ProjectReader.h"
#include "platform/bstr.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char16_t *const kTrackKeys[] = {u"#1", u"#2", u"#3"};

[[noreturn]] void Broken(const char *what) {
    std::fprintf(stderr, "project tables: %s\n", what);
    std::abort();
}

platform::BstrHolder Bstr(const std::u16string &text) {
    return platform::BstrHolder(
        SysAllocStringLen(platform::AsOle(text.data()), static_cast<uint32>(text.size())));
}

struct Shape {
    int32 texts;
    int32 pictures;
    int32 tracks;
};

// The tables' sizes, after checking that they hang together.
Shape Check(const CFilter &filter) {
    if (filter.TextKeys().Count() != filter.TextValues().Count())
        Broken("text keys and values differ in number");
    if (filter.PictureKeys().Count() != filter.PicturePaths().Count())
        Broken("picture keys and paths differ in number");
    if (filter.PictureKeys().Count() > 1)
        Broken("more than one picture");
    int32 tracks = -1;
    for (const char16_t *key : kTrackKeys) {
        const platform::BstrHolder name = Bstr(key);
        const StringList *list = filter.Tracks().Lookup(name.Get());
        const int32 count = list != nullptr ? list->Count() : 0;
        if (tracks >= 0 && count != tracks)
            Broken("track lists of different lengths");
        tracks = count;
    }
    if (filter.Tracks().Count() != (tracks > 0 ? 3 : 0))
        Broken("track keys");
    return {filter.TextKeys().Count(), filter.PictureKeys().Count(), tracks};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static fuzz::ScratchFile project(kProjectExtension);
    if (!project.Write(data, size))
        return 0;
    const platform::BstrHolder name =
        Bstr(std::u16string(project.Path().begin(), project.Path().end()));
    CFilter filter(nullptr);
    LONG score = 0;
    if (filter.HowCompatible(name.Get(), &score) != S_OK || score == 0)
        Broken("a .toc name is not compatible");
    Check(filter);
    if (!filter.ReadProjectWithCaptions(name.Get()))
        Broken("a .toc name is not read");
    const Shape first = Check(filter);
    filter.ReadProjectWithCaptions(name.Get());
    const Shape second = Check(filter);
    if (first.texts != second.texts || first.pictures != second.pictures ||
        first.tracks != second.tracks)
        Broken("the same file read twice gives other tables");

    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const platform::BstrHolder hostName = Bstr(units);
    ProjectPaths paths;
    ParseProjectName(hostName.Get(), &paths);
    return 0;
}
