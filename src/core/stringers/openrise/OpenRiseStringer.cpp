#include "stringers/openrise/OpenRiseStringer.h"

#include "gcode/ProgramFraming.h"
#include "stringers/StringerProgram.h"
#include "util/CText.h"

namespace torvelix {

namespace {

using stored::f;

// Everything one program run reads, in one place.
struct OpenRiseRun {
    GcodeWriter& w;
    const StairJob& job;
    const MachineSetup& setup;
    const Material& material;
    const Fixture& fixture;
    const OpenRiseGeometry& g;
    float clearance;   // Zc, the safe height over the board
    float drillDepth;
    bool cutoffInCut;  // cut-off moves show as cut-off moves (a tool of their own)
};

// Depth passes down to the skin: the first at T - dp (or on the skin when that lies
// deeper), each dp lower, the last on the skin.
template <typename Pass>
void depthPasses(const OpenRiseRun& run, Pass&& cut)
{
    const float skin = run.material.skin;
    float z = f(static_cast<double>(run.material.thickness) - run.g.dp);
    if (skin >= z)
        z = skin;
    // Bounded by kMaxDepthPasses whatever the step.
    for (int pass = 0; z >= skin && pass < kMaxDepthPasses; ++pass) {
        cut(z);
        if (z == skin)
            break;
        // A pass too shallow to move z any further finishes on the skin.
        z = NextPassDepth(z, run.g.dp, skin);
    }
}

void topCutoff(const OpenRiseRun& run)
{
    GcodeWriter& w = run.w;
    w.SetStep(run.job.rises - 1);
    w.WriteText("[Top Cutoff]\n");
    w.WriteText(CFormat("F%i\n", run.material.cutoffFeed));
    w.inCut = run.cutoffInCut;
    w.RapidZ(run.clearance);
    depthPasses(run, [&](float z) {
        w.RapidZ(run.clearance);
        w.MoveRapid(run.g.topStart);
        w.FeedZ(z);
        w.MoveFeed(run.g.topEnd);
    });
    w.RapidZ(run.clearance);
    w.inCut = false;
}

// The holes of one step; a pair is drilled on the first board, then on the second one
// (on the U side, mirrored) with the Z head moved over by a work offset of its own.
void drillStep(const OpenRiseRun& run, int step, std::initializer_list<StairPoint> holes)
{
    GcodeWriter& w = run.w;
    auto drill = [&] {
        w.SetStep(step);
        for (const StairPoint& hole : holes)
            DrillHole(w, hole.x, hole.y, run.material, run.drillDepth, run.clearance);
    };
    drill();
    if (run.job.stringerType != kBoth)
        return;
    const float width = run.material.width;
    const float secondBoard = f(static_cast<double>(run.fixture.u) - width);
    const float firstBoard = f(static_cast<double>(run.fixture.x) + width);
    w.checkWords("work offsets", {{'X', secondBoard}});
    w.WriteText(CFormat("G92.1 X%.3f\n", static_cast<double>(secondBoard)));
    w.g92X = secondBoard;
    w.xSign = -w.xSign;
    drill();
    w.checkWords("work offsets", {{'X', firstBoard}});
    w.WriteText(CFormat("G92.1 X%.3f\n", static_cast<double>(firstBoard)));
    w.g92X = firstBoard;
    w.xSign = -w.xSign;
}

void drills(const OpenRiseRun& run)
{
    GcodeWriter& w = run.w;
    w.WriteText("\n[Drills]\n");
    // Both heads drill with the Z head; the W head of a one-sided job drills itself.
    const int head = w.headMode;
    if (w.headMode == kHeadBoth)
        w.headMode = kHeadZ;
    w.WriteText("G53ZW\n");
    WriteParkHead(w, run.setup);
    w.WriteText(w.headMode == kHeadZ ? "G55\n" : "G56\n");
    w.WriteText("M5\n");
    const int n = run.job.rises;
    // The landing's hole sits on the unraised centre line.
    if (run.job.lander == kLanderYes)
        drillStep(run, n, {run.g.hole3});
    for (int k = n - 1; k >= 1; --k)
        drillStep(run, k, {run.g.hole1, run.g.hole2});
    w.WriteText("G53ZW\n");
    w.WriteText("G54\n");
    w.WriteText("M66\n");
    w.headMode = head;
    SpindleOn(w);
}

void bottomCutoff(const OpenRiseRun& run)
{
    GcodeWriter& w = run.w;
    const OpenRiseGeometry& g = run.g;
    w.SetStep(1);
    w.WriteText("[Bottom Cutoff]\n");
    w.inCut = run.cutoffInCut;
    depthPasses(run, [&](float z) {
        w.RapidZ(run.clearance);
        w.MoveRapid(g.bottomStart);
        w.FeedZ(z);
        if (run.job.bottomCut == kOpenRiseBottomReg)
            w.MoveFeed(g.xr, g.yf, kAbsent); // the floor line
        w.MoveFeed(g.xr, g.ye, kAbsent);     // the first riser line, out through the top
    });
    // The tool stays down until the housings' retract follows.
    w.inCut = false;
}

// One tread housing: the clearing rows, then the outline at the finished thickness.
void housing(const OpenRiseRun& run, float xB)
{
    GcodeWriter& w = run.w;
    const OpenRiseGeometry& g = run.g;
    const float depth = run.material.finishedThickness;
    const float front = f(static_cast<double>(g.xF) - 0.1);
    const float back = f(static_cast<double>(xB) + 0.1);
    const float row1 = f(static_cast<double>(g.yB) + g.e);
    const float row2 = f(static_cast<double>(g.yB) + 2.0 * g.e);
    w.WriteText(CFormat("F%i\n", run.material.routingFeed));
    w.WriteText("[Step]\n");
    switch (g.clearingLines) {
    case 1:
        w.MoveRapid(back, row1, kAbsent);
        w.FeedZ(depth);
        w.MoveFeed(front, row1, kAbsent);
        w.MoveFeed(g.xF, g.yB, kAbsent);
        break;
    case 2:
        w.MoveRapid(front, row2, kAbsent);
        w.FeedZ(depth);
        w.MoveFeed(back, row2, kAbsent);
        w.MoveFeed(back, row1, kAbsent);
        w.MoveFeed(front, row1, kAbsent);
        w.MoveFeed(g.xF, g.yB, kAbsent);
        break;
    default:
        w.MoveRapid(g.xF, g.yB, kAbsent);
        w.FeedZ(depth);
        break;
    }
    w.MoveFeed(xB, g.yB, kAbsent);
    w.MoveFeed(xB, g.yT, kAbsent);
    w.MoveFeed(g.xF, g.yT, kAbsent);
    w.MoveFeed(g.xF, g.yB, kAbsent);
    w.RapidZ(run.clearance);
}

void housings(const OpenRiseRun& run, int stepTool, int cutoffTool)
{
    GcodeWriter& w = run.w;
    if (stepTool != cutoffTool)
        ToolChange(w, stepTool, true);
    w.RapidZ(run.clearance);
    const int n = run.job.rises;
    for (int k = 1; k <= n; ++k) {
        // The top step holds the landing's nosing; a single rise always has it.
        if (k == n && run.job.lander != kLanderYes && n > 1)
            continue;
        w.SetStep(k);
        if (k == n) {
            // The landing housing: the nose length long and the top allowance higher.
            w.RaiseStep(run.job.topAllowance);
            housing(run, run.g.landingXB);
        } else {
            housing(run, run.g.xB);
        }
    }
}

// The board under the stringer, in work coordinates: it lies W wide from fixture X up on
// the Z head's side (LEFT, and the first board of a pair) and W wide below fixture U on
// the U side (RIGHT, and the second board of a pair), from the fixture's Y as long as
// the program reaches; the moves are drawn there too.
void recordOutline(GcodeWriter& w, const Fixture& fixture, float width, int stringerType)
{
    const float length = w.maxY;
    auto board = [&](double tableLeft, int kind) {
        RecordBoardOutline(w, f(tableLeft - w.g92X), width, length, kind);
    };
    const double xSide = fixture.x;
    const double uSide = static_cast<double>(fixture.u) - width;
    if (stringerType == kBoth) {
        board(xSide, kPreviewOutlineSingle);
        board(uSide, kPreviewOutlineSingle);
    } else if (stringerType == kLeft) {
        board(xSide, kPreviewOutline);
    } else if (stringerType == kRight) {
        board(uSide, kPreviewOutline);
    }
}

// The construction values and the bit radius the toolpath is laid out with.
OpenRiseConstruction constructionOf(const StringerSettings& settings)
{
    const OpenRiseRemembered& config = settings.openRisePage;
    // Every offset of the toolpath (the housing path, its rows, the drill positions and
    // the cut-off lines) is taken with the cut-off bit's radius, also where the step bit
    // routs: programs stay as they have always been cut. With equal bits both agree.
    return {config.treadThickness, config.noseLength, config.offset,
            settings.bits.openRiseCutoffRadius};
}

} // namespace

GeneratedProgram GenerateOpenRiseStringer(const GeneratorContext& context, const StairJob& job,
                                          const GeneratorRun& description)
{
    GcodeWriter& w = context.writer;
    const StringerSettings& settings = context.stringer;
    const std::optional<std::filesystem::path>& outputFile = description.file;
    const bool opened = BeginStringerRun(context, WriterFamily::OpenRise, job, description);
    w.inCut = false;
    if (!JobNamesStock(settings, job))
        return CloseIncompleteRun(context, description, opened);

    const Material& material = JobMaterial(settings, job);
    const Fixture& fixture = JobFixture(settings, job);
    const MachineSetup& setup = context.setup;
    const Bits& bits = settings.bits;
    const int n = job.rises;

    w.SetPitch(job.riseHeight, job.run);
    const OpenRiseGeometry g =
        LayOutOpenRise(job, material, constructionOf(settings), w.angle(), w.rot());

    // Place the stringer: the bottom reference at work Y 1 + the bottom extra material,
    // then the foot of the first riser line and the start of the top cut clear of the pins.
    w.SetBase(g.bottomPlacement, job.bottomExtra);
    w.SetStep(1);
    const double pinB = PinDistance(w, settings.pins, g.xr, g.ye, fixture.y);
    w.SetStep(n - 1);
    const double pinA = PinDistance(w, settings.pins, g.topStart.x, g.topStart.y, fixture.y);
    AvoidPins(w, settings.pins, pinA, pinB);
    SelectHeads(w, job.stringerType, fixture);

    // Program head.
    w.WriteText("[Open Rise Stringer]\n");
    // The tread's top at its front face: the housing's tool path is the radius inside both.
    w.stepCorner = StairPoint{f(static_cast<double>(g.xF) + g.r), f(static_cast<double>(g.yT) + g.r)};
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, fixture, fixture.y, material.width));
    WriteVacuumOn(w, setup, job.fixture, description.pageRun);
    WriteProgramStart(w, setup);
    ToolChange(w, bits.openRiseCutoffTool, true);

    const OpenRiseRun run{w, job, setup, material, fixture, g, settings.clearance,
                          bits.drillDepth, bits.openRiseStepTool != bits.openRiseCutoffTool};
    topCutoff(run);
    if (settings.openRisePage.drillSwitch == 0 && material.drill == 0)
        drills(run);
    if (job.bottomCut != kOpenRiseBottomNone)
        bottomCutoff(run);
    housings(run, bits.openRiseStepTool, bits.openRiseCutoffTool);

    // Program end.
    w.WriteText("G53ZW\n");
    WriteEndCommand(w, setup);
    w.WriteText("M5\n");
    WriteEndMove(w, setup);
    WriteVacuumOff(w, setup, description.pageRun);

    if (!outputFile) {
        recordOutline(w, fixture, material.width, job.stringerType);
        context.showPreview();
    }
    return CloseStringerRun(w, opened);
}

} // namespace torvelix
