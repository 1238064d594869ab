// Lengths arrive in millipoints and are drawn in points. The limits below keep a hostile
// document's time and memory bounded: levels deeper than kMaxDepth keep no state, a line keeps
// at most kMaxLineUnits units, lines far off the page are not laid out, and sizes beyond what
// can be printed are refused with a warning rather than handed to Cairo and Pango. What is
// drawn is paid for from the page's budgets (BudgetLedger) before it is drawn: a shape, picture
// or line they cannot pay for is left out, a picture whose pixels they cannot pay for decoded
// not at all and drawn as a crossed frame.
#include "render/DesignReader.h"

#include "record/DesignTags.h"
#include "record/NeltFileRecord.h"
#include "record/RecordTags.h"
#include "render/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace render {

namespace {

// Records give lengths in millipoints: 72000 is 72 points, an inch. DrawBoxed multiplies by the
// same factor to get back from a fitted size to the millipoints the budget knows fonts by.
const double kMillipointsPerPoint = 1000;
// Pages up to 200 inches a side: the largest page PDF readers take.
const uint32 kMaxPageSide = 14400000;
// The deepest level whose records are interpreted.
const size_t kMaxDepth = 256;
// Units of one line that are drawn; the rest are left out with a warning.
const size_t kMaxLineUnits = 10000;
// Font sizes from 1 millipoint to 1000 points are drawn.
const uint32 kMaxFontSize = 1000000;
// The baseline of each line after the first lies this many font sizes below the one before.
const double kLinePitch = 1.2;
// Warnings shown; the rest are counted.
const size_t kMaxWarnings = 100;
// Different tags counted one by one among those passed over; the rest in one count.
const size_t kMaxPassedTags = 64;
// The longest face name read, in UTF-16 units.
const uint32 kMaxFaceUnits = 256;

std::string Number(uint64 value) {
    return std::to_string(value);
}

// The parameter is wider than either field type, so a signed coordinate and an unsigned width both
// arrive unchanged; a uint32 above 2147483647 would turn negative in an int32.
double Points(int64 millipoints) {
    return double(millipoints) / kMillipointsPerPoint;
}

// Corners may come in either order: x0 = 5000 and x1 = 2000 give a box from 2 to 5 points. Later
// code subtracts x0 from x1 and y0 from y1 without a check and relies on this order.
Box PointBox(int32 x0, int32 y0, int32 x1, int32 y1) {
    return {Points(std::min(x0, x1)), Points(std::min(y0, y1)), Points(std::max(x0, x1)),
            Points(std::max(y0, y1))};
}

// Reads count i32 fields at the record's cursor; the caller has checked the body holds them.
void FetchInt32s(CNeltFileRecord *record, int32 *values, int count) {
    for (int i = 0; i < count; ++i)
        record->FetchInt32(&values[i]);
}

// A box of four i32 corners (x0, y0, x1, y1) at the record's cursor.
Box FetchBox(CNeltFileRecord *record) {
    int32 corners[4] = {0, 0, 0, 0};
    FetchInt32s(record, corners, 4);
    return PointBox(corners[0], corners[1], corners[2], corners[3]);
}

// A zero-terminated UTF-16 text at the record's cursor: at most limit units are kept, the
// rest read past; read, when given, counts every unit read, the terminator's included. False
// when the body ends before the terminator.
bool FetchName(CNeltFileRecord *record, uint32 limit, std::u16string *name,
               size_t *read = nullptr) {
    // Units past the limit are still fetched but not kept, so the cursor ends behind the
    // terminator and the next field is read from its right place. With a limit of 256, a name of
    // 300 units keeps 256 and reports 301 read.
    uint16 unit = 0;
    size_t units = 0;
    while (record->FetchWideChar(&unit)) {
        ++units;
        if (unit == 0) {
            if (read != nullptr)
                *read = units;
            return true;
        }
        if (name->size() < limit)
            *name += char16_t(unit);
    }
    return false;
}

} // namespace

// The document level pushed here is the bottom of the stack and Up never pops it, so Current() has
// a level to return from the first record to the last.
DesignReader::DesignReader(const RenderOptions &options, Canvas *canvas, RenderReport *report,
                           const std::vector<Sheet> *survey)
    : m_options(options), m_pCanvas(canvas), m_pReport(report), m_textSetter(report),
      m_pSurvey(survey), m_budget(options.budget) {
    Level document;
    document.kind = Kind::kDocument;
    m_levels.push_back(document);
}

// The counter goes on rising after the list is full, and Finish tells the difference: 130 warnings
// leave 100 in the list and "30 more warnings not shown".
void DesignReader::Warn(const std::string &text) {
    if (m_nWarnings++ < kMaxWarnings)
        m_pReport->warnings.push_back(text);
}

void DesignReader::PassOver(uint32 tag) {
    // The filter writes a filler where the template had a record the engine consumed: it was
    // never meant to be drawn, and every imported document holds some.
    if (tag == kTagFiller)
        return;
    // A tag already in the map goes on being counted after the map is full; only tags first met
    // after that share the one count. This bounds the map at kMaxPassedTags entries, whatever tags
    // a document holds.
    auto found = m_passedOver.find(tag);
    if (found != m_passedOver.end())
        ++found->second;
    else if (m_passedOver.size() < kMaxPassedTags)
        m_passedOver[tag] = 1;
    else
        ++m_nOtherTagsPassed;
}

// The share of the page a shape costs the fill budget. A filled shape costs its box grown by half
// the line width, its outline included; one with neither fill nor line costs nothing. On a page of
// 600 x 800 points, an unfilled box of 100 x 50 with a line of 1 point has a length of 300 and
// costs 300 / 480000, or 0.000625, where its grown box would cost about 0.0107.
double DesignReader::Covered(const Box &box, bool filled, double lineWidth) const {
    const double grown = m_pCanvas->PageShare(box, lineWidth / 2);
    if (filled || lineWidth <= 0)
        return filled ? grown : 0;
    // An outline covers its length times its width, and never more than the box it rings.
    const double length = 2 * ((box.x1 - box.x0) + (box.y1 - box.y0));
    return std::min(grown, length * lineWidth / (m_pCanvas->PageWidth() * m_pCanvas->PageHeight()));
}

