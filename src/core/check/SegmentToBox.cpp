#include "check/SegmentToBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace torvelix::sim {

double pointToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    double t = length > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

double pointToBox(double px, double py, double minX, double minY, double maxX, double maxY)
{
    const double dx = std::max({minX - px, 0.0, px - maxX});
    const double dy = std::max({minY - py, 0.0, py - maxY});
    return std::sqrt(dx * dx + dy * dy);
}

// How far the segment from a to b stays from the rectangle (0 when it enters it): the
// nearest of its ends to the rectangle and of the rectangle's corners to it, unless it
// crosses the rectangle.
double segmentToBox(double ax, double ay, double bx, double by, double minX, double minY, double maxX, double maxY)
{
    // Clipped to the rectangle's slab in X, then in Y (Liang-Barsky): anything left enters.
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {bx - ax, by - ay};
    const double p0[2] = {ax, ay};
    const double lo[2] = {minX, minY};
    const double hi[2] = {maxX, maxY};
    bool enters = true;
    for (int k = 0; k < 2 && enters; ++k) {
        if (d[k] == 0.0) {
            enters = p0[k] >= lo[k] && p0[k] <= hi[k];
        } else {
            double a = (lo[k] - p0[k]) / d[k], b = (hi[k] - p0[k]) / d[k];
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            enters = t0 <= t1;
        }
    }
    if (enters)
        return 0.0;
    return std::min({pointToBox(ax, ay, minX, minY, maxX, maxY), pointToBox(bx, by, minX, minY, maxX, maxY),
                     pointToSegment(minX, minY, ax, ay, bx, by), pointToSegment(maxX, minY, ax, ay, bx, by),
                     pointToSegment(minX, maxY, ax, ay, bx, by), pointToSegment(maxX, maxY, ax, ay, bx, by)});
}

} // namespace torvelix::sim
