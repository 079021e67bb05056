#pragma once
// The cut simulation's polygon work on the polygon library: inches to integer units and
// back, the swept region of a bit along paths, and the few boolean operations the
// simulation needs. Only the simulation's own files include this.

#include "check/CutSimulation.h"

#include <clipper.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace torvelix::sim {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

inline cInt toUnits(double inches) { return static_cast<cInt>(std::llround(inches * kSimulationScale)); }
inline double toInches(cInt units) { return static_cast<double>(units) / kSimulationScale; }
inline IntPoint unitPoint(double x, double y) { return IntPoint(toUnits(x), toUnits(y)); }

// A box in units.
struct Box {
    cInt minX = 0;
    cInt minY = 0;
    cInt maxX = -1;
    cInt maxY = -1;
    bool empty() const { return maxX < minX || maxY < minY; }
    bool meets(const Box& other) const
    {
        return !empty() && !other.empty() && minX <= other.maxX && other.minX <= maxX && minY <= other.maxY
            && other.minY <= maxY;
    }
    bool within(const Box& outer) const
    {
        return minX >= outer.minX && maxX <= outer.maxX && minY >= outer.minY && maxY <= outer.maxY;
    }
    void add(const IntPoint& p);
    void grow(cInt by);
};
Box boxOf(const Paths& paths);

// The rectangle in units, counter-clockwise.
Path rectangle(double minX, double minY, double maxX, double maxY);

// The region a bit of radius (inches) sweeps along each open path (a path of one point: a
// disc), all of them united.
Paths swept(const Paths& paths, double radius);

Paths unite(const Paths& a, const Paths& b);
Paths intersect(const Paths& a, const Paths& b);
Paths subtract(const Paths& a, const Paths& b);
// What subject covers less what clip covers (each read as non-zero windings), always
// through the library: subject may be rings that overlap, as swept one path at a time.
Paths coveredLess(const Paths& subject, const Paths& clip);
double area(const Paths& region); // square inches, even-odd

SimRegion toRegion(const Paths& paths);

// The pieces of region: each outer ring with the holes inside it.
std::vector<Paths> pieces(const Paths& region);

} // namespace torvelix::sim
