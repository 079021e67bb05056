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
    std::vector<Box> boardBoxes;
    for (const Path& rect : m_boardRects)
        boardBoxes.push_back(boxOf({rect}));
    std::vector<char> wanted(distinct.size() * boards, 0);
    for (const auto& [depth, u] : depths)
        for (size_t b = 0; b < boards; ++b)
            if (depth < m_stock.boards[b].surface + m_stock.boards[b].thickness - kWoodTolerance)
                wanted[u * boards + b] = 1;
    // Each level's paths in order, each with the box its swept region lies in.
    std::vector<std::vector<LevelPath>> levelPaths(distinct.size());
    for (size_t u = 0; u < distinct.size(); ++u)
        for (const auto& [radius, paths] : *distinct[u])
            for (const Path& path : paths) {
                Box box = boxOf({path});
                box.grow(toUnits(radius) + 1);
                levelPaths[u].push_back({&path, radius, box});
            }
    // A level of many paths on a board is cut there from the paths' regions swept one by
    // one, united with what the deeper depths took in the pass that takes it away from
    // them: the same region as the level swept whole, in a fraction of the time (the
    // library's union slows with the square of a ring's size, and a ring of the whole
    // level swept at once is joined up from hundreds of pieces).
    std::vector<char> parted(distinct.size() * boards, 0);
    std::vector<std::vector<char>> partWanted(distinct.size());
    for (size_t u = 0; u < distinct.size(); ++u) {
        partWanted[u].assign(levelPaths[u].size(), 0);
        for (size_t b = 0; b < boards; ++b) {
            if (!wanted[u * boards + b])
                continue;
            size_t reaching = 0;
            for (const LevelPath& path : levelPaths[u])
                reaching += path.box.meets(boardBoxes[b]);
            if (reaching < m_partSweptPaths)
                continue;
            parted[u * boards + b] = 1;
            ++m_levelsCutPathByPath;
            for (size_t i = 0; i < levelPaths[u].size(); ++i)
                partWanted[u][i] |= levelPaths[u][i].box.meets(boardBoxes[b]);
        }
    }
    // A level of many paths over several boards is swept board by board, each from the
    // paths that reach its board: the same region on each board, in a fraction of the
    // time. A few paths are swept together, as the drawings always were.
    std::vector<char> byBoard(distinct.size(), 0);
    for (size_t u = 0; u < distinct.size(); ++u)
        byBoard[u] = boards > 1 && levelPaths[u].size() >= m_boardSweptPaths;
    std::vector<Paths> levels(distinct.size());
    std::vector<Paths> within(distinct.size() * boards);
    std::vector<size_t> sweeps; // u * (boards + 1) + b, b == boards for the whole level
    for (size_t u = 0; u < distinct.size(); ++u) {
        bool whole = false;
        for (size_t b = 0; b < boards; ++b) {
            if (!wanted[u * boards + b] || parted[u * boards + b])
                continue;
            if (byBoard[u])
                sweeps.push_back(u * (boards + 1) + b);
            else
                whole = true;
        }
        if (whole)
            sweeps.push_back(u * (boards + 1) + boards);
    }
    std::vector<std::pair<size_t, size_t>> partSweeps; // level, path
    for (size_t u = 0; u < distinct.size(); ++u)
        for (size_t i = 0; i < levelPaths[u].size(); ++i)
            if (partWanted[u][i])
                partSweeps.emplace_back(u, i);
    std::vector<Paths> parts(partSweeps.size());
    ParallelFor(sweeps.size() + partSweeps.size(), [&](size_t k) {
        if (k >= sweeps.size()) {
            const auto [u, i] = partSweeps[k - sweeps.size()];
            parts[k - sweeps.size()] = swept({*levelPaths[u][i].path}, levelPaths[u][i].radius);
            return;
        }
        const size_t u = sweeps[k] / (boards + 1);
        const size_t b = sweeps[k] % (boards + 1);
        if (b == boards) {
            Paths level;
            for (const auto& [radius, paths] : *distinct[u])
                level = level.empty() ? swept(paths, radius) : unite(level, swept(paths, radius));
            levels[u] = std::move(level);
            return;
        }
        const Box& board = boardBoxes[b];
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
        within[u * boards + b] = boxOf(level).within(board) ? std::move(level) : intersect(level, {m_boardRects[b]});
    });
    ParallelFor(within.size(), [&](size_t k) {
        if (wanted[k] && !parted[k] && !byBoard[k / boards])
            within[k] = intersect(levels[k / boards], {m_boardRects[k % boards]});
    });
    std::vector<Paths>().swap(levels); // what lies on the boards is all that is needed now
    // Each parted level's swept paths that reach each board, in the level's order.
    std::vector<Paths> partsOn(distinct.size() * boards);
    for (size_t k = 0; k < partSweeps.size(); ++k) {
        const auto [u, i] = partSweeps[k];
        for (size_t b = 0; b < boards; ++b)
            if (parted[u * boards + b] && levelPaths[u][i].box.meets(boardBoxes[b]))
                partsOn[u * boards + b].insert(partsOn[u * boards + b].end(), parts[k].begin(), parts[k].end());
    }
    std::vector<Paths>().swap(parts);
    // Board by board, deepest first: what each depth adds to what the deeper ones took.
    m_through.assign(boards, Paths());
    ParallelFor(boards, [&](size_t b) {
        const StockBoard& board = m_stock.boards[b];
        const double top = board.surface + board.thickness;
        const auto cuts = [&](size_t k) {
            const auto& [depth, u] = depths[k];
            const size_t at = u * boards + b;
            return depth < top - kWoodTolerance && !(parted[at] ? partsOn[at] : within[at]).empty();
        };
        size_t last = depths.size(); // the shallowest depth that cuts the board
        for (size_t k = 0; k < depths.size(); ++k)
            if (cuts(k))
                last = k;
        Paths reached; // cut to this depth or deeper, within the board
        FinishedBoard& finished = m_result.boards[b];
        for (size_t k = 0; k < depths.size(); ++k) {
            if (!cuts(k))
                continue;
            const auto& [depth, u] = depths[k];
            Paths fresh;
            if (parted[u * boards + b]) {
                // After the shallowest depth, what reached is needed for is the through cuts.
                const bool keep = k != last || depth <= throughDepth[b];
                fresh = cutParts(partsOn[u * boards + b], b, keep, reached);
            } else {
                const Paths& here = within[u * boards + b];
                Paths now = reached.empty() ? here : unite(reached, here);
                fresh = reached.empty() ? here : subtract(now, reached);
                reached = std::move(now);
            }
            const double a = area(fresh);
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

// What the swept parts of a level add on board b to what the deeper depths reached, and
// (keep) reached with them: one pass of the polygon library each, clipped to the board
// by a frame around it where the parts reach beyond it.
Paths CutSimulator::cutParts(const Paths& parts, size_t b, bool keep, Paths& reached) const
{
    const Box board = boxOf({m_boardRects[b]});
    Box reach = boxOf(parts);
    Paths frame;
    if (!reach.within(board)) {
        reach.add({board.minX, board.minY});
        reach.add({board.maxX, board.maxY});
        reach.grow(1);
        Path inner = m_boardRects[b];
        std::reverse(inner.begin(), inner.end()); // winds against the outer ring: a hole
        frame = {{{reach.minX, reach.minY}, {reach.maxX, reach.minY}, {reach.maxX, reach.maxY}, {reach.minX, reach.maxY}},
                 std::move(inner)};
    }
    Paths less = reached;
    less.insert(less.end(), frame.begin(), frame.end());
    Paths fresh = coveredLess(parts, less);
    if (keep) {
        Paths all = parts;
        all.insert(all.end(), reached.begin(), reached.end());
        reached = coveredLess(all, frame);
    }
    return fresh;
}

} // namespace torvelix::sim
