// Sizes are found from measurements at the template's size: with the metrics unhinted a line's
// width grows in proportion to its size, so one measurement of each line serves every size
// tried, and only a wrapping text is laid out again for each size.
#include "render/TextFitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {

namespace {

// The baseline of each line after the first lies this many sizes below the one before.
const double kLinePitch = 1.2;
// Each size a wrapping text tries is this much of the one before.
const double kShrinkStep = 0.97;
// The most column blocks a table flows into.
const int kMaxBlocks = 4;
// The space kept between a table's columns, in sizes.
const double kColumnGap = 0.5;

// Shows one decimal and drops a bare ".0", so 10.5 gives "10.5 pt" and 12 gives "12 pt".
std::string Size(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", points);
    std::string shown = text;
    if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0)
        shown.erase(shown.size() - 2);
    return shown + " pt";
}

// A part that has a name arrives as "the ..." and takes the possessive, as in "the cover's title";
// a numbered one gives "part 2: the title". A text whose rule has no name is told apart by its
// record number.
std::string Subject(const std::string &part, const BoxedText &text, bool table) {
    const std::string what = !text.rule.name.empty()
                                 ? text.rule.name
                                 : std::string(table ? "table" : "text object") + " at record " +
                                       std::to_string(text.record);
    if (part.compare(0, 4, "the ") == 0)
        return part + "'s " + what;
    return part + ": the " + what;
}

// The remainder lies between -45 and 45 and is 0 at each multiple of 90, so -90, 0 and 270 all
// pass; the tolerance takes in rounding in the angle.
bool QuarterTurn(double rotation) {
    return std::fabs(std::remainder(rotation, 90)) < 1e-9;
}

// Where a line of width w stands about its anchor: its left edge.
double LeftOf(Alignment alignment, double width) {
    // For a width of 100 this is 0, -50 or -100, measured from the anchor along the line.
    return alignment == Alignment::kLeft     ? 0
           : alignment == Alignment::kCentre ? -width / 2
                                             : -width;
}

// The shift that puts [low, high] into [from, to]; the start wins when it cannot fit.
double Into(double low, double high, double from, double to) {
    // [-8, 12] into [0, 50] shifts by 8, and [10, 60] by -10. [-5, 60] is too long: ending at 50
    // would take -10, but the larger shift, 5, wins and puts its start at 0.
    if (high > to)
        return std::max(to - high, from - low);
    return low < from ? from - low : 0;
}

} // namespace

// Gives the text's box in the text's own axes, with the anchor as origin: s runs along the line, t
// down towards the next one. At 90 degrees the line runs up the page, so a box 20 wide and 100
// high with the anchor at the middle of its bottom edge becomes s 0 to 100, t -10 to 10. The
// bounds of the turned corners are the box itself only at quarter turns, which Fit makes sure of
// before this is reached.
TextFitter::Frame TextFitter::FrameOf(const BoxedText &text) {
    const double turn = text.rotation * M_PI / 180;
    const double ux = std::cos(turn), uy = -std::sin(turn);
    const double vx = std::sin(turn), vy = std::cos(turn);
    const Box &box = text.rule.box;
    // Starts inside out, so that the first corner replaces all four bounds.
    Frame frame = {1e300, 1e300, -1e300, -1e300};
    for (const double x : {box.x0, box.x1})
        for (const double y : {box.y0, box.y1}) {
            const double s = (x - text.x) * ux + (y - text.y) * uy;
            const double t = (x - text.x) * vx + (y - text.y) * vy;
            frame = {std::min(frame.s0, s), std::min(frame.t0, t), std::max(frame.s1, s),
                     std::max(frame.t1, t)};
        }
    // The plaque's padding is kept free inside the box, while the box has room for it.
    if (text.plaque.opacity > 0) {
        // At most a quarter of each dimension goes on each side, so at least half the frame
        // remains and it cannot turn inside out: with 8 points of height, a padding of 3 is cut to
        // 2 and leaves 4.
        const double padding =
            std::min({text.plaque.padding, (frame.s1 - frame.s0) / 4, (frame.t1 - frame.t0) / 4});
        frame = {frame.s0 + padding, frame.t0 + padding, frame.s1 - padding, frame.t1 - padding};
    }
    return frame;
}

