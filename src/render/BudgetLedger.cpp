// Each budget is kept twice: for the page being drawn and for the document, which has
// kDocumentPages times the page's. A record that does not fit either is left out whole.
#include "render/BudgetLedger.h"

#include "render/Figures.h"

#include <algorithm>

namespace render {

namespace {

// How the warning of a budget names what it left out and what the budget is.
struct Wording {
    const char *leftOut;   // "1 picture drawn as a crossed frame"
    const char *leftOuts;  // "16 pictures drawn as crossed frames"
    const char *pageVerb;  // "a page decodes at most ..."
    const char *pagesVerb; // "a document's pages decode at most ... together"
    const char *unit;      // "... pixels of pictures"
    const char *option;    // "(--max-pixels N raises it)"
};

const Wording kWordings[] = {
    {"picture drawn as a crossed frame", "pictures drawn as crossed frames", "decodes", "decode",
     "pixels of pictures", "--max-pixels N"},
    {"shape, picture or line left out", "shapes, pictures or lines left out", "draws", "draw",
     "shapes, pictures and lines", "--max-objects N"},
    {"line left out", "lines left out", "draws", "draw", "units of text (combining marks included)",
     "--max-text N"},
    {"line left out", "lines left out", "draws texts in", "draw texts in", "faces and sizes",
     "--max-fonts N"},
    {"shape or picture left out", "shapes or pictures left out", "fills", "fill",
     "times a page's area", "--max-fill N"},
};

} // namespace

BudgetLedger::BudgetLedger(const PageBudget &budget) {
    Of(Budget::kPixels).limit = double(budget.pixels);
    Of(Budget::kObjects).limit = double(budget.objects);
    Of(Budget::kTextUnits).limit = double(budget.textUnits);
    Of(Budget::kFonts).limit = double(budget.fonts);
    Of(Budget::kFill).limit = double(budget.fillPages);
}

double BudgetLedger::Room(Budget budget) const {
    const Account &account = Of(budget);
    return std::min(account.limit - account.page,
                    account.limit * kDocumentPages - account.document);
}

void BudgetLedger::LeftOut(Budget budget, int32 record) {
    Account &account = Of(budget);
    if (account.leftOut++ == 0)
        account.firstLeftOut = record;
    if (account.limit * kDocumentPages - account.document < account.limit - account.page)
        account.byDocument = true;
}

bool BudgetLedger::Spend(std::initializer_list<Cost> costs, int32 record) {
    for (const Cost &cost : costs) {
        if (cost.amount > Room(cost.budget)) {
            LeftOut(cost.budget, record);
            return false;
        }
    }
    for (const Cost &cost : costs) {
        Account &account = Of(cost.budget);
        account.page += cost.amount;
        account.document += cost.amount;
    }
    return true;
}

double BudgetLedger::FontCost(const std::string &face, uint32 size) const {
    return m_pageFonts.count({face, size}) != 0 ? 0 : 1;
}

void BudgetLedger::UseFont(const std::string &face, uint32 size) {
    m_pageFonts.insert({face, size});
}

void BudgetLedger::EndPage(int page, std::vector<std::string> *warnings) {
    for (size_t i = 0; i < sizeof m_accounts / sizeof m_accounts[0]; ++i) {
        Account &account = m_accounts[i];
        if (account.leftOut > 0) {
            const Wording &wording = kWordings[i];
            const std::string limit =
                account.byDocument
                    ? std::string("a document's pages ") + wording.pagesVerb + " at most " +
                          Number(account.limit * kDocumentPages) + " " + wording.unit +
                          " together, " + Number(double(kDocumentPages)) + " pages' budget"
                    : std::string("a page ") + wording.pageVerb + " at most " +
                          Number(account.limit) + " " + wording.unit;
            warnings->push_back("page " + std::to_string(page) + ": " +
                                std::to_string(account.leftOut) + " " +
                                (account.leftOut == 1 ? wording.leftOut : wording.leftOuts) +
                                ", the first at record " + std::to_string(account.firstLeftOut) +
                                ": " + limit + " (" + wording.option + " raises it)");
        }
        account.page = 0;
        account.leftOut = 0;
        account.byDocument = false;
    }
    m_pageFonts.clear();
}

} // namespace render
