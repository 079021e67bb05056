#include "check/CutSimulator.h"

#include "check/ParallelFor.h"
#include "util/CText.h"

#include <algorithm>
#include <map>

namespace torvelix::sim {

size_t CutSimulator::countPieces(const std::vector<Paths>& found)
{
    size_t n = 0;
    for (const Paths& piece : found)
        n += area(piece) > kPieceArea;
    return n;
}

// A through cut of the stringer that comes in from the board's edge and separates
// nothing (the board falls into as many pieces without it) stops short: the
// stringer stays joined to the wood around its end. (A hole inside the board
// separates nothing by design and is not asked about.)
//
// Asked around the cut alone (its box grown by kDanglingWindow, on the board): a cut
// that separates the board separates that window too, and one that stops short is
// walked around there. A layout of hundreds of stringers stays linear.
bool CutSimulator::hasDanglingCut(size_t b, const Paths& own, Box& where) const
{
    const Box board = boxOf({m_boardRects[b]});
    const cInt edge = toUnits(kWoodTolerance);
    for (const Paths& cut : pieces(intersect(own, {m_boardRects[b]}))) {
        if (area(cut) <= kPieceArea)
            continue;
        const Box box = boxOf(cut);
        const bool fromEdge = box.minX <= board.minX + edge || box.maxX >= board.maxX - edge
            || box.minY <= board.minY + edge || box.maxY >= board.maxY - edge;
        if (!fromEdge)
            continue;
        Box around = box;
        around.grow(toUnits(kDanglingWindow));
        const Paths window = intersect({m_boardRects[b]}, {rectangle(toInches(around.minX), toInches(around.minY),
                                                                    toInches(around.maxX), toInches(around.maxY))});
        // The rings of the board's through cuts near the window (a hole meeting it lies
        // in a ring that meets it too).
        Paths near;
        for (const Path& ring : m_through[b]) {
            Box ringBox;
            for (const IntPoint& p : ring)
                ringBox.add(p);
            if (ringBox.meets(around))
                near.push_back(ring);
        }
        const Paths through = intersect(near, window);
        const size_t with = countPieces(pieces(subtract(window, through)));
        const size_t without = countPieces(pieces(subtract(window, subtract(through, cut))));
        if (with == without) {
            where = box;
            return true;
        }
    }
    return false;
}

namespace {

// One stringer's finish, worked out on its own (on any core) before its findings are told
// in the stringers' order.
struct StringerFinish {
    int firstLine = 0;
    int beyondLine = 0; // the first cut past the board's far end
    int beyondHead = 0;
    int openLine = 0;   // the first cut of a through cut that stops short
    Paths cuts;         // its through cuts
    Paths span;         // the box they reach
    Paths spanOnBoard;  // that box on the board
    Paths outline;
    bool closed = false;
    bool beyond = false; // cut beyond its board's end
};

} // namespace

void CutSimulator::finishStringers(const std::vector<double>& throughDepth)
{
    // Each stringer's cuts, in program order.
    std::vector<std::vector<const Cut*>> cutsOf(m_stringers.size());
    for (const Cut& cut : m_cuts)
        if (cut.stringer >= 0)
            cutsOf[static_cast<size_t>(cut.stringer)].push_back(&cut);
    // Each stringer's through cuts, on the machine's cores: independent polygon work.
    std::vector<StringerFinish> work(m_stringers.size());
    ParallelFor(m_stringers.size(), [&](size_t i) {
        StringerFinish& w = work[i];
        const size_t b = static_cast<size_t>(m_stringers[i].board);
        const StockBoard& board = m_stock.boards[b];
        std::map<double, Paths> through;
        for (const Cut* each : cutsOf[i]) {
            const Cut& cut = *each;
            if (w.firstLine == 0)
                w.firstLine = cut.firstLine;
            if (toInches(cut.depth) <= throughDepth[b])
                through[cut.radius].push_back(cut.path);
            // A through cut whose bit clears the board's far end altogether, while the
            // stringer's piece runs out at that end (below): the cut that should end the
            // stringer is made in the air, the stringer is longer than its board. (Lead-ins
            // and run-outs in the air beside a board are no fault: the piece stops at its
            // own cut then.)
            Box centre;
            for (const IntPoint& p : cut.path)
                centre.add(p);
            const double reach = cut.radius + kTableCutTolerance;
            if (w.beyondLine == 0 && toInches(cut.depth) <= throughDepth[b]
                && toInches(centre.maxY) > board.y + board.length + reach) {
                w.beyondLine = cut.firstLine;
                w.beyondHead = cut.head;
            }
        }
        if (w.firstLine == 0)
            return; // nothing of the program cuts it
        for (const auto& [radius, paths] : through)
            w.cuts = w.cuts.empty() ? swept(paths, radius) : unite(w.cuts, swept(paths, radius));
        // Only through cuts on the board cut a stringer free; a program with none (a
        // housing alone) is not asked whether they close.
        if (!w.cuts.empty() && area(intersect(w.cuts, {m_boardRects[b]})) <= kPieceArea)
            w.cuts.clear();
        if (w.cuts.empty())
            return;
        const Box reach = boxOf(w.cuts);
        w.span = {rectangle(toInches(reach.minX), toInches(reach.minY), toInches(reach.maxX), toInches(reach.maxY))};
        w.spanOnBoard = intersect(w.span, {m_boardRects[b]});
    });
    // The pieces every through cut of a board leaves (a layout's stringers may share the
    // cut between them), for each board a stringer is cut free on.
    std::vector<BoardPieces> boardPieces(m_stock.boards.size());
    std::vector<char> piecesWanted(m_stock.boards.size(), 0);
    for (size_t i = 0; i < m_stringers.size(); ++i)
        if (!work[i].cuts.empty())
            piecesWanted[static_cast<size_t>(m_stringers[i].board)] = 1;
    ParallelFor(m_stock.boards.size(), [&](size_t b) {
        if (piecesWanted[b])
            boardPieces[b] = BoardPieces(pieces(subtract({m_boardRects[b]}, m_through[b])));
    });
    ParallelFor(m_stringers.size(), [&](size_t i) {
        StringerFinish& w = work[i];
        if (w.cuts.empty())
            return;
        const size_t b = static_cast<size_t>(m_stringers[i].board);
        const StockBoard& board = m_stock.boards[b];
        const BoardPieces& cutOut = boardPieces[b];
        // The stringer is the piece most within the reach of its through cuts; the
        // largest, when they only touch pieces (a single cut-off). A piece whose box
        // misses the reach has nothing within it.
        const Box spanBox = boxOf(w.span);
        double best = 0.0;
        for (size_t k = 0; k < cutOut.pieces.size(); ++k) {
            if (!cutOut.boxes[k].meets(spanBox))
                continue;
            const double inside = area(intersect(cutOut.pieces[k], w.span));
            if (inside > best) {
                best = inside;
                w.outline = cutOut.pieces[k];
            }
        }
        if (best <= kPieceArea && cutOut.biggest < cutOut.pieces.size())
            w.outline = cutOut.pieces[cutOut.biggest];
        const Box extent = boxOf(w.outline);
        const cInt edge = toUnits(kWoodTolerance);
        Box dangling;
        w.closed = !w.outline.empty() && !hasDanglingCut(b, w.cuts, dangling);
        // The warning names the first cut of the stringer that made the one stopping short.
        for (const Cut* cut : cutsOf[i])
            if (!dangling.empty() && cut->box.meets(dangling) && toInches(cut->depth) <= throughDepth[b]) {
                w.openLine = cut->firstLine;
                break;
            }
        w.beyond = w.beyondLine > 0 && !w.outline.empty() && extent.maxY >= toUnits(board.y + board.length) - edge;
    });
    // In the stringers' order: each one's finish and findings.
    std::vector<Paths> spans; // the reach of each stringer's own through cuts on its board
    std::vector<int> firstLines;
    for (size_t i = 0; i < m_stringers.size(); ++i) {
        StringerFinish& w = work[i];
        const StringerInfo& info = m_stringers[i];
        const size_t b = static_cast<size_t>(info.board);
        const StockBoard& board = m_stock.boards[b];
        FinishedStringer finished;
        finished.board = info.board;
        finished.name = info.name;
        if (w.firstLine == 0) {
            // Nothing of the program cuts it (a pair's side a single stringer leaves).
            finished.closed = true;
            m_result.stringers.push_back(std::move(finished));
            spans.emplace_back();
            firstLines.push_back(0);
            continue;
        }
        const std::string who = info.name.empty() ? CFormat("The stringer on board %zu", b + 1)
                                                  : CFormat("The stringer %s", info.name.c_str());
        const bool cutsFree = !w.cuts.empty();
        finished.closed = cutsFree && w.closed;
        if (w.beyond)
            add(CheckSeverity::Error, w.beyondLine, headOf(w.beyondHead),
                CFormat("%s is cut beyond the end of its board (Y %.3f to %.3f): it needs a longer board.",
                        who.c_str(), board.y, board.y + board.length));
        if (!finished.closed && cutsFree)
            add(CheckSeverity::Warning, w.openLine > 0 ? w.openLine : w.firstLine,
                headOf(board.head == CheckHead::W ? 1 : 0),
                CFormat("%s's through cuts do not close around it: it stays joined to the board.", who.c_str()));
        finished.outline = toRegion(w.outline);
        m_result.stringers.push_back(std::move(finished));
        spans.push_back(std::move(w.spanOnBoard));
        firstLines.push_back(w.firstLine);
    }
    // Two stringers of one board over each other: the board is cut twice. Neighbours share
    // at most the band of the cut between them; stringers placed over each other (stale
    // lengths) share most of the wood their through cuts reach.
    for (size_t j = 0; j < spans.size(); ++j) {
        for (size_t i = 0; i < j; ++i) {
            if (m_stringers[i].board != m_stringers[j].board || spans[i].empty() || spans[j].empty()
                || !boxOf(spans[i]).meets(boxOf(spans[j])))
                continue;
            const double shared = area(intersect(spans[i], spans[j]));
            if (shared <= kOverlapShare * std::min(area(spans[i]), area(spans[j])))
                continue;
            const auto named = [&](size_t k) {
                return m_stringers[k].name.empty() ? CFormat("stringer %zu", k + 1) : m_stringers[k].name;
            };
            add(CheckSeverity::Error, firstLines[j] > 0 ? firstLines[j] : 1,
                headOf(m_stock.boards[static_cast<size_t>(m_stringers[j].board)].head == CheckHead::W ? 1 : 0),
                CFormat("The stringers %s and %s overlap by %.3f sq in on the board: it is cut twice.",
                        named(i).c_str(), named(j).c_str(), shared));
            break;
        }
    }
}

} // namespace torvelix::sim
