#include "gcode/ProgramFraming.h"
#include "stringers/box/BoxProgram.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

namespace torvelix {

GeneratedProgram GenerateBoxCutoffs(const GeneratorContext& context, const StairJob& job,
                                    const BoxCutPoints& outlineCut, const GeneratorRun& description)
{
    GcodeWriter& w = context.writer;
    const std::optional<std::filesystem::path>& outputFile = description.file;
    const bool toolChange = description.toolChange;
    const bool finish = description.finish;
    const bool secondPart = description.secondPart;
    const int whichCutoffs = description.cutoffs;
    const bool batchMode = description.batch;
    if (outputFile && batchMode) {
        if (!w.beginFileRun(WriterFamily::Box, outputFile->string()))
            return {false, 0.0f};
    } else if (!outputFile && !w.preview()) {
        // A batch wrote the outline's own file in between: the preview goes on.
        w.continuePreviewRun(WriterFamily::Box, &context.recorder, job.stringerType);
    } else {
        // The page's program file, or the preview, that the outline left open.
        w.continueRun(WriterFamily::Box);
    }
    if (!BoxJobHasEntries(context.stringer, job))
        return {true, w.maxY};

    BoxRun run(context, job, description, BoxMode::Outline);
    BoxCutPoints cut = outlineCut;
    if (secondPart) {
        // All four: an OPEN second part starts at B3, which must not be a point left
        // over from an earlier call.
        for (int i = 0; i < 4; ++i)
            cut.b[i] = cut.s[i];
    }
    const StringerSettings& settings = context.stringer;
    const MachineSetup& setup = context.setup;
    const float clearance = settings.clearance;

    // Heads: a batch's left part is cut by the Z head, a second part by the W head.
    switch (job.stringerType) {
    case kBoth:
        w.xSign = -1;
        w.headMode = kHeadBoth;
        break;
    case kLeft:
        w.xSign = -1;
        w.headMode = batchMode ? kHeadZ : run.fixture.leftSpindle;
        break;
    case kRight:
        w.xSign = 1;
        w.headMode = secondPart ? kHeadW : run.fixture.rightSpindle;
        break;
    default:
        break;
    }
    WriteWorkOffsets(w, OffsetsFor(w, job.stringerType, run.fixture, run.fixtureY, run.in.width));

    const int bottom = job.bottomCut;
    const int top = job.topCut;
    const StairPoint* b = cut.b;
    if ((whichCutoffs == kBothCutoffs || whichCutoffs == kBottomCutoffOnly) && bottom != kBoxBottomNone) {
        w.RapidZ(clearance);
        if (toolChange)
            ToolChange(w, settings.bits.cutoffTool, false);
        run.step(1);
        w.WriteText("\n[Bottom Cutoff]\n");
        w.WriteText(CFormat("F%i\n", run.material.cutoffFeed));
        if (bottom == kBoxBottomWinder)
            CutoffPasses(run, b[0], {b[1]}, true); // a winder's pass starts the spindle whatever
        else if (bottom == kBoxBottomOpen)
            CutoffPasses(run, b[3], {b[2], b[1], b[0]}, toolChange);
        else
            CutoffPasses(run, b[0], {b[1], b[2]}, toolChange);
        w.RapidZ(clearance);
    }
    if ((whichCutoffs == kBothCutoffs || whichCutoffs == kTopCutoffOnly) && top != kBoxTopNone) {
        // The cut-off tool is not in the spindle yet when no bottom was cut here.
        if (bottom == kBoxBottomNone || (whichCutoffs != kBothCutoffs && job.bottomCode > 0)) {
            w.RapidZ(clearance);
            if (toolChange)
                ToolChange(w, settings.bits.cutoffTool, false);
        }
        TopCutoff(run, cut, toolChange);
        w.RapidZ(clearance);
    }

    run.spindleStarted = false;
    if (finish)
        w.WriteText("\nM5\n");
    w.WriteText("G53ZW\n");
    w.WriteText("G92\n");
    if (finish) {
        std::string end = CFormat("G0 X%.3f U%.3f", static_cast<double>(setup.endX), static_cast<double>(setup.endU));
        if (setup.useYPos != 0)
            end += CFormat(" Y%.3f", static_cast<double>(setup.endY));
        w.WriteText(end + "\n");
        WriteVacuumOff(w, setup, description.pageRun);
        WriteEndCommand(w, setup);
    }

    if (w.preview()) {
        RecordBoxOutline(run);
        if (finish)
            context.showPreview();
    }
    const float length = w.maxY;
    bool written = true;
    if (finish || batchMode)
        written = w.closeOutput();
    return {written, length};
}

} // namespace torvelix