// Tests the size of the whole body, not what is left after the cursor, so it belongs before the
// first fetch. After it the fixed fields can be fetched without looking at each result. A record
// that fails is reported and has no effect on style, levels or page.
bool DesignReader::BodyHolds(CNeltFileRecord *record, uint32 size, const char *what) {
    if (record->BodySize() >= size && record->Body() != nullptr)
        return true;
    Warn("record " + Number(uint64(m_nRecord)) + " (" + what + ", tag " + Number(record->Tag()) +
         ") holds " + Number(record->BodySize()) + " bytes, fewer than the " + Number(size) +
         " it needs: passed over");
    return false;
}

// Takes the records one by one in document order. An opening record (page, group, picture frame,
// text object, text line) only notes in m_pending what it opens; the down record right after it
// turns that into a level, and the matching up record closes the level and draws what waited for
// its end. False ends the reading, with the reason in m_sError.
bool DesignReader::Take(CNeltFileRecord *record) {
    m_nRecord = record->SequenceNumber();
    const uint32 tag = record->Tag();
    // Down and up are handled before m_pending is cleared, because Down consumes what the record
    // just before it left there. Any other record clears it, so an opener not followed at once by
    // its down record opens no level.
    if (tag == kTagDown)
        return Down();
    if (tag == kTagUp)
        return Up();
    m_pending = Opener();
    if (m_nDeeper > 0) {
        PassOver(tag);
        return true;
    }
    // Outside a page only a page record counts; style and drawing records there are passed over,
    // so nothing is set on the document level that pages would inherit.
    if (Current().kind == Kind::kDocument) {
        if (tag == kTagPage)
            return BeginPage(record);
        PassOver(tag);
        return true;
    }
    switch (tag) {
    // A layer leaves m_pending as cleared, so its down record opens a plain level that hands on
    // the style and the part from above.
    case kTagLayer:
        break;
    case kTagGroup:
        Group(record);
        break;
    case kTagRectangle:
        Rectangle(record);
        break;
    case kTagEllipse:
        Ellipse(record);
        break;
    case kTagFillColour:
        FillColour(record);
        break;
    case kTagPictureFrame:
        PictureFrame(record);
        break;
    case kTagPicture:
        Picture(record);
        break;
    case kTagFont:
        Font(record);
        break;
    case kTagAlignment:
        AlignmentRecord(record);
        break;
    case kTagTextBox:
        TextBox(record);
        break;
    case kTagTextColour:
        TextColour(record);
        break;
    case kTagTextPlaque:
        TextPlaque(record);
        break;
    case kTagTextEdge:
        TextEdgeRecord(record);
        break;
    case kTagTextObject:
        TextObject(record);
        break;
    case kTagTextLine:
        TextLine(record);
        break;
    case kTagText:
        Text(record);
        break;
    case kTagLineEnd:
        if (Current().kind == Kind::kLine)
            DrawLine();
        else
            PassOver(tag);
        break;
    default:
        PassOver(tag);
        break;
    }
    return true;
}

// Opens the level the record before announced. The new level starts with a copy of the style above
// it, so style records inside it change only the copy and end with the level.
bool DesignReader::Down() {
    // Past the limit only a count is kept, and each up record takes one off it, so the levels
    // below still close at their own up records. The warning comes once for each such descent,
    // when the count leaves zero.
    if (m_nDeeper > 0 || m_levels.size() >= kMaxDepth) {
        if (m_nDeeper++ == 0)
            Warn("levels nested deeper than " + Number(kMaxDepth) + " from record " +
                 Number(uint64(m_nRecord)) + " on: their records are passed over");
        m_pending = Opener();
        return true;
    }
    Level level;
    // This reference holds only until the push_back below, which may move the levels in memory.
    // The new level is therefore built as a separate object and not used through the reference
    // afterwards.
    const Level &above = Current();
    level.kind = m_pending.kind;
    level.style = above.style;
    level.opener = m_pending;
    level.inPart = above.inPart;
    level.part = above.part;
    level.partRecord = above.partRecord;
    level.partNumber = above.partNumber;
    // A text object stands on the plaque in force at its record.
    level.plaque = level.style.plaque;
    // A group becomes the part for what lies inside it, replacing the part taken over from above,
    // so a group within a group reports and fits to its own box.
    if (level.kind == Kind::kGroup) {
        level.inPart = true;
        level.part = m_pending.box;
        level.partRecord = m_pending.record;
        level.partNumber = m_pending.number;
        level.partName = m_pending.name;
    } else if (level.kind == Kind::kText && level.style.boxed) {
        // A box of four zeros stands for the box of the part. Outside any part there is none to
        // take, so such a text is not boxed and its lines are drawn one by one where they stand.
        FitRule rule = level.style.fit;
        const bool partBox =
            rule.box.x0 == 0 && rule.box.y0 == 0 && rule.box.x1 == 0 && rule.box.y1 == 0;
        if (partBox)
            rule.box = level.part;
        level.boxed = !partBox || level.inPart;
        level.boxedText.record = m_pending.record;
        level.boxedText.x = m_pending.x;
        level.boxedText.y = m_pending.y;
        level.boxedText.rotation = m_pending.rotation;
        // Colour, edge and plaque of a boxed text are fixed as its level opens. Its lines later
        // add only text, face, size, offset and alignment, so a text colour record inside the text
        // object does not change a boxed text.
        level.boxedText.colour = level.style.text;
        level.boxedText.edge = level.style.edge;
        level.boxedText.plaque = level.plaque;
        level.boxedText.rule = rule;
    } else if (level.kind == Kind::kLine) {
        // The units gathered and the drawn mark belong to one line at a time; without this reset a
        // line would begin with the text of the one before, or not be drawn at all.
        m_line.clear();
        m_bLineDrawn = false;
    }
    m_levels.push_back(level);
    m_pending = Opener();
    return true;
}

bool DesignReader::Up() {
    m_pending = Opener();
    if (m_nDeeper > 0) {
        --m_nDeeper;
        return true;
    }
    // An up record with no level open is left to the engine's rules; nothing closes here.
    if (m_levels.size() == 1)
        return true;
    const Kind kind = Current().kind;
    // The line is drawn while its level is still on the stack: DrawLine reads its style from the
    // top level and hands its result to the text level just below.
    if (kind == Kind::kLine)
        DrawLine();
    // The level is taken off before its end is handled, so that PartLevel, called from EndText,
    // searches only the levels still open. What the level kept lives on in this local copy.
    Level closed = std::move(Current());
    m_levels.pop_back();
    if (kind == Kind::kText)
        EndText(closed);
    else if (kind == Kind::kGroup) {
        // A part's cut lines come after its fills and pictures, which would otherwise cover them,
        // and before its boxed texts, which so stay on top.
        DrawCutLines(closed.cutLines);
        DrawBoxed(closed.partTexts, closed);
    } else if (kind == Kind::kPage)
        return EndPage();
    return true;
}

