#pragma once
// One program line as the check played it: what the line is and the machine's state after
// it, in table coordinates. The translation for other controllers reads the program this
// way, so the check's own reader and machine model are the only ones of this dialect.

#include "check/ProgramLine.h"

#include <functional>
#include <string_view>

namespace torvelix {

struct PlayedLine {
    int line = 0;                 // 1-based
    LineKind kind = LineKind::Blank;
    std::string_view text;        // the line as written
    std::string_view comment;     // the bracketed comment, when there is one
    bool shopCommand = false;     // one of the shop's own command lines
    bool work = true;             // in work coordinates (false after a G92: the end move)
    int heads = 0;                // the heads this line moved: 1 the Z head, 2 the W head
    bool setX[2] = {false, false};// the line gave this head's X (U) / height
    bool setZ[2] = {false, false};
    bool setY = false;
    bool retracted[2] = {false, false}; // a bare G53 Z or W: the head went to the top of its travel
    // After the line. [0] the Z head, [1] the W head.
    double x[2] = {0.0, 0.0};
    double z[2] = {0.0, 0.0};
    double y = 0.0;
    bool knownX[2] = {false, false};
    bool knownZ[2] = {false, false};
    bool knownY = false;
    double offsetX[2] = {0.0, 0.0}; // the work offsets of X and U in effect
    bool hasTool[2] = {false, false};
    int tool[2] = {0, 0};
    bool running[2] = {false, false};
    bool drilling[2] = {false, false};
    double feed = 0.0;            // the feed rate in effect
    bool haveFeed = false;
    double dwell = -1.0;          // a G4: its P seconds, 0 without P; -1 for other lines
};

using PlayedLineObserver = std::function<void(const PlayedLine&)>;

} // namespace torvelix
