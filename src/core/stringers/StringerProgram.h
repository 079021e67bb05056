#pragma once
// What the open, open rise and miter rise generators share: the run's start and close,
// the job's entries of the lists, the depth passes, and the board the preview draws
// under the stringer.

#include "gcode/GcodeWriter.h"
#include "gcode/GeneratorRun.h"
#include "gcode/ProgramFraming.h"
#include "job/StairJob.h"
#include "util/CText.h"
#include "settings/StringerSettings.h"

namespace torvelix {

// How a stringer program's run begins.
struct StringerRunStart {
    // A preview empties the recorder and clears the window's drawing first; a program
    // that continues another one's preview adds to it.
    bool clearPreview = true;
    // The program file continues the one another program has begun.
    bool appendToFile = false;
};

// Opens the run's program file, or begins the preview's recording. False when the file
// could not be opened; the writer then takes the moves and writes none of them.
bool BeginStringerRun(const GeneratorContext& context, WriterFamily family, const StairJob& job,
                      const GeneratorRun& run, StringerRunStart start = {});

// Closes the run: the board length is the writer's largest Y, and the program is
// written when the file was opened and closed whole.
GeneratedProgram CloseStringerRun(GcodeWriter& writer, bool opened);

// True when the job's material and fixture name entries of the settings' lists.
bool JobNamesStock(const StringerSettings& settings, const StairJob& job);

// The job's material and fixture: only once JobNamesStock holds.
const Material& JobMaterial(const StringerSettings& settings, const StairJob& job);
const Fixture& JobFixture(const StringerSettings& settings, const StairJob& job);

// Depth passes step down from the top of the board by a fixed depth. The next depth
// after from: from - step, or end when that reaches end (or when a step too small to
// make progress would never get there).
float NextPassDepth(float from, float step, float end);

// A job that names no material or fixture is closed at once: its preview is shown
// empty and the run closes with nothing cut.
GeneratedProgram CloseIncompleteRun(const GeneratorContext& context, const GeneratorRun& run, bool opened);

// The depth passes of a cut-off through the material, from the top of the board down to
// its skin in the material's number of passes (at least one): fn(z, firstPass) cuts one.
// The extra 0.0005 on the step makes the last pass land on the skin; no pass goes below
// it, a board too thin to step down through is cut on the skin at once, and the passes
// stop at kMaxDepthPasses whatever the step.
template <typename Pass>
void CutoffDepthPasses(const Material& material, Pass&& fn)
{
    const float skin = material.skin;
    const float step = stored::f(static_cast<double>(material.thickness) / CutoffPassesOf(material) + 0.0005);
    float z = NextPassDepth(material.thickness, step, skin);
    for (int pass = 0; z >= skin && pass < kMaxDepthPasses; ++pass) {
        fn(z, pass == 0);
        if (z == skin)
            break;
        z = NextPassDepth(z, step, skin);
    }
}

// One board of the preview, as four sides in work coordinates: bottom left to right,
// right side up, top right to left, left side down.
void RecordBoardOutline(GcodeWriter& writer, float left, float width, float length, int kind);

// The boards under an open or miter rise stringer, as long as the program reaches: a
// right stringer from fixture X up, a left one below fixture U, in table X; both for a
// pair; the same on every fixture. A type above RIGHT draws none.
void RecordStringerBoards(GcodeWriter& writer, const Fixture& fixture, float width, int stringerType);

} // namespace torvelix
