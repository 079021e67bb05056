/*
 * Tests the pieces that surround and position a program's cuts: vacuum lines, head choice, work
 * offsets, start and end, tool changes, drilling and keeping clear of the fixture pins. Most tests
 * attach a ProgramCapture to a GcodeWriter, set the writer's state, call one function and compare
 * the captured text byte for byte, including its CRLF line ends. The writer carries the family,
 * head mode and pitch, so these must be in place before the call. Head choice and pin avoidance
 * write no expected text and are judged by the state they leave in the writer.
 */
#include "gcode/ProgramFraming.h"
#include "support/ProgramCapture.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

using test::ProgramCapture;

// Each command and zone gets its own text, so a swapped side or a wrong zone order shows in the
// output.
MachineSetup VacuumSetup()
{
    MachineSetup setup;
    setup.vac = 1;
    setup.leftVacOff = "M65 P1";
    setup.rightVacOff = "M65 P2";
    setup.vacZoneLeft = {"L1", "L2", "L3", "L4"};
    setup.vacZoneRight = {"R1", "R2", "R3", "R4"};
    return setup;
}

// Index 0 switches on the left zones, 1 the right and 2 both, left first. The off lines come
// before them in every case that writes, so zones left on from before are released first; index 3
// writes only those. With vac at 0 or a run that is not from a page, neither function writes a
// line.
TEST(Vacuum, LinesByFixtureIndexOnlyWhenSwitchedAndRunFromAPage)
{
    const std::string off = "M65 P1 [left vac off]\r\nM65 P2 [right vac off]\r\n";
    const std::string left = "L1 [Turn on first zone left side]\r\nL2 [Turn on second zone left side]\r\n"
                             "L3 [Turn on third zone left side]\r\nL4 [Turn on fourth zone left side]\r\n";
    const std::string right = "R1 [Turn on first zone right side]\r\nR2 [Turn on second zone right side]\r\n"
                              "R3 [Turn on third zone right side]\r\nR4 [Turn on fourth zone right side]\r\n";
    struct Case {
        int vac;
        bool pageRun;
        int fixture;
        std::string on;
        std::string offLines;
    } cases[] = {
        {1, true, 0, off + left, off},
        {1, true, 1, off + right, off},
        {1, true, 2, off + left + right, off},
        {1, true, 3, off, off},
        {1, false, 0, "", ""},
        {0, true, 2, "", ""},
    };
    for (const Case& c : cases) {
        MachineSetup setup = VacuumSetup();
        setup.vac = c.vac;
        GcodeWriter writer;
        ProgramCapture on(writer);
        WriteVacuumOn(writer, setup, c.fixture, c.pageRun);
        EXPECT_EQ(on.text(), c.on) << "fixture " << c.fixture << " vac " << c.vac;
        // A second writer keeps the off lines apart from the text already captured above.
        GcodeWriter writer2;
        ProgramCapture offCapture(writer2);
        WriteVacuumOff(writer2, setup, c.pageRun);
        EXPECT_EQ(offCapture.text(), c.offLines);
    }
}

// With no command set, the line still appears, with the blank that separates command and comment.
// ReadProgramLine accepts this form as a comment.
TEST(Vacuum, EmptyCommandLeavesTheComment)
{
    MachineSetup setup;
    setup.vac = 1;
    GcodeWriter writer;
    ProgramCapture capture(writer);
    WriteVacuumOff(writer, setup, true);
    EXPECT_EQ(capture.text(), " [left vac off]\r\n [right vac off]\r\n");
}

