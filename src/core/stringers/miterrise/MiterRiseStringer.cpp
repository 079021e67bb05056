#include "stringers/miterrise/MiterRiseStringer.h"

#include "gcode/ProgramFraming.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

using stored::f;

// The board outline of the preview, as four sides in work coordinates: bottom left to
// right, right side up, top right to left, left side down.
void recordOutline(GcodeWriter& writer, float left, float width, float length, int kind)
{
    const float right = f(static_cast<double>(left) + width);
    writer.RecordWorkMove(kind, left, 0.0f, right, 0.0f);
    writer.RecordWorkMove(kind, right, 0.0f, right, length);
    writer.RecordWorkMove(kind, right, length, left, length);
    writer.RecordWorkMove(kind, left, length, left, 0.0f);
}

// One depth pass at z: the bottom cut, the first riser, every further step with its
// corner relief, and the top cut.
void cutPass(GcodeWriter& w, const StairJob& job, const MiterRiseGeometry& g, float z, bool firstPass,
             float clearance)
{
    const int n = job.rises;
    w.SetStep(1);
    if (job.bottomCut == kMiterBottomNone) {
        if (firstPass) {
            w.MoveRapid(g.start);
            w.RapidZ(clearance);
            SpindleOn(w);
        }
        w.MoveRapid(g.start);
        if (firstPass)
            SpindleOn(w);
    } else {
        if (firstPass) {
            w.WriteText("[Step]\n");
            w.MoveRapid(g.start);
            w.RapidZ(clearance);
            SpindleOn(w);
        }
        w.MoveRapid(g.start);
    }
    w.FeedZ(z);
    for (int i = 0; i < g.bottomCutPoints; ++i)
        w.MoveFeed(g.bottomCut[i]);

    // The first riser, set back for a bullnose; with one rise it runs on to the top.
    w.MoveFeed(f(static_cast<double>(g.rc) - g.setBack), n == 1 ? g.hTop : g.h, kAbsent);
    for (int k = 2; k <= n; ++k) {
        w.SetStep(k);
        w.WriteText("[Step]\n");
        w.MoveFeed(g.rc, g.l, kAbsent); // the tread back to the inside corner
        w.MoveFeed(f(0.5 * g.rc), f(g.l - 0.5 * g.rc), kAbsent); // the corner relief and back
        w.MoveFeed(g.rc, g.l, kAbsent);
        w.MoveFeed(g.rc, k == n ? g.hTop : g.h, kAbsent); // the riser
    }

    switch (job.topCut) {
    case kMiterTopNone:
        w.MoveFeed(g.p0);
        w.RapidZ(clearance);
        w.MoveRapid(g.p1);
        w.FeedZ(z);
        w.MoveFeed(g.p2);
        break;
    case kMiterTopWrap:
    case kMiterTopCut:
        w.MoveFeed(g.p0);
        w.MoveFeed(g.p1);
        break;
    default:
        w.MoveFeed(g.topEnd);
        break;
    }
    w.RapidZ(clearance);
}

} // namespace

GeneratedProgram GenerateMiterRiseStringer(const GeneratorContext& context, const StairJob& job,
                                           const GeneratorRun& run)
{
    GcodeWriter& w = context.writer;
    const std::optional<std::filesystem::path>& outputFile = run.file;
    const bool toolChange = run.toolChange;
    const bool finish = run.finish;
    const bool batchMode = run.batch;
    bool opened = true;
    if (outputFile)
        // Outside batch mode the miter cut has begun the file: the stringer follows it.
        opened = w.beginFileRun(WriterFamily::MiterRise, outputFile->string(), !batchMode);
    else
        w.beginPreviewRun(WriterFamily::MiterRise, &context.recorder, job.stringerType);
    // The first plunge of the program carries the vertical feed rate; these moves are
    // the stringer's own, not mitres.
    w.feedWritten = false;
    w.miterCut = false;

    const StringerSettings& settings = context.stringer;
    if (!MiterRiseJobIsComplete(settings, job)) {
        if (!outputFile && finish)
            context.showPreview();
        const float length = w.maxY;
        return {w.closeOutput() && opened, length};
    }

    const Material& material = settings.materials[static_cast<size_t>(job.material)];
    const Fixture& fixture = settings.fixtures[static_cast<size_t>(job.fixture)];
    const MachineSetup& setup = context.setup;
    const MiterRiseRemembered& bits = settings.miterRisePage;
    w.verticalFeed = material.verticalFeed;
    const float width = material.width;
    const float clearance = settings.clearance;
    const float fixtureY = RunFixtureY(run, fixture);

    w.SetPitch(job.riseHeight, job.run);
    const MiterRiseGeometry g = LayOutMiterRise(job, width, bits.cutoffRadius, settings.topCutWidth, w.angle());
    PlaceMiterRise(w, settings.pins, job, g, fixtureY);
    SelectHeads(w, job.stringerType, fixture);

    // Program start.
    w.WriteText("[MiterRise Stringer]\n");
    // The riser's face is x = 0; the tread's face lies the bit's radius under its centre.
    w.stepCorner = StairPoint{0.0f, f(static_cast<double>(g.h) - g.rc)};
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, fixture, fixtureY, width));
    w.WriteText("G90\n");
    if (!batchMode || toolChange)
        w.WriteText("M5\n");
    w.WriteText("G53ZW\n");
    w.WriteText("G54\n");
    WriteParkHead(w, setup);
    if (toolChange)
        ToolChange(w, bits.cutoffTool, false);
    w.WriteText("G53ZW\n");
    w.WriteText(cformat("F%i\n", material.cutoffFeed));

    // Depth passes: the extra 0.0005 makes the last pass land on the skin, and no pass
    // goes below it.
    const float thickness = material.thickness;
    const float skin = material.skin;
    const float step = f(static_cast<double>(thickness) / CutoffPassesOf(material) + 0.0005);
    float z = NextPassDepth(thickness, step, skin);
    // Bounded by kMaxDepthPasses whatever the step.
    bool firstPass = true;
    for (int pass = 0; z >= skin && pass < kMaxDepthPasses; ++pass, firstPass = false) {
        cutPass(w, job, g, z, firstPass, clearance);
        if (z == skin)
            break;
        z = NextPassDepth(z, step, skin);
    }

    // Program end.
    w.WriteText("M5\n");
    w.WriteText("G53ZW\n");
    if (finish) {
        WriteEndMove(w, setup);
        WriteVacuumOff(w, setup, run.pageRun);
        WriteEndCommand(w, setup);
    } else {
        w.WriteText("G92\n");
    }

    if (!outputFile) {
        // The board under the stringer: a left stringer lies below fixture U, a right
        // one from fixture X up, in table X; the same on every fixture.
        const float length = w.maxY;
        const float rightLeft = f(static_cast<double>(fixture.x) - w.g92X);
        const float leftLeft = f(static_cast<double>(fixture.u) - w.g92X - width);
        if (job.stringerType == kRight) {
            recordOutline(w, rightLeft, width, length, kPreviewOutline);
        } else if (job.stringerType == kLeft) {
            recordOutline(w, leftLeft, width, length, kPreviewOutline);
        } else {
            recordOutline(w, rightLeft, width, length, kPreviewOutlineSingle);
            recordOutline(w, leftLeft, width, length, kPreviewOutlineSingle);
        }
    }
    w.WriteText("\n");

    if (!outputFile && finish)
        context.showPreview();
    const float length = w.maxY;
    return {w.closeOutput() && opened, length};
}

} // namespace torvelix
