#include "gcode/ProgramFraming.h"
#include "stringers/box/BoxProgram.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

namespace torvelix {

namespace {

using stored::f;

// Up the stair: along each riser face, tread housing and nose, each tread housing
// ending where it meets the next riser face (I1).
void climb(BoxRun& run, bool toolChange)
{
    GcodeWriter& w = run.writer;
    const BoxGeometry& g = run.g;
    const StairPoint* p = g.p;
    const int n = run.in.rises;
    const double at = run.in.topAllowance;
    const float tf = run.in.finishedThickness;
    const float clearance = run.stringer.clearance;

    auto firstStepStart = [&](StairPoint start) {
        run.rapidTo(start);
        w.RapidZ(clearance);
        if (toolChange)
            run.startSpindle();
        w.FeedZ(tf);
    };

    w.WriteText(CFormat("F%i\n", run.material.routingFeed));
    for (int k = 1; k <= n; ++k) {
        run.step(k);
        w.WriteText("[Step]\n");
        if (k == n) {
            // The only step starts and plunges as a first step does: a path cut at the
            // retract height would leave the board uncut.
            if (n == 1)
                firstStepStart(p[0]);
            run.step(n - 1);
            run.cutTo(g.i1);
            run.step(n);
            if (run.in.topCut == kBoxTopNoNose) {
                // No top tread housing: up the riser face to the top tread's upper face
                // (lowered by the allowance) and straight back to the riser housing.
                const double y = static_cast<double>(p[3].y) + g.e - at;
                run.cutTo(p[1].x, y);
                run.cutTo(p[6].x, y);
            } else {
                run.topTreadHousing();
            }
        } else if (k == 1 && run.in.bottomCut == kBoxBottomWinder) {
            firstStepStart(g.w[0]);
            run.cutTo(g.w[1]);
            run.cutTo(g.i1);
        } else {
            if (k == 1) {
                firstStepStart(p[0]);
            } else if (toolChange) {
                run.startSpindle();
            }
            run.cutTo(p[1]);
            run.cutTo(p[2]);
            run.arc(p[2], p[3], {p[2].x, g.yc});
            run.cutTo(g.i1);
        }
    }
}

// Down the stair along the wedge lines, each riser's wedge line ending where it meets
// the tread wedge line of the step below (I2).
void descend(BoxRun& run)
{
    const BoxGeometry& g = run.g;
    const StairPoint* p = g.p;
    const int n = run.in.rises;
    for (int k = n - 1; k >= 1; --k) {
        run.cutTo(g.i2);
        run.step(k);
        run.cutTo(p[6]);
        if (2.0 * g.e > g.hw)
            run.cutTo(p[8]);
    }
    if (run.in.bottomCut == kBoxBottomWinder) {
        run.cutTo(g.w[4]);
        run.cutTo(g.w[3]);
    } else {
        run.cutTo(p[5]);
    }
}

// The middle of the housings, cleared from the riser wedge line of the step above.
void centreCut(BoxRun& run)
{
    GcodeWriter& w = run.writer;
    const BoxGeometry& g = run.g;
    const StairPoint* p = g.p;
    if (run.stringer.boxPage.centreCut == 0 || !(2.0 * g.e < static_cast<double>(p[4].y) - p[7].y))
        return;
    const float clearance = run.stringer.clearance;
    for (int k = run.in.rises - 1; k >= 1; --k) {
        run.step(k);
        w.RapidZ(clearance);
        run.rapidTo({f(static_cast<double>(g.i3.x) - run.in.run), f(static_cast<double>(g.i3.y) + run.in.rise)});
        w.FeedZ(run.in.finishedThickness);
        run.cutTo(p[6].x - 2.0, g.yc);
    }
}

} // namespace

BoxOutlineProgram GenerateBoxOutline(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run)
{
    // The finish flag changes nothing here: the cut-offs end the program.
    GcodeWriter& w = context.writer;
    const std::optional<std::filesystem::path>& outputFile = run.file;
    const bool toolChange = run.toolChange;
    BoxOutlineProgram made;
    made.written = false;
    if (outputFile) {
        if (!w.beginFileRun(WriterFamily::Box, outputFile->string()))
            return made;
    } else if (toolChange) {
        w.beginPreviewRun(WriterFamily::Box, &context.recorder, job.stringerType);
        context.beginPreview();
    } else {
        // Added to the recording in progress.
        w.beginPreviewRun(WriterFamily::Box, &context.recorder, job.stringerType);
    }
    if (!BoxJobHasEntries(context.stringer, job))
        return made;

    BoxRun box(context, job, run, BoxMode::Outline);
    BoxCutPoints& cut = made.cut;
    PlaceBoxStringer(box, cut, true);
    SelectHeads(w, job.stringerType, box.fixture);

    MachineSetup setup = context.setup;
    if (!toolChange)
        setup.startCommand.clear(); // the start command belongs to a program's first part
    // The finished tread's top meets the riser's face: the nose overhang back from the
    // tread's rounded front.
    w.stepCorner = StairPoint{f(static_cast<double>(box.g.xn) + box.in.treadThickness / 2.0 - box.in.noseOverhang),
                              f(static_cast<double>(box.g.yc) + box.in.treadThickness / 2.0)};
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, box.fixture, box.fixtureY, box.in.width));
    w.WriteText("[Box Stringer - Outline Cutout]\n");
    WriteVacuumOn(w, setup, job.fixture, run.pageRun);
    WriteProgramStart(w, setup);
    if (toolChange)
        ToolChange(w, context.stringer.bits.boxRouteTool, false);
    w.WriteText("G53ZW\n");
    // The drilling stops the spindle: the routing after it starts it again.
    const bool drilled = WriteBoxDrills(box);
    climb(box, toolChange || drilled);
    descend(box);
    centreCut(box);
    box.spindleStarted = false;
    w.WriteText("\n");

    made.length = w.maxY;
    made.written = true;
    // A batch program is complete here; the page's file stays open for the cut-offs.
    if (outputFile && run.batch && !w.closeOutput()) {
        made.written = false;
        made.length = 0.0f;
    }
    return made;
}

} // namespace torvelix
