#pragma once
// The shop's own settings that setup.ini and stringer.ini have no place for: how fast
// the machine moves between cuts, how long a tool change takes, the building code the
// shop builds to, and how its labels print. Kept in shop.ini beside setup.ini.

#include <string>

namespace torvelix {

struct ShopSettings {
    float rapidRate = 600.0f;        // inches per minute of a G0 move, both heads
    float toolChangeTime = 15.0f;    // seconds per tool change
    std::string codeProfile = "irc"; // the stair calculator's default code profile (short name, lower case)
    float labelWidth = 4.0f;         // inches, one printed label
    float labelHeight = 2.0f;        // inches
    std::string labelPrinter;        // printer remembered for labels; empty: ask the first time
    // The controller the shop's programs are written for (lower case): native, the shop's
    // own two-head controller, writes them as they stand.
    std::string controller = "native";
};

} // namespace torvelix