// Opens a block and returns its index, which each of its lines then stores; unlike a pointer, an
// index stays good while the vector grows.
size_t TextFitter::Block(const BoxedText &text, const std::string &subject, FittedLines *out) {
    out->blocks.push_back({subject, text.plaque});
    return out->blocks.size() - 1;
}

// Turns a template line into a drawn one, its anchor moved by (s, t) in the text's own axes. The
// size is scaled here, but offset is taken as it comes, so the caller scales it first. Block,
// width and found are left for the caller to fill in.
DrawnLine TextFitter::Placed(const BoxedText &text, const TemplateLine &line, double s, double t,
                             double scale, double offset) {
    const double turn = text.rotation * M_PI / 180;
    DrawnLine drawn;
    drawn.text = line.text;
    drawn.face = line.face;
    drawn.size = line.size * scale;
    drawn.alignment = line.alignment;
    // The reverse of the turn in FrameOf; the two must keep the same signs, or a shift worked out
    // in the frame would move a turned text the wrong way.
    drawn.x = text.x + s * std::cos(turn) + t * std::sin(turn);
    drawn.y = text.y - s * std::sin(turn) + t * std::cos(turn);
    drawn.rotation = text.rotation;
    drawn.offset = offset;
    drawn.colour = text.colour;
    drawn.edge = text.edge;
    return drawn;
}

// Sends each text down one of three ways: unfitted, single or table. Texts without lines are
// passed over here, which is why the fitting methods can take the first line without asking.
void TextFitter::Fit(const std::vector<BoxedText> &texts, const std::string &part,
                     FittedLines *out) {
    std::vector<bool> done(texts.size(), false);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (done[i])
            continue;
        const BoxedText &text = texts[i];
        if (text.lines.empty())
            continue;
        if (!QuarterTurn(text.rotation)) {
            // Only a text along or across the page is fitted to a box; others stand as given.
            const size_t block = Block(text, Subject(part, text, false), out);
            for (const TemplateLine &line : text.lines) {
                out->lines.push_back(Placed(text, line, 0, 0, 1, line.offset));
                out->lines.back().block = block;
            }
            continue;
        }
        if (!text.rule.table) {
            FitSingle(text, Subject(part, text, false), out);
            continue;
        }
        // A table comes as one text per column. Those that belong together share the very same
        // box, rotation and number of rows, compared exactly; the first one found leads the
        // others.
        std::vector<const BoxedText *> columns = {&text};
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const BoxedText &other = texts[j];
            const Box &a = text.rule.box, &b = other.rule.box;
            if (!done[j] && other.rule.table && other.lines.size() == text.lines.size() &&
                other.rotation == text.rotation && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 &&
                a.y1 == b.y1) {
                columns.push_back(&other);
                // Keeps the outer loop from fitting this column a second time as a table of its
                // own.
                done[j] = true;
            }
        }
        FitTable(columns, Subject(part, text, true), out);
    }
}

