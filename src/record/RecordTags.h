// The tags of the records the engine interprets itself: the structural records of the native
// format. Every value is fixed by the format; every other tag reaches the default handler.
#pragma once

#include "platform/types.h"

constexpr uint32 kTagUp = 0;             // closes the child level a down record opened (format)
constexpr uint32 kTagDown = 1;           // opens a child level under the record before it (format)
constexpr uint32 kTagFileHeader = 2;     // type code, three numbers, three texts (format)
constexpr uint32 kTagEndOfFile = 3;      // the last record a reader reads (format)
constexpr uint32 kTagAtomicTags = 10;    // a list of uint32 tags declared atomic (format)
constexpr uint32 kTagEssentialTags = 11; // a list of uint32 tags declared essential (format)
constexpr uint32 kTagStartCompression = 30; // 4-byte body, then a compressed section (format)
constexpr uint32 kTagEndCompression = 31;   // ends the compressed section (format)
