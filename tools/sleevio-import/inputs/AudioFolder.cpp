// The tracks are ordered by disc, then track number, then file name; a file without a disc
// number in a subfolder (CD1/, CD2/) belongs to the subfolder's disc. The disc is named by the
// files' album and album artist (or their one artist); a track whose artist differs is a
// compilation's. The cover: --cover, else an embedded front cover, else a picture file beside
// the files, else any embedded picture.
#include "inputs/AudioFolder.h"

#include "CoverPicture.h"
#include "HostSystem.h"
#include "inputs/AudioTags.h"
#include "inputs/CoverSearch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace host {

namespace {

const char kJpegStart[] = "\xFF\xD8\xFF";
const char kPngStart[] = "\x89PNG\r\n\x1A\n";

std::string Lower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

bool HasAudioExtension(const std::filesystem::path &path,
                       const std::vector<std::string> &extensions) {
    const std::string extension = Lower(FileName(path.extension()));
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

struct AudioEntry {
    std::filesystem::path path;
    int folderDisc = 0; // the disc of the subfolder it lies in, 0 at the top
};

// The audio files of the folder, then of its subfolders, each folder's sorted by name.
bool ListFolder(const std::filesystem::path &folder, std::vector<AudioEntry> *entries,
                std::string *reason) {
    const std::vector<std::string> extensions = AudioFileExtensions();
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;
    std::error_code failure;
    std::filesystem::directory_iterator listing(folder, failure);
    for (; !failure && listing != std::filesystem::directory_iterator();
         listing.increment(failure)) {
        std::error_code ignored;
        if (listing->is_directory(ignored))
            folders.push_back(listing->path());
        else if (HasAudioExtension(listing->path(), extensions))
            files.push_back(listing->path());
        if (files.size() > kMaxAudioFiles)
            break;
    }
    if (failure) {
        *reason = "cannot be listed: " + failure.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::filesystem::path &file : files)
        entries->push_back({file, 0});
    int disc = 0;
    for (const std::filesystem::path &sub : folders) {
        std::vector<std::filesystem::path> inner;
        std::filesystem::directory_iterator subListing(sub, failure);
        for (; !failure && subListing != std::filesystem::directory_iterator();
             subListing.increment(failure)) {
            std::error_code ignored;
            if (!subListing->is_directory(ignored) &&
                HasAudioExtension(subListing->path(), extensions))
                inner.push_back(subListing->path());
            if (entries->size() + inner.size() > kMaxAudioFiles)
                break;
        }
        if (inner.empty())
            continue;
        ++disc;
        std::sort(inner.begin(), inner.end());
        for (const std::filesystem::path &file : inner)
            entries->push_back({file, disc});
    }
    if (entries->size() > kMaxAudioFiles) {
        *reason = "holds more than the " + std::to_string(kMaxAudioFiles) +
                  " audio files the tool reads of one album: name the folder of one disc";
        return false;
    }
    return true;
}

struct AudioTrack {
    std::filesystem::path path;
    AudioFacts facts;
    int disc = 0;
};

// A picture the filter can take: JPEG or PNG, by its first bytes; the file name to give it.
bool PictureName(const std::string &bytes, std::string *name) {
    if (bytes.compare(0, sizeof kJpegStart - 1, kJpegStart) == 0)
        *name = "cover.jpg";
    else if (bytes.compare(0, sizeof kPngStart - 1, kPngStart) == 0)
        *name = "cover.png";
    else
        return false;
    return true;
}

// The disc's names, tracks and cover from its files, in track order.
ConvertedDisc DiscOf(const std::vector<const AudioTrack *> &tracks, const ConverterInput &input,
                     const std::filesystem::path &folder) {
    ConvertedDisc disc;
    std::string artist;
    bool oneArtist = true;
    for (const AudioTrack *track : tracks) {
        const AudioFacts &facts = track->facts;
        if (disc.title.empty())
            disc.title = facts.album;
        if (disc.performer.empty())
            disc.performer = facts.albumArtist;
        if (artist.empty())
            artist = facts.artist;
        oneArtist = oneArtist && (facts.artist.empty() || facts.artist == artist);
        ConvertedTrack converted;
        converted.title = facts.title.empty() ? FileName(track->path.stem()) : facts.title;
        converted.performer = facts.artist;
        converted.length = facts.length;
        disc.tracks.push_back(converted);
    }
    if (disc.performer.empty() && oneArtist)
        disc.performer = artist;
    if (!input.cover.empty()) {
        disc.coverPath = input.cover;
        return disc;
    }
    // The front cover first; then a picture file; then any picture a file holds.
    const AudioTrack *front = nullptr;
    const AudioTrack *other = nullptr;
    for (const AudioTrack *track : tracks) {
        std::string name;
        if (!PictureName(track->facts.picture, &name))
            continue;
        if (track->facts.frontCover && front == nullptr)
            front = track;
        if (other == nullptr)
            other = track;
    }
    const AudioTrack *embedded = front;
    if (embedded == nullptr) {
        disc.coverPath = FindCoverFile(FileName(folder), FileName(folder.filename()), &disc.notes);
        if (!disc.coverPath.empty())
            return disc;
        embedded = other;
    }
    if (embedded != nullptr) {
        disc.coverBytes = embedded->facts.picture;
        PictureName(disc.coverBytes, &disc.coverName);
        disc.notes.push_back(std::string("the cover is the ") +
                             (embedded->facts.frontCover ? "front cover" : "picture") +
                             " embedded in " + FileName(embedded->path.filename()));
    }
    return disc;
}

class AudioFolder : public InputConverter {
public:
    const char *Kind() const override { return "audio folder"; }

    bool Claims(const ConverterInput &input) const override {
        std::error_code failure;
        return !input.files.empty() || std::filesystem::is_directory(FilePath(input.path), failure);
    }

    bool Convert(const ConverterInput &input, std::vector<ConvertedDisc> *discs,
                 std::string *reason) const override {
        if (!AudioFilesReadable(reason))
            return false;
        std::vector<AudioEntry> entries;
        std::filesystem::path folder = FilePath(input.path);
        if (input.files.empty()) {
            if (!ListFolder(folder, &entries, reason))
                return false;
        } else {
            folder = FilePath(input.files.front()).parent_path();
            for (const std::string &file : input.files)
                entries.push_back({FilePath(file), 0});
        }
        std::vector<AudioTrack> tracks;
        struct Pictures {
            bool front = false;
            bool other = false;
        };
        std::map<int, Pictures> pictures;
        std::vector<std::string> warnings;
        std::string firstReason;
        for (const AudioEntry &entry : entries) {
            AudioTrack track;
            track.path = entry.path;
            std::string why;
            if (!ReadAudioFile(FileName(entry.path), true, &track.facts, &why)) {
                warnings.push_back(FileName(entry.path.lexically_relative(folder)) +
                                   " was left out: " + why);
                firstReason = firstReason.empty() ? why : firstReason;
                continue;
            }
            track.disc = track.facts.disc != 0 ? track.facts.disc : entry.folderDisc;
            // Of the pictures, only those that may become a disc's cover are kept: its first
            // front cover and its first other picture.
            std::string name;
            Pictures &kept = pictures[track.disc];
            bool &taken = track.facts.frontCover ? kept.front : kept.other;
            if (!PictureName(track.facts.picture, &name) || taken)
                track.facts.picture.clear();
            taken = taken || !track.facts.picture.empty();
            tracks.push_back(track);
        }
        if (tracks.empty()) {
            *reason =
                entries.empty()
                    ? "holds no audio files TagLib reads (FLAC, MP3, Ogg, Opus, M4A, WAVE, "
                      "...): name a folder of an album, its files, a cue sheet or a project"
                    : "none of its " + std::to_string(entries.size()) +
                          " audio files can be read: " + FileName(entries.front().path.filename()) +
                          ": " + firstReason;
            return false;
        }
        // The discs of a set; a disc number 0 (none tagged) joins disc 1 when others are told.
        std::map<int, std::vector<const AudioTrack *>> byDisc;
        bool numbered = false;
        for (const AudioTrack &track : tracks)
            numbered = numbered || track.disc != 0;
        for (const AudioTrack &track : tracks)
            byDisc[numbered && track.disc == 0 ? 1 : track.disc].push_back(&track);
        for (auto &entry : byDisc) {
            std::vector<const AudioTrack *> &list = entry.second;
            std::stable_sort(list.begin(), list.end(),
                             [](const AudioTrack *a, const AudioTrack *b) {
                                 const int left = a->facts.track != 0 ? a->facts.track : 1 << 20;
                                 const int right = b->facts.track != 0 ? b->facts.track : 1 << 20;
                                 return left != right ? left < right : a->path < b->path;
                             });
            ConvertedDisc disc = DiscOf(list, input, folder);
            disc.number = byDisc.size() > 1 ? entry.first : 0;
            if (disc.number != 0 && !disc.title.empty())
                disc.title += " (disc " + std::to_string(disc.number) + ")";
            if (discs->empty())
                disc.warnings = warnings;
            discs->push_back(disc);
        }
        return true;
    }
};

} // namespace

const InputConverter &AudioFolderConverter() {
    static const AudioFolder converter;
    return converter;
}

namespace {

// The signatures at the start of the audio files TagLib reads: a file that shows none is no
// audio file, and is told so without loading the audio reader (which costs a run that imports
// a project more than the rest of its start). Offsets in bytes; "?" matches any byte.
const struct {
    size_t offset;
    const char *bytes;
    size_t length;
} kAudioSignatures[] = {
    {0, "fLaC", 4},
    {0, "ID3", 3},
    {0, "OggS", 4},
    {0, "RIFF????WAVE", 12},
    {0, "FORM", 4},
    {4, "ftyp", 4},
    {0, "wvpk", 4},
    {0, "MAC ", 4},
    {0, "MPCK", 4},
    {0, "MP+", 3},
    {0, "\x30\x26\xB2\x75", 4},
    {0, "TTA1", 4},
};

bool ShowsAudioSignature(const std::string &path) {
    unsigned char head[12] = {};
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // An MPEG audio frame without a tag begins with its 11-bit frame sync.
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)
        return true;
    for (const auto &signature : kAudioSignatures) {
        if (got < signature.offset + signature.length)
            continue;
        bool match = true;
        for (size_t i = 0; i < signature.length && match; ++i)
            match = signature.bytes[i] == '?' ||
                    head[signature.offset + i] == static_cast<unsigned char>(signature.bytes[i]);
        if (match)
            return true;
    }
    return false;
}

} // namespace

bool IsAudioFile(const std::string &path) {
    AudioFacts facts;
    std::string reason;
    return ShowsAudioSignature(path) && ReadAudioFile(path, false, &facts, &reason);
}

} // namespace host
