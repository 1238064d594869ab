// Helpers of the renderer's tests: documents from the nel text form in a scratch folder, JPEG
// pictures of known colours, a rendering into memory, and the pixels of a rendered PNG.
#pragma once

#include "common/ScratchFolder.h"
#include "render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rendertest {

struct Rgb {
    int red, green, blue;
};

// The colours the documents of the tests are drawn in: a frame's fill, the two halves of a
// picture (JpegOfTwoHalves), and the paper.
const Rgb kFill = {200, 30, 40};
const Rgb kLeft = {20, 40, 230};
const Rgb kRight = {30, 190, 60};
const Rgb kWhite = {255, 255, 255};

// A picture of width x height pixels: the left half in left, the right half in right; in RGB,
// or in CMYK stored inverted, as Adobe's programs store it (with the Adobe marker).
std::string JpegOfTwoHalves(int width, int height, Rgb left, Rgb right, bool cmyk = false);
// A JPEG of 16 x 16 pixels whose frame header declares width x height: the decoder takes it and
// pads the picture past its few blocks of data, with a warning.
std::string JpegDeclaring(int width, int height);
// A grey progressive JPEG of width x height pixels of the given number of scans, each a first
// scan of the DC coefficients of the whole picture, one byte of data each.
std::string ProgressiveJpeg(int width, int height, int scans);

struct Rendering {
    bool done = false;
    std::string error;
    std::string bytes;
    // Of a drawing of every page: each page's output, in the order BeginPage opened them.
    std::vector<std::string> pages;
    render::RenderReport report;
};

// A scratch folder for one test's document and pictures.
class Scratch : public testsupport::ScratchFolder {
public:
    // The nel text built into a document in the folder (its file fields are found there);
    // the document's path. A text that does not build fails the test.
    std::string Build(const std::string &text, const std::string &name = "doc.nel") const;
};

Rendering Render(const std::string &path, const render::RenderOptions &options);
Rendering RenderAs(const std::string &path, render::Format format, int page = 1, double dpi = 72);

// A decoded PNG: its size and pixels.
class Image {
public:
    explicit Image(const std::string &png);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Rgb At(int x, int y) const;
    // Whether any pixel of the box is darker than half grey.
    bool HasInk(int x0, int y0, int x1, int y1) const;
    // Whether every pixel of the box is white, the paper's colour.
    bool Blank(int x0, int y0, int x1, int y1) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels;
};

// Every warning (or note) joined, one a line, for messages and substring checks.
std::string Joined(const std::vector<std::string> &lines);

// The header record of the tests' documents, in the nel text form.
extern const char kDocumentHeader[];
// A document of the header, the pages' records (nel text form) and its end.
std::string Document(const std::string &pages);

// Whether each channel of a is within tolerance of b's.
bool Near(const Rgb &a, const Rgb &b, int tolerance);
// A colour as "red,green,blue", for failure messages.
std::string Shown(const Rgb &colour);

} // namespace rendertest