TEST(Heads, SelectionPerFamilyAndType)
{
    // The two spindle values differ so that a mix-up of sides shows. In the rows below, Open and
    // MiterRise take the value of the opposite side: Open with kLeft gives 0, the right spindle.
    // Box and OpenRise take their own side: Box with kLeft gives 1. With kBoth the fixture's
    // spindles play no part, and only the sign depends on the family.
    Fixture fixture;
    fixture.leftSpindle = 1;
    fixture.rightSpindle = 0;
    struct Case {
        WriterFamily family;
        int type;
        int xSign;
        int headMode;
    } cases[] = {
        {WriterFamily::Open, kBoth, 1, kHeadBoth},     {WriterFamily::Open, kLeft, -1, 0},
        {WriterFamily::Open, kRight, 1, 1},            {WriterFamily::MiterRise, kLeft, -1, 0},
        {WriterFamily::Box, kBoth, -1, kHeadBoth},     {WriterFamily::Box, kLeft, -1, 1},
        {WriterFamily::Box, kRight, 1, 0},             {WriterFamily::OpenRise, kRight, 1, 0},
    };
    for (const Case& c : cases) {
        GcodeWriter writer(c.family);
        SelectHeads(writer, c.type, fixture);
        EXPECT_EQ(writer.xSign, c.xSign) << static_cast<int>(c.family) << " type " << c.type;
        EXPECT_EQ(writer.headMode, c.headMode) << static_cast<int>(c.family) << " type " << c.type;
    }
}

TEST(WorkOffsets, BothFormsAndThePreviewOffsets)
{
    Fixture fixture{"F", 46.0f, 14.0f, 2.0f, -0.25f, -0.5f, 0, 0};
    struct Case {
        WriterFamily family;
        int type;
        int headMode;
        const char* line;
        float g92X, g92U;
    } cases[] = {
        {WriterFamily::Open, kBoth, kHeadBoth, "G92.1 X46.000 Y3.000 Z-0.250 W-0.500 U14.000\r\n", 46, 14},
        {WriterFamily::Open, kLeft, kHeadZ, "G92.1 X14.000 Y3.000 Z-0.250 W-0.500 U0.000\r\n", 14, 0},
        {WriterFamily::Open, kRight, kHeadZ, "G92.1 X46.000 Y3.000 Z-0.250 W-0.500 U0.000\r\n", 46, 0},
        {WriterFamily::Open, kLeft, kHeadW, "G92.1 X0.000 Y3.000 Z-0.250 W-0.500 U14.000\r\n", 14, 0},
        {WriterFamily::Box, kBoth, kHeadBoth, "G92.1 X57.250 Y3.000 Z-0.250 W-0.500 U2.750\r\n", 57.25f, 2.75f},
        {WriterFamily::Box, kLeft, kHeadZ, "G92.1 X57.250 Y3.000 Z-0.250 W-0.500 U0.000\r\n", 57.25f, 0},
        {WriterFamily::Box, kRight, kHeadW, "G92.1 X0.000 Y3.000 Z-0.250 W-0.500 U2.750\r\n", 2.75f, 0},
    };
    for (const Case& c : cases) {
        GcodeWriter writer;
        ProgramCapture capture(writer, c.family);
        writer.headMode = c.headMode;
        // The Y offset is the 3.0 passed here and not the 2.0 in the fixture.
        WriteWorkOffsets(writer, OffsetsFor(writer, c.type, fixture, 3.0f, 11.25f));
        EXPECT_EQ(capture.text(), c.line);
        EXPECT_FLOAT_EQ(writer.g92X, c.g92X);
        EXPECT_FLOAT_EQ(writer.g92U, c.g92U);
        EXPECT_FLOAT_EQ(writer.g92Y, 3.0f);
    }
}

