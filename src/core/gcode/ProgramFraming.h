#pragma once
// The pieces that frame every program: head choice, work offsets, vacuum zones, program
// start, tool changes, spindles, drilling, the end, and keeping reference points off the
// fixture pins. Everything is written through the writer, so a preview run writes none
// of it.

#include "gcode/GcodeWriter.h"
#include "gcode/WorkOffsets.h"
#include "settings/MachineSetup.h"
#include "settings/StringerSettings.h"

namespace torvelix {

// The most depth passes any cut takes down one board. A material's pass count is held
// to 100 when it is read; each pass steps down by at least the board's thickness over
// that count, so 1,000 is never reached by a real job and ends any loop whose step a
// float could no longer change.
inline constexpr int kMaxDepthPasses = 1000;

// Stringer types of every page: 0 BOTH, 1 LEFT, 2 RIGHT.
enum StringerType : int { kBoth = 0, kLeft = 1, kRight = 2 };

// Sets xSign and headMode for the writer's family from the stringer type and the
// fixture's left-only and right-only spindles. A type above RIGHT changes nothing.
void SelectHeads(GcodeWriter& writer, int stringerType, const Fixture& fixture);


// The work offsets of a program on fixture for the writer's family and head mode.
// fixtureY is the fixture's Y, or the page's own Y position of the fixture (box and miter
// rise); materialWidth is used by the box and open rise programs.
WorkOffsets OffsetsFor(const GcodeWriter& writer, int stringerType, const Fixture& fixture,
                       float fixtureY, float materialWidth);

// "G92.1 X Y Z W U", and the g92 values the preview adds back.
void WriteWorkOffsets(GcodeWriter& writer, const WorkOffsets& offsets);

// Vacuum lines: only when the setup switches zones itself and a page is running.
void WriteVacuumOn(GcodeWriter& writer, const MachineSetup& setup, int fixtureIndex, bool pageRun);
void WriteVacuumOff(GcodeWriter& writer, const MachineSetup& setup, bool pageRun);

// Parks the head that does not cut at its home ("G53 U" for the Z head's program,
// "G53 X" for the W head's); nothing when both heads cut.
void WriteParkHead(GcodeWriter& writer, const MachineSetup& setup);

void WriteProgramStart(GcodeWriter& writer, const MachineSetup& setup);
void ToolChange(GcodeWriter& writer, int tool, bool startSpindle);
void SpindleOn(GcodeWriter& writer);
void WriteEndCommand(GcodeWriter& writer, const MachineSetup& setup);
// "G92" and the end position; the box cut-off program writes its Y word after a blank.
void WriteEndMove(GcodeWriter& writer, const MachineSetup& setup, bool blankBeforeY = false);

// One drilled hole at the stair-frame point, pecking through the material.
void DrillHole(GcodeWriter& writer, float x, float y, const Material& material, float drillDepth,
               float clearance);

// Signed distance along the table's Y from the stair-frame point to the nearest fixture
// pin, with fixtureY the Y of the program's work offsets; 999 when there are no pins.
double PinDistance(const GcodeWriter& writer, const FixturePins& pins, float x, float y,
                   float fixtureY);

// Slides the stringer up the table until its bottom (pinB) and top (pinA) reference
// points lie at least the safe distance from the nearest pin (999: no such point).
// The box programs leave the stringer alone unless both pins and the spacing are set.
void AvoidPins(GcodeWriter& writer, const FixturePins& pins, double pinA, double pinB);

} // namespace torvelix
