#pragma once
// The shop's own settings that setup.ini and stringer.ini have no place for: how fast
// the machine moves between cuts, how long a tool change takes, the building code the
// shop builds to, and how its labels print. Kept in shop.ini beside setup.ini.

#include <string>
#include <vector>

namespace torvelix {

// The board lengths the shop keeps on its rack for one material (a BOARDSTOCK line).
struct BoardStock {
    std::string material;      // the material's name, upper case; empty: every material without a line of its own
    std::vector<float> feet;   // the lengths stocked, in feet
    float pricePerFoot = 0.0f; // what a foot of it costs; 0: no price (boards are planned by their feet)
};

// The lengths a shop stocks when shop.ini names none.
inline const std::vector<float> kDefaultBoardFeet = {10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f};
// No shop.ini value: the heads' distance is not checked. Every machine's carriages differ
// and a guessed distance would refuse programs the shop cuts; the example shop sets 6 in.
inline constexpr float kDefaultHeadDistance = 0.0f;

struct ShopSettings {
    float rapidRate = 600.0f;        // inches per minute of a G0 move, both heads
    float toolChangeTime = 15.0f;    // seconds per tool change
    std::string codeProfile = "irc"; // the stair calculator's default code profile (short name, lower case)
    float labelWidth = 4.0f;         // inches, one printed label
    float labelHeight = 2.0f;        // inches
    std::string labelPrinter;        // printer remembered for labels; empty: ask the first time
    std::vector<BoardStock> boardStock; // the board planner's stock; none: kDefaultBoardFeet for every material
    // A stringer longer than the table is cut in two settings: setting 1 drills a hole
    // through each board that the slide brings over a dowel standing in the table, the
    // board's edge along the pins (DOWELS line). 9 in across an 11.25-in board is in the
    // waste beside an open or miter rise stringer's steps and in a box or open rise
    // stringer's tread housings for the usual rises and runs; 12 in up the table leaves
    // the waste piece below the hole on the table after the slide, and the longest slide
    // the table allows (the hole must be on it before the slide too).
    float dowelX = 9.0f;                 // the hole's X word: inches across the board from the fixture's edge
    float dowelY = 12.0f;                // A: table Y of the dowel (a pair's two boards: one at this Y each)
    float dowelDiameter = 0.5f;          // D: the dowels' (and the holes') diameter, inches
    float largestOverhang = 180.0f;      // inches of board the shop supports past either end of the table
    // DOWELHEIGHT: how far the dowel stands up into the board's hole from the surface the
    // board lies on. A short dowel lets setting 2 cut over it (1/8 in above its top), so
    // the hole may lie in a housing that setting 2 routes; 0, not known: the dowel may
    // stand as high as the board, and setting 2 keeps clear of it.
    float dowelHeight = 0.0f;
    // The controller the shop's programs are written for (lower case): native, the shop's
    // own two-head controller, writes them as they stand.
    std::string controller = "native";
    // The smallest distance across the table between the Z head's X and the W head's U:
    // the two spindles ride one gantry side by side and cannot come closer (or pass each
    // other). 0 checks nothing.
    float headDistance = kDefaultHeadDistance;
    // How far the fixture pins stand above the table; 0: as high as the thickest
    // material of stringer.ini (a pin that stands lower is never hit by a cut above it).
    float pinHeight = 0.0f;
};

} // namespace torvelix
