#include "stringers/miterrise/MiterCut.h"

#include "gcode/ProgramFraming.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "util/CText.h"

namespace torvelix {

namespace {

using stored::f;

// The passes along one riser line at x, from the tread (or floor) face yFoot up to yTop.
struct RiserLine {
    float x;
    float yFoot;
    float yTop;
};

class MiterPasses {
public:
    MiterPasses(GcodeWriter& writer, float clearance)
        : m_w(writer)
        , m_clearance(clearance)
    {
    }

    // One pass at depth z; the first pass of the program comes down to the clearance
    // first and starts the spindle when startSpindle says so.
    void pass(const RiserLine& line, float z, bool startSpindle)
    {
        const StairPoint start{line.x, line.yFoot};
        if (m_first) {
            m_w.MoveRapid(start);
            m_w.RapidZ(m_clearance);
        }
        m_w.MoveRapid(start);
        if (m_first && startSpindle)
            SpindleOn(m_w);
        m_first = false;
        m_w.FeedZ(z);
        m_w.MoveFeed(line.x, line.yTop, kAbsent);
        m_w.RapidZ(m_clearance);
    }

private:
    GcodeWriter& m_w;
    float m_clearance;
    bool m_first = true;
};

} // namespace

GeneratedProgram GenerateMiterCut(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run)
{
    GcodeWriter& w = context.writer;
    const std::optional<std::filesystem::path>& outputFile = run.file;
    const bool toolChange = run.toolChange;
    const bool finish = run.finish;
    const bool batchMode = run.batch;
    // The preview of a page's miter cut goes on into its stringer's.
    const bool opened = BeginStringerRun(context, WriterFamily::MiterRise, job, run, {.clearPreview = false, .appendToFile = false});
    // Every feed of this program is a mitre in the preview; its first plunge carries the
    // vertical feed rate.
    w.feedWritten = false;
    w.miterCut = true;
    const bool showPreview = finish && (!batchMode || !outputFile);

    const StringerSettings& settings = context.stringer;
    if (!MiterRiseJobIsComplete(settings, job)) {
        w.miterCut = false;
        if (showPreview)
            context.showPreview();
        return CloseStringerRun(w, opened);
    }

    // The stringer's step frames, without placing it anew: the base stays where the
    // last stringer run left it.
    const MiterRiseJobLayout laid = LayOutMiterRiseJob(w, settings, job, run);
    const Material& material = laid.material;
    const Fixture& fixture = laid.fixture;
    const MiterRiseGeometry& g = laid.g;
    const MachineSetup& setup = context.setup;
    const MiterRiseRemembered& bits = settings.miterRisePage;
    w.verticalFeed = material.verticalFeed;
    SelectHeads(w, job.stringerType, fixture);

    // Program start.
    w.WriteText("[Miter Cut]\n");
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, fixture, laid.fixtureY, material.width));
    WriteVacuumOn(w, setup, job.fixture, run.pageRun);
    if (toolChange && !setup.startCommand.empty())
        w.WriteText(CFormat("%s\n", setup.startCommand.c_str()));
    if (toolChange) {
        ToolChange(w, bits.routerTool, false);
        w.WriteText("G53ZW\n");
    }
    w.WriteText(CFormat("F%i\n", material.mitreFeed));

    const float rm = bits.routerRadius;
    const float thickness = material.thickness;
    const float half = f(thickness / 2.0);
    const float skin = material.skin;
    // A negative number of offset passes cuts none, and fewer than one mitre pass cuts
    // one: either count would otherwise never reach its last depth.
    const int offsetPasses = material.offsetPasses > 0 ? material.offsetPasses : 0;
    const int mitrePasses = material.mitrePasses > 0 ? material.mitrePasses : 1;
    const float offsetStep = offsetPasses > 0 ? f(static_cast<double>(half) / offsetPasses + 0.0005) : 0.0f;
    const float mitreStep = f(static_cast<double>(thickness) / mitrePasses + 0.0005);
    const int n = job.rises;
    MiterPasses passes(w, settings.clearance);

    // A bullnose tread runs on past the first riser: it gets no mitre.
    for (int k = job.bottomCut == kMiterBottomBullnose ? 2 : 1; k <= n; ++k) {
        w.SetStep(k);
        // The foot of the riser line: the face of the tread below, or of the floor line
        // for the first riser.
        const float yFoot = f(static_cast<double>(g.l) - g.rc - (k == 1 ? job.bottomAllowance : 0.0f));

        // Offset passes half a board thickness behind the riser line, down to half depth.
        if (offsetPasses > 0) {
            const RiserLine line{f(static_cast<double>(rm) - half), yFoot, k == n ? g.hTop : g.h};
            // Bounded by kMaxDepthPasses whatever the step.
            float z = NextPassDepth(thickness, offsetStep, half);
            for (int pass = 0; z > 0.0f && pass < kMaxDepthPasses; ++pass) {
                passes.pass(line, z, toolChange);
                if (z == half)
                    break;
                z = NextPassDepth(z, offsetStep, half);
            }
        }

        // Mitre passes on the riser line, down to the skin but never below the board's
        // underside.
        const RiserLine line{rm, yFoot, (k == n && n != 1) ? g.hTop : g.h};
        // Bounded by kMaxDepthPasses whatever the step.
        float z = NextPassDepth(thickness, mitreStep, skin);
        for (int pass = 0; z >= 0.0f && pass < kMaxDepthPasses; ++pass) {
            passes.pass(line, z, true);
            if (z == skin)
                break;
            z = NextPassDepth(z, mitreStep, skin);
        }
    }

    // The stringer program follows in the same file outside batch mode: no spindle stop,
    // end move or end command here.
    w.WriteText("\n");
    w.miterCut = false;
    if (showPreview)
        context.showPreview();
    return CloseStringerRun(w, opened);
}

} // namespace torvelix
