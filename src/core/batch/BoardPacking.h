#pragma once
// Stringers packed onto boards: each layout is one or two boards of one stocked length,
// its stringers one after another along it. The packing knows lengths, boards and costs
// only; which records may share a layout is the caller's (one group each).

#include <cstddef>
#include <vector>

namespace torvelix {

// One stocked board length as the packing sees it.
struct BoardChoice {
    double feet = 0.0;     // the board's length in feet
    double capacity = 0.0; // inches a layout on it may take: the board, or less where the table ends first
    double cost = 0.0;     // what one board costs: its feet, or its feet times the price per foot
};

struct PackItem {
    int group = 0;      // items share a layout only within their group
    double length = 0;  // inches along the board: the stringer and the space after it
    bool pair = false;  // a pair is cut from two boards side by side
};

struct PackedLayout {
    int group = 0;
    int board = 0;            // index into the group's board choices
    int boards = 1;           // 2 when the layout holds a pair
    std::vector<int> items;   // indices into the items, in their order
    double used = 0.0;        // inches taken along the board
};

struct PackResult {
    std::vector<PackedLayout> layouts;
    double cost = 0.0;        // sum of each layout's boards times its board's cost
    double feet = 0.0;        // feet of board pulled (a pair layout's two boards both count)
    int boards = 0;
    double bound = 0.0;       // no packing costs less: the cost itself when optimal, else lengthBound
    // What the search did not need to prove: the larger of the lengths counted once per
    // board at the least cost per inch any board offers, the dearest single stringer's
    // board, and the layouts' linear relaxation (solved with GLPK; for a large group with
    // its stringers rounded down to the inch). Rounded up to the step every cost is made of.
    double lengthBound = 0.0;
    bool optimal = false;     // the search ended: no packing is cheaper, or as cheap with fewer boards
    std::vector<int> refused; // items longer than every board choice of their group
};

struct PackLimits {
    // The exact search visits at most this many arrangements per group; beyond, the best
    // one found stands (at least as good as first-fit decreasing) with its bound.
    std::size_t searchNodes = 2000000;
    // Where the search ends unproved, an integer program over every layout the stringers
    // can make (GLPK) gets this long in all (shared among the groups by their stringers)
    // to prove a packing the best; 0: not tried.
    int solverMilliseconds = 700;
};

// Packs the items. choices[g] are the boards group g may use. Goal: the lowest cost,
// then the fewest boards.
PackResult PackBoards(const std::vector<PackItem>& items, const std::vector<std::vector<BoardChoice>>& choices,
                      const PackLimits& limits = {});

} // namespace torvelix
