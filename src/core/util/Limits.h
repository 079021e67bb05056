#pragma once
// The values a stair and a router table can have. Every number that enters the program
// (a page field, a command-line option, a line of a settings or configuration file, a
// batch record) is held against one of these ranges before it is used: a value that
// reads as a number but cannot make a stair is refused with a message, never turned
// into a program. One table, each range with its reason, in Limits.cpp.

#include <string>
#include <string_view>

namespace torvelix {

enum class Limit {
    Rises,           // number of rises of one stringer
    RiseHeight,      // inches
    Run,             // inches (rough cut, tread width)
    Allowance,       // inches, top and bottom allowances
    ExtraMaterial,   // inches, top and bottom extra material
    Amount,          // inches, the Box page's offset and shim amounts, shifts of a stringer
    StringersToCut,  // a count
    TopWidth,        // inches, the Miter Rise page's fixed top width
    TablePosition,   // inches, a position on the table in machine or table coordinates
    TableSize,       // inches, the table's width and height
    BoardWidth,      // inches
    Thickness,       // inches, boards, treads, risers, gaps, reliefs, drill depths
    Skin,            // inches, what the last depth pass leaves (below 0 cuts into the spoil board)
    Offset,          // inches, small signed offsets of a construction (nose, offset, overhang)
    BitDiameter,     // inches (radii are checked as twice their value)
    Angle,           // degrees
    Clearance,       // inches, the retract height over the board
    Feed,            // inches per minute
    Passes,          // a count of passes or pecks
    PinSpacing,      // inches
    SafeDistance,    // inches
    BoardLength,     // feet, a batch record's board
    StringerLength,  // inches, a batch record's length
    RapidRate,       // inches per minute of a G0 move
    ToolChangeTime,  // seconds
    LabelSize,       // inches, one printed label
    HeadDistance,    // inches, the heads' smallest centre distance across the table
    PinHeight,       // inches, how far the fixture pins stand above the table
    DowelHeight,     // inches, how far the two-setting dowel stands up into the board's hole
};

struct ValueRange {
    double min;
    double max;
    const char* unit;   // "inches", "degrees", "feet", "inches per minute" or "" for a count
    const char* reason; // why the range is what it is
};

const ValueRange& RangeOf(Limit limit);

// Finite and within the range (both ends included).
bool InRange(Limit limit, double value);

// "between 1 and 24 inches" (numbers as %g writes them).
std::string RangeText(Limit limit);

// "Rise Height must be between 1 and 24 inches."
std::string OutOfRangeMessage(std::string_view fieldName, Limit limit);

} // namespace torvelix
