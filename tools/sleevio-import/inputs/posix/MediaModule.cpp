// The readers of audio files and discs, from the media module (inputs/MediaEntry.h), loaded the
// first time one is asked for; without it every reader fails with the loader's reason.
#include "inputs/MediaEntry.h"

#include "ProgramDirectory.h"

#include <dlfcn.h>

namespace host {

namespace {

const MediaReaders *Readers(std::string *reason) {
    static const MediaReaders *readers = nullptr;
    static std::string failure;
    if (readers == nullptr && failure.empty()) {
        // Beside the tools or in their installed module folder; elsewhere (a test program) the
        // loader's own search finds it.
        const std::string found = tools::FindModuleFile(kMediaModuleName);
        void *module =
            dlopen(found.empty() ? kMediaModuleName : found.c_str(), RTLD_NOW | RTLD_LOCAL);
        MediaEntry entry = module != nullptr
                               ? reinterpret_cast<MediaEntry>(dlsym(module, kMediaEntryName))
                               : nullptr;
        readers = entry != nullptr ? entry() : nullptr;
        if (readers == nullptr) {
            const char *why = dlerror();
            failure = std::string("the reader of audio files and discs ") + kMediaModuleName +
                      " cannot be loaded: " + (why != nullptr ? why : "it has no entry point");
        }
    }
    if (readers == nullptr && reason != nullptr)
        *reason = failure;
    return readers;
}

} // namespace

bool AudioFilesReadable(std::string *reason) {
    return Readers(reason) != nullptr;
}

std::vector<std::string> AudioFileExtensions() {
    const MediaReaders *readers = Readers(nullptr);
    return readers != nullptr ? readers->audioFileExtensions() : std::vector<std::string>();
}

bool ReadAudioFile(const std::string &path, bool withPicture, AudioFacts *facts,
                   std::string *reason) {
    const MediaReaders *readers = Readers(reason);
    return readers != nullptr && readers->readAudioFile(path, withPicture, facts, reason);
}

bool ReadDiscContents(const std::string &source, DiscContents *contents, std::string *reason) {
    const MediaReaders *readers = Readers(reason);
    return readers != nullptr && readers->readDiscContents(source, contents, reason);
}

} // namespace host
