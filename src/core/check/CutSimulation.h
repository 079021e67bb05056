#pragma once
// The cut simulation: a checked program played again, this time into the boards that lie
// on the table. Every bit is a straight flat-end router bit, so what a program removes is,
// at each depth, exactly the union of the discs its bit swept there: each level feed move
// is its path grown by the bit's radius with round ends, each plunge a disc. The finished
// board is, at every point, the lowest depth any cut reached there, or the board's top.
//
// The regions are polygons (integer coordinates in kSimulationScale units an inch), never
// a grid: the only approximation is the circle itself, drawn in chords no farther than
// kSimulationChordTolerance from it.
//
// Coordinates are table inches (X across, Y along the table; the W head's U is a table X
// too). Heights are from the table surface (Z and W 0 at the fixture's height) up.

#include "check/ProgramCheck.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// Integer units an inch of the polygons. 1e5 resolves a hundred-thousandth of an inch
// (far below the 0.001 in a program writes) and keeps a table of 10,000 in within
// 1e9 units, where the polygon library still works in 64-bit arithmetic (beyond about
// 3e9 it falls back to 128-bit products, several times slower).
inline constexpr double kSimulationScale = 1e5;
// The farthest a chord of a bit's circle (or of an arc) strays from the circle, inches.
inline constexpr double kSimulationChordTolerance = 0.0005;
// How far a cut may go below the table surface before it cuts the table, inches.
inline constexpr double kTableCutTolerance = 0.01;

// One point of a polygon, table inches.
struct SimPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const SimPoint&) const = default;
};
// A closed ring (the last point joins the first). Outer rings run counter-clockwise,
// holes clockwise.
using SimRing = std::vector<SimPoint>;
// A region: outer rings and holes, in any order (the even-odd rule reads them).
using SimRegion = std::vector<SimRing>;

// The area of a region (holes subtract), square inches.
double RegionArea(const SimRegion& region);

// ------------------------------------------------------------------------ the stock

// One board as the operator lays it on the table: its lower-left corner, its width
// across X and its length along Y, from the table surface up to its thickness.
struct StockBoard {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double length = 0.0;
    double thickness = 0.0;
    double skin = 0.0;      // what the last depth pass leaves under the board (through = down to it)
    double surface = 0.0;   // the height of the table surface under it (the fixture's Z or W)
    CheckHead head = CheckHead::Z; // the head that cuts it (a pair: one board each); None: either
};

// A stringer a program cuts: on which board, and where its moves are in the program.
// A page's program is one stringer per board; a batch layout several along one board.
struct StockStringer {
    int board = 0;          // index into CutStock::boards
    int firstLine = 1;      // the program lines of its moves, from firstLine
    int endLine = 0;        // up to (not including) endLine; 0: to the end
    std::string name;       // for the findings: "SMITH-HOUSE-DECK", or empty
    // Its files' lines in a joined program, [first, end) each; when given, they stand
    // for firstLine and endLine.
    std::vector<std::pair<int, int>> lines;
    CheckHead head = CheckHead::None; // the head that cuts it (a pair's: one each); None: the board's
};

// A fixture pin: the square the preview draws, standing top inches above the table.
struct StockPin {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double top = 0.0;
};

struct CutStock {
    std::vector<StockBoard> boards;
    std::vector<StockStringer> stringers; // empty: each board is one stringer of the whole program
    std::vector<StockPin> pins;
    // The smallest distance across the table between the Z head's X and the W head's U
    // (both heads ride one gantry); 0 checks nothing.
    double headDistance = 0.0;
};

// ------------------------------------------------------------------------ the result

// The finished board at one depth: where the cut reached exactly this height.
struct DepthRegion {
    double depth = 0.0;   // height above the table of the cut's floor, inches
    SimRegion region;     // within the board
    double area = 0.0;    // square inches
};

struct FinishedStringer {
    int board = 0;
    std::string name;
    SimRegion outline;    // the piece its through cuts leave (the stringer as it comes off)
    bool closed = true;   // its through cuts close around it
};

