#include "check/CutSimulator.h"

#include <algorithm>
#include <cmath>

namespace torvelix::sim {

void CutSimulator::addPath(Path path, int64_t depth, double radius, int head, int line)
{
    // Above every board the bit cuts air.
    if (toInches(depth) >= m_maxTop - kWoodTolerance)
        return;
    const int stringer = stringerOf(line, head);
    // A level move that goes on from where the last one of this head ended, at its
    // depth and with its bit, extends that polyline.
    if (path.size() == 2 && m_lastCut[head] >= 0) {
        Cut& last = m_cuts[static_cast<size_t>(m_lastCut[head])];
        if (last.depth == depth && last.radius == radius && last.stringer == stringer && last.path.back() == path[0]
            && last.path.size() < 4096) {
            last.path.push_back(path[1]);
            Box grown;
            grown.add(path[1]);
            grown.grow(toUnits(radius) + 1);
            last.box.add({grown.minX, grown.minY});
            last.box.add({grown.maxX, grown.maxY});
            return;
        }
    }
    Cut cut;
    cut.path = std::move(path);
    cut.depth = depth;
    cut.radius = radius;
    cut.head = head;
    cut.firstLine = line;
    cut.stringer = stringer;
    cut.box = boxOf({cut.path});
    cut.box.grow(toUnits(radius) + 1);
    m_lastCut[head] = static_cast<int>(m_cuts.size());
    m_cuts.push_back(std::move(cut));
}

void CutSimulator::addCut(const PlayedMove& m, int head, const Leg& leg, double radius)
{
    const IntPoint a = unitPoint(leg.x0, leg.y0);
    const IntPoint b = unitPoint(leg.x1, leg.y1);
    if (std::isinf(leg.z0) || a == b) {
        // A plunge (or a feed down from the top of travel): a disc at its lowest.
        const double low = std::min(leg.z0, leg.z1);
        m_lastCut[head] = -1;
        addPath({b}, depthKey(low), radius, head, m.line);
        m_lastCut[head] = -1;
        return;
    }
    const int64_t d0 = depthKey(leg.z0);
    const int64_t d1 = depthKey(leg.z1);
    if (d0 == d1) {
        addPath({a, b}, d0, radius, head, m.line);
        return;
    }
    // A ramp (no writer of this system makes one): in pieces, each at its higher end's
    // depth, and a disc at its lowest point.
    m_lastCut[head] = -1;
    for (int i = 0; i < kSlopePieces; ++i) {
        const double t0 = static_cast<double>(i) / kSlopePieces;
        const double t1 = static_cast<double>(i + 1) / kSlopePieces;
        const auto at = [&](double t) {
            return unitPoint(leg.x0 + (leg.x1 - leg.x0) * t, leg.y0 + (leg.y1 - leg.y0) * t);
        };
        const double z = std::max(leg.z0 + (leg.z1 - leg.z0) * t0, leg.z0 + (leg.z1 - leg.z0) * t1);
        addPath({at(t0), at(t1)}, depthKey(z), radius, head, m.line);
        m_lastCut[head] = -1;
    }
    addPath({leg.z1 < leg.z0 ? b : a}, depthKey(std::min(leg.z0, leg.z1)), radius, head, m.line);
    m_lastCut[head] = -1;
}

} // namespace torvelix::sim
