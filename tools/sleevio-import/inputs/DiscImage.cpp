// A disc without CD-Text gets "Track N" titles, which the project writer gives a track without
// a title, and a note saying why.
#include "inputs/DiscImage.h"

#include "HostSystem.h"
#include "inputs/CoverSearch.h"

#include <filesystem>

namespace host {

namespace {

// Turns what ReadDiscContents reports into a single ConvertedDisc. Data tracks are dropped but
// counted for a note, and the disc is appended to the caller's list only once nothing can fail, so
// a failed Convert leaves that list as it was.
class DiscImage : public InputConverter {
public:
    const char *Kind() const override { return "disc"; }

    // ClaimingConverter picks this converter from its disc flag alone and does not call Claims on
    // it, so no content is judged here.
    bool Claims(const ConverterInput &) const override { return true; }

    bool Convert(const ConverterInput &input, std::vector<ConvertedDisc> *discs,
                 std::string *reason) const override {
        DiscContents contents;
        {
            // libcdio finds an image's data file from the current directory.
            const std::filesystem::path image = FilePath(input.path);
            // An empty path means the system's drive, which has no folder to change to, so the
            // current directory is kept.
            DirectoryChange change(input.path.empty() ? CurrentDirectory()
                                                      : FileName(image.parent_path()));
            if (!ReadDiscContents(input.path, &contents, reason))
                return false;
        }
        ConvertedDisc disc;
        disc.title = contents.title;
        disc.performer = contents.performer;
        size_t dataTracks = 0;
        // The entry's number is not carried over: with data in track 1 and untitled audio in
        // tracks 2 and 3, the project writer, counting list positions, names them Track 1 and
        // Track 2.
        for (const DiscTrackEntry &entry : contents.tracks) {
            if (!entry.audio) {
                ++dataTracks;
                continue;
            }
            ConvertedTrack track;
            track.title = entry.title;
            track.performer = entry.performer;
            track.start = entry.start;
            track.length = entry.length;
            disc.tracks.push_back(track);
        }
        // Tested after the filtering, so a disc of data tracks alone fails just like an empty one.
        if (disc.tracks.empty()) {
            *reason = "the disc holds no audio track";
            return false;
        }
        if (dataTracks > 0)
            disc.notes.push_back(std::to_string(dataTracks) +
                                 (dataTracks == 1 ? " data track was" : " data tracks were") +
                                 " left out");
        if (!contents.cdText)
            disc.warnings.push_back("the disc has no CD-Text: the tracks are named Track 1, "
                                    "Track 2, ... and the disc has no title");
        // An image's cover lies beside it; a drive has none.
        if (!input.path.empty() && input.path.compare(0, 5, "/dev/") != 0)
            disc.coverPath = CoverOfInput(input, &disc.notes);
        else
            disc.coverPath = input.cover;
        discs->push_back(disc);
        return true;
    }
};

} // namespace

const InputConverter &DiscImageConverter() {
    static const DiscImage converter;
    return converter;
}

} // namespace host
