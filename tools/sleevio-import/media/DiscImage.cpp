// libcdio opens a device, or an image by its driver (the cue, cdrdao and NRG drivers know their
// files by extension); its log messages are kept, the last one becoming the reason a disc
// cannot be opened. CD-Text is ISO 8859-1 by its standard, which libcdio converts to UTF-8: a
// cue sheet written in UTF-8 comes out converted twice, and is converted back.
#include "inputs/DiscImage.h"

#include "platform/text.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>

#include <memory>

namespace host {

namespace {

// libcdio's warnings of the last open: the first names the cause ("could not retrieve file
// info for `album.bin'"), the last only that the open failed ("init failed").
std::string g_sOpenLog;

void KeepLog(cdio_log_level_t level, const char *message) {
    if (level < CDIO_LOG_WARN || message == nullptr || g_sOpenLog.size() > 1000)
        return;
    g_sOpenLog += (g_sOpenLog.empty() ? "" : "; ") + std::string(message);
}

struct CdioCloser {
    void operator()(CdIo_t *disc) const { cdio_destroy(disc); }
};

// The Latin-1 bytes of a UTF-8 text whose characters are all below U+0100; false otherwise.
bool Latin1Of(const std::string &utf8, std::string *latin1) {
    latin1->clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            *latin1 += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const unsigned char next = static_cast<unsigned char>(utf8[++i]);
            *latin1 += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

std::string CdText(cdtext_t *text, cdtext_field_t field, track_t track) {
    const char *value = text != nullptr ? cdtext_get_const(text, field, track) : nullptr;
    if (value == nullptr)
        return std::string();
    const std::string utf8 = value;
    std::string latin1;
    std::u16string units;
    return Latin1Of(utf8, &latin1) && latin1 != utf8 &&
                   platform::CodePageToWide(platform::kCodePageUtf8, latin1.data(), latin1.size(),
                                            &units)
               ? latin1
               : utf8;
}

} // namespace

bool ReadDiscContents(const std::string &source, DiscContents *contents, std::string *reason) {
    *contents = DiscContents();
    cdio_log_set_handler(KeepLog);
    g_sOpenLog.clear();
    std::string device = source;
    if (device.empty()) {
        char *found = cdio_get_default_device(nullptr);
        if (found == nullptr) {
            *reason = "no CD drive was found: name the drive or a disc image after --disc";
            return false;
        }
        device = found;
        cdio_free(found);
    }
    std::unique_ptr<CdIo_t, CdioCloser> disc(cdio_open(device.c_str(), DRIVER_UNKNOWN));
    if (disc == nullptr) {
        *reason = "cannot be opened as a disc or disc image" +
                  (g_sOpenLog.empty() ? std::string(" (libcdio opens devices, cue sheets with "
                                                    "their BIN file, cdrdao .toc files and NRG "
                                                    "images)")
                                      : ": " + g_sOpenLog);
        return false;
    }
    const track_t first = cdio_get_first_track_num(disc.get());
    const track_t count = cdio_get_num_tracks(disc.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        *reason = "has no table of contents (is there a disc in the drive?)";
        return false;
    }
    cdtext_t *text = cdio_get_cdtext(disc.get());
    contents->title = CdText(text, CDTEXT_FIELD_TITLE, 0);
    contents->performer = CdText(text, CDTEXT_FIELD_PERFORMER, 0);
    contents->cdText = text != nullptr;
    for (track_t number = first; number < first + count; ++number) {
        DiscTrackEntry entry;
        entry.number = number;
        entry.audio = cdio_get_track_format(disc.get(), number) == TRACK_FORMAT_AUDIO;
        const lsn_t start = cdio_get_track_lsn(disc.get(), number);
        const track_t after =
            number + 1 < first + count ? track_t(number + 1) : track_t(CDIO_CDROM_LEADOUT_TRACK);
        const lsn_t next = cdio_get_track_lsn(disc.get(), after);
        if (start == CDIO_INVALID_LSN || next == CDIO_INVALID_LSN || next < start) {
            *reason = "its table of contents does not place track " + std::to_string(number);
            return false;
        }
        entry.start = start;
        entry.length = next - start;
        entry.title = CdText(text, CDTEXT_FIELD_TITLE, number);
        entry.performer = CdText(text, CDTEXT_FIELD_PERFORMER, number);
        contents->tracks.push_back(entry);
    }
    return true;
}

} // namespace host
