// The media module's one export (inputs/MediaEntry.h): the readers of this module.
#include "inputs/MediaEntry.h"

extern "C" __attribute__((visibility("default"))) const host::MediaReaders *SleevioMediaReaders() {
    static const host::MediaReaders readers = {&host::AudioFileExtensions, &host::ReadAudioFile,
                                               &host::ReadDiscContents};
    return &readers;
}
