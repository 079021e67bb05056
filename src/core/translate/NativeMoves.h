#pragma once
// The checked program read into what a one-head machine must do: per board, in program
// order, the comments, pauses and shop commands, the retracts, and each move of the head
// that cuts that board with the bit it holds (a drill cycle's moves with the drill), in
// table coordinates. The check's own reader and machine model play the program; nothing
// here reads the two-head dialect itself.

#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// The bit number of the drill in a move (the profile names its tool number).
inline constexpr int kDrillBit = -2;
inline constexpr int kNoBit = -1;

enum class StepKind { Comment, Pause, ShopCommand, Retract, Move };

struct MoveStep {
    StepKind kind = StepKind::Move;
    int line = 0;            // the native program's line
    std::string text;        // Comment: its text; ShopCommand: the line; Pause: the comment before it
    double seconds = 0.0;    // Pause: a G4's P (0: wait for the operator)
    bool feed = false;       // Move: G1
    bool setX = false, setY = false, setZ = false;
    double x = 0.0, y = 0.0, z = 0.0; // after the move, table inches (z above the table)
    bool knownX = false, knownY = false; // the head's X and the gantry's Y are known after it
    bool knownZBefore = false;
    double zBefore = 0.0;
    int head = 0;            // Move: the native head that made it (0 the Z head, 1 the W head)
    int bit = kNoBit;        // the bit the head holds (kDrillBit in a drill cycle)
    bool running = false;    // its spindle runs (a drill cycle drills)
    double feedRate = 0.0;   // inches a minute in effect
};

// A board: the one the Z head cuts (0) or the W head (1) in the native program.
struct BoardSteps {
    int board = 0;
    std::vector<MoveStep> steps;
};

struct NativeMoves {
    CheckResult check;
    std::vector<MoveStep> prologue;  // before the first move (the load pause, the vacuum)
    std::vector<BoardSteps> boards;  // the Z head's board first, boards without moves left out
    std::vector<MoveStep> epilogue;  // after the last move
    // The program and every move the check played of it, in table coordinates: what the
    // cut simulation cuts.
    std::string program;
    std::vector<PlayedMove> played;
};

// Plays program on shop and sorts what it does by board. A move of the W head at the Z
// head's work offset (the W head drilling the Z head's board) belongs to the Z head's board.
NativeMoves ReadNativeMoves(std::string_view program, const CheckShop& shop);

} // namespace torvelix