TEST(ProgramPieces, StartToolChangeSpindleAndEnd)
{
    // Built in a lambda so that the setup can be const while the cases below refer to it.
    const MachineSetup setup = [] {
        MachineSetup s;
        s.startCommand = std::string("M7");
        s.endCommand = std::string("M9");
        s.useYPos = 1;
        return s;
    }();
    // Exact text matters, since families differ in small ways. OpenRise writes "G53 ZW" with a
    // blank, Box starts a tool change without the empty line that Open and MiterRise put first,
    // and the box cut-off end has a blank before Y where the open end has none. A tool word is the
    // tool number plus 10 for the Z head or 20 for the W head, so tool 3 becomes T13, T23 or, for
    // both heads, T3.
    struct Case {
        const char* name;
        WriterFamily family;
        int headMode;
        std::function<void(GcodeWriter&)> write;
        std::string expected;
    } cases[] = {
        {"start, Z head parks U", WriterFamily::Open, kHeadZ, [&](GcodeWriter& w) { WriteProgramStart(w, setup); },
         "G90\r\nM7\r\nG53ZW\r\nG54\r\nG53 U75.000\r\n"},
        {"start, W head parks X", WriterFamily::OpenRise, kHeadW, [&](GcodeWriter& w) { WriteProgramStart(w, setup); },
         "G90\r\nM7\r\nG53 ZW\r\nG54\r\nG53 X-15.000\r\n"},
        {"start, both heads", WriterFamily::Box, kHeadBoth, [&](GcodeWriter& w) { WriteProgramStart(w, setup); },
         "G90\r\nM7\r\nG53ZW\r\nG54\r\n"},
        {"tool 3 in the W head", WriterFamily::Open, kHeadW, [](GcodeWriter& w) { ToolChange(w, 3, true); },
         "\r\nM5\r\nG53ZW\r\nT23\r\nM3.2\r\n"},
        {"tool 3 in the Z head, box", WriterFamily::Box, kHeadZ, [](GcodeWriter& w) { ToolChange(w, 3, true); },
         "M5\r\nG53ZW\r\nT13\r\nM3.1\r\n"},
        {"tool 3 in both, not started", WriterFamily::MiterRise, kHeadBoth, [](GcodeWriter& w) { ToolChange(w, 3, false); },
         "\r\nM5\r\nG53ZW\r\nT3\r\n"},
        {"spindles", WriterFamily::Open, kHeadBoth, [](GcodeWriter& w) {
             // The same call gives M3, M3.1 or M3.2 depending on the head mode at that moment, so
             // the case changes the mode between calls.
             SpindleOn(w);
             w.headMode = kHeadZ;
             SpindleOn(w);
             w.headMode = kHeadW;
             SpindleOn(w);
         }, "M3\r\nM3.1\r\nM3.2\r\n"},
        {"end with Y", WriterFamily::Open, kHeadBoth, [&](GcodeWriter& w) {
             // The end command comes first, then G92 clears the offsets, so that the end move's
             // X0.000 and U60.500 no longer depend on the fixture.
             WriteEndCommand(w, setup);
             WriteEndMove(w, setup);
         }, "M9\r\nG92\r\nG0 X0.000 U60.500Y180.000\r\n"},
        {"box cut-off end with Y", WriterFamily::Box, kHeadBoth, [&](GcodeWriter& w) { WriteEndMove(w, setup, true); },
         "G92\r\nG0 X0.000 U60.500 Y180.000\r\n"},
    };
    for (const Case& c : cases) {
        GcodeWriter writer;
        ProgramCapture capture(writer, c.family);
        // Must be set before the piece is written, because the parking line, the tool word and the
        // spindle command all depend on it.
        writer.headMode = c.headMode;
        c.write(writer);
        EXPECT_EQ(capture.text(), c.expected) << c.name;
    }

    // Without commands, no empty lines may stand in their place, and the end move has no Y word.
    // The writer keeps its default head mode, which parks neither head.
    MachineSetup plain; // no commands, no end Y
    GcodeWriter writer;
    ProgramCapture capture(writer);
    WriteProgramStart(writer, plain);
    WriteEndCommand(writer, plain);
    WriteEndMove(writer, plain);
    EXPECT_EQ(capture.text(), "G90\r\nG53ZW\r\nG54\r\nG92\r\nG0 X0.000 U60.500\r\n");
}

// The bit returns to 1.550, just above the 1.5 thick material, after each peck, and the last peck
// goes to the full depth of 0.75. It leaves for 2.0 before M66 ends the cycle.
TEST(Drill, PecksThroughTheMaterial)
{
    Material material;
    material.thickness = 1.5f;
    material.drillPecks = 3;
    GcodeWriter writer;
    ProgramCapture capture(writer, WriterFamily::Box);
    // A level pitch, so the hole's X and Y reach the output unturned.
    writer.SetPitch(1.0f, 0.0f);
    writer.headMode = kHeadZ;
    DrillHole(writer, 2.0f, 3.0f, material, 0.75f, 2.0f);
    // Pecks of (1.5 - 0.75) / 3 = 0.25: down to 1.25 and 1.0, then the full depth.
    EXPECT_EQ(capture.text(),
              "G0 X2.000 Y3.000 \r\nM65.1\r\nG0 Z1.550 \r\n"
              "G1 Z1.250 \r\nG1 Z1.550 \r\nG1 Z1.000 \r\nG1 Z1.550 \r\n"
              "G1 Z0.750 \r\nG1 Z1.550 \r\nG0 Z2.000 \r\nM66\r\n");
}

