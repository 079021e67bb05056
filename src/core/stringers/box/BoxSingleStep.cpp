/*
 * Builds a whole box stringer program in one run: start, drills, the housings of each step, both
 * end cuts, end. One BoxRun carries the writer, the geometry and the spindle flag through these
 * stages, so their order matters. Placement comes first, because the routing and the cut-offs work
 * from its points. The same sequence serves a file or the preview; they differ in how the run
 * begins and ends.
 */
#include "gcode/ProgramFraming.h"
#include "stringers/box/BoxProgram.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

namespace torvelix {

namespace {

using stored::f;

// Every step's housings as one closed path that leaves the board across its lower edge.
void routeSteps(BoxRun& run)
{
    GcodeWriter& w = run.writer;
    const BoxGeometry& g = run.g;
    const StairPoint* p = g.p;
    const int n = run.in.rises;
    const float tf = run.in.finishedThickness;
    const float clearance = run.stringer.clearance;
    // Compared below with a housing's height, from.y - to.y. With e2 at 1.0, a drop of 1.25 gets
    // the middle pass and a drop of 0.75 does not.
    const double e2 = 2.0 * g.e;
    // A housing cut from `from` on to `to` and `end`; where it is wider than the bit cuts
    // at the housing bottom (e2), its middle is cleared first through `middle`.
    auto housing = [&](const StairPoint& from, const StairPoint& middle, const StairPoint& to, const StairPoint& end) {
        run.cutTo(from);
        if (e2 < static_cast<double>(from.y) - to.y) {
            run.cutTo(middle);
            // The middle pass stops 2 short of the end and returns to where it began, so the
            // outline goes on from middle.
            run.cutTo(end.x - 2.0, g.yc);
            run.rapidTo(middle);
        }
        run.cutTo(to);
        run.cutTo(end);
    };

    // F is modal, so one feed word serves all the steps.
    w.WriteText(CFormat("F%i\n", run.material.routingFeed));
    for (int k = 1; k <= n; ++k) {
        run.step(k);
        w.WriteText("[Step]\n");
        // Tested before the winder case, so a job with one rise is cut as a top step whatever its
        // bottom cut.
        if (k == n) {
            if (n == 1) {
                // The only step starts the spindle and plunges as a first step does: a
                // path cut at the retract height would leave the board uncut.
                run.rapidTo(p[0]);
                w.RapidZ(clearance);
                run.rapidTo(p[0]);
                run.startSpindle();
                w.FeedZ(tf);
            } else {
                run.rapidTo(p[0]);
            }
            run.topTreadHousing();
            run.cutTo(p[5]);
        } else if (k == 1 && run.in.bottomCut == kBoxBottomWinder) {
            const StairPoint* wp = g.w;
            run.rapidTo(wp[0]);
            run.startSpindle();
            w.FeedZ(tf);
            run.cutTo(wp[1]);
            housing(wp[2], wp[6], wp[5], wp[4]);
            run.cutTo(wp[3]);
        } else {
            if (k == 1) {
                run.rapidTo(p[0]);
                w.RapidZ(clearance);
            }
            run.rapidTo(p[0]);
            run.startSpindle();
            // Only the first step plunges. The loop writes no retract between steps, so the later
            // ones rely on this depth still being in force.
            if (k == 1)
                w.FeedZ(tf);
            run.cutTo(p[1]);
            run.cutTo(p[2]);
            // The centre shares p[2]'s x, so the radius is the height between p[2] and g.yc: 0.5
            // for p[2].y = 0.5 and g.yc = 1.0.
            run.arc(p[2], p[3], {p[2].x, g.yc});
            housing(p[4], p[9], p[7], p[6]);
            if (e2 > g.hw)
                run.cutTo(p[8]);
            run.cutTo(p[5]);
        }
    }
    // The routing's spindle state must not carry over into the cut-offs, which use another tool.
    run.spindleStarted = false;
}

// Cuts the foot, then the head, with one change to the cut-off tool: in the bottom section if
// there is one, otherwise just before the top cut. With neither cut, nothing is written.
void cutOffEnds(BoxRun& run, const BoxCutPoints& cut)
{
    GcodeWriter& w = run.writer;
    const StringerSettings& settings = run.stringer;
    const float clearance = settings.clearance;
    const int bottom = run.in.bottomCut;
    const int top = run.in.topCut;
    const StairPoint* b = cut.b;

    if (bottom != kBoxBottomNone) {
        w.RapidZ(clearance);
        ToolChange(w, settings.bits.cutoffTool, false);
        // The routing loop ended on the last step, so step 1 is selected again for the foot.
        run.step(1);
        w.WriteText("\n[Bottom Cutoff]\n");
        w.WriteText(CFormat("F%i\n", run.material.cutoffFeed));
        // A CSFWN or STD bottom is cut by another program: its section stays empty.
        if (bottom == kBoxBottomReg || bottom == kBoxBottomWinder || bottom == kBoxBottomOpen) {
            // REG runs b[0] to b[2] and a winder stops at b[1], while an open bottom starts at
            // b[3] and goes back to b[0].
            if (bottom == kBoxBottomReg)
                CutoffPasses(run, b[0], {b[1], b[2]}, true);
            else if (bottom == kBoxBottomWinder)
                CutoffPasses(run, b[0], {b[1]}, true);
            else
                CutoffPasses(run, b[3], {b[2], b[1], b[0]}, true);
            w.RapidZ(clearance);
        }
    }
    if (top != kBoxTopNone) {
        if (bottom == kBoxBottomNone) {
            w.RapidZ(clearance);
            ToolChange(w, settings.bits.cutoffTool, false);
        }
        TopCutoff(run, cut, true);
    }
}

} // namespace

GeneratedProgram GenerateBoxSingleStep(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run)
{
    GcodeWriter& w = context.writer;
    const std::optional<std::filesystem::path>& outputFile = run.file;
    if (outputFile) {
        if (!w.beginFileRun(WriterFamily::Box, outputFile->string()))
            return {false, 0.0f};
    } else {
        w.beginPreviewRun(WriterFamily::Box, &context.recorder, job.stringerType);
        context.beginPreview();
    }
    if (!BoxJobHasEntries(context.stringer, job)) {
        if (!outputFile)
            context.showPreview();
        // closeOutput stands first so that it also runs for a preview, which then counts as
        // successful whatever it returns.
        return {w.closeOutput() || !outputFile, w.maxY};
    }

    BoxRun box(context, job, run, BoxMode::SingleStep);
    BoxCutPoints cut;
    // Must precede everything that reads cut or the placed geometry.
    PlaceBoxStringer(box, cut, false);
    SelectHeads(w, job.stringerType, box.fixture);

    const MachineSetup& setup = context.setup;
    w.WriteText("[Box Stringer - Single Step Mode]\n");
    // The finished tread's top meets the riser's face: the nose overhang back from the
    // tread's rounded front.
    w.stepCorner = StairPoint{f(static_cast<double>(box.g.xn) + box.in.treadThickness / 2.0 - box.in.noseOverhang),
                              f(static_cast<double>(box.g.yc) + box.in.treadThickness / 2.0)};
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, box.fixture, box.fixtureY, box.in.width));
    WriteVacuumOn(w, setup, job.fixture, run.pageRun);
    WriteProgramStart(w, setup);
    ToolChange(w, context.stringer.bits.boxRouteTool, false);
    w.WriteText("G53ZW\n");
    WriteBoxDrills(box);
    routeSteps(box);
    cutOffEnds(box, cut);

    // M5 stops the spindle before the end move.
    w.WriteText("\nM5\n");
    w.WriteText("G53ZW\n");
    WriteEndMove(w, setup);
    WriteEndCommand(w, setup);
    WriteVacuumOff(w, setup, run.pageRun);

    if (!outputFile) {
        RecordBoxOutline(box);
        context.showPreview();
    }
    const float length = w.maxY;
    w.closeOutput();
    // A file run is judged only after closeOutput, while a preview always succeeds.
    return {!outputFile || w.lastFileRunOk(), length};
}

} // namespace torvelix
