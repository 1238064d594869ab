// The budgets of a rendering (RenderOptions.h, PageBudget) as the design reader spends them: what
// the page being drawn and the document have left, and what was left out past them, for the one
// warning each budget gives at the end of a page that went past it.
#pragma once

#include "platform/types.h"
#include "render/RenderOptions.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace render {

enum class Budget { kPixels, kObjects, kTextUnits, kFonts, kFill };

struct Cost {
    Budget budget;
    double amount;
};

class BudgetLedger {
public:
    explicit BudgetLedger(const PageBudget &budget);

    // Takes every cost from its budget when all of them fit, for the record; otherwise takes
    // none and counts the record as left out by the first budget it does not fit.
    bool Spend(std::initializer_list<Cost> costs, int32 record);
    // What the budget has left on this page (and in the document).
    double Room(Budget budget) const;
    // Counts the record as left out by the budget.
    void LeftOut(Budget budget, int32 record);
    // The cost in fonts of drawing a line in this face and size: 1 for the first on the page.
    double FontCost(const std::string &face, uint32 size) const;
    void UseFont(const std::string &face, uint32 size);

    // Ends the page: one warning for each budget that left something out ("page N: ..."); the
    // page's budgets are whole again.
    void EndPage(int page, std::vector<std::string> *warnings);

private:
    struct Account {
        double limit = 0;
        double page = 0;
        double document = 0;
        uint64 leftOut = 0;
        int32 firstLeftOut = 0;
        bool byDocument = false; // the document's budget, not the page's, was spent
    };

    Account &Of(Budget budget) { return m_accounts[int(budget)]; }
    const Account &Of(Budget budget) const { return m_accounts[int(budget)]; }

    Account m_accounts[5];
    std::set<std::pair<std::string, uint32>> m_pageFonts;
};

} // namespace render
