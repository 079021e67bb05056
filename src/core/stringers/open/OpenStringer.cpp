#include "stringers/open/OpenStringer.h"

#include "gcode/ProgramFraming.h"
#include "stringers/StringerProgram.h"
#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

using stored::f;

// The stringer laid out in the frame of one step: step k's riser is the vertical line
// x = xR from its inside corner (xR, yC) up to its nose (xR, yN). Inches.
struct OpenGeometry {
    float theta = 0.0f; // pitch angle
    float rot = 0.0f;
    float c = 0.0f;     // bit diameter + 0.125
    float l8 = 0.0f;    // c measured along the run
    float l248 = 0.0f;  // c measured along the rise
    float e = 0.0f;     // lead-out past the board edge
    float h = 0.0f;     // the board's width along the rise direction
    float xR = 0.0f;
    float yN = 0.0f;
    float yC = 0.0f;
    float xK = 0.0f;    // corner relief point
    float yK = 0.0f;

    StairPoint b0, b1, b2; // bottom cut: start, end, riser foot
    StairPoint t1, t2, t3; // top cut
    float bullnoseSetBack = 0.0f;
};

OpenGeometry layOut(const StairJob& job, float r, float width, double angle, double rot)
{
    OpenGeometry g;
    g.theta = f(angle);
    g.rot = f(rot);
    const double sinT = std::sin(static_cast<double>(g.theta));
    const double cosT = std::cos(static_cast<double>(g.theta));
    const double tanT = std::tan(static_cast<double>(g.theta));
    g.c = f(2.0 * r + 0.125);
    g.l8 = f(g.c / sinT);
    g.l248 = f(g.c / cosT);
    g.e = f(0.2 / sinT);
    g.h = f(width / cosT);
    g.xR = r;
    g.yN = job.topAllowance > 0.0f ? f(static_cast<double>(g.h) - job.topAllowance) : g.h;
    g.yC = f(static_cast<double>(g.yN) - job.riseHeight);
    g.xK = f(r / 2.0);
    g.yK = f(static_cast<double>(g.yC) - r / 2.0);

    switch (job.bottomCut) {
    case kOpenBottomNone:
        g.b1 = {g.xR, f(static_cast<double>(g.yC) - job.bottomAllowance)};
        g.b0 = {f(width / sinT - g.b1.y / tanT + g.l8), g.b1.y};
        break;
    case kOpenBottomBullnose:
        // The first riser is set back 0.25 for the bullnose tread.
        g.bullnoseSetBack = 0.25f;
        [[fallthrough]];
    default: {
        const float x = f(static_cast<double>(g.xR) - g.bullnoseSetBack);
        g.b1 = {x, f(static_cast<double>(g.yC) - job.bottomAllowance - 2.0 * r)};
        g.b0 = {f(-g.b1.y / tanT - g.e), g.b1.y};
        g.b2 = {x, f(static_cast<double>(g.yC) - job.bottomAllowance)};
        break;
    }
    }

    const double cosR = std::cos(static_cast<double>(g.rot));
    const double sinR = std::sin(static_cast<double>(g.rot));
    if (job.topCut == kOpenTopNone) {
        // The square cut across the board, and the riser's end where it meets it.
        g.t2 = {f(g.xR - cosR * (static_cast<double>(width) + g.l8) - sinR * job.topExtra),
                f(g.yN - sinR * (static_cast<double>(width) + g.l248) + cosR * job.topExtra)};
        const double across = static_cast<double>(width) + g.l8 + g.e;
        g.t3 = {f(g.t2.x + cosR * across), f(g.t2.y + sinR * across)};
        g.t1 = {g.xR, f(-tanT * g.xR + g.h + g.l248)};
    } else {
        g.t1 = {f(-g.yN / tanT - g.e), g.yN};
    }
    return g;
}

} // namespace

