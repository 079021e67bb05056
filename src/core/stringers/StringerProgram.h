#pragma once
// What the open, open rise and miter rise generators share: the run's start and close,
// the job's entries of the lists, the depth passes, and the board the preview draws
// under the stringer.

#include "gcode/GcodeWriter.h"
#include "gcode/GeneratorRun.h"
#include "pages/StairJob.h"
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

// One board of the preview, as four sides in work coordinates: bottom left to right,
// right side up, top right to left, left side down.
void RecordBoardOutline(GcodeWriter& writer, float left, float width, float length, int kind);

// The boards under an open or miter rise stringer, as long as the program reaches: a
// right stringer from fixture X up, a left one below fixture U, in table X; both for a
// pair; the same on every fixture. A type above RIGHT draws none.
void RecordStringerBoards(GcodeWriter& writer, const Fixture& fixture, float width, int stringerType);

} // namespace torvelix
