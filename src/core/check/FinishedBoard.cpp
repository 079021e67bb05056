#include "check/CutSimulator.h"

#include "check/ParallelFor.h"

#include <algorithm>
#include <map>

namespace torvelix::sim {

void CutSimulator::finish()
{
    // Every depth's region, united over the bits that cut there.
    std::map<int64_t, std::map<double, Paths>> byDepth;
    for (const Cut& cut : m_cuts)
        byDepth[cut.depth][cut.radius].push_back(cut.path);

    std::vector<double> throughDepth;
    for (const StockBoard& board : m_stock.boards) {
        FinishedBoard finished;
        finished.stock = board;
        m_result.boards.push_back(std::move(finished));
        throughDepth.push_back(board.surface + board.skin + kWoodTolerance);
    }
    // The depths in order, deepest first; each names its level among the distinct ones (a
    // cut-off made in passes cuts the same paths at each depth: one region for all).
    std::vector<const std::map<double, Paths>*> distinct;
    std::vector<std::pair<double, size_t>> depths; // inches, index into distinct
    for (const auto& [key, radii] : byDepth) {
        size_t u = 0;
        while (u < distinct.size() && *distinct[u] != radii)
            ++u;
        if (u == distinct.size())
            distinct.push_back(&radii);
        depths.emplace_back(toInches(key), u);
    }
    // Each distinct level, and where it lies on each board (the boards it reaches down to
    // below their tops), on the machine's cores: independent polygon work.
    const size_t boards = m_stock.boards.size();
    std::vector<char> wanted(distinct.size() * boards, 0);
    for (const auto& [depth, u] : depths)
        for (size_t b = 0; b < boards; ++b)
            if (depth < m_stock.boards[b].surface + m_stock.boards[b].thickness - kWoodTolerance)
                wanted[u * boards + b] = 1;
    // A level of many paths over several boards is swept board by board, each from the
    // paths that reach its board: the same region on each board, in a fraction of the
    // time (the polygon library's union slows with the square of a ring's size). A few
    // paths are swept together, as the drawings always were.
    std::vector<char> byBoard(distinct.size(), 0);
    for (size_t u = 0; u < distinct.size(); ++u) {
        size_t paths = 0;
        for (const auto& [radius, list] : *distinct[u])
            paths += list.size();
        byBoard[u] = boards > 1 && paths >= m_boardSweptPaths;
    }
    std::vector<Paths> levels(distinct.size());
    std::vector<Paths> within(distinct.size() * boards);
    std::vector<size_t> sweeps; // u * (boards + 1) + b, b == boards for the whole level
    for (size_t u = 0; u < distinct.size(); ++u) {
        if (!byBoard[u])
            sweeps.push_back(u * (boards + 1) + boards);
        else
            for (size_t b = 0; b < boards; ++b)
                if (wanted[u * boards + b])
                    sweeps.push_back(u * (boards + 1) + b);
    }
    ParallelFor(sweeps.size(), [&](size_t k) {
        const size_t u = sweeps[k] / (boards + 1);
        const size_t b = sweeps[k] % (boards + 1);
        if (b == boards) {
            Paths level;
            for (const auto& [radius, paths] : *distinct[u])
                level = level.empty() ? swept(paths, radius) : unite(level, swept(paths, radius));
            levels[u] = std::move(level);
            return;
        }
        const Box board = boxOf({m_boardRects[b]});
        Paths level;
        for (const auto& [radius, paths] : *distinct[u]) {
            Paths reaching; // the paths whose swept region can meet the board
            for (const Path& path : paths) {
                Box box = boxOf({path});
                box.grow(toUnits(radius) + 1);
                if (box.meets(board))
                    reaching.push_back(path);
            }
            if (reaching.empty())
                continue;
            level = level.empty() ? swept(reaching, radius) : unite(level, swept(reaching, radius));
        }
        const Box box = boxOf(level);
        const bool inside = box.minX >= board.minX && box.maxX <= board.maxX && box.minY >= board.minY
            && box.maxY <= board.maxY;
        within[u * boards + b] = inside ? std::move(level) : intersect(level, {m_boardRects[b]});
    });
    ParallelFor(within.size(), [&](size_t k) {
        if (wanted[k] && !byBoard[k / boards])
            within[k] = intersect(levels[k / boards], {m_boardRects[k % boards]});
    });
    std::vector<Paths>().swap(levels); // what lies on the boards is all that is needed now
    // Board by board, deepest first: what each depth adds to what the deeper ones took.
    m_through.assign(boards, Paths());
    ParallelFor(boards, [&](size_t b) {
        const StockBoard& board = m_stock.boards[b];
        const double top = board.surface + board.thickness;
        Paths reached; // cut to this depth or deeper, within the board
        FinishedBoard& finished = m_result.boards[b];
        for (const auto& [depth, u] : depths) {
            if (depth >= top - kWoodTolerance)
                continue;
            const Paths& here = within[u * boards + b];
            if (here.empty())
                continue;
            Paths now = reached.empty() ? here : unite(reached, here);
            const Paths fresh = reached.empty() ? here : subtract(now, reached);
            const double a = area(fresh);
            reached = std::move(now);
            if (depth <= throughDepth[b])
                m_through[b] = reached; // the deepest through depth so far holds all
            if (a <= kSliver)
                continue;
            finished.depths.push_back({depth, toRegion(fresh), a});
            finished.removedVolume += a * (top - std::max(depth, board.surface));
        }
    });
    for (size_t b = 0; b < m_result.boards.size(); ++b)
        m_result.boards[b].through = toRegion(m_through[b]);
    for (FinishedBoard& finished : m_result.boards) {
        std::reverse(finished.depths.begin(), finished.depths.end()); // shallowest first
        finished.cutThroughArea = std::max(0.0, RegionArea(finished.through));
        m_result.removedVolume += finished.removedVolume;
        m_result.cutThroughArea += finished.cutThroughArea;
    }
    finishStringers(throughDepth);
}

} // namespace torvelix::sim
