// PDF pages are begun with the size of their page record (cairo_pdf_surface_set_size before
// the first drawing on the page). A PNG is an opaque white page, as paper is; PDF and SVG
// leave the paper undrawn.
#include "render/Canvas.h"

#include "render/Figures.h"
#include "render/PngResolution.h"
#include "support/XmlText.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The most pixels a PNG page may have (4 bytes each: 512 MiB; an A4 page at 1100 dpi).
const double kMaxImagePixels = 134217728;

// Bytes of an SVG held back, enough to hold its closing tag.
const size_t kSvgTailSize = 64;

} // namespace

// No surface exists until BeginPage creates one, so the drawing methods need a page that was begun
// successfully. The calls run BeginPage, drawing, EndPage for each page, then Finish after the
// last. The destructor does not free the sink, and the sink must outlive the canvas, because
// destroying an unfinished PDF or SVG surface can still write through it.
Canvas::Canvas(const RenderOptions &options, OutputSink *sink)
    : m_options(options), m_pSink(sink) {}

Canvas::~Canvas() {
    if (m_pContext != nullptr)
        cairo_destroy(m_pContext);
    if (m_pSurface != nullptr)
        cairo_surface_destroy(m_pSurface);
    ReleasePictures();
}

// Gives back the references Picture took for the page, one for each time a picture was drawn, so a
// picture drawn twice is released twice.
void Canvas::ReleasePictures() {
    for (cairo_surface_t *picture : m_pagePictures)
        cairo_surface_destroy(picture);
    m_pagePictures.clear();
}

// A failure sticks: after one refused write the sink gets no more data, and Check reports the
// sink's failure from then on, whatever cairo's status is.
bool Canvas::Put(const unsigned char *data, size_t size) {
    if (m_bSinkFailed || !m_pSink->Write(data, size))
        m_bSinkFailed = true;
    return !m_bSinkFailed;
}

// Passes a PNG stream on and slips the resolution chunk in right after the header. Cairo may split
// the stream anywhere, so a call can straddle that point: if it brings the last 5 header bytes and
// 100 more, the 5 go out, then the chunk, then the 100.
bool Canvas::PutPng(const unsigned char *data, size_t size) {
    if (m_nPngBytes < kPngHeaderBytes) {
        const size_t header = std::min(size, kPngHeaderBytes - m_nPngBytes);
        if (!Put(data, header))
            return false;
        m_nPngBytes += header;
        data += header;
        size -= header;
        if (m_nPngBytes == kPngHeaderBytes) {
            const std::string phys = PngPhysChunk(m_options.dpi);
            if (!Put(reinterpret_cast<const unsigned char *>(phys.data()), phys.size()))
                return false;
        }
    }
    m_nPngBytes += size;
    return size == 0 || Put(data, size);
}

