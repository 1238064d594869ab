// The interpretation of design records: each content record the engine reads is taken in
// file order and drawn on the canvas as docs/nel-format.md ("Design records") says. State is
// kept per level (a down record opens one, an up record closes it): the fill colour, the font,
// the alignment and the look of texts in force, the part a record stands in, the text line
// being gathered.
// Nothing of a page is kept once it is drawn but where its parts are, until its crop marks
// are drawn at its end.
#pragma once

#include "platform/types.h"
#include "render/BudgetLedger.h"
#include "render/Canvas.h"
#include "render/MissingCharacters.h"
#include "render/PictureSharpness.h"
#include "render/RenderOptions.h"
#include "render/Sheet.h"
#include "render/TextFitter.h"
#include "render/TextSetter.h"
#include "render/TextUnits.h"

#include <map>
#include <string>
#include <vector>

class CNeltFileRecord;

namespace render {

class DesignReader {
public:
    // Draws on canvas. The sheets a first reading found (survey, one a page) place each page on
    // the paper and let a picture bleed where no other part lies beyond its part's edge; with
    // no canvas the reader draws nothing and finds them: Sheets(), each page placed, reading
    // stopped at a page whose parts do not fit on the paper.
    DesignReader(const RenderOptions &options, Canvas *canvas, RenderReport *report,
                 const std::vector<Sheet> *survey = nullptr);
    DesignReader(const DesignReader &) = delete;
    DesignReader &operator=(const DesignReader &) = delete;

    // Takes the next content record; false when the document cannot be drawn (Error says
    // why), and reading should stop.
    bool Take(CNeltFileRecord *record);
    // After the last record: ends the open page and writes the output; false with the reason.
    bool Finish();
    const std::string &Error() const { return m_sError; }
    const std::vector<Sheet> &Sheets() const { return m_sheets; }

private:
    enum class Kind { kDocument, kPage, kGroup, kFrame, kText, kLine, kOther };

    struct Style {
        bool hasFill = false;
        Colour fill = {0, 0, 0};
        std::string face;
        uint32 size = 12000;
        Alignment alignment = Alignment::kLeft;
        Colour text = {0, 0, 0};
        TextEdge edge;
        Plaque plaque;
        // A text box in force: the text objects after it are fitted to it.
        bool boxed = false;
        FitRule fit;
    };

    // What a down record opens: the record before it.
    struct Opener {
        Kind kind = Kind::kOther;
        Box box = {0, 0, 0, 0};
        double x = 0, y = 0, rotation = 0, offset = 0;
        int32 record = 0;
        int number = 0;   // of a part on its page, from 1
        std::string name; // of a part, as the document names it
        FrameCut cut;     // of a picture frame
    };

    // A cut line (an outline with no fill in force) of a part, drawn when the part ends.
    struct CutLine {
        bool ellipse = false;
        Box box = {0, 0, 0, 0};
        double width = 0;
    };

    struct Level {
        Kind kind;
        Style style;
        Opener opener;
        // The innermost part (group) this level is in.
        bool inPart = false;
        Box part = {0, 0, 0, 0};
        int32 partRecord = 0;
        int partNumber = 0;
        std::string partName;
        // A boxed text object's lines, kept until it can be fitted; a part's boxed texts, kept
        // until the part ends (a table's columns are fitted together).
        bool boxed = false;
        BoxedText boxedText;
        std::vector<BoxedText> partTexts;
        // A part's cut lines, drawn over its pictures and under its boxed texts.
        std::vector<CutLine> cutLines;
        // A text object's lines: how many, the last one's baseline offset, how many of them
        // start outside the part's box; whether a font size it cannot draw was named.
        uint64 lines = 0;
        double lastOffset = 0;
        uint64 overflowing = 0;
        bool warnedSize = false;
        // The plaque a text object stands on (the one in force at its record), its lines kept
        // to be drawn on it when it ends, the characters of its lines no face has.
        Plaque plaque;
        std::vector<DrawnLine> plaqued;
        MissingCharacters missing;
    };