bool DesignReader::BeginPage(CNeltFileRecord *record) {
    // A page still open here had no down record after it, since a page with levels ends at its up
    // record. It is ended now, so that its sheet is kept or its canvas page completed before the
    // next begins.
    if (m_bPageOpen && !EndPage())
        return false;
    ++m_nPages;
    const std::string page =
        "page " + Number(uint64(m_nPages)) + " (record " + Number(uint64(m_nRecord)) + ")";
    uint32 width = 0;
    uint32 height = 0;
    if (!record->FetchUInt32(&width) || !record->FetchUInt32(&height)) {
        m_sError = page + ": the page record holds " + Number(record->BodySize()) +
                   " bytes, not its width and height";
        return false;
    }
    if (width == 0 || height == 0) {
        m_sError = page + " is " + Number(width) + " x " + Number(height) +
                   " millipoints: a page needs a width and a height";
        return false;
    }
    // The limit of 14400000 millipoints is 14400 points, at 72 to the inch 200 inches. Both sides
    // are checked before the canvas is asked for a surface.
    if (width > kMaxPageSide || height > kMaxPageSide) {
        m_sError = page + " is " + Number(width) + " x " + Number(height) +
                   " millipoints: larger than the " + Number(kMaxPageSide) +
                   " (200 inches) a side a page may be";
        return false;
    }
    m_bPageOpen = true;
    // Pages that are not drawn are still read to the end: their parts are counted, their pictures
    // measured and their overflowing lines counted, so page numbers stay right.
    m_bPageDrawn = m_pCanvas != nullptr && Wanted();
    m_nParts = 0;
    m_pending.kind = Kind::kPage;
    m_sheet = Sheet();
    m_sheet.width = Points(width);
    m_sheet.height = Points(height);
    m_sheet.placement = {m_sheet.width, m_sheet.height, 0, 0};
    // Pages count from 1 and the survey from 0: page 3 takes entry 2. A page the survey does not
    // reach uses its own record's size as its placement, with no shift.
    m_pSurveyed = m_pSurvey != nullptr && size_t(m_nPages) <= m_pSurvey->size()
                      ? &(*m_pSurvey)[size_t(m_nPages) - 1]
                      : nullptr;
    const Placement &placement =
        m_pSurveyed != nullptr ? m_pSurveyed->placement : m_sheet.placement;
    if (m_bPageDrawn && !m_pCanvas->BeginPage(placement.width, placement.height, &m_sError)) {
        m_sError = page + ": " + m_sError;
        return false;
    }
    if (m_bPageDrawn)
        m_pCanvas->MoveOrigin(placement.x, placement.y);
    return true;
}

bool DesignReader::EndPage() {
    // The flags are cleared first, so that a failure further down does not leave the page open to
    // be ended a second time; whether it was drawn is kept here for the steps that follow.
    const bool drawn = m_bPageDrawn;
    m_bPageOpen = false;
    m_bPageDrawn = false;
    // Without a canvas the reader makes the survey: it records where the page goes on the paper
    // and draws nothing. PlaceSheet is asked only for wanted pages; a sheet is stored for the
    // others too, because a page's number is its place in the list.
    if (m_pCanvas == nullptr) {
        m_text.EndPage(m_nPages);
        if (Wanted() &&
            !PlaceSheet(m_sheet, m_options.paper, m_nPages, &m_sheet.placement, &m_sError))
            return false;
        // The drawing needs where the page goes and, for the bleeds, the parts' boxes: kept for
        // every page, the rest would make a page of many named parts cost more than its records.
        if (m_options.bleed > 0)
            for (SheetPart &part : m_sheet.parts)
                part.name = std::string();
        else
            m_sheet.parts = std::vector<SheetPart>();
        m_sheets.push_back(std::move(m_sheet));
        return true;
    }
    if (drawn && m_options.cropMarks) {
        // Over everything the page draws, outside its parts.
        m_pCanvas->Hairlines(CropMarks(m_sheet, m_pCanvas->View(), m_options.bleed),
                             kCropMarkWidth);
        // The sheet may hold fewer parts than it counted, and marks can be drawn only at those it
        // holds; the warning gives both numbers.
        if (m_sheet.count > m_sheet.parts.size())
            Warn("page " + Number(uint64(m_nPages)) + ": crop marks are drawn at the first " +
                 Number(m_sheet.parts.size()) + " of its " + Number(m_sheet.count) + " parts");
    }
    if (drawn) {
        // Budgets and replaced characters are told page by page, and only for a page that was
        // drawn; on the others the text helper is still told that the page has ended.
        std::vector<std::string> warnings;
        m_budget.EndPage(m_nPages, &warnings);
        for (const std::string &warning : warnings)
            Warn(warning);
        const std::string marks = m_text.EndPage(m_nPages);
        if (!marks.empty())
            Warn(marks);
    } else {
        m_text.EndPage(m_nPages);
    }
    return !drawn || m_pCanvas->EndPage(&m_sError);
}

void DesignReader::Group(CNeltFileRecord *record) {
    if (!BodyHolds(record, 16, "group"))
        return;
    m_pending.kind = Kind::kGroup;
    m_pending.box = FetchBox(record);
    m_pending.record = m_nRecord;
    // Groups are numbered in document order from 1 on each page, nested ones included and whether
    // or not the page is drawn, so a part has the same number in the survey and in the drawing.
    m_pending.number = ++m_nParts;
    // A name after the box is the part's, for the messages.
    std::u16string name;
    if (record->BodySize() > 16 && FetchName(record, kMaxFaceUnits, &name))
        m_pending.name = m_text.Drawn(name, m_nRecord);
    m_sheet.Add({m_pending.box, m_pending.number, m_pending.name});
}

