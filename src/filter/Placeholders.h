// What a template record is to the record rewriter: a text placeholder ("#TXT_..."), a track
// placeholder ("#1", "#2", "#3"), a picture placeholder ("#JPG_...") or none, so that a host
// listing a template's placeholders uses the rewriter's own rule.
#pragma once

#include "platform/bstr.h"

class CNeltFileRecord;

enum class Placeholder {
    kNone,    // copied as it is
    kText,    // a text record holding "#TXT_": replaced by the text entry of that key
    kTrack,   // a text record holding "#": replaced by the track lines of that key
    kPicture, // a picture whose name holds "#JPG_": replaced by the picture file of that key
};

// The kind of record; text receives the record's text or picture name (at most the units the
// rewriter compares) when it is a placeholder (a text record without a '#' byte is not read).
Placeholder PlaceholderOf(CNeltFileRecord *record, platform::SharedBstr *text);
