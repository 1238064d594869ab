// One Pango layout serves every line. Hinting of metrics is off, so a line has the same
// width in a PDF, an SVG and a PNG at any resolution.
#include "render/TextSetter.h"

#include <strings.h>

#include <set>

namespace render {

namespace {

// The face of lines whose text object names none.
const char kDefaultFace[] = "Sans";

// The text with each character whose glyph the layout could not find (in any face) replaced
// by U+FFFD, which the font draws as its replacement glyph.
std::string WithUnknownReplaced(PangoLayout *layout, const std::string &text) {
    std::set<int> unknown;
    PangoLayoutIter *iter = pango_layout_get_iter(layout);
    do {
        const PangoLayoutRun *run = pango_layout_iter_get_run_readonly(iter);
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
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        if (unknown.count(int(at)) != 0)
            replaced += "\xEF\xBF\xBD";
        else
            replaced.append(text, at, length);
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
    if (m_pLayout != nullptr && m_pContextOfLayout == context)
        return m_pLayout;
    if (m_pLayout != nullptr)
        g_object_unref(m_pLayout);
    m_pContextOfLayout = context;
    if (m_pFontMap == nullptr)
        m_pFontMap = pango_cairo_font_map_new();
    PangoContext *pango = pango_font_map_create_context(m_pFontMap);
    pango_cairo_update_context(context, pango);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango, options);
    cairo_font_options_destroy(options);
    m_pLayout = pango_layout_new(pango);
    g_object_unref(pango);
    return m_pLayout;
}

void TextSetter::NoteSubstitution(const std::string &face,
                                  const PangoFontDescription *description) {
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
    if (drawnWith.empty())
        m_pReport->notes.push_back("font " + face + ": no face found; drawn with Pango's own");
    else if (strcasecmp(drawnWith.c_str(), face.c_str()) != 0)
        m_pReport->notes.push_back("font " + face + ": not on this machine; drawn with " +
                                   drawnWith + ", the face fontconfig substitutes");
}

void TextSetter::DrawLine(cairo_t *context, const DrawnLine &line) {
    PangoLayout *layout = LayoutFor(context);
    const std::string family = line.face.empty() ? std::string(kDefaultFace) : line.face;
    PangoFontDescription *description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_absolute_size(description, line.size * PANGO_SCALE);
    NoteSubstitution(family, description);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, line.text.data(), int(line.text.size()));
    if (pango_layout_get_unknown_glyphs_count(layout) > 0) {
        const std::string replaced = WithUnknownReplaced(layout, line.text);
        pango_layout_set_text(layout, replaced.data(), int(replaced.size()));
    }

    cairo_save(context);
    cairo_translate(context, line.x, line.y);
    cairo_rotate(context, -line.rotation * G_PI / 180);
    pango_cairo_update_layout(context, layout);
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    double left = 0;
    if (line.alignment == Alignment::kCentre)
        left = -double(width) / PANGO_SCALE / 2;
    else if (line.alignment == Alignment::kRight)
        left = -double(width) / PANGO_SCALE;
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_move_to(context, left, line.offset - baseline);
    cairo_set_source_rgb(context, 0, 0, 0);
    pango_cairo_show_layout(context, layout);
    cairo_restore(context);
}

} // namespace render
