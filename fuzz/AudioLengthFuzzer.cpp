// Fuzz target: the length of an audio file a cue sheet names, read from the file's WAVE or FLAC
// header by sleevio-import. The reader opens the file by path, so the input is written to a
// scratch file; a control byte before it picks the type the sheet gives the file. A length
// read is never negative, raw audio without a header lasts its size in CD frames, and a file
// without a length says why, naming the file.
#include "FuzzSupport.h"

#include "AudioLength.h"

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

bool StartsWith(const uint8 *data, size_t size, const char *signature) {
    const std::string text(signature);
    return size >= text.size() &&
           text.compare(0, text.size(), reinterpret_cast<const char *>(data), text.size()) == 0;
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
    const bool header = StartsWith(input.Rest(), input.RestSize(), "RIFF") ||
                        StartsWith(input.Rest(), input.RestSize(), "fLaC");
    if (!header && length != static_cast<host::CueFrames>(input.RestSize()) / kBytesPerCdFrame)
        Broken("raw audio whose length is not its size in CD frames");
    return 0;
}
