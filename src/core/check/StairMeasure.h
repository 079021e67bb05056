#pragma once
// The stair measured on the finished board, as a stair builder measures it with a square:
// on each step the tread line (the outline's tread, or the top line of the tread housing)
// and the riser line (the outline's riser, the face of the riser housing, or the front of
// an open rise housing), from which the rise and the run of every step follow, the housing
// depths, and the total rise and run. Each figure is compared with the job.
//
// The measure works in the stair frame of the finished step 1: x horizontal, growing
// toward the foot of the stair, y vertical; the origin is where step 1's riser line meets
// the tread line on top of its rise. There the stair grid puts the riser line of step k
// at x = -(k-1) run and the tread line on top of rise k at y = (k-1) rise. A design (one
// per stringer kind, see StairDesigns.h) says where each line is looked for: a probe
// starts where the bit's centre ran (inside the cut, whatever small error the program
// holds) and goes straight toward the wood until it leaves the cut. The crossing is found
// exactly on the polygons of the finished board, with no grid.

#include "check/CutSimulation.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// A difference above this is an error (inches): what a stair builder's square shows.
inline constexpr double kStairTolerance = 1.0 / 64.0;

// Which cut a probe reads: the through cuts (down to the skin: the stringer's outline) or
// the housings and pockets (cut, but not through).
enum class ProbeCut { Through, Pocket };

// A line looked for: from (x, y) in the stair frame of step 1, along (dx, dy) (one of
// the four axis directions) until the cut ends.
struct StairProbe {
    double x = 0.0;
    double y = 0.0;
    int dx = 0;
    int dy = 0;
    ProbeCut cut = ProbeCut::Through;
    // A pocket probe where the housing goes down to the skin: the through cuts count too.
    bool throughToo = false;
};

struct StairStepDesign {
    int step = 0;
    // The tread line on top of this step's rise (a y); none where the design has none.
    std::optional<StairProbe> tread;
    double treadY = 0.0; // where the job puts it
    // The riser line of this step (an x).
    std::optional<StairProbe> riser;
    double riserX = 0.0;
    // The housing's depth from the board's top, measured where the tread probe starts.
    std::optional<double> housingDepth;
};

struct StairDesign {
    std::string kind;        // "Open Stringer", ...
    int rises = 0;
    double rise = 0.0;       // inches
    double run = 0.0;
    double riseAllowances = 0.0; // what the bottom and top allowances add to the total rise
    // Nouns of the messages: "tread line", "tread housing's top line"; "riser line",
    // "riser housing's face", "housing's front".
    std::string treadName = "tread line";
    std::string riserName = "riser line";
    // The floor line the first rise stands on (a y), where the bottom cut has one.
    std::optional<StairProbe> floor;
    double floorY = 0.0;
    std::vector<StairStepDesign> steps; // step 1 first
    // What the program cuts by design off the job's stair, told as warnings (the lines
    // above are where the program puts them).
    std::vector<std::string> notes;
};

// Where the stair frame of step 1 lies on the table for one board: the origin's table
// point, the sign of the across direction on table X (a pair's second board is the
// mirror), and the writer's turn (rot = quarter turn - pitch).
struct StairFrame {
    double originX = 0.0;
    double originY = 0.0;
    int acrossSign = 1;
    double rot = 0.0;
};

// One measured step; a figure the design does not measure (the first step's run, the
// first rise without a floor line, a top without a tread line) is absent.
struct MeasuredStep {
    int step = 0;
    std::optional<double> rise;
    std::optional<double> run;
    double expectedRise = 0.0;
    double expectedRun = 0.0;
    std::optional<double> housingDepth;
    double expectedDepth = 0.0;
};

struct StairMeasureReport {
    std::vector<MeasuredStep> steps;
    std::optional<double> totalRise;
    std::optional<double> totalRun;
    double expectedTotalRise = 0.0;
    double expectedTotalRun = 0.0;
    double largestDifference = 0.0; // of every figure measured
    int figures = 0;                // how many figures were measured
    // Errors of more than kStairTolerance, and lines not found, step by step.
    std::vector<CheckFinding> findings;
    std::vector<int> stepsOff; // the steps the findings name, in order
    bool ok() const { return stepsOff.empty() && errors() == 0; }
    int errors() const
    {
        int n = 0;
        for (const CheckFinding& finding : findings)
            n += finding.severity == CheckSeverity::Error;
        return n;
    }
};

// Measures one board's stringer against its design.
StairMeasureReport MeasureStair(const FinishedBoard& board, const StairDesign& design, const StairFrame& frame);

// The worse of two reports (the two boards of a pair): its steps and figures, with the
// findings of both.
StairMeasureReport WorseStairReport(StairMeasureReport a, const StairMeasureReport& b);

// The report in the simulation result's own form; a figure not measured is NaN there
// (the report JSON writes it as null), and so is the first step's job run (it has no
// riser below it to run from).
StairMeasure PlainStairMeasure(const StairMeasureReport& report);

// "14 steps within 0.001 in of the stair", or "3 steps off the stair by up to 0.100 in"
// (the largest difference rounded up to the thousandth).
std::string StairMeasureSummary(const StairMeasure& measure);

// The measure of a simulation in those words; for a program of several stringers each
// measured against its own job, their steps together: "3 stringers, 12 steps within
// 0.001 in of their stairs". Empty when nothing was measured.
std::string SimulationStairSummary(const SimulationResult& simulation);

// The check line with the stair measure after it, when the check found no error and the
// simulation measured a stair: "Check: OK — 6 min 16 s, 2 tool changes; 14 steps within
// 0.001 in of the stair".
std::string WithStairSummary(std::string checkLine, bool checkOk, const std::optional<SimulationResult>& simulation);

} // namespace torvelix
