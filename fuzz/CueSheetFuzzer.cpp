// Fuzz target: sleevio-import's cue sheet reader on a fuzzed sheet. The length of each FILE
// comes from its name, not from a disk, so that the input alone decides the disc timeline. A
// sheet the reader takes gives tracks the project can hold, in the order of the disc, and the
// project written from it is read back by the filter with every track and the title; a sheet
// the reader or the writer refuses says why.
#include "FuzzSupport.h"

#include "filter/Filter.h"
#include "filter/Placeholders.h"
#include "filter/ProjectReader.h"
#include "inputs/CueSheet.h"
#include "inputs/DiscProject.h"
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
void Check(const host::ConvertedDisc &disc) {
    if (disc.tracks.empty())
        Broken("a sheet taken without tracks");
    host::CueFrames before = 0;
    for (const host::ConvertedTrack &track : disc.tracks) {
        if (track.start < before || track.start > kLastPosition)
            Broken("a track out of the disc's order or past what a project holds");
        if (track.length != host::kUnknownFrames && track.length < 0)
            Broken("a track of a negative length");
        before = track.start;
    }
}

// The project written from the disc, read back by the filter: the title when it has a title
// line, and a line of every track.
void ReadBack(const host::ConvertedDisc &disc) {
    std::string text;
    std::vector<std::string> notes;
    std::string reason;
    host::ProjectStyle style;
    style.times = host::TrackTimes::kStart;
    if (!host::DiscProjectText(disc, style, std::string(), &text, &notes, &reason)) {
        if (reason.empty())
            Broken("a disc whose project is refused without a reason");
        return;
    }
    static fuzz::ScratchFile project(kProjectExtension);
    if (!project.Write(text))
        return;
    const std::u16string name(project.Path().begin(), project.Path().end());
    const platform::BstrHolder path(
        SysAllocStringLen(platform::AsOle(name.data()), static_cast<uint32>(name.size())));
    CFilter filter(nullptr);
    if (!filter.ReadProject(path.Get()))
        Broken("the project made from a sheet is not read");
    const platform::BstrHolder titleKey(SysAllocString(platform::AsOle(kTitleKey)));
    if ((filter.TextKeys().Find(titleKey.Get()) >= 0) != (text.compare(0, 7, "TITLE \"") == 0))
        Broken("the project made from a sheet loses its title");
    const platform::BstrHolder trackKey(SysAllocString(platform::AsOle(kTrackKeys[0])));
    const StringList *numbers = filter.Tracks().Lookup(trackKey.Get());
    if ((numbers != nullptr ? numbers->Count() : 0) != static_cast<int32>(disc.tracks.size()))
        Broken("the project made from a sheet loses tracks");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    host::ConvertedDisc disc;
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
