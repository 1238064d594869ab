// A page's parts as they are printed: where they stand, the paper they are placed on, the crop
// marks at their corners and the edges past which their pictures bleed. Lengths in points, in
// the page's coordinates, as the canvas draws them.
#pragma once

#include "render/Canvas.h"
#include "render/RenderOptions.h"

#include <cstddef>
#include <string>
#include <vector>

namespace render {

// A part (group) of a page: its box, its number on the page and its name, as messages call it.
struct SheetPart {
    Box box = {0, 0, 0, 0};
    int number = 0;
    std::string name;
};

// The most parts of a page that get crop marks and are looked at for bleeds; the rest count in
// the page's bounds only.
const size_t kMaxSheetParts = 256;

// Crop marks: hairlines of this width, in line with the part's edges, starting this far off its
// corner (past the bleed) and this long.
const double kCropMarkWidth = 0.25;
const double kCropMarkOffset = 3 * kPointsPerMillimetre;
const double kCropMarkLength = 5 * kPointsPerMillimetre;

// Where a page is drawn: the paper's size and where the page's origin lies on it.
struct Placement {
    double width = 0, height = 0;
    double x = 0, y = 0;
};

// A page and its parts.
struct Sheet {
    double width = 0, height = 0;
    size_t count = 0;          // parts on the page
    Box bounds = {0, 0, 0, 0}; // of every part's box, when there is one
    std::vector<SheetPart> parts;
    Placement placement; // once every part is known

    void Add(const SheetPart &part);
};

// The page on the paper: as it is for Paper::kDocument or a paper of the page's size; else
// its parts' bounds (the page, when it has none) centred on the paper, turned as the page is
// (landscape for a landscape page) where they fit, else turned the other way. False, with the
// reason naming what does not fit, when they fit neither way.
bool PlaceSheet(const Sheet &sheet, Paper paper, int page, Placement *placement,
                std::string *error);

// The lines of the crop marks at the corners of the parts, each from (x0, y0) to (x1, y1):
// the pieces that lie outside every part's box and on the paper (a box in the page's
// coordinates).
std::vector<Box> CropMarks(const Sheet &sheet, const Box &paper, double bleed);

// The cut of a picture frame of the part with the given box, bled: each edge of the frame on
// the part's box reaches bleed past it, unless another part of the sheet lies beyond (parts that
// touch: the cut is between them), and the hole shrinks by bleed, since it is cut too.
void BleedFrame(const Box &frame, const Box &part, const Sheet &sheet, double bleed, FrameCut *cut);

} // namespace render
