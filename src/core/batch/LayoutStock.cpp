/*
 * Turns a layout's records and the line spans of its joined program into the boards and stringers
 * a simulated cut works on. The material is chosen first, since it gives the boards their width,
 * thickness and skin; boards are then made as the running records need them, and each stringer
 * refers to its board by index. A layout without a usable fixture or material yields a stock with
 * no boards, which callers have to expect. Marking boards with a single head is a separate pass
 * over a finished stock.
 */
#include "batch/LayoutStock.h"

#include "shared/PageSession.h"
#include "shared/PageStock.h"
#include "util/CText.h"
#include "util/IndexIn.h"

#include <optional>

namespace torvelix {

int LayoutMaterial(const PageSession& session, const std::vector<BatchRecord>& layout)
{
    bool box = false;
    bool miterRise = false;
    // The whole layout is read before choosing, so a box record decides the material even when
    // miter rise records stand ahead of it.
    for (const BatchRecord& record : layout) {
        box = box || (record.runFlag == kRunFlagRun && record.cutType == kBatchBox);
        miterRise = miterRise || (record.runFlag == kRunFlagRun && record.cutType == kBatchMiterRise);
    }
    return box ? session.pages.box.material : miterRise ? session.pages.miterRise.material : -1;
}

CutStock LayoutStock(const PageSession& session, const std::vector<BatchRecord>& layout,
                     const std::vector<JoinedSpan>& spans, int fixture, std::vector<LayoutStockStringer>* stringers)
{
    // Cleared ahead of the early returns, so the list matches the stock even when that comes back
    // empty.
    if (stringers)
        stringers->clear();
    CutStock stock;
    const StringerSettings& settings = session.stringer;
    if (layout.empty() || fixture < 0 || static_cast<size_t>(fixture) >= settings.fixtures.size())
        return stock;
    auto materialOf = [&](int index) -> const Material* {
        return IndexIn(index, settings.materials.size())
                   ? &settings.materials[static_cast<size_t>(index)]
                   : nullptr;
    };
    const int materialIndex = LayoutMaterial(session, layout);
    const Material* material = materialOf(materialIndex);
    if (!material)
        return stock;
    const Fixture& f = settings.fixtures[static_cast<size_t>(fixture)];
    const double width = material->width;
    // The board of the X side lies from fixture X up, the U side's below fixture U: a
    // pair's two boards, or the one side a single stringer of its kind is laid on (a left
    // box stringer and a right miter-rise one on the X side).
    int board[2] = {-1, -1}; // [0] the X side, [1] the U side
    // Makes a side's board at its first use and returns the same index afterwards, so the U side's
    // board is index 0 when the first stringer lies there.
    auto boardOf = [&](int side) {
        if (board[side] < 0) {
            StockBoard b;
            b.x = side == 0 ? f.x : f.u - width;
            b.y = f.y;
            b.width = width;
            // The first record sets the length for both boards, even if it does not run: 16 feet
            // gives 192 inches.
            b.length = layout.front().boardLength * 12.0; // feet
            b.thickness = material->thickness;
            b.skin = material->skin;
            b.surface = side == 0 ? f.z : f.w;
            b.head = CheckHead::None;
            board[side] = static_cast<int>(stock.boards.size());
            stock.boards.push_back(b);
        }
        return board[side];
    };
    for (size_t r = 0; r < layout.size(); ++r) {
        const BatchRecord& record = layout[r];
        if (record.runFlag != kRunFlagRun)
            continue;
        std::vector<std::pair<int, int>> lines;
        // Spans name records by their place in the whole layout, so skipped records must still
        // count in r.
        for (const JoinedSpan& span : spans)
            if (span.record == static_cast<int>(r))
                lines.emplace_back(span.firstLine, span.endLine);
        if (lines.empty())
            continue;
        const std::string name = record.job.empty() || record.job == "*" ? CFormat("%zu", r + 1) : record.job;
        auto add = [&](int side, CheckHead head) {
            StockStringer s;
            s.board = boardOf(side);
            s.lines = lines;
            s.head = head;
            s.name = name;
            stock.stringers.push_back(std::move(s));
            if (stringers)
                stringers->push_back({static_cast<int>(r), side == 1});
        };
        if (record.stringerType == 0) {
            add(0, CheckHead::Z);
            add(1, CheckHead::W);
        } else {
            const bool left = record.stringerType == 1;
            // Type 1 goes to the X side for a box record but to the U side for a miter rise one.
            const bool xSide = record.cutType == kBatchMiterRise ? !left : left;
            add(xSide ? 0 : 1, CheckHead::None);
        }
    }
    AddShopStock(session, stock);
    return stock;
}

CutStock WithBoardHeads(CutStock stock)
{
    for (size_t b = 0; b < stock.boards.size(); ++b) {
        std::optional<CheckHead> only;
        bool one = true;
        for (const StockStringer& s : stock.stringers) {
            if (s.board != static_cast<int>(b))
                continue;
            // Once cleared, the flag stays cleared: Z then Z names the board Z, while Z then None,
            // in either order, leaves its head as it was.
            if (s.head == CheckHead::None || (only && *only != s.head))
                one = false;
            only = s.head;
        }
        if (one && only)
            stock.boards[b].head = *only;
    }
    return stock;
}

} // namespace torvelix
