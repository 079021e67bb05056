#pragma once
// The figures of a straight stair that a stringer's rises, rise and run make.

namespace torvelix {

struct StairFigures {
    int rises = 0;
    int treads = 0;           // rises - 1: the top rise lands on the upper floor
    double rise = 0.0;        // inches
    double run = 0.0;         // inches, one tread's going
    double totalRise = 0.0;   // rises x rise: floor to floor
    double totalRun = 0.0;    // treads x run: first riser to last riser
    double pitchDegrees = 0.0; // the angle of the nosing line, atan(rise / run)
    double pitchLength = 0.0;  // the stringer along its pitch, hypot(total rise, total run)
    double twoRPlusT = 0.0;    // 2 x rise + run, the walking rule
};

// The figures for rises of the given rise and run (inches). A run of 0 gives a
// vertical pitch; no rises give all zeros.
StairFigures ComputeStairFigures(int rises, double rise, double run);

} // namespace torvelix
