#include "check/CutSimulator.h"

#include "util/CText.h"

#include <cmath>

namespace torvelix::sim {

// The heads ride one gantry: across the table the Z head's X and the W head's U never
// come closer than the head distance. Both move in a straight line in one time, so
// their distance changes linearly along a move: its ends tell, unless they cross.
void CutSimulator::checkHeads(const PlayedMove& m)
{
    const double least = m_stock.headDistance;
    if (!(least > 0.0))
        return;
    if (!m.knownX[0] || !m.knownX[1] || !m.knownXAfter[0] || !m.knownXAfter[1])
        return;
    // From a home or park position the path is the controller's own: its frame is not
    // the table's.
    if (m.machineX[0] || m.machineX[1])
        return;
    const double xEnd = (m.heads & 1) ? m.x1[0] : m.x0[0];
    const double uEnd = (m.heads & 2) ? m.x1[1] : m.x0[1];
    const double d0 = m.x0[0] - m.x0[1];
    const double d1 = xEnd - uEnd;
    const bool cross = (d0 < 0.0) != (d1 < 0.0);
    const double closest = cross ? 0.0 : std::min(std::fabs(d0), std::fabs(d1));
    if (closest >= least - kTableTolerance)
        return;
    const bool atEnd = !cross && std::fabs(d1) <= std::fabs(d0);
    const double x = atEnd ? xEnd : m.x0[0];
    const double u = atEnd ? uEnd : m.x0[1];
    error(m.line, CheckHead::Both, [&] {
        if (cross)
            return CFormat("The heads pass each other (X %.3f, U %.3f to X %.3f, U %.3f): they stand at "
                           "least %.3f in apart on the gantry.",
                           m.x0[0], m.x0[1], xEnd, uEnd, least);
        return CFormat("The heads come within %.3f in of each other (X %.3f, U %.3f): they stand at least "
                       "%.3f in apart on the gantry.",
                       closest, x, u, least);
    });
}

} // namespace torvelix::sim
