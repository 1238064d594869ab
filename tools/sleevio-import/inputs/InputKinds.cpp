// The order matters only where two kinds could claim one input: a text names its kind in its
// commands (a cue sheet's FILE and TRACK, a burner's CD_DA and TRACK AUDIO), which a Sleevio
// project never holds. Audio files are told by their content before the import
// (IsAudioFile), and come as the files of an album.
#include "inputs/InputKinds.h"

#include "HostSystem.h"
#include "inputs/AudioFolder.h"
#include "inputs/BurnerToc.h"
#include "inputs/CueSheet.h"
#include "inputs/DiscImage.h"

namespace host {

const InputConverter *ClaimingConverter(const ConverterInput &input, bool disc) {
    if (disc)
        return &DiscImageConverter();
    // A burner's table has FILE lines too: its disc type or TRACK AUDIO tells it first.
    const InputConverter *const converters[] = {&AudioFolderConverter(), &BurnerTocConverter(),
                                                &CueSheetConverter()};
    for (const InputConverter *converter : converters) {
        if (converter->Claims(input))
            return converter;
    }
    // A file named as a cue sheet whose content no converter knows gets the cue sheet reader's
    // reason (a sheet in UTF-16 without its byte-order mark), not the filter's.
    std::string extension = FileName(FilePath(input.path).extension());
    for (char &c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".cue" ? &CueSheetConverter() : nullptr;
}

} // namespace host
