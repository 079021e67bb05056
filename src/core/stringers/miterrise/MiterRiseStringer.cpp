#include "stringers/miterrise/MiterRiseStringer.h"

#include "gcode/ProgramFraming.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

using stored::f;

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
    // Outside batch mode the miter cut has begun the file (and the preview): the stringer
    // follows it.
    const bool opened = BeginStringerRun(context, WriterFamily::MiterRise, job, run,
                                         {.clearPreview = false, .appendToFile = !batchMode});
    // The first plunge of the program carries the vertical feed rate; these moves are
    // the stringer's own, not mitres.
    w.feedWritten = false;
    w.miterCut = false;

    const StringerSettings& settings = context.stringer;
    if (!MiterRiseJobIsComplete(settings, job)) {
        if (!outputFile && finish)
            context.showPreview();
        return CloseStringerRun(w, opened);
    }

    const MiterRiseJobLayout laid = LayOutMiterRiseJob(w, settings, job, run);
    const Material& material = laid.material;
    const Fixture& fixture = laid.fixture;
    const float fixtureY = laid.fixtureY;
    const MiterRiseGeometry& g = laid.g;
    const MachineSetup& setup = context.setup;
    const MiterRiseRemembered& bits = settings.miterRisePage;
    w.verticalFeed = material.verticalFeed;
    const float width = material.width;
    const float clearance = settings.clearance;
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
    w.WriteText(CFormat("F%i\n", material.cutoffFeed));

    CutoffDepthPasses(material, [&](float z, bool firstPass) { cutPass(w, job, g, z, firstPass, clearance); });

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

    // A complete job's stringer type is BOTH, LEFT or RIGHT: every one draws its boards.
    if (!outputFile)
        RecordStringerBoards(w, fixture, width, job.stringerType);
    w.WriteText("\n");

    if (!outputFile && finish)
        context.showPreview();
    return CloseStringerRun(w, opened);
}

} // namespace torvelix
