// Fuzz target: sleevio-import's cue sheet reader on a fuzzed sheet. The length of each FILE
// comes from its name, not from a disk, so that the input alone decides the disc timeline. A
// sheet the reader takes gives tracks the project can hold, in the order of the disc, and a
// project text that the filter reads back with every track and the title; a sheet it refuses
// says why.
#include "FuzzSupport.h"

#include "CueSheet.h"
#include "filter/Filter.h"
#include "filter/Placeholders.h"
#include "filter/ProjectReader.h"
#include "platform/bstr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The last position a project's track line holds: two-digit minutes.
const host::CueFrames kLastPosition = (99 * 60 + 59) * host::kFramesPerSecond + 74;
// The most digits a name's length may have: 10^12 frames is longer than any audio file lasts.
const size_t kMostLengthDigits = 12;

[[noreturn]] void Broken(const char *what) {
    std::fprintf(stderr, "cue sheet: %s\n", what);
    std::abort();
}

// The length of a sheet's FILE, from its name alone: the first run of decimal digits in it, in
// CD frames ("take 4500.wav" lasts 01:00:00). A name without digits, or with more than
// kMostLengthDigits of them, has no length, as a file that is not there.
bool LengthFromName(const std::string &file, const std::string &, host::CueFrames *length,
                    std::string *reason) {
    const size_t first = file.find_first_of("0123456789");
    const size_t end = first == std::string::npos ? std::string::npos
                                                  : file.find_first_not_of("0123456789", first);
    const size_t digits = first == std::string::npos ? 0 : std::min(end, file.size()) - first;
    if (digits == 0 || digits > kMostLengthDigits) {
        *reason = "the file is not there";
        return false;
    }
    *length = std::stoll(file.substr(first, digits));
    return true;
}

// The disc's shape, as the reader promises it.
void Check(const host::CueDisc &disc) {
    if (disc.tracks.empty())
        Broken("a sheet taken without tracks");
    host::CueFrames before = 0;
    for (const host::CueTrack &track : disc.tracks) {
        if (track.number < 1 || track.number > 99)
            Broken("a track number outside 1 to 99");
        if (track.start < before || track.start > kLastPosition)
            Broken("a track out of the disc's order or past what a project holds");
        if (track.title.empty() || track.title.find('"') != std::string::npos)
            Broken("a track title empty or holding a double quote");
        before = track.start;
    }
    if (disc.title.find('"') != std::string::npos || disc.performer.find('"') != std::string::npos)
        Broken("a disc text holding a double quote");
}

// The project text read back by the filter: the title when there is one and a line of every
// track.
void ReadBack(const host::CueDisc &disc) {
    static fuzz::ScratchFile project(kProjectExtension);
    if (!project.Write(host::ProjectTextOf(disc, std::string())))
        return;
    const std::u16string name(project.Path().begin(), project.Path().end());
    const platform::BstrHolder path(
        SysAllocStringLen(platform::AsOle(name.data()), static_cast<uint32>(name.size())));
    CFilter filter(nullptr);
    if (!filter.ReadProject(path.Get()))
        Broken("the project made from a sheet is not read");
    const platform::BstrHolder titleKey(SysAllocString(platform::AsOle(kTitleKey)));
    if ((filter.TextKeys().Find(titleKey.Get()) >= 0) != !disc.title.empty())
        Broken("the project made from a sheet loses its title");
    const platform::BstrHolder trackKey(SysAllocString(platform::AsOle(kTrackKeys[0])));
    const StringList *numbers = filter.Tracks().Lookup(trackKey.Get());
    if ((numbers != nullptr ? numbers->Count() : 0) != static_cast<int32>(disc.tracks.size()))
        Broken("the project made from a sheet loses tracks");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    host::CueDisc disc;
    std::string error;
    if (!host::ReadCueSheet(bytes, LengthFromName, &disc, &error)) {
        if (error.empty())
            Broken("a sheet refused without a reason");
        return 0;
    }
    Check(disc);
    ReadBack(disc);
    return 0;
}
