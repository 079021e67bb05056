#pragma once
// A lower bound on what a group of stringers costs on the board choices: the linear
// relaxation of choosing layouts (patterns of stringers on one board), solved by column
// generation with GLPK. No packing of the stringers costs less.

#include "batch/BoardPacking.h"

#include <optional>
#include <vector>

namespace torvelix {

// lengths in inches along the board; pairs[i] when stringer i is a pair (its layout takes
// two boards). 0 when the bound cannot be had (no board, a stringer no board holds, the
// solver failing): 0 is a bound too.
double LayoutLpBound(const std::vector<double>& lengths, const std::vector<char>& pairs,
                     const std::vector<BoardChoice>& choices);

} // namespace torvelix

namespace torvelix {

// The cheapest packing of a group found by integer programming over every layout the
// stringers can make (GLPK's branch and cut), when there are few enough layouts.
struct LayoutSolution {
    bool optimal = false;   // proved the cheapest (then the fewest boards)
    std::vector<int> binOf; // per stringer, its layout (0, 1, ...)
};
// Nothing when the layouts are too many to list or the solver found no packing within
// timeLimitMs.
std::optional<LayoutSolution> SolveLayoutsExactly(const std::vector<double>& lengths, const std::vector<char>& pairs,
                                                  const std::vector<BoardChoice>& choices, int timeLimitMs);

} // namespace torvelix