    Level &Current() { return m_levels.back(); }
    bool Drawing() const { return m_bPageOpen && m_bPageDrawn; }
    // Whether the output shows the page read last: a PDF or a drawing of every page each page,
    // an SVG or PNG of one page that one.
    bool Wanted() const {
        return m_options.format == Format::kPdf || m_options.page == kEveryPage ||
               m_nPages == m_options.page;
    }
    void Warn(const std::string &text);
    void PassOver(uint32 tag);
    // The record's body holds at least size bytes; otherwise a warning and false.
    bool BodyHolds(CNeltFileRecord *record, uint32 size, const char *what);
    // The innermost part's level, or null outside every part.
    Level *PartLevel();
    // Where a part (or a level of no part) is, for the messages: "the front cover", "page 2,
    // part 1", "page 2".
    std::string PlaceOf(const Level &part) const;
    // Draws an outline now, or, in a part with no fill in force, keeps it for the part's end.
    void Outline(const CutLine &line, bool filled);
    void DrawCutLines(const std::vector<CutLine> &lines);
    // True when the box stays where Cairo's coordinates hold an ellipse in it.
    bool WithinReach(const Box &box) const;
    // The share of the page a shape in the box covers: the box when filled, else its outline.
    double Covered(const Box &box, bool filled, double lineWidth) const;

    bool Down();
    bool Up();
    bool BeginPage(CNeltFileRecord *record);
    bool EndPage();
    void Group(CNeltFileRecord *record);
    void Rectangle(CNeltFileRecord *record);
    void Ellipse(CNeltFileRecord *record);
    void FillColour(CNeltFileRecord *record);
    void PictureFrame(CNeltFileRecord *record);
    void Picture(CNeltFileRecord *record);
    void Font(CNeltFileRecord *record);
    void AlignmentRecord(CNeltFileRecord *record);
    void TextBox(CNeltFileRecord *record);
    void TextColour(CNeltFileRecord *record);
    void TextPlaque(CNeltFileRecord *record);
    void TextEdgeRecord(CNeltFileRecord *record);
    void TextObject(CNeltFileRecord *record);
    void TextLine(CNeltFileRecord *record);
    void Text(CNeltFileRecord *record);
    // Draws the line gathered in the current line level, once.
    void DrawLine();
    void EndText(Level &text);
    // Fits the boxed texts of a part (or of no part) and draws them.
    void DrawBoxed(const std::vector<BoxedText> &texts, const Level &part);
    // Draws the lines of one block on its plaque, the plaque paid for here, the lines already.
    void DrawBlock(const std::vector<const DrawnLine *> &lines, const Plaque &plaque,
                   MissingCharacters *missing);

    RenderOptions m_options;
    Canvas *m_pCanvas;
    RenderReport *m_pReport;
    TextSetter m_textSetter;
    std::string m_sError;

    std::vector<Level> m_levels;
    // Levels below the deepest one kept: counted only, their records passed over.
    uint64 m_nDeeper = 0;
    Opener m_pending;
    int32 m_nRecord = 0;

    int m_nPages = 0;
    bool m_bPageOpen = false;
    bool m_bPageDrawn = false;
    int m_nParts = 0;
    // The page's parts as read so far, and as the first reading found them (null: none).
    Sheet m_sheet;
    const std::vector<Sheet> *m_pSurvey;
    const Sheet *m_pSurveyed = nullptr;
    // Without a canvas: every page's, placed.
    std::vector<Sheet> m_sheets;

    // The line being gathered: its UTF-16 units, whether it was drawn.
    std::u16string m_line;
    bool m_bLineDrawn = true;

    BudgetLedger m_budget;
    TextUnits m_text;
    PictureSharpness m_sharpness;

    std::map<uint32, uint64> m_passedOver;
    uint64 m_nOtherTagsPassed = 0;
    size_t m_nWarnings = 0;
};

} // namespace render