void DesignReader::Rectangle(CNeltFileRecord *record) {
    // 20 bytes are four corners of 4 bytes and a line width of 4.
    if (!BodyHolds(record, 20, "rectangle") || !Drawing())
        return;
    const Box box = FetchBox(record);
    uint32 lineWidth = 0;
    record->FetchUInt32(&lineWidth);
    if (!m_pCanvas->Meets(box, Points(lineWidth)))
        return;
    const Style &style = Current().style;
    // One payment covers both fill and outline, and it is made before either is drawn, so a
    // rectangle is never left with only one of them for want of budget.
    if (!m_budget.Spend({{Budget::kObjects, 1},
                         {Budget::kFill, Covered(box, style.hasFill, Points(lineWidth))}},
                        m_nRecord))
        return;
    if (style.hasFill)
        m_pCanvas->FillBox(box, style.fill);
    // The outline is handed on apart from the fill, because an unfilled one inside a part is a cut
    // line that waits for the part's end.
    Outline({false, box, Points(lineWidth)}, style.hasFill);
}

void DesignReader::Ellipse(CNeltFileRecord *record) {
    if (!BodyHolds(record, 20, "ellipse") || !Drawing())
        return;
    int32 fields[4] = {0, 0, 0, 0};
    FetchInt32s(record, fields, 4);
    uint32 lineWidth = 0;
    record->FetchUInt32(&lineWidth);
    const double cx = Points(fields[0]);
    const double cy = Points(fields[1]);
    // The last two fields are radii, not corners, and may be negative; their absolute values keep
    // the box's corners in order.
    const double radiusX = std::fabs(Points(fields[2]));
    const double radiusY = std::fabs(Points(fields[3]));
    const Box box = {cx - radiusX, cy - radiusY, cx + radiusX, cy + radiusY};
    if (!m_pCanvas->Meets(box, Points(lineWidth)))
        return;
    if (!WithinReach(box)) {
        Warn("page " + Number(uint64(m_nPages)) + ": the ellipse at record " +
             Number(uint64(m_nRecord)) + " reaches far beyond its page: not drawn");
        return;
    }
    const Style &style = Current().style;
    if (!m_budget.Spend({{Budget::kObjects, 1},
                         {Budget::kFill, Covered(box, style.hasFill, Points(lineWidth))}},
                        m_nRecord))
        return;
    if (style.hasFill)
        m_pCanvas->Ellipse(cx, cy, radiusX, radiusY, &style.fill, 0);
    Outline({true, box, Points(lineWidth)}, style.hasFill);
}

// Searches from the innermost level outwards, so with nested groups the nearest one collects the
// cut lines and the boxed texts. Null outside any group. The pointer holds only until levels are
// next pushed or popped.
DesignReader::Level *DesignReader::PartLevel() {
    for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level)
        if (level->kind == Kind::kGroup)
            return &*level;
    return nullptr;
}

// Names a place for messages, by the best known of three: "the " and the part's name, else the
// page and the part's number, else the page alone.
std::string DesignReader::PlaceOf(const Level &part) const {
    return !part.partName.empty() ? "the " + part.partName
           : part.inPart
               ? "page " + Number(uint64(m_nPages)) + ", part " + Number(uint64(part.partNumber))
               : "page " + Number(uint64(m_nPages));
}

// An unfilled outline inside a part is kept until the part closes, where pictures and fills drawn
// later in the part can no longer hide it. A filled shape's outline, or one outside any part, is
// drawn at once and keeps its place in the drawing order. A width of 0 draws no line.
void DesignReader::Outline(const CutLine &line, bool filled) {
    if (line.width <= 0)
        return;
    Level *part = filled ? nullptr : PartLevel();
    if (part != nullptr)
        part->cutLines.push_back(line);
    else
        DrawCutLines({line});
}

