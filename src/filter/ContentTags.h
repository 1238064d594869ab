// The tags of the content records the filter rewrites or writes itself; the engine passes them
// through untouched. Every value is fixed by the host's format.
#pragma once

#include "platform/types.h"

constexpr uint32 kTagFiller = 12;     // one uint32 0; stands in for a record the engine consumed (format)
constexpr uint32 kTagPicture = 67;    // a picture: its name, then the file's bytes (format)
constexpr uint32 kTagTextLine = 2200; // opens one line of a text object (format)
constexpr uint32 kTagText = 2201;     // UTF-16 text of a line (format)
constexpr uint32 kTagLineEnd = 2203;  // ends a line of a text object (format)
