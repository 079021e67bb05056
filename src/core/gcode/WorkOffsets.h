#pragma once

namespace torvelix {

// The work offsets of a program's G92 line: X and Y, the heights Z and W, and U, the W
// head's X. A generator computes them as the writer's floats; the program check reads
// them back from the text as doubles.
template <typename Number>
struct AxisOffsets {
    Number x = 0;
    Number y = 0;
    Number z = 0;
    Number w = 0;
    Number u = 0;
};

using WorkOffsets = AxisOffsets<float>;

} // namespace torvelix