void DesignReader::DrawCutLines(const std::vector<CutLine> &lines) {
    for (const CutLine &line : lines) {
        const Box &box = line.box;
        // The kept box is turned back into centre and radii: from 10 to 30 gives the centre 20 and
        // the radius 10. The null fill draws the outline alone.
        if (line.ellipse)
            m_pCanvas->Ellipse((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, (box.x1 - box.x0) / 2,
                               (box.y1 - box.y0) / 2, nullptr, line.width);
        else
            m_pCanvas->StrokeBox(box, line.width);
    }
}

bool DesignReader::WithinReach(const Box &box) const {
    // Beyond this an ellipse's outline leaves the range Cairo's coordinates hold.
    const double largest = 4 * (m_pCanvas->PageWidth() + m_pCanvas->PageHeight());
    const Box view = m_pCanvas->View();
    return box.x1 - box.x0 <= 2 * largest && box.y1 - box.y0 <= 2 * largest &&
           std::fabs(box.x0 + box.x1 - (view.x0 + view.x1)) <= 2 * largest &&
           std::fabs(box.y0 + box.y1 - (view.y0 + view.y1)) <= 2 * largest;
}

void DesignReader::FillColour(CNeltFileRecord *record) {
    if (!BodyHolds(record, 3, "fill colour"))
        return;
    uint8 red = 0, green = 0, blue = 0;
    record->FetchByte(&red);
    record->FetchByte(&green);
    record->FetchByte(&blue);
    // The colour holds for the shapes and picture frames that follow in this level and the levels
    // opened after it inside. Bytes of 0 to 255 become Cairo's 0 to 1, so 51 becomes 0.2.
    Style &style = Current().style;
    style.hasFill = true;
    style.fill = {red / 255.0, green / 255.0, blue / 255.0};
}

void DesignReader::PictureFrame(CNeltFileRecord *record) {
    if (!BodyHolds(record, 16, "picture frame"))
        return;
    m_pending.kind = Kind::kFrame;
    m_pending.box = FetchBox(record);
    m_pending.record = m_nRecord;
    // A shape and a hole after the box cut the frame.
    const Box &frame = m_pending.box;
    FrameCut &cut = m_pending.cut;
    uint8 shape = 0;
    int32 hole[2] = {0, 0};
    // The shape and the hole are optional. 25 bytes are the box (16), the shape (1) and two radii
    // (8); a body that ends before that leaves the hole at 0, and one of just 16 bytes is a plain
    // frame.
    if (record->FetchByte(&shape) && record->BodySize() >= 25)
        FetchInt32s(record, hole, 2);
    const std::string where = "page " + Number(uint64(m_nPages)) +
                              ": the picture frame at record " + Number(uint64(m_nRecord));
    if (shape > 1)
        Warn(where + " has the shape " + Number(shape) +
             ", not 0 (the frame) or 1 (the ellipse it holds): the frame is used");
    cut.ellipse = shape == 1;
    if (cut.ellipse && Drawing() && !WithinReach(frame)) {
        Warn(where + " reaches far beyond its page: its picture is cut to the frame, not to an "
                     "ellipse");
        cut.ellipse = false;
    }
    // A hole is never wider than the frame.
    cut.holeX = std::min(std::fabs(Points(hole[0])), (frame.x1 - frame.x0) / 2);
    cut.holeY = std::min(std::fabs(Points(hole[1])), (frame.y1 - frame.y0) / 2);
    const Level &level = Current();
    // The bleed depends on the boxes of the page's parts. The survey has them all before drawing
    // starts, while m_sheet holds only the groups read so far, so it serves only where there is no
    // survey entry.
    if (level.inPart)
        BleedFrame(frame, level.part, m_pSurveyed != nullptr ? *m_pSurveyed : m_sheet,
                   m_options.bleed, &cut);
    const Style &style = level.style;
    // The fill is drawn at the frame's own record and so lies beneath the picture that comes
    // inside its level. It uses the same cut, so it shows through neither the hole nor the corners
    // outside an ellipse.
    if (Drawing() && style.hasFill && m_pCanvas->Meets(frame, 0) &&
        m_budget.Spend({{Budget::kObjects, 1}, {Budget::kFill, m_pCanvas->PageShare(frame, 0)}},
                       m_nRecord))
        m_pCanvas->FillFrame(frame, cut, style.fill);
}

void DesignReader::Picture(CNeltFileRecord *record) {
    // The frame's box and cut come from the opener of the level around the picture, so a picture
    // elsewhere has no place to go and is counted as passed over.
    if (Current().kind != Kind::kFrame) {
        PassOver(kTagPicture);
        return;
    }
    const Box frame = Current().opener.box;
    // A picture off the page or beyond the budget is given up before its name is read or a byte
    // decoded. On a page not drawn this test is skipped, and the picture goes on to be measured.
    if (Drawing() &&
        (!m_pCanvas->Meets(frame, 0) ||
         !m_budget.Spend({{Budget::kObjects, 1}, {Budget::kFill, m_pCanvas->PageShare(frame, 0)}},
                         m_nRecord)))
        return;
    std::u16string name;
    const std::string where =
        "page " + Number(uint64(m_nPages)) + ": the picture at record " + Number(uint64(m_nRecord));
    size_t nameUnits = 0;
    if (!FetchName(record, kMaxFaceUnits, &name, &nameUnits)) {
        if (Drawing()) {
            Warn(where + " has no name ending in a zero unit: drawn as a crossed frame");
            m_pCanvas->CrossedFrame(frame);
        }
        return;
    }
    // The picture's bytes follow the whole name, however much of it is kept.
    const size_t offset = 2 * nameUnits;
    const size_t size = record->BodySize() > offset ? record->BodySize() - offset : 0;
    const unsigned char *bytes = size > 0 ? record->Body() + offset : nullptr;
    const std::string shown = m_text.Drawn(name, m_nRecord);
    const Level *part = PartLevel();
    // Notes the picture's pixel size against the frame's size in points, from which Finish tells
    // the resolutions. Both readings below use it, for a picture only measured and for one drawn.
    const auto placed = [&](const DecodedPicture &picture) {
        m_sharpness.Placed(bytes, size, shown,
                           !m_options.coverName.empty() && name == m_options.coverName,
                           picture.width, picture.height, frame.x1 - frame.x0, frame.y1 - frame.y0,
                           PlaceOf(part != nullptr ? *part : Current()));
    };
    if (!Drawing()) {
        // A picture of a page not drawn is only measured, by the size its header declares
        // (no room: nothing decoded), so that the resolution it prints at is told alike
        // whichever page an SVG or PNG shows.
        const DecodedPicture measured = DecodePicture(bytes, size, PictureUse::kPixels, 0);
        if (measured.overBudget)
            placed(measured);
        return;
    }
    const std::string named = where + " (" + shown + ")";
    // What is left of the pixel budget is the decoder's limit, so a picture too large for it is
    // refused by its header's size, before memory is taken for its pixels. The test against 0
    // below matters because converting a negative double to an unsigned integer is undefined.
    const double room = m_budget.Room(Budget::kPixels);
    DecodedPicture picture =
        DecodePicture(bytes, size,
                      m_options.format == Format::kPng   ? PictureUse::kPixels
                      : m_options.format == Format::kPdf ? PictureUse::kEmbedded
                                                         : PictureUse::kEmbeddedImage,
                      room > 0 ? uint64(room) : 0);
    if (picture.overBudget) {
        m_budget.LeftOut(Budget::kPixels, m_nRecord);
        m_pCanvas->CrossedFrame(frame);
        return;
    }
    // The cost is known only once the decoder has reported the size. It is paid before the surface
    // is looked at, so a picture that failed to decode is charged too for the pixels it reports.
    m_budget.Spend({{Budget::kPixels, double(picture.pixels)}}, m_nRecord);
    if (picture.surface == nullptr) {
        Warn(named +
             (picture.kind != PictureKind::kNone
                  ? std::string(" is not a ") + PictureKindName(picture.kind) +
                        " picture the decoder takes ("
                  : std::string(" is not a JPEG, PNG, GIF or BMP picture (")) +
             picture.reason + "): drawn as a crossed frame");
        m_pCanvas->CrossedFrame(frame);
        return;
    }
    if (!picture.reason.empty())
        Warn(named + " is damaged (" + picture.reason + "): drawn as far as it decodes");
    m_pCanvas->Picture(picture.surface, picture.width, picture.height, frame, Current().opener.cut);
    // Gives up the reader's own reference, which the decoder left to its caller. The canvas keeps
    // the surface itself for as long as a PDF or SVG page needs it.
    cairo_surface_destroy(picture.surface);
    placed(picture);
}

void DesignReader::Font(CNeltFileRecord *record) {
    std::u16string face;
    uint32 size = 0;
    // Both fields are read before the style is touched, so a font record cut short leaves the
    // former face and size in force. The size stays in millipoints and is not judged here:
    // DrawLine refuses one out of range, once for each text object.
    if (!FetchName(record, kMaxFaceUnits, &face) || !record->FetchUInt32(&size)) {
        Warn("record " + Number(uint64(m_nRecord)) +
             " (font, tag 4050) does not hold a face name and a size: passed over");
        return;
    }
    Style &style = Current().style;
    style.face = m_text.Drawn(face, m_nRecord);
    style.size = size;
}

void DesignReader::AlignmentRecord(CNeltFileRecord *record) {
    if (!BodyHolds(record, 1, "alignment"))
        return;
    uint8 value = 0;
    record->FetchByte(&value);
    if (value > 2) {
        Warn("record " + Number(uint64(m_nRecord)) + " (alignment) holds " + Number(value) +
             ", not 0 (left), 1 (centre) or 2 (right): left alignment is used");
        value = 0;
    }
    // The cast relies on Alignment being declared in the order of the record's values, left 0,
    // centre 1, right 2; a value above 2 has been replaced before it.
    Current().style.alignment = Alignment(value);
}

void DesignReader::TextBox(CNeltFileRecord *record) {
    // 23 bytes are the box (16), the number of lines (2), the smallest size (4) and the table flag
    // (1); a name may follow.
    if (!BodyHolds(record, 23, "text box"))
        return;
    FitRule rule;
    rule.box = FetchBox(record);
    uint16 lines = 0;
    uint32 floor = 0;
    uint8 table = 0;
    record->FetchUInt16(&lines);
    record->FetchUInt32(&floor);
    record->FetchByte(&table);
    std::u16string name;
    if (record->BodySize() > 23 && FetchName(record, kMaxFaceUnits, &name))
        rule.name = m_text.Drawn(name, m_nRecord);
    // A count of 0 is taken as 1, so the fitter is never given a box for no lines. A floor of 0 or
    // above the largest font size leaves the rule's default in place.
    rule.lines = std::max<unsigned>(lines, 1);
    if (floor > 0 && floor <= kMaxFontSize)
        rule.floor = Points(floor);
    rule.table = table != 0;
    Style &style = Current().style;
    // Concerns text objects opened after this record in this level or inside it. A text whose
    // level is already open keeps the rule it was opened with.
    style.boxed = true;
    style.fit = rule;
}

void DesignReader::TextColour(CNeltFileRecord *record) {
    if (!BodyHolds(record, 3, "text colour"))
        return;
    uint8 red = 0, green = 0, blue = 0;
    record->FetchByte(&red);
    record->FetchByte(&green);
    record->FetchByte(&blue);
    Current().style.text = {red / 255.0, green / 255.0, blue / 255.0};
}

void DesignReader::TextPlaque(CNeltFileRecord *record) {
    if (!BodyHolds(record, 12, "text plaque"))
        return;
    uint8 red = 0, green = 0, blue = 0, opacity = 0;
    uint32 padding = 0, radius = 0;
    record->FetchByte(&red);
    record->FetchByte(&green);
    record->FetchByte(&blue);
    record->FetchByte(&opacity);
    record->FetchUInt32(&padding);
    record->FetchUInt32(&radius);
    if (padding > kMaxFontSize || radius > kMaxFontSize) {
        Warn("record " + Number(uint64(m_nRecord)) + " (text plaque) has a padding of " +
             Number(padding) + " and corners of " + Number(radius) + " millipoints; up to " +
             Number(kMaxFontSize) + " are drawn: passed over");
        return;
    }
    // The opacity byte runs from 0 (no plaque) to 255 (opaque), 128 being about half. A later
    // record with opacity 0 therefore takes the plaque away again for the text objects after it.
    Current().style.plaque = {{red / 255.0, green / 255.0, blue / 255.0},
                              opacity / 255.0,
                              Points(padding),
                              Points(radius)};
}

void DesignReader::TextEdgeRecord(CNeltFileRecord *record) {
    if (!BodyHolds(record, 7, "text edge"))
        return;
    uint8 red = 0, green = 0, blue = 0;
    uint32 width = 0;
    record->FetchByte(&red);
    record->FetchByte(&green);
    record->FetchByte(&blue);
    record->FetchUInt32(&width);
    if (width > kMaxFontSize) {
        Warn("record " + Number(uint64(m_nRecord)) + " (text edge) has a width of " +
             Number(width) + " millipoints; up to " + Number(kMaxFontSize) +
             " are drawn: passed over");
        return;
    }
    // Replaces both colour and width, so a width of 0 ends the edge set by an earlier record or
    // taken over from the level above.
    Current().style.edge = {{red / 255.0, green / 255.0, blue / 255.0}, Points(width)};
}

void DesignReader::TextObject(CNeltFileRecord *record) {
    if (!BodyHolds(record, 12, "text object"))
        return;
    int32 fields[3] = {0, 0, 0};
    FetchInt32s(record, fields, 3);
    m_pending.kind = Kind::kText;
    m_pending.x = Points(fields[0]);
    m_pending.y = Points(fields[1]);
    // The angle comes in tenths of a degree and full turns are taken off: 3650 gives 5 degrees.
    // The remainder keeps its sign, so -50 gives -5.
    m_pending.rotation = double(fields[2] % 3600) / 10;
    m_pending.record = m_nRecord;
}

void DesignReader::TextLine(CNeltFileRecord *) {
    Level &text = Current();
    if (text.kind != Kind::kText) {
        PassOver(kTagTextLine);
        return;
    }
    // Each line sits one pitch below the one before, by the font size in force at the text level
    // when the line begins: at 12 points the lines lie at 0, 14.4 and 28.8. A font record inside a
    // line changes that line's level only and does not move the next line.
    const Opener &object = text.opener;
    const double offset =
        text.lines == 0 ? 0 : text.lastOffset + kLinePitch * Points(text.style.size);
    text.lastOffset = offset;
    ++text.lines;
    const double turn = object.rotation * M_PI / 180;
    // The offset runs down the turned text, in coordinates whose y points down: unturned it adds
    // to y, turned 90 degrees counter-clockwise it adds to x, to the right.
    const double x = object.x + offset * std::sin(turn);
    const double y = object.y + offset * std::cos(turn);
    // Only the line's anchor is tested against the part's box, not how far its glyphs run. Boxed
    // texts are left out, because the fitter places them.
    if (text.inPart && !text.boxed &&
        (x < text.part.x0 || x > text.part.x1 || y < text.part.y0 || y > text.part.y1))
        ++text.overflowing;
    // The line inherits the text object's anchor, rotation and record number, so messages about a
    // line name the record of its text object.
    m_pending = object;
    m_pending.kind = Kind::kLine;
    m_pending.offset = offset;
}

void DesignReader::Text(CNeltFileRecord *record) {
    if (Current().kind != Kind::kLine) {
        PassOver(kTagText);
        return;
    }
    if (!Drawing())
        return;
    const uint32 units = record->BodySize() / 2;
    // The min keeps the unsigned subtraction from wrapping below zero. With 9990 units gathered
    // and a record of 30, the first 10 are added and the rest left out with a warning.
    const size_t room = kMaxLineUnits - std::min(m_line.size(), kMaxLineUnits);
    if (units > room)
        Warn("page " + Number(uint64(m_nPages)) + ": the line at record " +
             Number(uint64(m_nRecord)) + " is longer than the " + Number(kMaxLineUnits) +
             " units a line is drawn with: the rest is left out");
    const uint8 *body = record->Body();
    for (uint32 i = 0; i < units && i < room; ++i)
        m_line += char16_t(body[2 * i] | body[2 * i + 1] << 8);
}

void DesignReader::DrawLine() {
    // Reached from the line end record and again from the line's up record; the mark lets only the
    // first draw. Text that comes between the two is gathered but not drawn.
    if (m_bLineDrawn)
        return;
    m_bLineDrawn = true;
    if (!Drawing() || m_line.empty() || m_levels.size() < 2)
        return;
    const Level &line = Current();
    // The level below the line's is its text object: a text line record counts only directly
    // inside one, and its down record must follow at once.
    Level &text = m_levels[m_levels.size() - 2];
    const Style &style = line.style;
    const std::string object = "page " + Number(uint64(m_nPages)) + ": the text object at record " +
                               Number(uint64(line.opener.record));
    if (style.size == 0 || style.size > kMaxFontSize) {
        if (!text.warnedSize)
            Warn(object + " has the font size " + Number(style.size) +
                 " millipoints; sizes from 1 to " + Number(kMaxFontSize) +
                 " are drawn: its lines are not");
        text.warnedSize = true;
        return;
    }
    const double size = Points(style.size);
    if (text.boxed) {
        // Paid for now, so that what is kept is bounded; its font when it is drawn.
        const std::string utf8 = m_text.Drawn(m_line, line.opener.record);
        // Characters left out are not charged. The number belongs to the last call of Drawn, so it
        // must be read before another text is converted.
        const double units = double(m_line.size() - m_text.LastMarksLeftOut());
        if (m_budget.Spend({{Budget::kObjects, 1}, {Budget::kTextUnits, units}},
                           line.opener.record))
            text.boxedText.lines.push_back(
                {utf8, style.face, size, line.opener.offset, style.alignment});
        return;
    }
    const double turn = line.opener.rotation * M_PI / 180;
    const double x = line.opener.x + line.opener.offset * std::sin(turn);
    const double y = line.opener.y + line.opener.offset * std::cos(turn);
    // No glyph reaches further from its line's start than four sizes a unit.
    const double reach = 4 * size * double(m_line.size() + 1);
    if (!m_pCanvas->Meets({x, y, x, y}, reach))
        return;
    const std::string utf8 = m_text.Drawn(m_line, line.opener.record);
    const double units = double(m_line.size() - m_text.LastMarksLeftOut());
    if (!m_budget.Spend({{Budget::kObjects, 1},
                         {Budget::kTextUnits, units},
                         {Budget::kFonts, m_budget.FontCost(style.face, style.size)}},
                        line.opener.record))
        return;
    m_budget.UseFont(style.face, style.size);
    DrawnLine drawn;
    drawn.text = utf8;
    drawn.face = style.face;
    drawn.size = size;
    drawn.alignment = style.alignment;
    drawn.x = line.opener.x;
    drawn.y = line.opener.y;
    drawn.rotation = line.opener.rotation;
    drawn.offset = line.opener.offset;
    drawn.colour = style.text;
    drawn.edge = style.edge;
    // On a plaque, the lines wait for the text's end, where the plaque is sized to them all.
    if (text.plaque.opacity > 0) {
        // A waiting line is already paid for, its font included, so EndText can draw it through
        // DrawBlock without spending again; only the plaque is still to be paid there.
        text.plaqued.push_back(drawn);
        return;
    }
    m_textSetter.DrawLine(m_pCanvas->Context(), drawn, &text.missing);
    m_pCanvas->AddTextLayerLine(drawn);
}

void DesignReader::EndText(Level &text) {
    // Three ways end here: a boxed text goes to the fitter, lines on a plaque are drawn as one
    // block, and plain lines are on the page already, so that only their warnings remain.
    if (text.boxed && !text.boxedText.lines.empty()) {
        // A text in a part waits for the part's end, where its table's other columns are.
        Level *part = text.inPart ? PartLevel() : nullptr;
        // The text level is already off the stack, so the part found is the nearest group around
        // it. The lines are moved there, and Up draws them when that group closes.
        if (part != nullptr) {
            part->partTexts.push_back(std::move(text.boxedText));
            return;
        }
        DrawBoxed({text.boxedText}, text);
        return;
    }
    if (!text.plaqued.empty()) {
        std::vector<const DrawnLine *> lines;
        for (const DrawnLine &line : text.plaqued)
            lines.push_back(&line);
        DrawBlock(lines, text.plaque, &text.missing);
    }
    if (!text.missing.Empty())
        Warn(text.missing.Warning("page " + Number(uint64(m_nPages)) +
                                  ": the text object at record " +
                                  Number(uint64(text.opener.record))));
    // Overflowing lines are counted on pages not drawn as well, but told only for a drawn page.
    if (text.overflowing == 0 || !m_bPageDrawn)
        return;
    Warn("page " + Number(uint64(m_nPages)) + ", part " + Number(uint64(text.partNumber)) +
         " (the group at record " + Number(uint64(text.partRecord)) +
         "): " + Number(text.overflowing) + " of the " + Number(text.lines) +
         " lines of the text object at record " + Number(uint64(text.opener.record)) +
         " run past the part's box");
}

void DesignReader::DrawBoxed(const std::vector<BoxedText> &texts, const Level &part) {
    if (texts.empty() || !Drawing())
        return;
    FittedLines fitted;
    // The fitter gets the part's texts together, so that columns of one table can be fitted as
    // one. It sets sizes and places and gathers warnings; the drawing follows below.
    TextFitter(&m_textSetter, m_pCanvas->Context()).Fit(texts, PlaceOf(part), &fitted);
    std::vector<std::vector<const DrawnLine *>> blocks(fitted.blocks.size());
    for (const DrawnLine &line : fitted.lines) {
        // Fitting may have changed the size, so it is rounded back to whole millipoints, the unit
        // DrawLine pays for fonts in: 7.2 points is 7200.
        const uint32 size = uint32(std::lround(line.size * kMillipointsPerPoint));
        // Objects and text units were paid for when DrawLine kept the line; only the font was open
        // until its final size was known. A line whose font cannot be paid is left out and the
        // others of its block still come.
        if (!m_budget.Spend({{Budget::kFonts, m_budget.FontCost(line.face, size)}}, m_nRecord))
            continue;
        m_budget.UseFont(line.face, size);
        // The blocks point into fitted.lines, which must not be changed until the blocks are
        // drawn.
        blocks[line.block].push_back(&line);
    }
    // The characters no face has are named once for each text (the blocks of a table are one).
    std::vector<std::pair<std::string, MissingCharacters>> missing;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::string &subject = fitted.blocks[b].subject;
        // Only neighbouring blocks are compared, so the blocks of one text share a record of
        // missing characters as long as they follow one another.
        if (missing.empty() || missing.back().first != subject)
            missing.push_back({subject, MissingCharacters()});
        DrawBlock(blocks[b], fitted.blocks[b].plaque, &missing.back().second);
    }
    for (const auto &text : missing)
        if (!text.second.Empty())
            Warn(text.second.Warning(text.first));
    for (const std::string &warning : fitted.warnings)
        Warn(warning);
    for (const std::string &note : fitted.notes)
        m_pReport->notes.push_back(note);
}