struct FinishedBoard {
    StockBoard stock;
    // The finished board by depth, shallowest first; where no cut reached, the board's
    // top stands. A through cut (down to the skin) is in the depths too.
    std::vector<DepthRegion> depths;
    SimRegion through;          // cut down to the skin (or deeper): the holes, within the board
    double removedVolume = 0.0; // cubic inches taken out of the board
    double cutThroughArea = 0.0;// square inches of through
};

// The stair measured on the finished board, one step a line (filled by the measure).
struct StairStepMeasure {
    int step = 0;
    double rise = 0.0;
    double run = 0.0;
    double expectedRise = 0.0;
    double expectedRun = 0.0;
};
struct StairMeasure {
    std::vector<StairStepMeasure> steps;
    double largestDifference = 0.0;
};
// One stringer's own measure where a program cuts several (a batch layout).
struct StringerStair {
    int stringer = 0; // index into SimulationResult::stringers
    StairMeasure measure;
};

struct SimulationResult {
    bool simulated = false;     // false: no boards known, nothing was cut
    std::string skippedReason;  // why not, in a sentence ("No boards are known: ...")
    std::vector<FinishedBoard> boards;
    std::vector<FinishedStringer> stringers;
    std::vector<StockPin> pins;
    // The simulation's own findings (the check's are in the CheckResult), program order.
    std::vector<CheckFinding> findings;
    int errors = 0;
    int warnings = 0;
    double removedVolume = 0.0;  // every board's, cubic inches
    double cutThroughArea = 0.0; // square inches
    // The stair as measured on the finished board, where something measured it.
    std::optional<StairMeasure> stair;
    // Each stringer measured against its own job, where a program cuts several.
    std::vector<StringerStair> stringerStairs;

    bool ok() const { return errors == 0; }
};

// ------------------------------------------------------------------------ the moves

// One move of the program in table coordinates, as the check played it.
struct PlayedMove {
    int line = 0;            // 1-based program line
    int heads = 0;           // 1 the Z head, 2 the W head, 3 both
    bool feed = false;       // G1 (else G0 or a machine move)
    bool machine = false;    // in machine coordinates (G53, the end move): not over the boards
    double y0 = 0.0;         // the gantry's Y before and after
    double y1 = 0.0;
    bool knownY = false;     // the Y before was known
    // [0] the Z head, [1] the W head: X (U) and height before and after
    double x0[2] = {0.0, 0.0};
    double x1[2] = {0.0, 0.0};
    double z0[2] = {0.0, 0.0};
    double z1[2] = {0.0, 0.0};
    bool knownX[2] = {false, false}; // before the move
    bool knownZ[2] = {false, false}; // before the move (false: retracted to the top of travel)
    bool knownZAfter[2] = {false, false};
    bool knownXAfter[2] = {false, false};
    // The X (U) before was set by a move in machine coordinates (home, park, end), whose
    // frame the check does not place on the table.
    bool machineX[2] = {false, false};
    bool cuts[2] = {false, false};   // the head holds a bit in a running spindle (not a drill cycle)
    bool drilling[2] = {false, false};
    double radius[2] = {0.0, 0.0};   // the radius of the bit the section cuts with
};

// The check's result and the moves it played (program must outlive the moves' use: the
// findings' texts are taken from it).
struct CheckedProgram {
    std::string_view program;
    CheckResult check;
    std::vector<PlayedMove> moves;
};

// Checks program on the shop and keeps every move it played.
CheckedProgram CheckProgramMoves(std::string_view program, const CheckShop& shop);

// Cuts the checked program out of the stock. A stock without boards is not simulated
// (simulated false, skippedReason says so).
SimulationResult SimulateCut(const CheckedProgram& checked, const CutStock& stock);

// The check's findings with the simulation's among them, in program order, and the
// counts of both: what a Run asks about and the check line names.
CheckResult WithSimulation(const CheckResult& check, const SimulationResult& simulation);

// The first error of the simulation, or nullptr.
const CheckFinding* FirstSimulationError(const SimulationResult& result);

} // namespace torvelix
