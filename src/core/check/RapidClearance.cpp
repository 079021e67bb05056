#include "check/CutSimulator.h"

#include "check/SegmentToBox.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace torvelix::sim {

// Whether the sweep of reach along a to b lies within the sweep of one cut segment
// made before, down to depth or deeper: both its ends nearer to that segment than the
// cut's radius less reach (the cut's sweep is convex). Most rapids at depth go back
// along a cut just made; they need no polygon.
bool CutSimulator::insideOneCut(double ax, double ay, double bx, double by, double reach, int64_t depth) const
{
    size_t looked = 0;
    for (size_t k = m_cuts.size(); k-- > 0 && looked < kRecentCuts; ++looked) {
        const Cut& cut = m_cuts[k];
        if (cut.depth > depth || cut.radius < reach)
            continue;
        const double room = cut.radius - reach;
        for (size_t i = 0; i < cut.path.size(); ++i) {
            const IntPoint& c = cut.path[i];
            const IntPoint& d = cut.path[i + 1 < cut.path.size() ? i + 1 : i];
            const double cx = toInches(c.X), cy = toInches(c.Y), dx = toInches(d.X), dy = toInches(d.Y);
            if (pointToSegment(ax, ay, cx, cy, dx, dy) <= room && pointToSegment(bx, by, cx, cy, dx, dy) <= room)
                return true;
        }
    }
    return false;
}

// What the cuts so far took out down to depth (units) or deeper, near box.
Paths CutSimulator::removedNear(const Box& box, int64_t depth) const
{
    std::map<double, Paths> byRadius;
    for (const Cut& cut : m_cuts) {
        if (cut.depth > depth || !cut.box.meets(box))
            continue;
        Paths& paths = byRadius[cut.radius];
        if (cut.path.size() == 1) {
            paths.push_back(cut.path);
            continue;
        }
        // Only the runs of the polyline whose segments come near the box.
        const cInt grow = toUnits(cut.radius) + 1;
        bool open = false;
        for (size_t i = 0; i + 1 < cut.path.size(); ++i) {
            Box segment;
            segment.add(cut.path[i]);
            segment.add(cut.path[i + 1]);
            segment.grow(grow);
            if (!segment.meets(box)) {
                open = false;
                continue;
            }
            if (!open)
                paths.push_back({cut.path[i]});
            paths.back().push_back(cut.path[i + 1]);
            open = true;
        }
    }
    Paths removed;
    for (const auto& [radius, paths] : byRadius)
        removed = removed.empty() ? swept(paths, radius) : unite(removed, swept(paths, radius));
    return removed;
}

// A rapid (or a move that does not cut) must not meet wood standing above its bit's
// tip at the moment it is made.
void CutSimulator::checkRapid(const PlayedMove& m, int head, const Leg& leg, double radius)
{
    if (std::min(leg.z0, leg.z1) >= m_maxTop - kWoodTolerance)
        return;
    const bool level = std::isinf(leg.z0) || std::isinf(leg.z1) || leg.z0 == leg.z1
        || (leg.x0 == leg.x1 && leg.y0 == leg.y1);
    const int pieces = level ? 1 : kSlopePieces;
    const double reach = std::max(radius - kRapidGraze, 0.001);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = static_cast<double>(i) / pieces;
        const double t1 = static_cast<double>(i + 1) / pieces;
        const double z = level ? std::min(leg.z0, leg.z1)
                               : std::min(leg.z0 + (leg.z1 - leg.z0) * t0, leg.z0 + (leg.z1 - leg.z0) * t1);
        if (z >= m_maxTop - kWoodTolerance)
            continue;
        const Paths path{{unitPoint(leg.x0 + (leg.x1 - leg.x0) * t0, leg.y0 + (leg.y1 - leg.y0) * t0),
                          unitPoint(leg.x0 + (leg.x1 - leg.x0) * t1, leg.y0 + (leg.y1 - leg.y0) * t1)}};
        Paths wood;
        for (size_t b = 0; b < m_stock.boards.size(); ++b) {
            const StockBoard& board = m_stock.boards[b];
            const double ax = leg.x0 + (leg.x1 - leg.x0) * t0, ay = leg.y0 + (leg.y1 - leg.y0) * t0;
            const double bx = leg.x0 + (leg.x1 - leg.x0) * t1, by = leg.y0 + (leg.y1 - leg.y0) * t1;
            if (board.surface + board.thickness > z + kWoodTolerance
                && std::max(ax, bx) + reach > board.x && std::min(ax, bx) - reach < board.x + board.width
                && std::max(ay, by) + reach > board.y && std::min(ay, by) - reach < board.y + board.length
                && segmentToBox(ax, ay, bx, by, board.x, board.y, board.x + board.width, board.y + board.length)
                       < reach - 1e-6)
                wood.push_back(m_boardRects[b]);
        }
        if (wood.empty())
            continue;
        const double ax = leg.x0 + (leg.x1 - leg.x0) * t0, ay = leg.y0 + (leg.y1 - leg.y0) * t0;
        const double bx = leg.x0 + (leg.x1 - leg.x0) * t1, by = leg.y0 + (leg.y1 - leg.y0) * t1;
        if (insideOneCut(ax, ay, bx, by, reach, depthKey(z + kWoodTolerance)))
            continue;
        const Paths sweep = swept(path, reach);
        Paths met = intersect(sweep, wood);
        if (area(met) <= kSliver)
            continue;
        met = subtract(met, removedNear(boxOf(sweep), depthKey(z + kWoodTolerance)));
        if (area(met) <= kSliver)
            continue;
        error(m.line, headOf(head), [&] {
            return CFormat("The %s rapids through standing wood at %s %.3f: a rapid move never cuts.",
                           headName(head), head == 0 ? "Z" : "W", z);
        }, moveOf(leg));
        return;
    }
}

} // namespace torvelix::sim
