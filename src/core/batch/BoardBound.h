#pragma once
// A lower bound on what a group of stringers costs on the board choices: the linear
// relaxation of choosing layouts (patterns of stringers on one board), solved by column
// generation with GLPK. No packing of the stringers costs less.

#include "batch/BoardPacking.h"

#include <vector>

namespace torvelix {

// lengths in inches along the board; pairs[i] when stringer i is a pair (its layout takes
// two boards). 0 when the bound cannot be had (no board, a stringer no board holds, the
// solver failing): 0 is a bound too.
double LayoutLpBound(const std::vector<double>& lengths, const std::vector<char>& pairs,
                     const std::vector<BoardChoice>& choices);

} // namespace torvelix
