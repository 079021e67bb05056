#pragma once
// The stock a batch layout's joined program cuts: the layout's board (or a pair's two)
// at the fixture, as long as the layout's board length, and each record's stringer on it
// by the program lines of its files.

#include "batch/BatchGenerate.h"
#include "check/CutSimulation.h"

#include <vector>

namespace torvelix {

struct PageSession;

// The material of the layout's board: the Box page's where a box stringer runs, else the
// Miter Rise page's (the generators cut each kind for its page's material); -1 when no
// stringer runs.
int LayoutMaterial(const PageSession& session, const std::vector<BatchRecord>& layout);

// Where each stringer of the stock comes from: its record's index in the layout, and the
// side of the fixture its board lies on (the U side: below fixture U).
struct LayoutStockStringer {
    int record = 0;
    bool uSide = false;
};

// With stringers given, it is filled with one entry for each of the stock's stringers.
CutStock LayoutStock(const PageSession& session, const std::vector<BatchRecord>& layout,
                     const std::vector<JoinedSpan>& spans, int fixture,
                     std::vector<LayoutStockStringer>* stringers = nullptr);

// The stock with each board that one head alone cuts (a pair's: the X side's the Z
// head's, the U side's the W head's) named as that head's, as the two-settings plan
// reads the boards: it places each head's registration hole on that head's board. A
// board that holds a stringer either head may cut stays either head's.
CutStock WithBoardHeads(CutStock stock);

} // namespace torvelix
