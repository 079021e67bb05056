/*
 * Works out the figures of a straight stair from its number of rises, rise and run by plain
 * arithmetic.
 */
#include "stair/StairFigures.h"

#include <cmath>

namespace torvelix {

StairFigures ComputeStairFigures(int rises, double rise, double run)
{
    StairFigures figures;
    if (rises <= 0)
        return figures;
    figures.rises = rises;
    figures.treads = rises - 1;
    figures.rise = rise;
    figures.run = run;
    figures.totalRise = rises * rise;
    figures.totalRun = figures.treads * run;
    // atan2 divides nothing, so a run of 0 simply gives 90 degrees.
    figures.pitchDegrees = std::atan2(rise, run) * 180.0 / M_PI;
    figures.pitchLength = std::hypot(figures.totalRise, figures.totalRun);
    figures.twoRPlusT = 2.0 * rise + run;
    return figures;
}

} // namespace torvelix
