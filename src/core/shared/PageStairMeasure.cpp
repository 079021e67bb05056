/*
 * Finds where the stair lies on each simulated board, measures it against the design and turns the
 * result into drawing lines and table rows. MeasureSessionStair takes the first recorded frame
 * with a corner and passes it to MeasureSimulatedStair, which derives a stair frame per board,
 * keeps the worst report and stores its measure in the simulation. AddStairFinding keeps the
 * simulation's and the check's lists and counts in step. A simulation has to be measured before
 * its stair can be shown on a sheet.
 */
#include "shared/PageStairMeasure.h"

#include "shared/PageSession.h"
#include "gcode/ProgramFraming.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvelix {

StairFrame StairFrameOf(const PreviewFrame& frame, CheckHead boardHead, float rise, float run)
{
    // The writer's turn, computed as it computes it.
    const float angle = static_cast<float>(std::atan2(static_cast<double>(rise), static_cast<double>(run)));
    StairFrame out;
    // A rise of 7.5 and a run of 10 give an angle of about 0.6435 radians, which is taken from the
    // quarter turn.
    out.rot = static_cast<float>(kQuarterTurn - angle);
    out.originY = static_cast<double>(frame.g92Y) + frame.cornerY;
    // A pair's second board is cut by the W head with the U word -X: the mirror.
    if (frame.stringerType == kBoth && boardHead == CheckHead::W) {
        // Both the direction and the corner's offset flip: with xSign 1, cornerX 3 and g92U 20 the
        // origin is at 17 and across runs towards lower X. The other branch, with g92X 20, gives
        // 23 and runs towards higher X. The Y origin is the same for both.
        out.acrossSign = -frame.xSign;
        out.originX = static_cast<double>(frame.g92U) - frame.xSign * static_cast<double>(frame.cornerX);
    } else {
        out.acrossSign = frame.xSign;
        out.originX = static_cast<double>(frame.g92X) + frame.xSign * static_cast<double>(frame.cornerX);
    }
    return out;
}

std::optional<PreviewFrame> CornerFrame(const std::vector<PreviewFrame>& frames, size_t first, size_t end)
{
    // The range holds at least the record at first, even when end is not past it: first 5 and end
    // 5 still accept a frame starting at record 5.
    for (const PreviewFrame& frame : frames)
        if (frame.hasCorner && frame.firstRecord >= first && frame.firstRecord < std::max(end, first + 1))
            return frame;
    return std::nullopt;
}

StairMeasureReport MeasureSimulatedStair(SimulationResult& simulation, const StairDesign& design,
                                         const PreviewFrame& frame, float rise, float run, CheckResult* check)
{
    std::optional<StairMeasureReport> worst;
    for (const FinishedBoard& board : simulation.boards) {
        StairMeasureReport report =
            MeasureStair(board, design, StairFrameOf(frame, board.stock.head, rise, run));
        // The first board's report is taken as it is, and later ones are weighed against it. Only
        // the report left at the end has its findings added below, so a finding of another board
        // must be carried over in what WorseStairReport returns.
        worst = worst ? WorseStairReport(std::move(*worst), report) : std::move(report);
    }
    // Without boards the simulation and the check stay untouched.
    if (!worst)
        return {};
    simulation.stair = PlainStairMeasure(*worst);
    // Findings are appended, not replaced: measuring the same simulation twice would list and
    // count them twice.
    for (const CheckFinding& finding : worst->findings)
        AddStairFinding(simulation, check, finding);
    return *worst;
}

void AddStairFinding(SimulationResult& simulation, CheckResult* check, const CheckFinding& finding)
{
    // Any severity other than Error counts as a warning.
    const bool error = finding.severity == CheckSeverity::Error;
    simulation.findings.push_back(finding);
    ++(error ? simulation.errors : simulation.warnings);
    if (check) {
        check->findings.push_back(finding);
        ++(error ? check->errors : check->warnings);
    }
}

void MeasureSessionStair(PageSession& session, const std::optional<StairDesign>& design, const StairJob& job)
{
    if (!session.simulation || !session.simulation->simulated)
        return;
    const std::optional<PreviewFrame> frame =
        CornerFrame(session.recorder.frames(), 0, std::numeric_limits<size_t>::max());
    if (!design || !frame)
        return;
    // Without a check the findings go to the simulation alone.
    MeasureSimulatedStair(*session.simulation, *design, *frame, job.riseHeight, job.run,
                          session.check ? &*session.check : nullptr);
}

void AddFinishedBoard(StringerDrawing& drawing, const SimulationResult& simulation)
{
    const StringerDrawing::TablePlacement& at = drawing.table;
    if (!at.known)
        return;
    auto addRegion = [&](const SimRegion& region) {
        // The modulo closes the ring: of four points, the last edge runs from point 3 back to
        // point 0. A ring of one point draws nothing.
        for (const SimRing& ring : region)
            for (size_t i = 0, n = ring.size(); n > 1 && i < n; ++i) {
                const SimPoint& a = ring[i];
                const SimPoint& b = ring[(i + 1) % n];
                drawing.lines.push_back({DrawingLayer::Finished, at.draw(a.x, a.y), at.draw(b.x, b.y)});
            }
    };
    for (size_t index = 0; index < simulation.boards.size(); ++index) {
        const FinishedBoard& board = simulation.boards[index];
        const StockBoard& stock = board.stock;
        // The board's middle, in drawing coordinates, decides whether it is the one shown, with
        // half an inch of slack at each edge. The first board that passes is drawn and ends the
        // search.
        const DrawingPoint middle = at.draw(stock.x + stock.width / 2.0, stock.y + stock.length / 2.0);
        // A pair's other board lies elsewhere on the table; the drawing shows one.
        if (middle.x < -0.5 || middle.x > drawing.length + 0.5 || middle.y < -0.5 || middle.y > drawing.width + 0.5)
            continue;
        for (const FinishedStringer& stringer : simulation.stringers)
            if (stringer.board == static_cast<int>(index))
                addRegion(stringer.outline);
        // Regions no deeper than the skin, give or take 0.005, are left out: with a skin of 0.06,
        // a depth of 0.06 is skipped and 0.25 is drawn.
        for (const DepthRegion& depth : board.depths)
            if (depth.depth > stock.skin + 0.005)
                addRegion(depth.region);
        return;
    }
}

std::vector<DrawingFigure> StairSheetFigures(const StairMeasure& measure)
{
    std::vector<DrawingFigure> rows;
    auto figure = [](const char* name, double measured, double expected) {
        // NaN stands for a figure that could not be measured and shows as "rise -". It has to be
        // caught here, as its comparison with the tolerance below would be false and the text
        // would read as a number.
        if (std::isnan(measured))
            return CFormat("%s -", name);
        std::string text = CFormat("%s %.3f", name, measured);
        if (std::fabs(measured - expected) > kStairTolerance)
            text += CFormat(" (job %.3f)", expected);
        return text;
    };
    for (const StairStepMeasure& step : measure.steps)
        rows.push_back({CFormat("Step %d", step.step),
                        figure("rise", step.rise, step.expectedRise) + ", " + figure("run", step.run, step.expectedRun)});
    // A measure without steps gives no rows at all, not a lone difference.
    if (!rows.empty())
        rows.push_back({"Largest difference", CFormat("%.3f in", measure.largestDifference)});
    return rows;
}

} // namespace torvelix