// Finds one scale for all the lines, wrapping a lone line if that lets it stand larger, then moves
// the lines into the box, drops those that don't fit in height and marks those too wide for
// shortening. What was changed is reported at the end.
void TextFitter::FitSingle(const BoxedText &text, const std::string &subject, FittedLines *out) {
    const Frame frame = FrameOf(text);
    const double width = frame.s1 - frame.s0;
    const double height = frame.t1 - frame.t0;
    const TemplateLine &first = text.lines.front();
    // The floor as a scale of the first line's size: floor 6 and size 10 give 0.6. A template size
    // already below the floor gives 1, so such a text is neither shrunk nor enlarged.
    const double smallest = std::min(text.rule.floor, first.size) / first.size;
    // A text given in several lines keeps its own breaks.
    const bool wraps = text.lines.size() == 1 && text.rule.lines > 1;

    // The lines at the template's size, and what they measure there.
    std::vector<TemplateLine> lines = text.lines;
    std::vector<LineExtent> extents;
    // Must run again whenever lines changes, because extents is matched to lines by index and
    // widest and tall read both.
    const auto measure = [&]() {
        extents.clear();
        for (const TemplateLine &line : lines)
            extents.push_back(m_pSetter->Measure(m_pContext, line.face, line.size, line.text));
    };
    const auto widest = [&]() {
        double most = 0;
        for (const LineExtent &extent : extents)
            most = std::max(most, extent.width);
        return most;
    };
    // From the top of the first line to the bottom of the last: a last offset of 28.8 with ascent
    // 11 and descent 3 gives 42.8.
    const auto tall = [&]() {
        return lines.back().offset + extents.back().descent + extents.front().ascent;
    };
    measure();
    // The tighter direction decides, and nothing grows past 1: width 80 for a line of 100 gives
    // 0.8 even where the height would allow 1.25. The 1e-9 avoids dividing by zero for a text
    // without width.
    double scale = std::min({1.0, width / std::max(widest(), 1e-9), height / tall()});
    if (wraps && scale < 1) {
        // Broken into more lines the text may stand larger: each size tried is wrapped anew,
        // until one fits in width and height with no more lines than the box allows.
        const std::string whole = first.text;
        bool found = false;
        // Running one step below the floor and clamping lets the floor itself be tried: for 0.9
        // the sizes are 1, 0.97, 0.941, 0.913 and then 0.885, raised to 0.9.
        for (double tried = 1; tried >= smallest * kShrinkStep; tried *= kShrinkStep) {
            const double at = std::max(tried, smallest);
            // The box is widened instead of the type being made smaller: at half size a width of
            // 100 holds what 200 holds at the template's size. Lines and offsets thus stay in
            // template units until they are placed.
            const std::vector<std::string> pieces =
                m_pSetter->Wrap(m_pContext, first.face, first.size, whole, width / at);
            if (pieces.size() > text.rule.lines)
                continue;
            lines.assign(pieces.size(), first);
            for (size_t i = 0; i < pieces.size(); ++i) {
                lines[i].text = pieces[i];
                lines[i].offset = kLinePitch * first.size * double(i);
            }
            measure();
            // The line count alone says nothing about height, so the new lines are measured in
            // both directions; 1e-6 absorbs the rounding of dividing by the scale and multiplying
            // back.
            if (widest() * at <= width + 1e-6 && tall() * at <= height + 1e-6) {
                scale = at;
                found = true;
                break;
            }
            if (at == smallest)
                break;
        }
        if (!found) {
            // Not even the floor holds it: the allowed lines at the floor, the last with all
            // the rest of the text, ending in an ellipsis.
            scale = smallest;
            const std::vector<std::string> pieces =
                m_pSetter->Wrap(m_pContext, first.face, first.size, whole, width / scale);
            const size_t kept = std::min<size_t>(pieces.size(), text.rule.lines);
            lines.assign(kept, first);
            size_t used = 0;
            for (size_t i = 0; i < kept; ++i) {
                // Of "red green blue" broken into three with two lines allowed, the second becomes
                // "green blue". The start is held within the text because substr throws past its
                // end.
                lines[i].text =
                    i + 1 < kept ? pieces[i] : whole.substr(std::min(used, whole.size()));
                lines[i].offset = kLinePitch * first.size * double(i);
                // Moves past this piece and the spaces after it, to where the next line starts in
                // the whole text; searching from used keeps a repeated word from matching its
                // earlier place.
                used = whole.find(pieces[i], used) + pieces[i].size();
                while (used < whole.size() && whole[used] == ' ')
                    ++used;
            }
            measure();
        }
    }
    // A text that would need less than the floor stays at the floor, and the steps below drop or
    // shorten what is too large.
    scale = std::max(scale, smallest);

    // Lines past the box's height at the floor are left out, from the last.
    size_t kept = lines.size();
    // With ascent 16, descent 4, offsets 0, 20 and 40 and scale 0.5, three lines take 30 and two
    // take 20, so a height of 25 keeps two. The first line stays even when it is too tall by
    // itself.
    while (kept > 1 &&
           (lines[kept - 1].offset + extents[kept - 1].descent + extents.front().ascent) * scale >
               height + 1e-6)
        --kept;
    const double top = -extents.front().ascent * scale;
    const double bottom = (lines[kept - 1].offset + extents[kept - 1].descent) * scale;
    // One shift for all the lines, so their spacing holds; it is 0 when the text already lies
    // within the frame.
    const double t = Into(top, bottom, frame.t0, frame.t1);
    const size_t block = Block(text, subject, out);
    bool shortened = false;
    for (size_t i = 0; i < kept; ++i) {
        const double drawnWidth = std::min(extents[i].width * scale, width);
        const double left = LeftOf(lines[i].alignment, drawnWidth);
        const double s = Into(left, left + drawnWidth, frame.s0, frame.s1);
        DrawnLine drawn = Placed(text, lines[i], s, t, scale, lines[i].offset * scale);
        drawn.block = block;
        // After wrapping, drawn lines no longer pair up with given ones, so each carries the whole
        // given text in found and the first alone is inLayer. With the count unchanged, found is
        // the line as given, even if its drawn text differs.
        if (lines.size() != text.lines.size()) {
            drawn.found = first.text;
            drawn.inLayer = i == 0;
        } else {
            drawn.found = text.lines[i].text;
        }
        if (extents[i].width * scale > width + 1e-6) {
            // Set just for a line that is still too wide at the final scale.
            drawn.width = width;
            shortened = true;
        }
        out->lines.push_back(drawn);
    }

    const std::string asked = Size(first.size);
    // This warning stands apart from the chain below, so a text that lost lines can also get the
    // note about its size; a shortened one gets no such note.
    if (kept < lines.size())
        out->warnings.push_back(subject +
                                " does not fit its box: " + std::to_string(lines.size() - kept) +
                                " of its " + std::to_string(lines.size()) + " lines left out at " +
                                Size(first.size * scale) + ", the smallest it may be drawn at");
    if (shortened)
        out->warnings.push_back(subject + " is shortened with an ellipsis: at " +
                                Size(first.size * scale) +
                                ", the smallest it may be drawn at, it is wider than its box");
    else if (scale < 1)
        out->notes.push_back(subject + " is drawn at " + Size(first.size * scale) +
                             (lines.size() > 1 && wraps
                                  ? " in " + std::to_string(lines.size()) + " lines"
                                  : std::string()) +
                             " (its template asks for " + asked + ")");
    else if (lines.size() != text.lines.size())
        out->notes.push_back(subject + " is drawn in " + std::to_string(lines.size()) +
                             " lines to fit its box");
}