// The result is signed: the point's table Y, which is work Y plus fixture Y, minus the pin's Y.
// For the first row, 15.5 + 2 = 17.5 lies 0.5 short of the pin at 18. Pins stand at the first two
// positions and then at each spacing after the second, so {2, 10, 8} gives 2, 10, 18 and so on. A
// negative position means that pin is absent, and 999 stands for no pin at all.
TEST(Pins, DistanceToTheNearestPin)
{
    struct Case {
        FixturePins pins;
        float workY;
        float fixtureY;
        double expected;
    } cases[] = {
        {{2, 10, 8, 1}, 15.5f, 2.0f, -0.5},   // nearest pin at 18
        {{2, 10, 8, 1}, 1.0f, 2.0f, 1.0},     // the first pin
        {{2, 10, 8, 1}, 12.0f, 2.0f, 4.0},    // a tie between 10 and 18 keeps the earlier pin
        {{2, 10, 0, 1}, 8.0f, 2.0f, 999.0},   // no spacing: no pins
        {{-1, -1, 8, 1}, 8.0f, 2.0f, 999.0},  // both pins below 0
        {{-1, 4, 8, 1}, 9.5f, 0.0f, -2.5},    // the row follows the second pin
        {{0, 10, 8, 1}, 0.25f, 0.0f, 0.25},   // a pin at 0 counts
    };
    for (const Case& c : cases) {
        GcodeWriter writer;
        writer.SetPitch(1.0f, 0.0f);
        // A stair-frame point with work Y close to c.workY (the turn is a few millionths).
        EXPECT_NEAR(PinDistance(writer, c.pins, 0.0f, c.workY, c.fixtureY), c.expected, 1e-4)
            << c.workY;
    }
}

// The clearance wanted is the last number in the pins, 1 here, and the shift is that clearance
// minus the signed distance: 1 - 0.25 = 0.75, or 1 - (-0.5) = 1.5 for a point behind a pin. When
// both ends are too close, the larger shift wins, as 0.75 over 0.5. A distance of 999 asks for
// nothing.
TEST(Pins, AvoidingSlidesTheStringerClearOrLeavesABoxAlone)
{
    struct Case {
        WriterFamily family;
        FixturePins pins;
        double pinA, pinB;
        double shift;
    } cases[] = {
        {WriterFamily::Open, {0, 10, 8, 1}, 999, 0.25, 0.75},   // bottom too close: up by 1 - 0.25
        {WriterFamily::Open, {0, 10, 8, 1}, -0.5, 999, 1.5},    // top behind a pin: past it
        {WriterFamily::Open, {0, 10, 8, 1}, 0.5, 0.25, 0.75},   // both: one shift clears both
        {WriterFamily::Open, {0, 10, 8, 1}, 5, 3, 0.0},         // already clear
        {WriterFamily::Box, {0, 10, 8, 1}, 0.5, 0.25, 0.0},     // a box needs both pins and a spacing
        {WriterFamily::Box, {2, 10, 8, 1}, 999, 0.25, 0.75},
        {WriterFamily::OpenRise, {0, 10, 8, 1}, 999, -0.5, 1.5},
    };
    for (const Case& c : cases) {
        GcodeWriter writer(c.family);
        // A real slope, so the test shows that the shift acts along the turned Y of the table and
        // not along the stair's own axis.
        writer.SetPitch(7.5f, 10.0f);
        writer.SetBase({0.0f, 0.0f}, 0.0f);
        writer.SetStep(1);
        const double before = writer.RotatedY(0.0f, 0.0f);
        AvoidPins(writer, c.pins, c.pinA, c.pinB);
        // Both readings are taken right after SetStep(1), so their difference holds only what
        // AvoidPins moved.
        writer.SetStep(1);
        EXPECT_NEAR(writer.RotatedY(0.0f, 0.0f) - before, c.shift, 1e-5);
    }
}

} // namespace
} // namespace torvelix
