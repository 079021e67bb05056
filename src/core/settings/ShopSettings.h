#pragma once
// The shop's own settings that setup.ini and stringer.ini have no place for: how fast
// the machine moves between cuts, how long a tool change takes, the building code the
// shop builds to, and how its labels print. Kept in shop.ini beside setup.ini.

#include <string>

namespace torvelix {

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
    // The smallest distance across the table between the Z head's X and the W head's U:
    // the two spindles ride one gantry side by side and cannot come closer (or pass each
    // other). 0 checks nothing.
    float headDistance = kDefaultHeadDistance;
    // How far the fixture pins stand above the table; 0: as high as the thickest
    // material of stringer.ini (a pin that stands lower is never hit by a cut above it).
    float pinHeight = 0.0f;
};

} // namespace torvelix
