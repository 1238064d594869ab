// The tags of the design records our templates use, as the renderer reads them: the records
// that make pages, parts, shapes, pictures and texts (docs/nel-format.md, "Design records").
// The numbers are fixed by the native format; the structural records (down, up) are the
// engine's (record/RecordTags.h).
#pragma once

#include "platform/types.h"

namespace render {

const uint32 kTagPicture = 67;        // wtext name, then the picture's bytes (JPEG)
const uint32 kTagTextObject = 2100;   // i32 x, y of the first baseline, i32 rotation (0.1 degree)
const uint32 kTagTextLine = 2200;     // one line of a text object; its level holds its texts
const uint32 kTagText = 2201;         // UTF-16 units of a line, no terminator
const uint32 kTagLineEnd = 2203;      // the end of a line
const uint32 kTagPage = 4000;         // u32 width, height
const uint32 kTagLayer = 4001;        // wtext name; draws nothing
const uint32 kTagGroup = 4010;        // i32 x0, y0, x1, y1: the part's box
const uint32 kTagRectangle = 4020;    // i32 x0, y0, x1, y1, u32 line width
const uint32 kTagEllipse = 4021;      // i32 centre x, y, radius x, y, u32 line width
const uint32 kTagFillColour = 4030;   // u8 red, green, blue
const uint32 kTagPictureFrame = 4040; // i32 x0, y0, x1, y1; its level holds the picture
const uint32 kTagFont = 4050;         // wtext face, u32 size
const uint32 kTagAlignment = 4051;    // u8 0 left, 1 centre, 2 right

} // namespace render
