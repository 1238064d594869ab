// Texts that must stay in a box (docs/nel-format.md, "Texts in boxes"), laid out at draw time:
// a single text wraps at word boundaries into the lines its box allows and shrinks down to its
// floor; the columns of a table (the text objects of one part under one table box holding the
// same number of lines) share one size, keep their rows in line, shrink to the box's height and
// flow into column blocks side by side below the floor. What does not fit at the floor ends in
// an ellipsis. A text on a plaque is fitted to its box less the plaque's padding, so that the
// plaque stays in the box. The fitter only places lines; the design reader pays for them and
// draws them, each block of them on its plaque.
#pragma once

#include "platform/types.h"
#include "render/Canvas.h"
#include "render/TextSetter.h"

#include <string>
#include <vector>

namespace render {

// What a text box record says of the text objects after it.
struct FitRule {
    Box box = {0, 0, 0, 0}; // on the page, in points
    unsigned lines = 1;     // the most lines a single text wraps into
    double floor = 4;       // the smallest size, in points
    bool table = false;     // a column of its part's table
    std::string name;       // what a person calls the text ("title"); may be empty
};

// One line of a boxed text as the document gives it.
struct TemplateLine {
    std::string text; // UTF-8, as drawn
    std::string face;
    double size;   // points
    double offset; // of its baseline below the first line's, in points
    Alignment alignment;
};

struct BoxedText {
    int32 record = 0; // of the text object
    double x = 0, y = 0, rotation = 0;
    Colour colour = {0, 0, 0};
    TextEdge edge;
    Plaque plaque;
    FitRule rule;
    std::vector<TemplateLine> lines;
};

// Lines drawn together on one plaque: a text, or a column block of a table.
struct TextBlock {
    std::string subject; // what the messages call the text ("the front cover's title")
    Plaque plaque;
};

struct FittedLines {
    std::vector<DrawnLine> lines; // each in one of the blocks, by its index
    std::vector<TextBlock> blocks;
    std::vector<std::string> warnings;
    std::vector<std::string> notes;
};

class TextFitter {
public:
    TextFitter(TextSetter *setter, cairo_t *context) : m_pSetter(setter), m_pContext(context) {}

    // Places the texts of one part; part names it for the messages ("the inlay", or "page 2,
    // part 1" when the document names it not).
    void Fit(const std::vector<BoxedText> &texts, const std::string &part, FittedLines *out);

private:
    // The box in the text's own axes about its anchor: s along its lines, t across them.
    struct Frame {
        double s0, t0, s1, t1;
    };

    void FitSingle(const BoxedText &text, const std::string &subject, FittedLines *out);
    void FitTable(const std::vector<const BoxedText *> &columns, const std::string &subject,
                  FittedLines *out);
    static Frame FrameOf(const BoxedText &text);
    static DrawnLine Placed(const BoxedText &text, const TemplateLine &line, double s, double t,
                            double scale, double offset);
    // Begins a block of the text's lines; its index.
    static size_t Block(const BoxedText &text, const std::string &subject, FittedLines *out);

    TextSetter *m_pSetter;
    cairo_t *m_pContext;
};

} // namespace render
