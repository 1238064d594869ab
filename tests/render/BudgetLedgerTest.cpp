// The budgets of a page: what a page draws past one is left out, with one warning that names
// what and which budget; a PDF's pages together have 32 pages' budgets.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// A text object with one line of the text, in the face at the size.
std::string TextObject(int y, uint32_t size, const std::string &text) {
    // Makes nine records, the two ups included. The first object after the page's down record is
    // record 4, and the next ones are 13, 22, 31 and 40; the warnings name lines by these numbers.
    return "2100 i32 10000 " + std::to_string(y) + " i32 0\ndown\n4050 wtext \"DejaVu Sans\" u32 " +
           std::to_string(size) + "\n2200\ndown\n2201 wchars \"" + text + "\"\n2203\nup\nup\n";
}

std::string Repeated(const std::string &records, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += records;
    return all;
}

// One case lowers a single budget and leaves the others at their defaults, so the warning can come
// from that one alone.
struct BudgetCase {
    const char *name;
    std::string records; // of the first page, after its down record (record 3)
    // A pointer to member, so that the table can name the field the test is to set.
    uint64 render::PageBudget::*budget;
    uint64 value;
    // The whole expected text without its line end; empty when no warning may appear.
    const char *warning;
};

class PageBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PageBudgetTest, LeavesOutWhatPassesTheBudgetWithOneWarning) {
    const BudgetCase &budget = GetParam();
    Scratch scratch;
    const std::string path =
        scratch.Build(kDocumentHeader + std::string("4000 u32 200000 200000\ndown\n") +
                      budget.records + "up\neof\n");
    // One expected text serves all three formats, so what is left out must not depend on the
    // output.
    for (const render::Format format :
         {render::Format::kPdf, render::Format::kSvg, render::Format::kPng}) {
        render::RenderOptions options;
        options.format = format;
        options.dpi = 36;
        options.budget.*budget.budget = budget.value;
        const Rendering rendering = Render(path, options);
        ASSERT_TRUE(rendering.done) << rendering.error;
        const std::string warning = budget.warning;
        // The full text is compared, so a second warning fails the test as much as a missing one.
        EXPECT_EQ(Joined(rendering.report.warnings), warning.empty() ? "" : warning + "\n");
    }
}

// Where the record numbers come from: in the objects case record 4 sets the fill and 5 to 14 are
// rectangles, so 5 to 8 are drawn and 9 is the first left out. In the text case two lines use 20
// of 25 units and the third would make 30. In the fonts case the third object reuses size 10000,
// so record 31 is the first to need a third size. In the last case an outline covers about 800000
// * 1000, a fiftieth of the page; forty make 0.8 pages and stay within the budget of 1.
const BudgetCase kCases[] = {
    {"objects", "4030 u8 10 20 30\n" + Repeated("4020 i32 0 0 1000 1000 u32 100\n", 10),
     &render::PageBudget::objects, 4,
     "page 1: 6 shapes, pictures or lines left out, the first at record 9: a page draws at most "
     "4 shapes, pictures and lines (--max-objects N raises it)"},
    {"text units",
     TextObject(20000, 10000, "0123456789") + TextObject(40000, 10000, "0123456789") +
         TextObject(60000, 10000, "0123456789"),
     &render::PageBudget::textUnits, 25,
     "page 1: 1 line left out, the first at record 22: a page draws at most 25 units of text "
     "(combining marks included) (--max-text N raises it)"},
    {"fonts",
     TextObject(20000, 10000, "a") + TextObject(40000, 11000, "b") + TextObject(60000, 10000, "c") +
         TextObject(80000, 12000, "d") + TextObject(100000, 13000, "e"),
     &render::PageBudget::fonts, 2,
     "page 1: 2 lines left out, the first at record 31: a page draws texts in at most 2 faces "
     "and sizes (--max-fonts N raises it)"},
    {"fill", "4030 u8 10 20 30\n" + Repeated("4020 i32 0 0 200000 200000 u32 0\n", 5),
     &render::PageBudget::fillPages, 2,
     "page 1: 3 shapes or pictures left out, the first at record 7: a page fills at most 2 times "
     "a page's area (--max-fill N raises it)"},
    {"outlines fill their length times their width",
     Repeated("4020 i32 0 0 200000 200000 u32 1000\n", 40), &render::PageBudget::fillPages, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Budgets, PageBudgetTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BudgetCase> &info) {
                             // Test names may hold only letters, digits and underscores, so "text
                             // units" becomes text_units. The cast below keeps isalnum defined for
                             // negative char values.
                             std::string name;
                             for (const char *c = info.param.name; *c != 0; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(DocumentBudget, APdfsPagesTogetherHaveThirtyTwoPagesBudgets) {
    // Page N is records 6N - 4 to 6N + 1, its rectangles 6N - 2 to 6N.
    const std::string page =
        "4000 u32 100000 100000\ndown\n" + Repeated("4020 i32 0 0 1000 1000 u32 100\n", 3) + "up\n";
    Scratch scratch;
    const std::string path = scratch.Build(kDocumentHeader + Repeated(page, 34) + "eof\n");
    render::RenderOptions options;
    // Each page has exactly 3 rectangles, so no page passes its own budget. The first 32 pages use
    // up the 32 * 3 = 96 shapes of the document, and pages 33 and 34 get none.
    options.budget.objects = 3;
    const Rendering pdf = Render(path, options);
    ASSERT_TRUE(pdf.done) << pdf.error;
    std::string expected;
    // Page 33 has its first rectangle at record 6 * 33 - 2 = 196, page 34 at 202.
    for (int number : {33, 34})
        expected += "page " + std::to_string(number) +
                    ": 3 shapes, pictures or lines left out, the first at record " +
                    std::to_string(6 * number - 2) +
                    ": a document's pages draw at most 96 shapes, pictures and lines together, "
                    "32 pages' budget (--max-objects N raises it)\n";
    EXPECT_EQ(Joined(pdf.report.warnings), expected);
}

} // namespace
