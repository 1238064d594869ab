// Text lines drawn with Pango on the canvas's Cairo context. Faces are found through
// fontconfig: a face the machine lacks is drawn with the face fontconfig substitutes, which is
// named once in the notes. Characters no face has are drawn as the font's replacement glyph
// and handed to the caller, which names them.
#pragma once

#include "render/Canvas.h"
#include "render/MissingCharacters.h"
#include "render/RenderOptions.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <string>
#include <vector>

namespace render {

struct LineExtent {
    double width, ascent, descent;
};

class TextSetter {
public:
    explicit TextSetter(RenderReport *report) : m_pReport(report) {}
    TextSetter(const TextSetter &) = delete;
    TextSetter &operator=(const TextSetter &) = delete;
    ~TextSetter();

    // Draws one line of UTF-8 text in its face at its size in points, its baseline offset
    // points below the anchor (x, y), turned by rotation degrees counter-clockwise about the
    // anchor, aligned to the anchor by its start, centre or end, in its colour, over its edge;
    // a line wider than its width ends in an ellipsis (true then). The characters no face has
    // are added to missing.
    bool DrawLine(cairo_t *context, const DrawnLine &line, MissingCharacters *missing);
    // The box lines turned alike take as drawn, in the axes of the first about its anchor.
    Box Around(cairo_t *context, const std::vector<const DrawnLine *> &lines);
    // The line's extent as drawn at its size: its width, and how far it reaches above and
    // below its baseline (the face's ascent and descent).
    LineExtent Measure(cairo_t *context, const std::string &face, double size,
                       const std::string &text);
    // The text broken at word boundaries (Unicode's line breaking, as Pango does) into lines of
    // at most width points at that size; a word wider than that is a line of its own.
    std::vector<std::string> Wrap(cairo_t *context, const std::string &face, double size,
                                  const std::string &text, double width);

private:
    // The layout for this context, made on first use.
    PangoLayout *LayoutFor(cairo_t *context);
    // The layout set to the text in the face and size, with no width.
    PangoLayout *SetUp(cairo_t *context, const std::string &face, double size,
                       const std::string &text);
    // The layout of the line as drawn: a character no face has replaced by U+FFFD (and added
    // to missing, when given), the width it ends in an ellipsis at.
    PangoLayout *LaidOut(cairo_t *context, const DrawnLine &line, MissingCharacters *missing);
    // The box the line takes as DrawLine draws it, in its axes about its anchor (s along the
    // line, t across it, downwards): its advance, and the face's ascent and descent.
    Box Extent(cairo_t *context, const DrawnLine &line);
    // Where the laid-out line stands about its anchor, in its axes; left and top: where the
    // layout's top left corner is put.
    static Box Placement(PangoLayout *layout, const DrawnLine &line, double *left, double *top);
    // Names the face fontconfig draws face with, the first time face is asked for.
    void NoteSubstitution(const std::string &face, const PangoFontDescription *description);

    RenderReport *m_pReport;
    // A font map of the rendering's own: its caches of faces and fontsets go with it, where
    // the process's default one would keep them to the end.
    PangoFontMap *m_pFontMap = nullptr;
    cairo_t *m_pContextOfLayout = nullptr;
    PangoLayout *m_pLayout = nullptr;
    std::map<std::string, std::string> m_substitutes;
};

} // namespace render
