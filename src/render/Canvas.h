// The Cairo surface a rendering draws on, one page at a time: a PDF surface whose pages take
// the size of each page record (or of the paper they are placed on), or a page as SVG or as a
// PNG image at a chosen resolution, a surface of its own for each page of a drawing of every
// page. Coordinates are points (1000 millipoints) from the page record's top left corner, y
// downwards.
#pragma once

#include "render/RenderOptions.h"

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

namespace render {

// Cairo's image surfaces hold at most this many pixels a side (fixed by Cairo).
const int kMaxImageSide = 32767;
// The points of an inch, the unit the canvas draws in (fixed by PDF and SVG).
const double kPointsPerInch = 72;

struct Box {
    double x0, y0, x1, y1;
};

struct Colour {
    double red, green, blue;
};

enum class Alignment { kLeft, kCentre, kRight };

// The shape a picture frame cuts its fill and picture to: the frame, or the ellipse it holds;
// either with a hole of the given radii at its centre (0: none), where the paper shows (the
// disc label: its rim and hole). The cut may reach past the frame's edges: its bleed, where
// the picture goes on past the part's edge.
struct FrameCut {
    bool ellipse = false;
    double holeX = 0, holeY = 0;
    double bleedLeft = 0, bleedTop = 0, bleedRight = 0, bleedBottom = 0;
};

// A box behind a block of text (a text plaque, record 4054): its colour, how opaque it is (0:
// no plaque, 1: opaque), how far it reaches past the text as drawn and how round its corners
// are, in points.
struct Plaque {
    Colour colour = {0, 0, 0};
    double opacity = 0;
    double padding = 0;
    double radius = 0;
};

// An outline around each glyph in a contrasting colour (a text edge, record 4055), drawn under
// the glyphs: how far it reaches past their outlines, in points (0: none).
struct TextEdge {
    Colour colour = {0, 0, 0};
    double width = 0;
};

// A line of text as drawn, also for the SVG's text layer.
struct DrawnLine {
    std::string text; // UTF-8
    std::string face;
    double size = 0;
    Alignment alignment = Alignment::kLeft;
    double x = 0, y = 0, rotation = 0, offset = 0; // as TextSetter::DrawLine takes them
    // The most the line may be wide, in points: a longer one ends in an ellipsis; 0: any width.
    double width = 0;
    Colour colour = {0, 0, 0};
    TextEdge edge;
    // The block the line stands in with others on one plaque (a text, a column block of a
    // table): an index into the blocks of the lines drawn together.
    size_t block = 0;
    // What the SVG's text layer carries for the line: a text wrapped into lines is found whole
    // at its first line and not at the others, a shortened one whole (empty: the text).
    std::string found;
    bool inLayer = true;
};

class Canvas {
public:
    Canvas(const RenderOptions &options, OutputSink *sink);
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    ~Canvas();

    // Starts a page of width x height points; false with the reason when no surface of that
    // size can be made.
    bool BeginPage(double width, double height, std::string *error);
    // Moves what the page draws after it by x, y points: the page record's content placed on
    // a page of another size. Coordinates stay the page record's.
    void MoveOrigin(double x, double y);
    // Ends the page begun last: a PDF goes on to its next page, an SVG or PNG is complete and
    // its surface let go.
    bool EndPage(std::string *error);
    // Writes what is not written yet; false when the output could not be written whole.
    bool Finish(std::string *error);

    cairo_t *Context() const { return m_pContext; }
    double PageWidth() const { return m_nWidth; }
    double PageHeight() const { return m_nHeight; }
    // The page as the coordinates drawn in reach it.
    Box View() const;
    // True when the box, grown by margin on every side, meets the page.
    bool Meets(const Box &box, double margin) const;

    void FillBox(const Box &box, const Colour &colour);
    void StrokeBox(const Box &box, double lineWidth);
    void Ellipse(double cx, double cy, double rx, double ry, const Colour *fill, double lineWidth);
    // The picture, of width x height pixels, fills the frame keeping its proportions, centred,
    // cut at the frame's edges. A PDF or SVG page holds the surface until the page is written
    // (Cairo draws it then); the canvas keeps it so long, and lets it go only after that, when
    // Cairo no longer needs a copy of it.
    void Picture(cairo_surface_t *picture, double width, double height, const Box &frame,
                 const FrameCut &cut);
    // The frame's fill, cut as its picture is.
    void FillFrame(const Box &frame, const FrameCut &cut, const Colour &colour);
    // The share of the page's area that the box, grown by margin on every side, covers.
    double PageShare(const Box &box, double margin) const;
    // A plaque over the box, which is given in the axes of a text turned by rotation degrees
    // counter-clockwise about (x, y): s along its lines, t across them, downwards.
    void FillPlaque(const Box &box, double x, double y, double rotation, const Plaque &plaque);
    // A frame whose picture cannot be drawn: its outline and both diagonals.
    void CrossedFrame(const Box &frame);
    // Black lines of the width, each from (x0, y0) to (x1, y1): the crop marks.
    void Hairlines(const std::vector<Box> &lines, double width);
    // Cairo draws texts as glyph outlines; an SVG also carries each line as a transparent
    // text element over its glyphs, so that its texts can be found, selected and read.
    void AddTextLayerLine(const DrawnLine &line);

private:
    static cairo_status_t WriteOut(void *closure, const unsigned char *data, unsigned int size);
    bool Check(cairo_status_t status, std::string *error);
    bool Put(const unsigned char *data, size_t size);
    // Passes a PNG's bytes on, its resolution put after its header chunk.
    bool PutPng(const unsigned char *data, size_t size);
    // Writes the SVG's held-back end with the text layer before its closing tag.
    bool FinishSvg();
    // Lets go of the pictures of the page just written.
    void ReleasePictures();
    // Lets go of the surface of an SVG or PNG page once it is written.
    void DropSurface();
    // The box cut to the page grown by a page on each side: what is drawn stays the same,
    // and coordinates stay where Cairo's fixed-point numbers hold them.
    Box Bounded(const Box &box) const;
    // The box the frame's cut reaches: the frame and its bleed.
    static Box Reach(const Box &frame, const FrameCut &cut);
    // Sets the path of the frame as cut (its hole a second path, filled even-odd).
    void FramePath(const Box &frame, const FrameCut &cut);
    void EllipsePath(double cx, double cy, double rx, double ry);

    RenderOptions m_options;
    OutputSink *m_pSink;
    bool m_bSinkFailed = false;
    cairo_surface_t *m_pSurface = nullptr;
    cairo_t *m_pContext = nullptr;
    int m_nPages = 0; // begun so far
    double m_nWidth = 0;
    double m_nHeight = 0;
    double m_nOriginX = 0;
    double m_nOriginY = 0;
    // Bytes of the PNG being written that were passed on.
    size_t m_nPngBytes = 0;
    // The SVG's last bytes, held back until the text layer is put before "</svg>".
    std::string m_sSvgTail;
    std::string m_sTextLayer;
    std::vector<cairo_surface_t *> m_pagePictures;
};

} // namespace render
