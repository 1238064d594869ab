// Placing compares sizes with a small tolerance, so that a page made to the millipoint of a
// paper is that paper. Crop marks are cut away where they would run into a part, a little
// short of its edge, so that a mark never touches a neighbour's cut.
#include "render/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {

namespace {

// Sizes this close are the same paper.
const double kSameSize = 0.5;
// Marks keep this far from every other part's box; a piece shorter than kShortestMark is left
// out.
const double kMarkClearance = 1 * kPointsPerMillimetre;
const double kShortestMark = 1 * kPointsPerMillimetre;

struct Size {
    double width, height;
};

std::string Millimetres(const Size &size) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f x %.0f mm", size.width / kPointsPerMillimetre,
                  size.height / kPointsPerMillimetre);
    return text;
}

bool Fits(const Size &content, const Size &paper) {
    return content.width <= paper.width + kSameSize && content.height <= paper.height + kSameSize;
}

bool SameSize(const Size &a, const Size &b) {
    return std::fabs(a.width - b.width) <= kSameSize && std::fabs(a.height - b.height) <= kSameSize;
}

Size SizeOf(const Box &box) {
    return {box.x1 - box.x0, box.y1 - box.y0};
}

// What does not fit on either way of the paper, for the message: the first part that does not
// fit alone, else the parts together, else the page without parts.
std::string Misfit(const Sheet &sheet, const Size &upright, const Size &turned) {
    for (const SheetPart &part : sheet.parts) {
        const Size size = SizeOf(part.box);
        if (Fits(size, upright) || Fits(size, turned))
            continue;
        return (part.name.empty() ? "part " + std::to_string(part.number) : "the " + part.name) +
               " (" + Millimetres(size) + ") does not fit";
    }
    if (sheet.count > 0)
        return "its parts (" + Millimetres(SizeOf(sheet.bounds)) + " together) do not fit";
    return "it has no parts, and the page itself does not fit";
}

// The pieces of [from, to] that are left when the intervals are taken away.
std::vector<std::pair<double, double>>
Remaining(double from, double to, const std::vector<std::pair<double, double>> &cuts) {
    std::vector<std::pair<double, double>> pieces = {{from, to}};
    for (const auto &cut : cuts) {
        std::vector<std::pair<double, double>> left;
        for (const auto &piece : pieces) {
            if (cut.second <= piece.first || cut.first >= piece.second) {
                left.push_back(piece);
                continue;
            }
            if (cut.first > piece.first)
                left.push_back({piece.first, cut.first});
            if (cut.second < piece.second)
                left.push_back({cut.second, piece.second});
        }
        pieces.swap(left);
    }
    return pieces;
}

// The pieces of a line of a mark, across (x) or down (y) the page at the given height or
// position, from one end to the other, that lie off every part and on the paper.
void AddMark(bool across, double at, double from, double to, const Sheet &sheet, const Box &paper,
             std::vector<Box> *marks) {
    if (at < (across ? paper.y0 : paper.x0) || at > (across ? paper.y1 : paper.x1))
        return;
    std::vector<std::pair<double, double>> cuts;
    for (const SheetPart &part : sheet.parts) {
        const Box &box = part.box;
        const double low = (across ? box.y0 : box.x0) - kMarkClearance;
        const double high = (across ? box.y1 : box.x1) + kMarkClearance;
        if (at > low && at < high)
            cuts.push_back({(across ? box.x0 : box.y0) - kMarkClearance,
                            (across ? box.x1 : box.y1) + kMarkClearance});
    }
    const double first = std::max(std::min(from, to), across ? paper.x0 : paper.y0);
    const double last = std::min(std::max(from, to), across ? paper.x1 : paper.y1);
    if (last - first < kShortestMark)
        return;
    for (const auto &piece : Remaining(first, last, cuts)) {
        if (piece.second - piece.first < kShortestMark)
            continue;
        if (across)
            marks->push_back({piece.first, at, piece.second, at});
        else
            marks->push_back({at, piece.first, at, piece.second});
    }
}

} // namespace

void Sheet::Add(const SheetPart &part) {
    const Box &box = part.box;
    bounds = count == 0 ? box
                        : Box{std::min(bounds.x0, box.x0), std::min(bounds.y0, box.y0),
                              std::max(bounds.x1, box.x1), std::max(bounds.y1, box.y1)};
    ++count;
    if (parts.size() < kMaxSheetParts)
        parts.push_back(part);
}

