// The tags of the design records our templates use: the records that make pages, parts,
// shapes, pictures and texts (docs/nel-format.md, "Design records"). The engine passes them
// through untouched; the filter rewrites the texts and pictures, the renderer draws them all.
// Every value is fixed by the native format; the structural records are in record/RecordTags.h.
#pragma once

#include "platform/types.h"

constexpr uint32 kTagFiller = 12;       // one uint32 0; stands in for a record the engine consumed
constexpr uint32 kTagPicture = 67;      // wtext name, then the picture file's bytes
constexpr uint32 kTagTextObject = 2100; // i32 x, y of the first baseline, i32 rotation (0.1 degree)
constexpr uint32 kTagTextLine = 2200;  // opens one line of a text object; its level holds its texts
constexpr uint32 kTagText = 2201;      // UTF-16 units of a line, no terminator
constexpr uint32 kTagLineEnd = 2203;   // ends a line of a text object
constexpr uint32 kTagPage = 4000;      // u32 width, height
constexpr uint32 kTagLayer = 4001;     // wtext name; draws nothing
constexpr uint32 kTagGroup = 4010;     // i32 x0, y0, x1, y1: the part's box; wtext name
constexpr uint32 kTagRectangle = 4020; // i32 x0, y0, x1, y1, u32 line width
constexpr uint32 kTagEllipse = 4021;   // i32 centre x, y, radius x, y, u32 line width
constexpr uint32 kTagFillColour = 4030;   // u8 red, green, blue
constexpr uint32 kTagPictureFrame = 4040; // i32 x0, y0, x1, y1; its level holds the picture
constexpr uint32 kTagFont = 4050;         // wtext face, u32 size
constexpr uint32 kTagAlignment = 4051;    // u8 0 left, 1 centre, 2 right
// i32 x0, y0, x1, y1 (all 0: the part's box), u16 lines, u32 floor size, u8 table, wtext name:
// the box the text objects after it stay in
constexpr uint32 kTagTextBox = 4052;
constexpr uint32 kTagTextColour = 4053; // u8 red, green, blue: the colour of the texts after it
// u8 red, green, blue, opacity, u32 padding, corner radius: the box the texts after it stand on
constexpr uint32 kTagTextPlaque = 4054;
constexpr uint32 kTagTextEdge = 4055; // u8 red, green, blue, u32 width: the outline of their glyphs
