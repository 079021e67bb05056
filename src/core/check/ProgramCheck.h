#pragma once
// The program check: a program in the controller's dialect, played line by line on a
// model of the shop's two-head router before it is cut. The Z head moves on X and
// plunges on Z, the W head moves on U and plunges on W; both ride one gantry on Y. Each
// head has its tool, its spindle and its drill; the work offsets of the last G92.1 line
// turn work coordinates into table coordinates (the frame the preview draws).
//
// The check reports what would go wrong on the machine (findings) and what the program
// costs (figures: lengths, plunges, holes, tool changes and an estimated run time).

#include "util/ProgramNumbers.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct MachineSetup;
struct StringerSettings;

// The tool each kind of section cuts with (a number from stringer.ini).
struct SectionTools {
    int boxRoute = 0;         // box routing: the box route bit
    int boxCutoff = 0;        // box cut-offs: the cut-off bit
    int miterCut = 0;         // the miter cut: the miter rise page's router bit
    int miterRiseStringer = 0;// the miter-rise stringer: the miter rise page's cut-off bit
    int open = 0;             // the open stringer
    int openRiseStep = 0;     // the open rise housings
    int openRiseCutoff = 0;   // the open rise cut-offs
};

// The radius of the bit each kind of section cuts with (inches, from stringer.ini).
struct SectionRadii {
    double boxRoute = 0.0;
    double boxCutoff = 0.0;
    double miterCut = 0.0;
    double miterRiseStringer = 0.0;
    double open = 0.0;
    double openRiseStep = 0.0;
    double openRiseCutoff = 0.0;
};

// What the check knows of the shop.
struct CheckShop {
    // The table rectangle (inches, table coordinates): TABLE's X and Y are its lower
    // corner, its W and H the upper one, as the preview draws it.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 50.0;
    double maxY = 50.0;
    SectionTools tools;
    SectionRadii radii;
    // The shop's own command lines (start, end, vacuum), passed over wherever they stand.
    std::vector<std::string> commands;
    double rapidRate = 600.0;      // inches per minute of a G0 move
    double toolChangeTime = 15.0;  // seconds per tool change
};

// The shop of setup.ini and stringer.ini, with the rapid rate and tool-change time of
// the shop's own settings.
CheckShop MakeCheckShop(const MachineSetup& setup, const StringerSettings& stringer, double rapidRate,
                        double toolChangeTime);

enum class CheckSeverity { Error, Warning };
// Which head a finding concerns: none (a line of its own), one of them, or both.
enum class CheckHead { None, Z, W, Both };

// A move in table coordinates, for the preview's marker.
struct CheckMove {
    bool present = false;
    double fromX = 0.0;
    double fromY = 0.0;
    double toX = 0.0;
    double toY = 0.0;
};

struct CheckFinding {
    CheckSeverity severity = CheckSeverity::Error;
    int line = 0;          // 1-based program line number
    CheckHead head = CheckHead::None;
    std::string text;      // the line as it stands in the program
    std::string message;   // one sentence for the operator
    CheckMove move;        // the move of the head that went wrong, when it is one
    // Where the program's word and the table position differ (a work offset), both:
    // "program Y 193.799, on the table 195.799"; empty otherwise.
    std::string numbers;
};

struct HeadFigures {
    double cutLength = 0.0;   // inches of feed moves
    double rapidLength = 0.0; // inches of rapid moves (retracts to machine home not counted)
    int plunges = 0;          // feed moves down into the board, drilling not counted
    int holes = 0;            // drill cycles
    int toolChanges = 0;      // tool words that load this head
};

struct CheckFigures {
    std::array<HeadFigures, 2> heads; // [0] the Z head, [1] the W head
    double maxTableY = 0.0;           // largest table Y a head reached in work coordinates
    bool anyTableY = false;
    int toolChanges = 0;              // tool words (a word for both heads is one change)
    double dwellSeconds = 0.0;
    double runSeconds = 0.0;          // the estimated run time
    int lines = 0;
};

struct CheckResult {
    // Findings in program order. Very long lists keep their first kMaxKeptFindings; the
    // counts below are complete.
    std::vector<CheckFinding> findings;
    int errors = 0;
    int warnings = 0;
    CheckFigures figures;
    // A sentence said before the findings, in the board's terms, where one cause explains
    // them (a stringer longer than the table holds); empty otherwise.
    std::string summary;
    // The program checked where a stringer is cut in parts ("Setting 1 of 2"); empty for
    // a stringer's one program.
    std::string program;

    bool ok() const { return errors == 0; }
    // The first error, or nullptr.
    const CheckFinding* firstError() const;
};

inline constexpr size_t kMaxKeptFindings = 1000;
// How far a head may stand beyond the table's edge (the program's rounding).
inline constexpr double kTableTolerance = 0.001;

struct PlayedMove;

// Plays program (any line ends) on the shop's machine. With moves, every move played is
// appended to it in table coordinates (the cut simulation plays them into the boards).
CheckResult CheckProgram(std::string_view program, const CheckShop& shop,
                         std::vector<PlayedMove>* moves = nullptr);

struct PlayedLine;
// The same, telling observer of every line played (check/PlayedLine.h).
CheckResult CheckProgram(std::string_view program, const CheckShop& shop,
                         const std::function<void(const PlayedLine&)>& observer);

} // namespace torvelix
