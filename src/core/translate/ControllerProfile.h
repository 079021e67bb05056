#pragma once
// A controller profile: how a program is written for one kind of controller. Profiles are
// data, a small file a controller in the controllers/ folder the program ships (built in
// as text), and one the shop may add beside setup.ini (controller.ini). Read with the line
// rules of the other settings files: KEY=value, "[" starts a comment, a key it does not
// know stops the read.

#include "settings/SettingsRead.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

enum class ToolChangeStyle { M6, Pause };
enum class CommentStyle { Paren, Semicolon };
enum class ShopCommandStyle { Keep, Comment };
// How a drill cycle is written: the pecks as G0/G1 moves, or the controller's canned cycle
// (G81 one plunge to the hole's depth, G83 pecking by the program's first peck).
enum class DrillCycleStyle { Expanded, G81, G83 };

struct ControllerProfile {
    std::string name = "native";     // lower case, as shop.ini and --controller name it
    bool native = true;              // the two-head dialect itself: the program as written
    std::string title;               // "LinuxCNC (RS274NGC)"
    std::string extension = ".tap";  // of the written file, with its dot
    bool millimetres = false;        // G21: every length written in millimetres
    int decimals = 3;                // digits after the point of every number
    int lineNumberStep = 0;          // N words counting by this; 0 writes none
    CommentStyle comments = CommentStyle::Paren;
    size_t maxLineLength = 0;        // 0: no limit
    std::vector<std::string> preamble;   // after the units word
    std::vector<std::string> postamble;  // after the last retract and M5
    ToolChangeStyle toolChange = ToolChangeStyle::M6;
    bool toolLengthOffset = false;   // G43 H after each M6
    int spindleSpeed = 18000;        // S of every M3
    double safeHeight = 3.0;         // inches above the table the head retracts to
    int drillTool = 10;              // the bit number of the drill on a one-head machine
    // Inches a minute the drill plunges at: the two-head machine's drill cycle feeds at the
    // drill unit's own rate, which the program does not write.
    double drillFeed = 40.0;
    DrillCycleStyle drillCycle = DrillCycleStyle::Expanded;
    ShopCommandStyle shopCommands = ShopCommandStyle::Keep;
};

// Reads profile text over profile's values.
SettingsRead ParseControllerProfile(std::string_view text, ControllerProfile& profile);

// The names of the built-in profiles, in the order the help lists them.
std::vector<std::string> BuiltInControllerNames();

// The profile NAME (lower case): the shop's dir/controller.ini when it names NAME, else
// the built-in one. Empty with problem set when there is none or its file does not read.
std::optional<ControllerProfile> FindControllerProfile(std::string_view name, const std::filesystem::path& shopDir,
                                                       std::string& problem);

} // namespace torvelix
