// The placeholders of the templates, the keys the project reader fills them by, and what a
// template record is to the record rewriter: a text placeholder, a track placeholder, a
// picture placeholder or none, so that a host listing a template's placeholders uses the
// rewriter's own rule and the reader's own keys.
#pragma once

#include "filter/StringNumbers.h"
#include "platform/bstr.h"

class CNeltFileRecord;

// The marks that make a record a placeholder, fixed by the templates.
inline constexpr char16_t kTextMark[] = u"#TXT_";    // held by a text placeholder
inline constexpr char16_t kTrackMark[] = u"#";       // held by a track placeholder
inline constexpr char16_t kPictureMark[] = u"#JPG_"; // held by a picture placeholder's name

// The keys the project fills, fixed by the templates: the disc title (the TITLE line), the
// cover picture (the COVERBMP line), and the track columns of each INDEX line: its number
// ("1."), title and time ("mm:ss"), in this order.
inline constexpr char16_t kTitleKey[] = u"#TXT_TITLE";
inline constexpr char16_t kCoverKey[] = u"#JPG_COVER1.JPG";
inline constexpr const char16_t *kTrackKeys[] = {u"#1", u"#2", u"#3"};

// The discs a design is made for, told by its captions.
enum class Disc { kCd, kDvd };

// The captions of a design's parts, fixed by the templates: each key is filled with its text
// of the string table.
struct Caption {
    const char16_t *key;
    uint32 text;
    Disc disc;
};
inline constexpr Caption kCaptions[] = {
    {u"#TXT_CDCOVER", kCdCoverString, Disc::kCd},
    {u"#TXT_CDINLAY", kCdInlayString, Disc::kCd},
    {u"#TXT_CDLABEL", kCdLabelString, Disc::kCd},
    {u"#TXT_CDBOOKLET", kCdBookletString, Disc::kCd},
    {u"#TXT_DVDCOVER", kDvdCoverString, Disc::kDvd},
    {u"#TXT_DVDINLAY", kDvdInlayString, Disc::kDvd},
    {u"#TXT_DVDLABEL", kDvdLabelString, Disc::kDvd},
    {u"#TXT_DVDBOOKLET", kDvdBookletString, Disc::kDvd},
};

enum class Placeholder {
    kNone,    // copied as it is
    kText,    // a text record holding kTextMark: replaced by the text entry of that key
    kTrack,   // a text record holding kTrackMark: replaced by the track lines of that key
    kPicture, // a picture whose name holds kPictureMark: replaced by the picture file of that key
};

// The kind of record; text receives the record's text or picture name (at most the units the
// rewriter compares) when it is a placeholder (a text record without a '#' byte is not read).
Placeholder PlaceholderOf(CNeltFileRecord *record, platform::SharedBstr *text);