// Chooses the fewest column blocks that keep the type at or above the floor, places the columns
// within a block, then gives every cell the room its neighbours leave it. All positions are
// measured from the lead's anchor, in its axes.
void TextFitter::FitTable(const std::vector<const BoxedText *> &given, const std::string &subject,
                          FittedLines *out) {
    // The columns in the order they stand along the lines.
    std::vector<const BoxedText *> columns = given;
    // Taken from given, not from the sorted columns: the lead need not be the leftmost, and its
    // anchor is the origin of both along and the frame.
    const BoxedText &lead = *given.front();
    const double turn = lead.rotation * M_PI / 180;
    const auto along = [&](const BoxedText *column) {
        return (column->x - lead.x) * std::cos(turn) - (column->y - lead.y) * std::sin(turn);
    };
    // Later steps take c - 1 and c + 1 as the neighbours on the page, so the order must be that of
    // position; columns at the same place keep the order given.
    std::stable_sort(columns.begin(), columns.end(),
                     [&](const BoxedText *a, const BoxedText *b) { return along(a) < along(b); });
    const Frame frame = FrameOf(lead);
    const size_t rows = lead.lines.size();
    const double size = lead.lines.front().size;
    const double smallest = std::min(lead.rule.floor, size) / size;
    // The average distance between rows: five rows with the last at 57.6 give 14.4. A single row
    // has no distance to take, and dividing by rows - 1 would fail.
    const double pitch = rows > 1 ? lead.lines.back().offset / double(rows - 1) : kLinePitch * size;

    // Every cell measured once at its template size.
    std::vector<std::vector<LineExtent>> cells(columns.size());
    double ascent = 0, descent = 0;
    for (size_t c = 0; c < columns.size(); ++c)
        for (const TemplateLine &line : columns[c]->lines) {
            cells[c].push_back(m_pSetter->Measure(m_pContext, line.face, line.size, line.text));
            ascent = std::max(ascent, cells[c].back().ascent);
            descent = std::max(descent, cells[c].back().descent);
        }
    // The first baseline stays where the template puts it, moved down into the box if need be.
    const double first = std::max(0.0, frame.t0 + ascent);
    // The height below the first baseline. That baseline was set with the unscaled ascent, so
    // smaller type fits above it too.
    const double room = frame.t1 - first;

    int blocks = 1;
    double scale = smallest;
    size_t perBlock = rows;
    bool fitted = false;
    for (int b = 1; b <= kMaxBlocks && !fitted; ++b) {
        // Rounded up, so the last block may be shorter: 10 rows in 3 blocks are 4, 4 and 2.
        const size_t each = (rows + size_t(b) - 1) / size_t(b);
        // With room 100, pitch 14 and descent 3, ten rows need 129 and get 0.775; in two blocks,
        // five rows need 59 and get 1. A floor of 0.8 therefore takes two blocks, while a floor of
        // 0.7 stays with one at 0.775.
        const double at = std::min(1.0, room / (pitch * double(each - 1) + descent));
        if (at >= smallest) {
            blocks = b;
            scale = at;
            perBlock = each;
            fitted = true;
        }
    }
    if (!fitted) {
        blocks = kMaxBlocks;
        // The largest row count whose last descent stays within the room: room 50, scale 0.5,
        // pitch 14 and descent 4 give 48 / 7, so 6 + 1 = 7 rows, which take 44, where 8 would take
        // 51.
        const double each = std::floor((room - descent * scale) / (pitch * scale)) + 1;
        perBlock = each >= 1 ? size_t(each) : 0;
    }
    // When no row fits, perBlock is 0 and so is this; the loops over drawnRows then don't run,
    // which matters because they step and divide by perBlock.
    const size_t drawnRows = std::min(rows, perBlock * size_t(blocks));

    // Each block takes its share of the box's width, its columns where the template puts them
    // in the whole box, in proportion.
    const double width = frame.s1 - frame.s0;
    const double blockWidth = width / blocks;
    const double gap = kColumnGap * size * scale;
    std::vector<double> widest(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c)
        for (const LineExtent &cell : cells[c])
            widest[c] = std::max(widest[c], cell.width * scale);
    // Each column where the template puts it in the whole box, in proportion, moved along so
    // far as the one before it and its own widest cell need.
    std::vector<double> within(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const Alignment alignment = columns[c]->lines.front().alignment;
        // A column 150 into a box 300 wide stands 75 into each of two blocks.
        within[c] = (along(columns[c]) - frame.s0) / width * blockWidth;
        const double start = c == 0 ? 0 : within[c - 1] + gap;
        const double reach = LeftOf(alignment, widest[c]);
        // Columns are pushed only to the right: a right-aligned first column at 30 whose widest
        // cell is 40 would start at -10, so its anchor goes to 40. Going left to right lets each
        // push carry on to the next column.
        if (within[c] + reach < start)
            within[c] = start - reach;
    }
    const auto at = [&](size_t c, int block) { return frame.s0 + blockWidth * block + within[c]; };
    // One block of lines for each column block drawn.
    const size_t firstBlock = out->blocks.size();
    // Opened before any line, one for each perBlock rows, so that firstBlock plus the row's block
    // number is the right index below.
    for (size_t r = 0; r < drawnRows; r += perBlock)
        Block(lead, subject, out);
    std::vector<bool> shortenedRow(rows, false);
    for (size_t c = 0; c < columns.size(); ++c) {
        const Alignment alignment = columns[c]->lines.front().alignment;
        for (size_t r = 0; r < drawnRows; ++r) {
            const int block = int(r / perBlock);
            const double anchor = at(c, block);
            const double blockLeft = frame.s0 + blockWidth * block;
            const double blockRight = blockLeft + blockWidth;
            double from = blockLeft, to = blockRight;
            if (c > 0) {
                const Alignment before = columns[c - 1]->lines.front().alignment;
                const double previous = at(c - 1, block);
                // A left-aligned neighbour counts by its start alone, since its own cells are cut
                // short before this column; a centred one counts by half its widest cell.
                from = before == Alignment::kLeft     ? previous + gap
                       : before == Alignment::kCentre ? previous + widest[c - 1] / 2 + gap
                                                      : previous + gap;
            }
            if (c + 1 < columns.size()) {
                const Alignment after = columns[c + 1]->lines.front().alignment;
                const double next = at(c + 1, block);
                // Uses the next column's widest cell, not the one in this row, so the limit is the
                // same in every row of the block: a right-aligned column at 200 with a widest cell
                // of 40 and a gap of 6 gives 154.
                to = after == Alignment::kLeft     ? next - gap
                     : after == Alignment::kCentre ? next - widest[c + 1] / 2 - gap
                                                   : next - widest[c + 1] - gap;
            }
            if (alignment == Alignment::kLeft)
                from = anchor;
            else if (alignment == Alignment::kRight)
                to = anchor;
            else {
                // The room must be equal on both sides for the cell to stay centred: anchor 50
                // between 20 and 100 gets 20 to 80.
                const double half = std::min(anchor - from, to - anchor);
                from = anchor - half;
                to = anchor + half;
            }
            // A column pushed along may reach past its block, so the range is cut to the block and
            // may come out empty, which the width below turns into 0.
            from = std::max(from, blockLeft);
            to = std::min(to, blockRight);
            const double cellWidth = std::max(to - from, 0.0);
            const double drawnWidth = std::min(cells[c][r].width * scale, cellWidth);
            const double left = LeftOf(alignment, drawnWidth);
            const double s = anchor + Into(anchor + left, anchor + left + drawnWidth, from, to);
            // A single fitted block keeps the template's own row offsets, even uneven ones;
            // otherwise rows stand at the average pitch, counted afresh in each block.
            const double row =
                blocks == 1 && fitted ? columns[c]->lines[r].offset : pitch * double(r % perBlock);
            // Placed from the lead, so that all cells of a row share a baseline whatever their own
            // column's anchor; the row is already in t, hence the offset of 0. The colours are
            // then taken back from the cell's own column.
            DrawnLine drawn = Placed(lead, columns[c]->lines[r], s, first + row * scale, scale, 0);
            drawn.colour = columns[c]->colour;
            drawn.edge = columns[c]->edge;
            drawn.block = firstBlock + size_t(block);
            if (cells[c][r].width * scale > cellWidth + 1e-6) {
                // Stays above zero even for a cell that has no room at all.
                drawn.width = std::max(cellWidth, 1e-3);
                shortenedRow[r] = true;
            }
            out->lines.push_back(drawn);
        }
    }

    // Counts rows, not cells: a row with two shortened cells counts once.
    const size_t shortened = size_t(std::count(shortenedRow.begin(), shortenedRow.end(), true));
    const std::string of = " of its " + std::to_string(rows) + " rows";
    if (drawnRows < rows)
        out->warnings.push_back(
            subject + " does not fit its box: " + std::to_string(rows - drawnRows) + of +
            " left out at " + Size(size * scale) + ", the smallest it may be drawn at, in " +
            std::to_string(blocks) + " columns");
    if (shortened > 0)
        out->warnings.push_back(subject + ": " + std::to_string(shortened) + of +
                                " shortened with an ellipsis to fit its box");
    // Given in addition to the warnings above, whenever the size or the number of blocks differs
    // from the template's.
    if (scale < 1 || blocks > 1)
        out->notes.push_back(
            subject + " is drawn at " + Size(size * scale) +
            (blocks > 1 ? " in " + std::to_string(blocks) + " columns" : std::string()) +
            " (its template asks for " + Size(size) + ")");
}

} // namespace render
