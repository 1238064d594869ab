// Fuzz target: the length of an audio file a cue sheet names, read by sleevio-import with
// TagLib. The reader opens the file by path, so the input is written to a scratch file; a
// control byte before it picks the type the sheet gives the file. A length read is never
// negative, raw audio in which TagLib reads no audio lasts its size in CD frames, and a file
// without a length says why, naming the file.
#include "FuzzSupport.h"

#include "inputs/AudioLength.h"
#include "inputs/AudioTags.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The types of a sheet's FILE line: raw audio (BINARY, MOTOROLA), the kinds whose header the
// reader knows, and kinds it has no length for.
const char *const kTypes[] = {"WAVE", "BINARY", "MOTOROLA", "MP3", "AIFF", ""};
const host::CueFrames kBytesPerCdFrame = 2352;

[[noreturn]] void Broken(const char *what) {
    std::fprintf(stderr, "audio length: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, size_t size) {
    static fuzz::ScratchFile audio(".wav");
    fuzz::InputCursor input(data, size);
    const std::string type = kTypes[input.Byte() % (sizeof kTypes / sizeof kTypes[0])];
    if (!audio.Write(input.Rest(), input.RestSize()))
        return 0;
    host::CueFrames length = -1;
    std::string reason;
    if (!host::AudioFileLength(audio.Path(), type, &length, &reason)) {
        if (reason.find(audio.Path()) == std::string::npos)
            Broken("a file without a length is not named in the reason");
        if (type == "BINARY" || type == "MOTOROLA")
            Broken("raw audio without a length");
        return 0;
    }
    if (length < 0)
        Broken("a negative length");
    host::AudioFacts facts;
    if (!host::ReadAudioFile(audio.Path(), false, &facts, &reason) &&
        length != static_cast<host::CueFrames>(input.RestSize()) / kBytesPerCdFrame)
        Broken("raw audio whose length is not its size in CD frames");
    return 0;
}