// Cairo's write callback for all three formats, with the canvas as its closure. Returning a write
// error puts the failure into cairo's own status as well.
cairo_status_t Canvas::WriteOut(void *closure, const unsigned char *data, unsigned int size) {
    Canvas *canvas = static_cast<Canvas *>(closure);
    if (canvas->m_options.format == Format::kPng)
        return canvas->PutPng(data, size) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    if (canvas->m_options.format != Format::kSvg)
        return canvas->Put(data, size) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    std::string &tail = canvas->m_sSvgTail;
    tail.append(reinterpret_cast<const char *>(data), size);
    // The last bytes of an SVG wait here because the text layer has to go in before the closing
    // tag, and bytes already written cannot be changed. With 64 held and 100 arriving, 100 are
    // written and the newest 64 stay for FinishSvg.
    if (tail.size() > kSvgTailSize) {
        const size_t out = tail.size() - kSvgTailSize;
        if (!canvas->Put(reinterpret_cast<const unsigned char *>(tail.data()), out))
            return CAIRO_STATUS_WRITE_ERROR;
        tail.erase(0, out);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Needs the surface finished first, since only then has cairo sent the closing tag into the tail.
// The layer has zero fill opacity, so its texts are present in the file but not seen. Without a
// closing tag in the tail, the tail goes out unchanged and the layer is dropped.
bool Canvas::FinishSvg() {
    const size_t end = m_sSvgTail.rfind("</svg>");
    if (end != std::string::npos && !m_sTextLayer.empty())
        m_sSvgTail.insert(end, "<g id=\"texts\" fill-opacity=\"0\">\n" + m_sTextLayer + "</g>\n");
    m_sTextLayer.clear();
    const bool put =
        Put(reinterpret_cast<const unsigned char *>(m_sSvgTail.data()), m_sSvgTail.size());
    m_sSvgTail.clear();
    return put;
}

void Canvas::AddTextLayerLine(const DrawnLine &line) {
    if (m_options.format != Format::kSvg || !line.inLayer)
        return;
    // Indexed by the alignment's value, so the order here must match the order of that enum.
    static const char *const kAnchors[] = {"start", "middle", "end"};
    char place[256];
    // The layer is written outside cairo's matrix, so the moved origin is added by hand: a line at
    // (10, 20) under an origin of (100, 50) gets translate(110 70). SVG turns clockwise for
    // positive angles, hence the changed sign; the test for 0 keeps "-0.0" out of the file.
    std::snprintf(place, sizeof place,
                  "<text transform=\"translate(%.3f %.3f) rotate(%.1f)\" y=\"%.3f\" "
                  "font-size=\"%.3f\" text-anchor=\"%s\" font-family=\"",
                  line.x + m_nOriginX, line.y + m_nOriginY,
                  line.rotation == 0 ? 0.0 : -line.rotation, line.offset, line.size,
                  kAnchors[int(line.alignment)]);
    m_sTextLayer += place + XmlEscaped(line.face) + "\">" +
                    XmlEscaped(line.found.empty() ? line.text : line.found) + "</text>\n";
}

// The sink is asked first, since cairo's status would describe a failed write only in general
// terms. Callers pass a write error when the sink failed outside cairo's callback.
bool Canvas::Check(cairo_status_t status, std::string *error) {
    if (m_bSinkFailed) {
        *error = "the output cannot be written";
        return false;
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = std::string("drawing failed: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool Canvas::BeginPage(double width, double height, std::string *error) {
    m_nWidth = width;
    m_nHeight = height;
    // Counted before anything can fail, so Finish's test for zero pages is about pages begun, not
    // pages completed.
    ++m_nPages;
    m_nOriginX = m_nOriginY = 0;
    // From the second page on, a PDF keeps its surface and context and changes only the matrix and
    // the page size.
    if (m_options.format == Format::kPdf && m_pSurface != nullptr) {
        // The context goes on from page to page: the last page's origin is undone.
        cairo_identity_matrix(m_pContext);
        cairo_pdf_surface_set_size(m_pSurface, width, height);
        return Check(cairo_surface_status(m_pSurface), error);
    }
    const bool everyPage = m_options.format != Format::kPdf && m_options.page == kEveryPage;
    if (m_nPages > 1 && !everyPage) {
        *error = "an SVG or PNG holds one page";
        return false;
    }
    // When every page is wanted, the sink is told of each SVG or PNG page before its first byte,
    // as each is a separate stream. EndPage must have dropped the previous surface by now, because
    // the pointers are overwritten below.
    if (everyPage && !m_pSink->BeginPage(m_nPages)) {
        m_bSinkFailed = true;
        return Check(CAIRO_STATUS_WRITE_ERROR, error);
    }
    double scale = 1;
    switch (m_options.format) {
    case Format::kPdf:
        m_pSurface = cairo_pdf_surface_create_for_stream(&Canvas::WriteOut, this, width, height);
        break;
    case Format::kSvg:
        m_pSurface = cairo_svg_surface_create_for_stream(&Canvas::WriteOut, this, width, height);
        break;
    case Format::kPng: {
        scale = m_options.dpi / kPointsPerInch;
        // Rounded up so that a partly covered last pixel is kept: at a scale of 2, a width of
        // 595.3 becomes 1190.6 and then 1191 pixels. The sizes stay doubles until the limits have
        // passed, so neither the product nor the conversion to int can overflow.
        const double pixelsWide = std::ceil(width * scale);
        const double pixelsHigh = std::ceil(height * scale);
        if (pixelsWide > kMaxImageSide || pixelsHigh > kMaxImageSide ||
            pixelsWide * pixelsHigh > kMaxImagePixels) {
            *error = "the page would be " + Number(pixelsWide) + " x " + Number(pixelsHigh) +
                     " pixels at " + Number(m_options.dpi) + " dpi, more than a PNG is drawn at (" +
                     Number(kMaxImageSide) + " a side, " + Number(kMaxImagePixels) +
                     " in all): choose a lower --dpi";
            return false;
        }
        m_pSurface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(pixelsWide), int(pixelsHigh));
        break;
    }
    }
    // Cairo returns a surface in an error state rather than null, so failure shows only in the
    // status.
    if (!Check(cairo_surface_status(m_pSurface), error))
        return false;
    m_pContext = cairo_create(m_pSurface);
    if (!Check(cairo_status(m_pContext), error))
        return false;
    // Drawing code works in page units for every format; only a PNG has a scale other than 1.
    cairo_scale(m_pContext, scale, scale);
    if (m_options.format == Format::kPng) {
        // A new image surface starts out as zeros, which is black in a format without alpha.
        cairo_set_source_rgb(m_pContext, 1, 1, 1);
        cairo_paint(m_pContext);
    }
    return true;
}

// Moves add up until the next BeginPage. Cairo's matrix and the origin fields must change
// together, because View works out the visible area from the fields alone.
void Canvas::MoveOrigin(double x, double y) {
    cairo_translate(m_pContext, x, y);
    m_nOriginX += x;
    m_nOriginY += y;
}

// The page's rectangle as seen from the current origin: on a 600 by 800 page with the origin at
// (20, 40) it runs from (-20, -40) to (580, 760).
Box Canvas::View() const {
    return {-m_nOriginX, -m_nOriginY, m_nWidth - m_nOriginX, m_nHeight - m_nOriginY};
}

// Does nothing when no page is open. A PDF keeps its surface for the next page, while an SVG or
// PNG is completed and dropped here.
bool Canvas::EndPage(std::string *error) {
    if (m_pContext == nullptr)
        return true;
    switch (m_options.format) {
    case Format::kPdf:
        cairo_show_page(m_pContext);
        ReleasePictures();
        return Check(cairo_status(m_pContext), error);
    case Format::kSvg: {
        // Finishing makes cairo write the rest of the SVG, so it comes before FinishSvg, and the
        // pictures are released only after it.
        cairo_surface_finish(m_pSurface);
        ReleasePictures();
        const bool written = Check(cairo_surface_status(m_pSurface), error) &&
                             (FinishSvg() || Check(CAIRO_STATUS_WRITE_ERROR, error));
        DropSurface();
        return written;
    }
    case Format::kPng: {
        cairo_surface_flush(m_pSurface);
        // Each page's PNG is a stream of its own, its resolution after its own header.
        m_nPngBytes = 0;
        const bool written =
            Check(cairo_surface_write_to_png_stream(m_pSurface, &Canvas::WriteOut, this), error);
        DropSurface();
        return written;
    }
    }
    return true;
}

// The null pointers tell EndPage, Finish and the destructor that nothing is left to complete or
// free.
void Canvas::DropSurface() {
    cairo_destroy(m_pContext);
    m_pContext = nullptr;
    cairo_surface_destroy(m_pSurface);
    m_pSurface = nullptr;
}

bool Canvas::Finish(std::string *error) {
    if (m_nPages == 0) {
        *error = "nothing was drawn";
        return false;
    }
    // SVG and PNG pages were completed by EndPage, which leaves only a sink failure to report. A
    // PDF still has its closing structure to write, which finishing the surface does.
    if (m_pSurface == nullptr)
        return Check(CAIRO_STATUS_SUCCESS, error);
    cairo_surface_finish(m_pSurface);
    return Check(cairo_surface_status(m_pSurface), error);
}

// Touching counts as meeting. With a margin of 5, a box ending 3 units left of the page still
// meets it, as a thick outline could show.
bool Canvas::Meets(const Box &box, double margin) const {
    const Box view = View();
    return box.x1 >= view.x0 - margin && box.y1 >= view.y0 - margin && box.x0 <= view.x1 + margin &&
           box.y0 <= view.y1 + margin;
}

// The part of the page the grown box covers, from 0 to 1: a box of 300 by 400 inside a 600 by 800
// page gives 0.25. Both sides are tested because two negative lengths would multiply to a positive
// area.
double Canvas::PageShare(const Box &box, double margin) const {
    const Box view = View();
    const double width = std::min(box.x1 + margin, view.x1) - std::max(box.x0 - margin, view.x0);
    const double height = std::min(box.y1 + margin, view.y1) - std::max(box.y0 - margin, view.y0);
    return width > 0 && height > 0 ? width * height / (m_nWidth * m_nHeight) : 0;
}

// Limits each coordinate to one page size beyond the view, which keeps huge values away from
// cairo's fixed-point coordinates. On a view from 0 to 600, 100000 becomes 1200 and -50 stays. A
// moved edge was off the page and remains off it.
Box Canvas::Bounded(const Box &box) const {
    const auto cut = [](double value, double low, double high) {
        const double size = high - low;
        return std::min(std::max(value, low - size), high + size);
    };
    const Box view = View();
    return {cut(box.x0, view.x0, view.x1), cut(box.y0, view.y0, view.y1),
            cut(box.x1, view.x0, view.x1), cut(box.y1, view.y0, view.y1)};
}

void Canvas::FillBox(const Box &box, const Colour &colour) {
    const Box cut = Bounded(box);
    cairo_rectangle(m_pContext, cut.x0, cut.y0, cut.x1 - cut.x0, cut.y1 - cut.y0);
    cairo_set_source_rgb(m_pContext, colour.red, colour.green, colour.blue);
    cairo_fill(m_pContext);
}

void Canvas::StrokeBox(const Box &box, double lineWidth) {
    if (lineWidth <= 0)
        return;
    const Box cut = Bounded(box);
    cairo_rectangle(m_pContext, cut.x0, cut.y0, cut.x1 - cut.x0, cut.y1 - cut.y0);
    cairo_set_source_rgb(m_pContext, 0, 0, 0);
    cairo_set_line_width(m_pContext, std::min(lineWidth, m_nWidth + m_nHeight));
    cairo_stroke(m_pContext);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, const Colour *fill,
                     double lineWidth) {
    // A zero radius would make the scaling in EllipsePath singular and leave the context in an
    // error state that blocks all later drawing.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_new_path(m_pContext);
    EllipsePath(cx, cy, rx, ry);
    if (fill != nullptr) {
        cairo_set_source_rgb(m_pContext, fill->red, fill->green, fill->blue);
        // The path is preserved so that the outline can follow it, painted over the fill; the last
        // call then discards it.
        cairo_fill_preserve(m_pContext);
    }
    if (lineWidth > 0) {
        cairo_set_source_rgb(m_pContext, 0, 0, 0);
        cairo_set_line_width(m_pContext, std::min(lineWidth, m_nWidth + m_nHeight));
        cairo_stroke_preserve(m_pContext);
    }
    cairo_new_path(m_pContext);
}

void Canvas::EllipsePath(double cx, double cy, double rx, double ry) {
    cairo_save(m_pContext);
    cairo_translate(m_pContext, cx, cy);
    cairo_scale(m_pContext, rx, ry);
    // Starts a separate subpath, so no line joins the arc to an earlier outline, as when FramePath
    // adds a hole.
    cairo_new_sub_path(m_pContext);
    cairo_arc(m_pContext, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(m_pContext);
    // Restoring the matrix keeps the path but undoes the scaling, so a later stroke has the same
    // width all round.
    cairo_restore(m_pContext);
}

Box Canvas::Reach(const Box &frame, const FrameCut &cut) {
    return {frame.x0 - cut.bleedLeft, frame.y0 - cut.bleedTop, frame.x1 + cut.bleedRight,
            frame.y1 + cut.bleedBottom};
}

// Leaves the outline as the current path for a fill or clip. The ellipse uses the uncut reach,
// since limiting its box would change its curve; a rectangle can be limited.
void Canvas::FramePath(const Box &frame, const FrameCut &cut) {
    const Box reach = Reach(frame, cut);
    const Box bounded = Bounded(reach);
    cairo_new_path(m_pContext);
    if (cut.ellipse && reach.x1 > reach.x0 && reach.y1 > reach.y0)
        EllipsePath((reach.x0 + reach.x1) / 2, (reach.y0 + reach.y1) / 2, (reach.x1 - reach.x0) / 2,
                    (reach.y1 - reach.y0) / 2);
    else
        cairo_rectangle(m_pContext, bounded.x0, bounded.y0, bounded.x1 - bounded.x0,
                        bounded.y1 - bounded.y0);
    // The hole stays at the frame's centre, where its cut line is.
    if (cut.holeX > 0 && cut.holeY > 0)
        EllipsePath((frame.x0 + frame.x1) / 2, (frame.y0 + frame.y1) / 2, cut.holeX, cut.holeY);
    // With this rule the area inside both outlines counts as outside, which opens the hole. The
    // rule outlasts the path, so callers wrap this method in save and restore.
    cairo_set_fill_rule(m_pContext, CAIRO_FILL_RULE_EVEN_ODD);
}

void Canvas::FillFrame(const Box &frame, const FrameCut &cut, const Colour &colour) {
    cairo_save(m_pContext);
    FramePath(frame, cut);
    cairo_set_source_rgb(m_pContext, colour.red, colour.green, colour.blue);
    cairo_fill(m_pContext);
    cairo_restore(m_pContext);
}

void Canvas::Picture(cairo_surface_t *picture, double width, double height, const Box &frame,
                     const FrameCut &cut) {
    const double frameWidth = frame.x1 - frame.x0;
    const double frameHeight = frame.y1 - frame.y0;
    if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return;
    // Centred on the frame, the picture covers what its cut reaches past it as well.
    const double cx = (frame.x0 + frame.x1) / 2;
    const double cy = (frame.y0 + frame.y1) / 2;
    const Box reach = Reach(frame, cut);
    // Twice the longer distance from the centre, since bleeds may differ by side. A frame from 0
    // to 100 with a left bleed of 10 needs 120 across. For a 400 by 200 picture and a height of
    // 100, the scale is the larger of 0.3 and 0.5, so it covers 200 by 100 and the clip trims the
    // sides.
    const double coverWidth = 2 * std::max(cx - reach.x0, reach.x1 - cx);
    const double coverHeight = 2 * std::max(cy - reach.y0, reach.y1 - cy);
    const double scale = std::max(coverWidth / width, coverHeight / height);
    cairo_save(m_pContext);
    FramePath(frame, cut);
    cairo_clip(m_pContext);
    cairo_translate(m_pContext, cx - width * scale / 2, cy - height * scale / 2);
    cairo_scale(m_pContext, scale, scale);
    cairo_set_source_surface(m_pContext, picture, 0, 0);
    cairo_paint(m_pContext);
    cairo_restore(m_pContext);
    // PDF and SVG output may need the picture until the page is written, so a reference is held
    // until EndPage. An image surface has its pixels already.
    if (m_options.format != Format::kPng)
        m_pagePictures.push_back(cairo_surface_reference(picture));
}

void Canvas::FillPlaque(const Box &box, double x, double y, double rotation, const Plaque &plaque) {
    // Cut to the page in the text's axes, grown by a page on each side, as Bounded cuts a box.
    const double turn = rotation * M_PI / 180;
    // The text's axes in page coordinates, where y grows downwards. At 90 degrees the text runs up
    // the page, so a point 100 above the anchor has s = 100.
    const double ux = std::cos(turn), uy = -std::sin(turn);
    const double vx = std::sin(turn), vy = std::cos(turn);
    const Box view = View();
    Box page = {1e300, 1e300, -1e300, -1e300};
    for (const double cx : {view.x0, view.x1})
        for (const double cy : {view.y0, view.y1}) {
            const double s = (cx - x) * ux + (cy - y) * uy;
            const double t = (cx - x) * vx + (cy - y) * vy;
            page = {std::min(page.x0, s), std::min(page.y0, t), std::max(page.x1, s),
                    std::max(page.y1, t)};
        }
    const double grow = m_nWidth + m_nHeight;
    const Box cut = {std::max(box.x0, page.x0 - grow), std::max(box.y0, page.y0 - grow),
                     std::min(box.x1, page.x1 + grow), std::min(box.y1, page.y1 + grow)};
    const double width = cut.x1 - cut.x0;
    const double height = cut.y1 - cut.y0;
    if (width <= 0 || height <= 0 || plaque.opacity <= 0)
        return;
    // Limited to half of each side so the corner arcs cannot overlap: a 40 by 10 plaque with
    // radius 8 gets 5 and has half-round ends.
    const double radius = std::min({plaque.radius, width / 2, height / 2});
    cairo_save(m_pContext);
    cairo_translate(m_pContext, x, y);
    cairo_rotate(m_pContext, -turn);
    cairo_new_path(m_pContext);
    if (radius > 0) {
        // Cairo joins each arc to the one before with a straight line, so the four corners, taken
        // in this order, also draw the sides.
        cairo_arc(m_pContext, cut.x1 - radius, cut.y0 + radius, radius, -M_PI / 2, 0);
        cairo_arc(m_pContext, cut.x1 - radius, cut.y1 - radius, radius, 0, M_PI / 2);
        cairo_arc(m_pContext, cut.x0 + radius, cut.y1 - radius, radius, M_PI / 2, M_PI);
        cairo_arc(m_pContext, cut.x0 + radius, cut.y0 + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(m_pContext);
    } else {
        cairo_rectangle(m_pContext, cut.x0, cut.y0, width, height);
    }
    cairo_set_source_rgba(m_pContext, plaque.colour.red, plaque.colour.green, plaque.colour.blue,
                          std::min(plaque.opacity, 1.0));
    cairo_fill(m_pContext);
    cairo_restore(m_pContext);
}

// Each box is a segment from its first corner to its second. One stroke paints them all, and butt
// caps end the lines exactly at their points.
void Canvas::Hairlines(const std::vector<Box> &lines, double width) {
    if (lines.empty())
        return;
    cairo_save(m_pContext);
    cairo_new_path(m_pContext);
    for (const Box &line : lines) {
        cairo_move_to(m_pContext, line.x0, line.y0);
        cairo_line_to(m_pContext, line.x1, line.y1);
    }
    cairo_set_source_rgb(m_pContext, 0, 0, 0);
    cairo_set_line_width(m_pContext, width);
    cairo_set_line_cap(m_pContext, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(m_pContext);
    cairo_restore(m_pContext);
}

void Canvas::CrossedFrame(const Box &frame) {
    const Box cut = Bounded(frame);
    cairo_save(m_pContext);
    cairo_set_source_rgb(m_pContext, 0, 0, 0);
    cairo_set_line_width(m_pContext, 0.5);
    cairo_rectangle(m_pContext, cut.x0, cut.y0, cut.x1 - cut.x0, cut.y1 - cut.y0);
    // Each diagonal needs its own move, or a line would link it to the path before it.
    cairo_move_to(m_pContext, cut.x0, cut.y0);
    cairo_line_to(m_pContext, cut.x1, cut.y1);
    cairo_move_to(m_pContext, cut.x1, cut.y0);
    cairo_line_to(m_pContext, cut.x0, cut.y1);
    cairo_stroke(m_pContext);
    cairo_restore(m_pContext);
}

} // namespace render