void DesignReader::DrawBlock(const std::vector<const DrawnLine *> &lines, const Plaque &plaque,
                             MissingCharacters *missing) {
    if (lines.empty())
        return;
    if (plaque.opacity > 0) {
        const DrawnLine &first = *lines.front();
        // Measured in the axes of the text, s along the lines and t across, relative to the first
        // line's anchor. The block is therefore taken to share that line's anchor and rotation,
        // and the padding is the same on each side however the text is turned.
        Box around = m_textSetter.Around(m_pCanvas->Context(), lines);
        around = {around.x0 - plaque.padding, around.y0 - plaque.padding,
                  around.x1 + plaque.padding, around.y1 + plaque.padding};
        // Its box on the page: the four corners turned about the first line's anchor.
        const double turn = first.rotation * M_PI / 180;
        // Starts inside out, so the first corner replaces all four values. Turned by 90 degrees, a
        // corner at s = 10, t = 0 lands 10 points above the anchor.
        Box page = {1e300, 1e300, -1e300, -1e300};
        for (const double s : {around.x0, around.x1})
            for (const double t : {around.y0, around.y1}) {
                const double x = first.x + s * std::cos(turn) + t * std::sin(turn);
                const double y = first.y - s * std::sin(turn) + t * std::cos(turn);
                page = {std::min(page.x0, x), std::min(page.y0, y), std::max(page.x1, x),
                        std::max(page.y1, y)};
            }
        // The upright box is used only to test and pay for the plaque; FillPlaque gets the
        // unturned one and the rotation. If the plaque is off the page or cannot be paid for, the
        // text is still drawn without it.
        if (m_pCanvas->Meets(page, 0) &&
            m_budget.Spend({{Budget::kObjects, 1}, {Budget::kFill, m_pCanvas->PageShare(page, 0)}},
                           m_nRecord))
            m_pCanvas->FillPlaque(around, first.x, first.y, first.rotation, plaque);
    }
    // The lines follow the plaque so that they lie on top of it, and each enters the text layer as
    // it is drawn.
    for (const DrawnLine *line : lines) {
        m_textSetter.DrawLine(m_pCanvas->Context(), *line, missing);
        m_pCanvas->AddTextLayerLine(*line);
    }
}