GeneratedProgram GenerateOpenStringer(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run)
{
    GcodeWriter& w = context.writer;
    const StringerSettings& settings = context.stringer;
    const std::optional<std::filesystem::path>& outputFile = run.file;
    const bool opened = BeginStringerRun(context, WriterFamily::Open, job, run);
    if (!JobNamesStock(settings, job))
        return CloseIncompleteRun(context, run, opened);

    const Material& material = JobMaterial(settings, job);
    const Fixture& fixture = JobFixture(settings, job);
    const MachineSetup& setup = context.setup;
    const float r = settings.openPage.bitRadius;
    const float width = material.width;
    const float clearance = settings.clearance;

    w.SetPitch(job.riseHeight, job.run);
    const OpenGeometry g = layOut(job, r, width, w.angle(), w.rot());
    const int n = job.rises;

    // Place the stringer: the bottom cut's end (or, without a bottom cut, its start) lands
    // at work Y 1 + the extra material; then clear of the pins.
    double pinA = 999.0;
    double pinB = 999.0;
    w.SetBase(job.bottomCut == kOpenBottomNone ? g.b0 : g.b1, job.bottomExtra);
    if (job.bottomCut == kOpenBottomReg) {
        w.SetStep(1);
        pinB = PinDistance(w, settings.pins, g.b0.x, g.b0.y, fixture.y);
    }
    w.SetStep(n);
    const StairPoint topReference = job.topCut == kOpenTopNone ? g.t2 : g.t1;
    pinA = PinDistance(w, settings.pins, topReference.x, topReference.y, fixture.y);
    AvoidPins(w, settings.pins, pinA, pinB);
    SelectHeads(w, job.stringerType, fixture);

    // Program head.
    w.WriteText("[Open Stringer]\n");
    // The bit runs its radius off the riser's face (x = 0) and above the tread's.
    w.stepCorner = StairPoint{f(static_cast<double>(g.xR) - r), f(static_cast<double>(g.yN) - r)};
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, fixture, fixture.y, width));
    WriteVacuumOn(w, setup, job.fixture, run.pageRun);
    WriteProgramStart(w, setup);
    ToolChange(w, settings.openPage.tool, false);
    w.WriteText("G53ZW\n");
    w.WriteText(CFormat("F%i\n", material.cutoffFeed));

    CutoffDepthPasses(material, [&](float z, bool firstPass) {
        w.SetStep(1);
        // Bottom cut.
        if (firstPass) {
            w.MoveRapid(g.b0);
            w.RapidZ(clearance);
        }
        w.MoveRapid(g.b0);
        if (firstPass)
            SpindleOn(w);
        w.FeedZ(z);
        w.MoveFeed(g.b1);
        if (job.bottomCut != kOpenBottomNone)
            w.MoveFeed(g.b2);
        // First riser, set back for a bullnose.
        w.MoveFeed(f(static_cast<double>(g.xR) - g.bullnoseSetBack), g.yN, kAbsent);
        for (int k = 2; k <= n; ++k) {
            w.SetStep(k);
            w.WriteText("[Step]\n");
            w.MoveFeed(g.xR, g.yC, kAbsent); // the tread back to the corner
            w.MoveFeed(g.xK, g.yK, kAbsent); // the corner relief and back
            w.MoveFeed(g.xR, g.yC, kAbsent);
            w.MoveFeed(g.xR, k == n ? f(static_cast<double>(g.yN) + job.topAllowance) : g.yN,
                       kAbsent); // the riser
        }
        // Top cut.
        if (job.topCut == kOpenTopNone) {
            w.MoveFeed(g.t1);
            w.RapidZ(clearance);
            w.MoveRapid(g.t3);
            w.FeedZ(z);
            w.MoveFeed(g.t2);
        } else {
            w.MoveFeed(f(g.t1.x - job.topAllowance / std::tan(static_cast<double>(g.theta))),
                       f(static_cast<double>(g.yN) + job.topAllowance), kAbsent);
        }
        w.RapidZ(clearance);
    });

    // Program end.
    w.WriteText("M5\n");
    w.WriteText("G53ZW\n");
    WriteEndCommand(w, setup);
    WriteEndMove(w, setup);
    WriteVacuumOff(w, setup, run.pageRun);

    if (!outputFile) {
        RecordStringerBoards(w, fixture, width, job.stringerType);
        context.showPreview();
    }
    return CloseStringerRun(w, opened);
}

} // namespace torvelix
