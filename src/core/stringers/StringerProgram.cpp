/*
 * Begins a stringer run as a program file or a recorded preview, and closes it into a result.
 * JobNamesStock has to pass before the material and fixture lookups; CloseIncompleteRun ends a run
 * that has nothing to cut. The writer's maxY gives both the reported length and the drawn boards'
 * length, so boards are recorded after the moves.
 */
#include "stringers/StringerProgram.h"

#include "gcode/ProgramFraming.h"
#include "util/CText.h"
#include "util/IndexIn.h"

namespace torvelix {

using stored::f;

bool BeginStringerRun(const GeneratorContext& context, WriterFamily family, const StairJob& job,
                      const GeneratorRun& run, StringerRunStart start)
{
    GcodeWriter& w = context.writer;
    if (run.file)
        return w.beginFileRun(family, run.file->string(), start.appendToFile);
    w.beginPreviewRun(family, &context.recorder, job.stringerType);
    if (start.clearPreview)
        context.beginPreview();
    return true;
}

GeneratedProgram CloseStringerRun(GcodeWriter& writer, bool opened)
{
    const float length = writer.maxY;
    // closeOutput stands first so that it runs even when the file did not open; in the other order
    // && would skip it.
    return {writer.closeOutput() && opened, length};
}

GeneratedProgram CloseIncompleteRun(const GeneratorContext& context, const GeneratorRun& run, bool opened)
{
    if (!run.file)
        context.showPreview();
    return CloseStringerRun(context.writer, opened);
}

bool JobNamesStock(const StringerSettings& settings, const StairJob& job)
{
    return IndexIn(job.material, settings.materials.size()) && IndexIn(job.fixture, settings.fixtures.size());
}

const Material& JobMaterial(const StringerSettings& settings, const StairJob& job)
{
    return settings.materials[static_cast<size_t>(job.material)];
}

const Fixture& JobFixture(const StringerSettings& settings, const StairJob& job)
{
    return settings.fixtures[static_cast<size_t>(job.fixture)];
}

float NextPassDepth(float from, float step, float end)
{
    const float next = f(static_cast<double>(from) - step);
    // The second test catches a zero or negative step too, which would keep a caller's loop from
    // ending. With step 0.5 and end 0.1, 1.75 gives 1.25, while 0.5 gives 0, past the end, so 0.1
    // is returned.
    return (next <= end || !(next < from)) ? end : next;
}

void RecordBoardOutline(GcodeWriter& writer, float left, float width, float length, int kind)
{
    const float right = f(static_cast<double>(left) + width);
    writer.RecordWorkMove(kind, left, 0.0f, right, 0.0f);
    writer.RecordWorkMove(kind, right, 0.0f, right, length);
    writer.RecordWorkMove(kind, right, length, left, length);
    writer.RecordWorkMove(kind, left, length, left, 0.0f);
}

void RecordStringerBoards(GcodeWriter& writer, const Fixture& fixture, float width, int stringerType)
{
    const float length = writer.maxY;
    const float rightLeft = f(static_cast<double>(fixture.x) - writer.g92X);
    // The left board ends at U, so its width comes off as well: U 60, g92X 10 and width 12 place
    // it from 38 to 50.
    const float leftLeft = f(static_cast<double>(fixture.u) - writer.g92X - width);
    if (stringerType == kRight) {
        RecordBoardOutline(writer, rightLeft, width, length, kPreviewOutline);
    } else if (stringerType == kLeft) {
        RecordBoardOutline(writer, leftLeft, width, length, kPreviewOutline);
    } else if (stringerType == kBoth) {
        RecordBoardOutline(writer, rightLeft, width, length, kPreviewOutlineSingle);
        RecordBoardOutline(writer, leftLeft, width, length, kPreviewOutlineSingle);
    }
}

} // namespace torvelix