bool DesignReader::Finish() {
    // A document that ends inside its levels draws what they keep (a part's cut lines and
    // boxed texts) as their up records would.
    while (m_nDeeper > 0 || m_levels.size() > 1)
        if (!Up())
            return false;
    // Still open after the levels are closed only when the last page record had no down record.
    if (m_bPageOpen && !EndPage())
        return false;
    if (m_nPages == 0) {
        m_sError = "the document has no page record (tag 4000): there is nothing to draw";
        return false;
    }
    // Whether the chosen page exists is known only now that the pages are counted. A PDF is not
    // held to a chosen page here.
    if (m_options.format != Format::kPdf && m_options.page != kEveryPage &&
        m_options.page > m_nPages) {
        m_sError = "the document has " + Number(uint64(m_nPages)) +
                   (m_nPages == 1 ? " page" : " pages") + ": there is no page " +
                   Number(uint64(m_options.page));
        return false;
    }
    // A survey ends here, its sheets complete; what follows reports on a drawing.
    if (m_pCanvas == nullptr)
        return true;
    if (!m_pCanvas->Finish(&m_sError))
        return false;
    std::vector<std::string> blurred;
    // Pictures are judged at the end, once each place they are used is known. The warnings go
    // through Warn and so must come before the count of those not shown is taken.
    m_sharpness.Tell(&blurred, &m_pReport->notes);
    for (const std::string &warning : blurred)
        Warn(warning);
    const std::string replaced = m_text.Note();
    if (!replaced.empty())
        m_pReport->notes.push_back(replaced);
    if (m_nWarnings > kMaxWarnings)
        m_pReport->warnings.push_back(Number(m_nWarnings - kMaxWarnings) +
                                      " more warnings not shown");
    // Testing the map alone is enough, because the count of other tags rises only when the map is
    // full. The text reads like "tag 4099 x3, other tags x5"; the comma after the last entry is
    // taken off.
    if (!m_passedOver.empty()) {
        std::string passed = "records not drawn, passed over:";
        for (const auto &entry : m_passedOver)
            passed += " tag " + Number(entry.first) + " x" + Number(entry.second) + ",";
        if (m_nOtherTagsPassed > 0)
            passed += " other tags x" + Number(m_nOtherTagsPassed) + ",";
        passed.pop_back();
        m_pReport->notes.push_back(passed);
    }
    return true;
}

} // namespace render
