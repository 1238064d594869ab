// Text lines drawn with Pango on the canvas's Cairo context. Faces are found through
// fontconfig: a face the machine lacks is drawn with the face fontconfig substitutes, which is
// named once in the notes. Units no face has are drawn as the font's replacement glyph.
#pragma once

#include "render/RenderOptions.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <string>

namespace render {

enum class Alignment { kLeft, kCentre, kRight };

class TextSetter {
public:
    explicit TextSetter(RenderReport *report) : m_pReport(report) {}
    TextSetter(const TextSetter &) = delete;
    TextSetter &operator=(const TextSetter &) = delete;
    ~TextSetter();

    // Draws one line of UTF-8 text in face at size points, its baseline offset points below
    // the anchor (x, y), turned by rotation degrees counter-clockwise about the anchor.
    void DrawLine(cairo_t *context, const std::string &face, double size, Alignment alignment,
                  double x, double y, double rotation, double offset, const std::string &text);

private:
    // The layout for this context, made on first use.
    PangoLayout *LayoutFor(cairo_t *context);
    // Names the face fontconfig draws face with, the first time face is asked for.
    void NoteSubstitution(const std::string &face, const PangoFontDescription *description);

    RenderReport *m_pReport;
    cairo_t *m_pContextOfLayout = nullptr;
    PangoLayout *m_pLayout = nullptr;
    std::map<std::string, std::string> m_substitutes;
};

} // namespace render
