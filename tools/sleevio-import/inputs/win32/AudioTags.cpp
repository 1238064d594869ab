// The Windows build has no TagLib: audio files are not read there, and every caller says why.
#include "inputs/AudioTags.h"

namespace host {

namespace {

const char kNoTagLib[] = "audio files are read with TagLib, which the Windows build of "
                         "sleevio-import does not have: use the Linux one, or a project";

} // namespace

bool AudioFilesReadable(std::string *reason) {
    *reason = kNoTagLib;
    return false;
}

std::vector<std::string> AudioFileExtensions() {
    return {};
}

bool ReadAudioFile(const std::string &, bool, AudioFacts *facts, std::string *reason) {
    *facts = AudioFacts();
    *reason = kNoTagLib;
    return false;
}

} // namespace host
