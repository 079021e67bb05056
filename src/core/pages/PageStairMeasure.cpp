/*
 * Measures the stair on simulated boards against its design. MeasureSessionStair picks a recorded
 * frame with CornerFrame and hands it on to MeasureSimulatedStair, which places it for each
 * board's head through StairFrameOf, keeps the worst board's report and records its findings.
 */
#include "pages/PageStairMeasure.h"

#include "Session.h"
#include "gcode/ProgramFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvelix {

StairFrame StairFrameOf(const PreviewFrame& frame, CheckHead boardHead, float rise, float run)
{
    // The writer's turn, computed as it computes it.
    const float angle = static_cast<float>(std::atan2(static_cast<double>(rise), static_cast<double>(run)));
    StairFrame out;
    // Equal rise and run give an angle of an eighth turn, which leaves an eighth turn here.
    out.rot = static_cast<float>(kQuarterTurn - angle);
    out.originY = static_cast<double>(frame.g92Y) + frame.cornerY;
    // A pair's second board is cut by the W head with the U word -X: the mirror.
    if (frame.stringerType == kBoth && boardHead == CheckHead::W) {
        out.acrossSign = -frame.xSign;
        // The mirror subtracts the corner's offset: g92U 20, xSign 1 and cornerX 3 put the origin
        // at 17, where the other branch would add the 3.
        out.originX = static_cast<double>(frame.g92U) - frame.xSign * static_cast<double>(frame.cornerX);
    } else {
        out.acrossSign = frame.xSign;
        out.originX = static_cast<double>(frame.g92X) + frame.xSign * static_cast<double>(frame.cornerX);
    }
    return out;
}

// Takes the first frame with a corner whose firstRecord lies from first up to, but not including,
// end. An end at or below first is raised to first + 1, so with both at 5 a frame starting at
// record 5 still counts.
std::optional<PreviewFrame> CornerFrame(const std::vector<PreviewFrame>& frames, size_t first, size_t end)
{
    for (const PreviewFrame& frame : frames)
        if (frame.hasCorner && frame.firstRecord >= first && frame.firstRecord < std::max(end, first + 1))
            return frame;
    return std::nullopt;
}

// Without boards an empty report comes back and simulation.stair is left as it was. A second call
// on the same result would append the findings again.
StairMeasureReport MeasureSimulatedStair(SimulationResult& simulation, const StairDesign& design,
                                         const PreviewFrame& frame, float rise, float run, CheckResult* check)
{
    std::optional<StairMeasureReport> worst;
    for (const FinishedBoard& board : simulation.boards) {
        StairMeasureReport report =
            MeasureStair(board, design, StairFrameOf(frame, board.stock.head, rise, run));
        worst = worst ? WorseStairReport(std::move(*worst), report) : std::move(report);
    }
    if (!worst)
        return {};
    simulation.stair = PlainStairMeasure(*worst);
    for (const CheckFinding& finding : worst->findings) {
        simulation.findings.push_back(finding);
        // Each finding counts as an error, so the list and the count must grow together, in the
        // check too when one is given.
        ++simulation.errors;
        if (check) {
            check->findings.push_back(finding);
            ++check->errors;
        }
    }
    return *worst;
}

// Needs a finished simulation, a design and a frame with a corner; lacking one, it returns without
// a message and changes nothing.
void MeasureSessionStair(Session& session, const std::optional<StairDesign>& design, const StairJob& job)
{
    if (!session.simulation || !session.simulation->simulated)
        return;
    const std::optional<PreviewFrame> frame =
        CornerFrame(session.recorder.frames(), 0, std::numeric_limits<size_t>::max());
    if (!design || !frame)
        return;
    MeasureSimulatedStair(*session.simulation, *design, *frame, job.riseHeight, job.run,
                          session.check ? &*session.check : nullptr);
}

} // namespace torvelix
