#pragma once
// The stair measure where the pages and the batch cut their programs: where the stair
// frame of step 1 lies on the table for each board (from the writer's note of the frame
// a stringer was cut in), and the measure of a simulation's boards against a design.

#include "check/ProgramCheck.h"
#include "check/StairMeasure.h"
#include "drawing/StringerDrawing.h"
#include "job/StairJob.h"
#include "preview/PreviewRecorder.h"

#include <optional>
#include <vector>

namespace torvelix {

struct PageSession;

// The stair frame of one board from the writer's note of the frame the stringer was cut
// in (it must carry the step corner): a pair's board cut by the W head is the mirror of
// the other. rise and run give the writer's turn.
StairFrame StairFrameOf(const PreviewFrame& frame, CheckHead boardHead, float rise, float run);

// The first frame of records [first, end) of the recording that carries a step corner.
std::optional<PreviewFrame> CornerFrame(const std::vector<PreviewFrame>& frames, size_t first, size_t end);

// Adds a finding of the stair measure to the simulation's findings and, where there is
// one, to the check's, counted as an error or a warning in each.
void AddStairFinding(SimulationResult& simulation, CheckResult* check, const CheckFinding& finding);

// Measures every board of the simulation against design, the stair frame of each board
// from frame: the worse board's steps go into the simulation's stair, the findings of
// both into its findings (and into check, when given, the check line's list). Returns
// the report of the worse board.
StairMeasureReport MeasureSimulatedStair(SimulationResult& simulation, const StairDesign& design,
                                         const PreviewFrame& frame, float rise, float run, CheckResult* check);

// A page's program: measures the session's simulation against the design of the page's
// job, in the frame of the last preview, when all three are there.
void MeasureSessionStair(PageSession& session, const std::optional<StairDesign>& design, const StairJob& job);

// The FINISHED layer of a stringer's drawing: the outline of the stringer and the
// pockets of the simulated board the drawing shows (the one under its middle).
void AddFinishedBoard(StringerDrawing& drawing, const SimulationResult& simulation);

// The drawing sheet's stair table: "Step 7" and "rise 7.375, run 10.250", the job's
// figure added where the board differs from it by more than the tolerance, and the
// largest difference.
std::vector<DrawingFigure> StairSheetFigures(const StairMeasure& measure);

} // namespace torvelix
