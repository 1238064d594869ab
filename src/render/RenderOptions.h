// What a rendering makes (the output format, the page, the resolution, the paper and the marks
// for cutting the parts out), what it may spend on a document it does not trust, and what it
// tells the person who asked for it: warnings about the document and, for -v, notes on what was
// done.
#pragma once

#include "platform/types.h"
#include "record/ReadLimits.h"

#include <cstddef>
#include <string>
#include <vector>

namespace render {

enum class Format { kPdf, kSvg, kPng };

// The resolutions a PNG may be drawn at, and the default.
const double kMinDpi = 1;
const double kMaxDpi = 2400;
const double kDefaultDpi = 150;

// The paper a page is printed on: the page's own size, or a paper its parts are placed on.
enum class Paper { kDocument, kA4, kLetter };

// The papers --paper names, upright, in points; the name is the option's value in any case.
const struct PaperSize {
    Paper paper;
    const char *name;
    double width, height;
} kPaperSizes[] = {
    {Paper::kA4, "A4", 595.276, 841.89},
    {Paper::kLetter, "letter", 612, 792},
};

const double kPointsPerMillimetre = 72 / 25.4;
// The most a picture may bleed past its part's edge, in millimetres (--bleed).
const double kMaxBleedMillimetres = 10;

// What the drawing of one page may cost, each a limit a user can raise (nel render's option in
// brackets): far more than any real design needs, so that a hostile document is drawn in time
// and memory in proportion to its size. What a page would draw past a budget is left out (a
// picture drawn as a crossed frame), with one warning a budget. The pages of a PDF, or of a
// drawing of every page, together have kDocumentPages times each budget.
struct PageBudget {
    // Pixels of the pictures decoded for a page (--max-pixels): 2^28, eleven pictures of 24
    // megapixels.
    uint64 pixels = uint64(1) << 28;
    // Shapes, picture frames, pictures and text lines drawn (--max-objects): Cairo's PDF and
    // SVG surfaces keep each as a command of about 1 KB until the page is written, and the union
    // of their boxes as a region, whose making takes time with the square of the boxes apart
    // (0.75 s for 5000).
    uint64 objects = 5000;
    // UTF-16 units of text drawn, combining marks included (--max-text).
    uint64 textUnits = 200000;
    // Distinct faces and sizes the texts are drawn in (--max-fonts).
    uint64 fonts = 64;
    // The area filled (shapes, outlines, pictures), in multiples of the page's area
    // (--max-fill).
    uint64 fillPages = 20;
};

// How many pages' budgets a whole PDF, or a drawing of every page, may use.
const uint64 kDocumentPages = 32;

// RenderOptions::page for an SVG or PNG of each page, every page an output of its own.
const int kEveryPage = 0;

struct RenderOptions {
    Format format = Format::kPdf;
    // The page an SVG or a PNG shows, from 1, or kEveryPage; a PDF holds every page.
    int page = 1;
    // Pixels per inch of a PNG; PDF and SVG are drawn in points. A PNG records it (pHYs).
    double dpi = kDefaultDpi;
    // The paper the pages are drawn on (--paper); the parts of a page centred on it.
    Paper paper = Paper::kDocument;
    // How far, in points, a picture at its part's edge is drawn past it (--bleed, in mm).
    double bleed = 0;
    // Hairlines at the corners of every part, outside it, to cut it out along (--no-crop-marks).
    bool cropMarks = true;
    // The reading of the document (--max-record, --max-ratio).
    RecordReadLimits limits = {kDefaultRecordLimit, kDefaultRatioLimit};
    PageBudget budget;
    // The name of the picture records that hold the project's cover, which the tool that
    // imported the document knows (src/filter/Placeholders.h); empty: none. A cover that prints
    // below the resolution that prints sharp is a warning, any other picture a note.
    std::u16string coverName;
};

// Where the output's bytes go. A PDF, or the one page of an SVG or PNG, is one output. An SVG
// or PNG of kEveryPage is one output a page, in the order of the pages, each complete before the
// next begins: BeginPage comes before the first byte of each, so that a sink can give every page
// a file of its own; the rendering reads the document once for all of them.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // The output of page (from 1) of a drawing of every page begins; the bytes before it were
    // the whole output of the page before. False stops the rendering.
    virtual bool BeginPage(int page) = 0;
    virtual bool Write(const unsigned char *data, size_t size) = 0;
};

struct RenderReport {
    // Things in the document that were not drawn as the records say, one sentence each.
    std::vector<std::string> warnings;
    // What was done in a way the person may want to know: substituted fonts, records passed
    // over.
    std::vector<std::string> notes;
};

} // namespace render
