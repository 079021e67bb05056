/*
 * Does plane geometry in whole library units: boxes that grow over points, bit sweeps, boolean
 * operations and the way back to inches. Inches enter through unitPoint or as a radius times the
 * scale, and leave through area and toRegion. Paths to be swept are open lines, while the boolean
 * operations read their input as closed rings, so a path must go through swept before it can be
 * united or subtracted.
 */
#include "check/SimPolygons.h"

#include <algorithm>

namespace torvelix::sim {

using namespace ClipperLib;

void Box::add(const IntPoint& p)
{
    // The first point replaces the empty box's bounds: widening 0..-1 by x = 5 would give 0..5 and
    // wrongly take in the origin.
    if (empty()) {
        minX = maxX = p.X;
        minY = maxY = p.Y;
        return;
    }
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
}

void Box::grow(cInt by)
{
    // An empty box must stay empty: 0..-1 grown by 1 would become -1..0, which counts as filled.
    if (empty())
        return;
    minX -= by;
    minY -= by;
    maxX += by;
    maxY += by;
}

Box boxOf(const Paths& paths)
{
    Box box;
    for (const Path& path : paths)
        for (const IntPoint& p : path)
            box.add(p);
    return box;
}

Path rectangle(double minX, double minY, double maxX, double maxY)
{
    return {unitPoint(minX, minY), unitPoint(maxX, minY), unitPoint(maxX, maxY), unitPoint(minX, maxY)};
}

Paths swept(const Paths& paths, double radius)
{
    Paths out;
    // Written as a negation so that a NaN radius also gives no region.
    if (paths.empty() || !(radius > 0.0))
        return out;
    // The library places the points of a round end on the circle, one chord straying at
    // most ArcTolerance from it.
    ClipperOffset offset(2.0, kSimulationChordTolerance * kSimulationScale);
    offset.AddPaths(paths, jtRound, etOpenRound);
    offset.Execute(out, radius * kSimulationScale);
    return out;
}

namespace {

Paths boolean(ClipType type, const Paths& a, const Paths& b)
{
    Paths out;
    Clipper clipper;
    clipper.AddPaths(a, ptSubject, true);
    clipper.AddPaths(b, ptClip, true);
    clipper.Execute(type, out, pftNonZero, pftNonZero);
    return out;
}

} // namespace

Paths unite(const Paths& a, const Paths& b) { return boolean(ctUnion, a, b); }
Paths coveredLess(const Paths& subject, const Paths& clip) { return boolean(ctDifference, subject, clip); }
Paths intersect(const Paths& a, const Paths& b)
{
    if (a.empty() || b.empty())
        return {};
    return boolean(ctIntersection, a, b);
}
Paths subtract(const Paths& a, const Paths& b)
{
    // With nothing to take away, a comes back as it stands, its overlapping rings not merged;
    // coveredLess merges them.
    if (a.empty() || b.empty())
        return a;
    return boolean(ctDifference, a, b);
}

double area(const Paths& region)
{
    // Area is signed by winding, so a hole wound against its outer ring subtracts: 4 less 1 gives
    // 3.
    double sum = 0.0;
    for (const Path& path : region)
        sum += Area(path);
    return sum / (kSimulationScale * kSimulationScale);
}

SimRegion toRegion(const Paths& paths)
{
    SimRegion region;
    region.reserve(paths.size());
    for (const Path& path : paths) {
        SimRing ring;
        ring.reserve(path.size());
        for (const IntPoint& p : path)
            ring.push_back({toInches(p.X), toInches(p.Y)});
        region.push_back(std::move(ring));
    }
    return region;
}

std::vector<Paths> pieces(const Paths& region)
{
    std::vector<Paths> out;
    if (region.empty())
        return out;
    PolyTree tree;
    Clipper clipper;
    clipper.AddPaths(region, ptSubject, true);
    clipper.Execute(ctUnion, tree, pftNonZero, pftNonZero);
    // Outer rings at every even level of the tree, each with its holes (islands within a
    // hole are pieces of their own).
    std::vector<const PolyNode*> stack;
    for (const PolyNode* child : tree.Childs)
        stack.push_back(child);
    while (!stack.empty()) {
        const PolyNode* node = stack.back();
        stack.pop_back();
        Paths piece{node->Contour};
        for (const PolyNode* hole : node->Childs) {
            piece.push_back(hole->Contour);
            // Islands wait on the stack as outer rings of their own.
            for (const PolyNode* island : hole->Childs)
                stack.push_back(island);
        }
        out.push_back(std::move(piece));
    }
    return out;
}

} // namespace torvelix::sim
