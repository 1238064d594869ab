// One Pango layout serves every line. Hinting of metrics is off, so a line has the same
// width in a PDF, an SVG and a PNG at any resolution.
#include "render/TextSetter.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace render {

namespace {

// The face of lines whose text object names none.
const char kDefaultFace[] = "Sans";

// The text with each character whose glyph the layout could not find (in any face) replaced
// by U+FFFD, which the font draws as its replacement glyph; the characters added to missing.
std::string WithUnknownReplaced(PangoLayout *layout, const std::string &text,
                                MissingCharacters *missing) {
    // Byte offsets into text: a run's item gives its start, log_clusters the cluster's start
    // within the item. A run starting at byte 6 with a missing glyph at cluster 2 marks byte 8. A
    // set is used because a cluster can hold several glyphs and right-to-left runs list theirs in
    // visual order.
    std::set<int> unknown;
    PangoLayoutIter *iter = pango_layout_get_iter(layout);
    do {
        const PangoLayoutRun *run = pango_layout_iter_get_run_readonly(iter);
        // The iterator gives a null run at the end of a line. In a do-while, continue still goes
        // through the condition, so the iterator moves on.
        if (run == nullptr)
            continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG)
                unknown.insert(run->item->offset + run->glyphs->log_clusters[i]);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    std::string replaced;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        // Steps over UTF-8 continuation bytes (10xxxxxx), so that a character is copied or
        // replaced whole: C3 A9 gives length 2.
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        if (unknown.count(int(at)) != 0) {
            replaced += "\xEF\xBF\xBD";
            // Extent passes null, so measuring a line reports nothing and only drawing it counts
            // its characters.
            if (missing != nullptr)
                missing->Add(g_utf8_get_char(text.data() + at));
        } else {
            replaced.append(text, at, length);
        }
        at += length;
    }
    return replaced;
}

} // namespace

TextSetter::~TextSetter() {
    if (m_pLayout != nullptr)
        g_object_unref(m_pLayout);
    if (m_pFontMap != nullptr)
        g_object_unref(m_pFontMap);
}

PangoLayout *TextSetter::LayoutFor(cairo_t *context) {
    // Every method works on this one layout, so the pointer a caller gets holds its text only
    // until the next SetUp.
    if (m_pLayout != nullptr && m_pContextOfLayout == context)
        return m_pLayout;
    if (m_pLayout != nullptr)
        g_object_unref(m_pLayout);
    m_pContextOfLayout = context;
    // The font map outlives a change of context, while the layout is made anew; faces already
    // loaded are not looked up again.
    if (m_pFontMap == nullptr)
        m_pFontMap = pango_cairo_font_map_new();
    PangoContext *pango = pango_font_map_create_context(m_pFontMap);
    pango_cairo_update_context(context, pango);
    cairo_font_options_t *options = cairo_font_options_create();
    // Options set on the Pango context override those Pango takes from the target surface, so they
    // still hold after DrawLine updates the layout.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango, options);
    cairo_font_options_destroy(options);
    m_pLayout = pango_layout_new(pango);
    // The layout holds its own reference to the Pango context.
    g_object_unref(pango);
    return m_pLayout;
}

void TextSetter::NoteSubstitution(const std::string &face,
                                  const PangoFontDescription *description) {
    // Keyed by the name asked for, whatever the size, so a face is looked up and noted once.
    // m_pLayout must exist by now; SetUp calls LayoutFor first.
    if (m_substitutes.count(face) != 0)
        return;
    std::string drawnWith;
    PangoFont *font = pango_context_load_font(pango_layout_get_context(m_pLayout), description);
    if (font != nullptr) {
        PangoFontDescription *found = pango_font_describe(font);
        const char *family = pango_font_description_get_family(found);
        drawnWith = family != nullptr ? family : "";
        pango_font_description_free(found);
        g_object_unref(font);
    }
    m_substitutes[face] = drawnWith;
    // The answer is stored above even when empty, which keeps this note from repeating as well.
    // Family names are compared without case: "arial" drawn with "Arial" gives no note.
    if (drawnWith.empty())
        m_pReport->notes.push_back("font " + face + ": no face found; drawn with Pango's own");
    else if (strcasecmp(drawnWith.c_str(), face.c_str()) != 0)
        m_pReport->notes.push_back("font " + face + ": not on this machine; drawn with " +
                                   drawnWith + ", the face fontconfig substitutes");
}