bool PlaceSheet(const Sheet &sheet, Paper paper, int page, Placement *placement,
                std::string *error) {
    *placement = {sheet.width, sheet.height, 0, 0};
    const PaperSize *size = nullptr;
    for (const PaperSize &known : kPaperSizes) {
        if (known.paper == paper)
            size = &known;
    }
    if (size == nullptr)
        return true;
    const Size own = {sheet.width, sheet.height};
    const Size upright = {size->width, size->height};
    const Size turned = {size->height, size->width};
    if (SameSize(own, upright) || SameSize(own, turned))
        return true;
    const Box content = sheet.count > 0 ? sheet.bounds : Box{0, 0, sheet.width, sheet.height};
    const bool landscape = sheet.width > sheet.height;
    const Size first = landscape ? turned : upright;
    const Size second = landscape ? upright : turned;
    const Size *chosen = Fits(SizeOf(content), first)    ? &first
                         : Fits(SizeOf(content), second) ? &second
                                                         : nullptr;
    if (chosen == nullptr) {
        *error = "page " + std::to_string(page) + ": " + Misfit(sheet, upright, turned) + " on " +
                 size->name + " paper (" + Millimetres(upright) +
                 ") upright or turned; without --paper the page is drawn at its own size (" +
                 Millimetres(own) + ")";
        return false;
    }
    *placement = {chosen->width, chosen->height,
                  (chosen->width - (content.x1 - content.x0)) / 2 - content.x0,
                  (chosen->height - (content.y1 - content.y0)) / 2 - content.y0};
    return true;
}

std::vector<Box> CropMarks(const Sheet &sheet, const Box &paper, double bleed) {
    const double near = kCropMarkOffset + bleed;
    const double far = near + kCropMarkLength;
    std::vector<Box> marks;
    for (const SheetPart &part : sheet.parts) {
        const Box &box = part.box;
        if (box.x1 <= box.x0 || box.y1 <= box.y0)
            continue;
        // At each corner a line in line with the edge across the page, one with the edge down.
        for (const double y : {box.y0, box.y1}) {
            AddMark(true, y, box.x0 - far, box.x0 - near, sheet, paper, &marks);
            AddMark(true, y, box.x1 + near, box.x1 + far, sheet, paper, &marks);
        }
        for (const double x : {box.x0, box.x1}) {
            AddMark(false, x, box.y0 - far, box.y0 - near, sheet, paper, &marks);
            AddMark(false, x, box.y1 + near, box.y1 + far, sheet, paper, &marks);
        }
    }
    return marks;
}

void BleedFrame(const Box &frame, const Box &part, const Sheet &sheet, double bleed,
                FrameCut *cut) {
    if (bleed <= 0)
        return;
    // Whether another part meets the strip beyond an edge of the part.
    const auto beyond = [&](const Box &strip) {
        for (const SheetPart &other : sheet.parts) {
            const Box &box = other.box;
            const bool holdsPart =
                box.x0 <= part.x0 && box.y0 <= part.y0 && box.x1 >= part.x1 && box.y1 >= part.y1;
            if (!holdsPart && box.x0 < strip.x1 && box.x1 > strip.x0 && box.y0 < strip.y1 &&
                box.y1 > strip.y0)
                return true;
        }
        return false;
    };
    // An edge at or past the part's own bleeds to bleed past the part, unless it is already
    // further out.
    if (frame.x0 <= part.x0 + kSameSize && !beyond({part.x0 - bleed, frame.y0, part.x0, frame.y1}))
        cut->bleedLeft = std::max(0.0, frame.x0 - (part.x0 - bleed));
    if (frame.y0 <= part.y0 + kSameSize && !beyond({frame.x0, part.y0 - bleed, frame.x1, part.y0}))
        cut->bleedTop = std::max(0.0, frame.y0 - (part.y0 - bleed));
    if (frame.x1 >= part.x1 - kSameSize && !beyond({part.x1, frame.y0, part.x1 + bleed, frame.y1}))
        cut->bleedRight = std::max(0.0, (part.x1 + bleed) - frame.x1);
    if (frame.y1 >= part.y1 - kSameSize && !beyond({frame.x0, part.y1, frame.x1, part.y1 + bleed}))
        cut->bleedBottom = std::max(0.0, (part.y1 + bleed) - frame.y1);
    cut->holeX = std::max(0.0, cut->holeX - bleed);
    cut->holeY = std::max(0.0, cut->holeY - bleed);
}

} // namespace render
