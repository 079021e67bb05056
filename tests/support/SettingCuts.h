#pragma once
// What the tests of the two settings compare: a program's cuts as a set, and the slide
// its first line names.

#include "check/TwoSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace torvelix::test {

// Every cutting move in table coordinates, rounded to 1/10000 in, sorted: a program's
// cuts as a set, whatever their order.
inline std::vector<std::array<long long, 10>> CutSet(const std::vector<TableMove>& moves)
{
    std::vector<std::array<long long, 10>> set;
    for (const TableMove& m : moves) {
        std::array<long long, 10> key{};
        for (int a = 0; a < 5; ++a) {
            key[static_cast<size_t>(a)] = std::llround(m.from[a] * 1e4);
            key[static_cast<size_t>(a + 5)] = std::llround(m.to[a] * 1e4);
        }
        set.push_back(key);
    }
    std::sort(set.begin(), set.end());
    return set;
}

// The slide a setting's first line names ("Slide the board 26.000 in", a pair's
// "Slide the boards 22.000 in"); -1 where it names none.
inline double SlideOf(const std::string& program)
{
    const size_t at = program.find("Slide the board");
    if (at == std::string::npos)
        return -1.0;
    return std::atof(program.c_str() + at + 15 + (program[at + 15] == 's' ? 1 : 0));
}

} // namespace torvelix::test
