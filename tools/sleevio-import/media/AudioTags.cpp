// TagLib finds the format from the content when given a stream. The length is exact to the CD
// frame where the format counts its samples (WAVE, AIFF, FLAC, WavPack), else TagLib's
// milliseconds. Its debug messages are kept off the tool's standard error.
#include "inputs/AudioTags.h"

#include "InputFile.h"

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <cstdlib>

namespace host {

namespace {

class QuietListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String &) override {}
};

void SilenceTagLib() {
    static QuietListener listener;
    static const bool installed = (TagLib::setDebugListener(&listener), true);
    (void)installed;
}

std::string Utf8(const TagLib::String &text) {
    return text.to8Bit(true);
}

// The first property of the name, in UTF-8; empty when there is none.
std::string Property(const TagLib::PropertyMap &properties, const char *name) {
    const auto found = properties.find(name);
    return found == properties.end() || found->second.isEmpty() ? std::string()
                                                                : Utf8(found->second.front());
}

// The number at the start of a tag such as "2/3".
int LeadingNumber(const std::string &text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 && value < 1000 ? static_cast<int>(value) : 0;
}

// The sample count where the format keeps one; 0 when it does not.
unsigned long long SampleFrames(TagLib::File *file) {
    if (auto *wave = dynamic_cast<TagLib::RIFF::WAV::File *>(file))
        return wave->audioProperties() != nullptr ? wave->audioProperties()->sampleFrames() : 0;
    if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file))
        return aiff->audioProperties() != nullptr ? aiff->audioProperties()->sampleFrames() : 0;
    if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file))
        return flac->audioProperties() != nullptr ? flac->audioProperties()->sampleFrames() : 0;
    if (auto *wavPack = dynamic_cast<TagLib::WavPack::File *>(file))
        return wavPack->audioProperties() != nullptr ? wavPack->audioProperties()->sampleFrames()
                                                     : 0;
    return 0;
}

// Keeps the picture when it is the first, or the first front cover.
void Offer(const TagLib::ByteVector &data, bool front, AudioFacts *facts) {
    if (data.isEmpty() || facts->frontCover || (!front && !facts->picture.empty()))
        return;
    facts->picture.assign(data.data(), data.size());
    facts->frontCover = front;
}

void OfferPictures(const TagLib::List<TagLib::FLAC::Picture *> &pictures, AudioFacts *facts) {
    for (const TagLib::FLAC::Picture *picture : pictures)
        Offer(picture->data(), picture->type() == TagLib::FLAC::Picture::FrontCover, facts);
}

void OfferFrames(TagLib::ID3v2::Tag *tag, AudioFacts *facts) {
    if (tag == nullptr)
        return;
    for (const TagLib::ID3v2::Frame *frame : tag->frameList("APIC")) {
        const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (picture != nullptr)
            Offer(picture->picture(),
                  picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover, facts);
    }
}

// The embedded pictures of each format: FLAC's PICTURE blocks, Ogg's METADATA_BLOCK_PICTURE,
// ID3v2's APIC frames (MP3, WAVE, AIFF), MP4's covr atom (whose pictures have no type: the
// first is taken as the front cover).
void ReadPicture(TagLib::File *file, AudioFacts *facts) {
    if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
        OfferPictures(flac->pictureList(), facts);
        return;
    }
    if (auto *xiph = dynamic_cast<TagLib::Ogg::XiphComment *>(file->tag())) {
        OfferPictures(xiph->pictureList(), facts);
        return;
    }
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
        OfferFrames(mpeg->hasID3v2Tag() ? mpeg->ID3v2Tag() : nullptr, facts);
        return;
    }
    if (auto *wave = dynamic_cast<TagLib::RIFF::WAV::File *>(file)) {
        OfferFrames(wave->hasID3v2Tag() ? wave->ID3v2Tag() : nullptr, facts);
        return;
    }
    if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file)) {
        OfferFrames(aiff->hasID3v2Tag() ? aiff->tag() : nullptr, facts);
        return;
    }
    if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file)) {
        if (mp4->tag() != nullptr && mp4->tag()->contains("covr")) {
            const TagLib::MP4::CoverArtList covers = mp4->tag()->item("covr").toCoverArtList();
            if (!covers.isEmpty())
                Offer(covers.front().data(), true, facts);
        }
    }
}

} // namespace

std::vector<std::string> AudioFileExtensions() {
    std::vector<std::string> extensions;
    for (const TagLib::String &extension : TagLib::FileRef::defaultFileExtensions())
        extensions.push_back("." + Utf8(extension));
    return extensions;
}

bool ReadAudioFile(const std::string &path, bool withPicture, AudioFacts *facts,
                   std::string *reason) {
    *facts = AudioFacts();
    std::string why;
    if (!tools::CheckInputFile(path, &why)) {
        *reason = "cannot be read: " + why;
        return false;
    }
    SilenceTagLib();
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) {
        *reason = "cannot be read";
        return false;
    }
    TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Average);
    if (file.isNull() || file.audioProperties() == nullptr ||
        file.audioProperties()->sampleRate() <= 0) {
        *reason = "TagLib reads no audio in it (it reads FLAC, MP3, Ogg Vorbis, Opus, MP4, "
                  "WAVE, AIFF, WavPack, APE, Musepack and WMA files)";
        return false;
    }
    const unsigned long long samples = SampleFrames(file.file());
    const long long rate = file.audioProperties()->sampleRate();
    facts->length =
        samples != 0
            ? CueFrames(samples * kFramesPerSecond / rate)
            : (CueFrames(file.audioProperties()->lengthInMilliseconds()) * kFramesPerSecond + 500) /
                  1000;
    if (const TagLib::Tag *tag = file.tag()) {
        facts->title = Utf8(tag->title());
        facts->artist = Utf8(tag->artist());
        facts->album = Utf8(tag->album());
        facts->track = tag->track() < 1000 ? static_cast<int>(tag->track()) : 0;
    }
    const TagLib::PropertyMap properties = file.file()->properties();
    facts->albumArtist = Property(properties, "ALBUMARTIST");
    facts->disc = LeadingNumber(Property(properties, "DISCNUMBER"));
    if (withPicture)
        ReadPicture(file.file(), facts);
    return true;
}

} // namespace host
