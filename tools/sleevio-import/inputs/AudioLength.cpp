// The file's content tells its kind, not the sheet's type: rippers keep the sheet when they
// convert the audio. Raw audio has no header to read.
#include "inputs/AudioLength.h"

#include "HostSystem.h"
#include "inputs/AudioTags.h"

#include <filesystem>

namespace host {

namespace {

const uintmax_t kBytesPerCdFrame = 2352;

} // namespace

bool AudioFileLength(const std::string &path, const std::string &type, CueFrames *length,
                     std::string *reason) {
    AudioFacts facts;
    std::string why;
    if (ReadAudioFile(path, false, &facts, &why)) {
        *length = facts.length;
        return true;
    }
    std::error_code failure;
    if (!std::filesystem::is_regular_file(FilePath(path), failure)) {
        *reason = "the file " + path + " " + why;
        return false;
    }
    if (type == "BINARY" || type == "MOTOROLA") {
        const uintmax_t size = std::filesystem::file_size(FilePath(path), failure);
        if (!failure) {
            *length = CueFrames(size / kBytesPerCdFrame);
            return true;
        }
        *reason = "the size of " + path + " cannot be read: " + failure.message();
        return false;
    }
    *reason = "the length of " + path + " (type " + (type.empty() ? std::string("none") : type) +
              ") cannot be read: " + why;
    return false;
}

std::string FindSheetFile(const std::string &sheetFolder, const std::string &name) {
    // A name is there whatever it names (a FIFO, a device, a link that goes round): its reading
    // says what is wrong with it.
    const auto there = [](const std::filesystem::path &path) {
        std::error_code failure;
        return std::filesystem::status(path, failure).type() !=
               std::filesystem::file_type::not_found;
    };
    std::filesystem::path named = FilePath(name);
    if (named.is_relative())
        named = FilePath(sheetFolder) / named;
    if (there(named))
        return FileName(named);
    for (const char *extension : {".flac", ".wav"}) {
        std::filesystem::path other = named;
        other.replace_extension(extension);
        if (there(other))
            return FileName(other);
    }
    return std::string();
}

} // namespace host