PangoLayout *TextSetter::SetUp(cairo_t *context, const std::string &face, double size,
                               const std::string &text) {
    PangoLayout *layout = LayoutFor(context);
    const std::string family = face.empty() ? std::string(kDefaultFace) : face;
    PangoFontDescription *description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    // An absolute size is in the context's own units and skips the font map's resolution. Size 12
    // becomes 12288 Pango units; set as a plain point size, it would be scaled by the map's dots
    // per inch.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    NoteSubstitution(family, description);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // Clears what an earlier Wrap or LaidOut left on the shared layout; otherwise this text could
    // be broken or shortened at another line's width.
    pango_layout_set_width(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    return layout;
}

LineExtent TextSetter::Measure(cairo_t *context, const std::string &face, double size,
                               const std::string &text) {
    PangoLayout *layout = SetUp(context, face, size, text);
    PangoRectangle logical;
    // The logical rectangle, not the ink, so the height depends on the face and not on which
    // letters occur. With a height of 14 and the baseline at 11, the ascent is 11 and the descent
    // 3.
    pango_layout_get_extents(layout, nullptr, &logical);
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    return {double(logical.width) / PANGO_SCALE, baseline,
            double(logical.height) / PANGO_SCALE - baseline};
}

std::vector<std::string> TextSetter::Wrap(cairo_t *context, const std::string &face, double size,
                                          const std::string &text, double width) {
    PangoLayout *layout = SetUp(context, face, size, text);
    // Breaks between words where it can; a word wider than the width is broken between characters
    // and so spreads over several lines.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    std::vector<std::string> lines;
    for (GSList *each = pango_layout_get_lines_readonly(layout); each != nullptr;
         each = each->next) {
        const PangoLayoutLine *line = static_cast<const PangoLayoutLine *>(each->data);
        std::string piece = text.substr(size_t(line->start_index), size_t(line->length));
        // Pango leaves the blanks at a break on the line before it. Kept, they would count in the
        // piece's width and shift a centred or right-aligned line.
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
        lines.push_back(piece);
    }
    pango_layout_set_width(layout, -1);
    return lines;
}

PangoLayout *TextSetter::LaidOut(cairo_t *context, const DrawnLine &line,
                                 MissingCharacters *missing) {
    PangoLayout *layout = SetUp(context, line.face, line.size, line.text);
    // Done before a width is set, so the runs scanned cover the whole text, including characters
    // the ellipsis may hide afterwards.
    if (pango_layout_get_unknown_glyphs_count(layout) > 0) {
        const std::string replaced = WithUnknownReplaced(layout, line.text, missing);
        pango_layout_set_text(layout, replaced.data(), int(replaced.size()));
    }
    // A width of zero or less means no limit. With an ellipsis the layout stays on one line,
    // whatever wrap mode Wrap left set.
    if (line.width > 0) {
        pango_layout_set_width(layout, int(line.width * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    return layout;
}

Box TextSetter::Placement(PangoLayout *layout, const DrawnLine &line, double *left, double *top) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = double(logical.width) / PANGO_SCALE;
    const double start = line.alignment == Alignment::kCentre  ? -width / 2
                         : line.alignment == Alignment::kRight ? -width
                                                               : 0;
    // A layout with a width puts its line's start at the layout's left edge plus the
    // logical rectangle's x (left-aligned: 0).
    *left = start - double(logical.x) / PANGO_SCALE;
    *top = line.offset - double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    return {start, *top + double(logical.y) / PANGO_SCALE, start + width,
            *top + double(logical.y + logical.height) / PANGO_SCALE};
}

Box TextSetter::Extent(cairo_t *context, const DrawnLine &line) {
    double left = 0, top = 0;
    return Placement(LaidOut(context, line, nullptr), line, &left, &top);
}

// Needs at least one line; the turn is taken from the first alone.
Box TextSetter::Around(cairo_t *context, const std::vector<const DrawnLine *> &lines) {
    const DrawnLine &first = *lines.front();
    const double turn = first.rotation * G_PI / 180;
    // Inside out, so that the first line's extent replaces all four sides.
    Box around = {1e300, 1e300, -1e300, -1e300};
    for (const DrawnLine *line : lines) {
        // The line's anchor in the first's axes.
        const double dx = line->x - first.x, dy = line->y - first.y;
        const double s = dx * std::cos(turn) - dy * std::sin(turn);
        const double t = dx * std::sin(turn) + dy * std::cos(turn);
        const Box extent = Extent(context, *line);
        around = {std::min(around.x0, s + extent.x0), std::min(around.y0, t + extent.y0),
                  std::max(around.x1, s + extent.x1), std::max(around.y1, t + extent.y1)};
    }
    return around;
}

bool TextSetter::DrawLine(cairo_t *context, const DrawnLine &line, MissingCharacters *missing) {
    PangoLayout *layout = LaidOut(context, line, missing);
    cairo_save(context);
    cairo_translate(context, line.x, line.y);
    // Cairo's positive angles turn from x towards y, clockwise on a page whose y points down,
    // hence the minus.
    cairo_rotate(context, -line.rotation * G_PI / 180);
    // Tells Pango of the matrix just changed. Placement comes after it, so that it measures the
    // layout as it will be drawn.
    pango_cairo_update_layout(context, layout);
    double left = 0, top = 0;
    Placement(layout, line, &left, &top);
    if (line.edge.width > 0) {
        // The edge is the glyphs' outline stroked twice its width wide: the half inside is
        // covered by the glyphs drawn over it.
        cairo_move_to(context, left, top);
        pango_cairo_layout_path(context, layout);
        cairo_set_source_rgb(context, line.edge.colour.red, line.edge.colour.green,
                             line.edge.colour.blue);
        cairo_set_line_width(context, 2 * line.edge.width);
        // Round joins keep sharp corners of glyphs from growing spikes, as mitred ones would.
        cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(context);
    }
    // Stroking clears the path and the current point with it, so the position is set again.
    cairo_move_to(context, left, top);
    cairo_set_source_rgb(context, line.colour.red, line.colour.green, line.colour.blue);
    pango_cairo_show_layout(context, layout);
    cairo_restore(context);
    // Read before the width is cleared, since without a width nothing is ellipsized and the answer
    // would be false.
    const bool shortened = pango_layout_is_ellipsized(layout);
    pango_layout_set_width(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    return shortened;
}

} // namespace render
