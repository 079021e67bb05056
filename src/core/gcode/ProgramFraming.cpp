#include "gcode/ProgramFraming.h"

#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

// Open and miter rise programs choose heads and offsets one way, box and open rise
// programs the other.
bool usesOpenColumn(const GcodeWriter& writer)
{
    return writer.family() == WriterFamily::Open || writer.family() == WriterFamily::MiterRise;
}

} // namespace

void SelectHeads(GcodeWriter& writer, int stringerType, const Fixture& fixture)
{
    const bool open = usesOpenColumn(writer);
    switch (stringerType) {
    case kBoth:
        writer.xSign = open ? 1 : -1;
        writer.headMode = kHeadBoth;
        break;
    case kLeft:
        writer.xSign = -1;
        writer.headMode = open ? fixture.rightSpindle : fixture.leftSpindle;
        break;
    case kRight:
        writer.xSign = 1;
        writer.headMode = open ? fixture.leftSpindle : fixture.rightSpindle;
        break;
    default:
        break;
    }
}

WorkOffsets OffsetsFor(const GcodeWriter& writer, int stringerType, const Fixture& fixture,
                       float fixtureY, float materialWidth)
{
    // Where a left or a right stringer's reference edge lies for its head.
    float leftEdge = fixture.u;
    float rightEdge = fixture.x;
    float bothX = fixture.x;
    float bothU = fixture.u;
    if (!usesOpenColumn(writer)) {
        leftEdge = static_cast<float>(static_cast<double>(fixture.x) + materialWidth);
        rightEdge = static_cast<float>(static_cast<double>(fixture.u) - materialWidth);
        bothX = leftEdge;
        bothU = rightEdge;
    }
    const float sideEdge = stringerType == kLeft ? leftEdge : stringerType == kRight ? rightEdge : 0.0f;

    WorkOffsets offsets{0.0f, fixtureY, fixture.z, fixture.w, 0.0f};
    switch (writer.headMode) {
    case kHeadBoth:
        offsets.x = bothX;
        offsets.u = bothU;
        break;
    case kHeadZ:
        offsets.x = sideEdge;
        break;
    case kHeadW:
        offsets.u = sideEdge;
        break;
    default:
        break;
    }
    return offsets;
}

void WriteWorkOffsets(GcodeWriter& writer, const WorkOffsets& o)
{
    writer.checkWords("work offsets", {{'X', o.x}, {'Y', o.y}, {'Z', o.z}, {'W', o.w}, {'U', o.u}});
    writer.WriteText(CFormat("G92.1 X%.3f Y%.3f Z%.3f W%.3f U%.3f\n", o.x, o.y, o.z, o.w, o.u));
    writer.g92Y = o.y;
    writer.g92X = writer.headMode == kHeadW ? o.u : o.x;
    writer.g92U = writer.headMode == kHeadBoth ? o.u : 0.0f;
    writer.NotePreviewFrame();
}

namespace {

constexpr const char* kZoneNames[4] = {"first", "second", "third", "fourth"};

void writeVacuumOffLines(GcodeWriter& writer, const MachineSetup& setup)
{
    writer.WriteText(CFormat("%s [left vac off]\n", setup.leftVacOff.c_str()));
    writer.WriteText(CFormat("%s [right vac off]\n", setup.rightVacOff.c_str()));
}

void writeZoneLines(GcodeWriter& writer, const std::array<std::string, 4>& zones, const char* side)
{
    for (size_t i = 0; i < zones.size(); ++i)
        writer.WriteText(CFormat("%s [Turn on %s zone %s side]\n", zones[i].c_str(), kZoneNames[i], side));
}

} // namespace

void WriteVacuumOn(GcodeWriter& writer, const MachineSetup& setup, int fixtureIndex, bool pageRun)
{
    if (setup.vac == 0 || !pageRun)
        return;
    writeVacuumOffLines(writer, setup);
    // The first three fixtures are the left side, the right side and both sides.
    if (fixtureIndex == 0 || fixtureIndex == 2)
        writeZoneLines(writer, setup.vacZoneLeft, "left");
    if (fixtureIndex == 1 || fixtureIndex == 2)
        writeZoneLines(writer, setup.vacZoneRight, "right");
}

void WriteVacuumOff(GcodeWriter& writer, const MachineSetup& setup, bool pageRun)
{
    if (setup.vac == 0 || !pageRun)
        return;
    writeVacuumOffLines(writer, setup);
}

void WriteParkHead(GcodeWriter& writer, const MachineSetup& setup)
{
    if (writer.headMode == kHeadZ) {
        writer.checkWords("parked head's home", {{'U', setup.homeU}});
        writer.WriteText(CFormat("G53 U%4.3f\n", setup.homeU));
    } else if (writer.headMode == kHeadW) {
        writer.checkWords("parked head's home", {{'X', setup.homeX}});
        writer.WriteText(CFormat("G53 X%4.3f\n", setup.homeX));
    }
}

void WriteProgramStart(GcodeWriter& writer, const MachineSetup& setup)
{
    writer.WriteText("G90\n");
    if (!setup.startCommand.empty())
        writer.WriteText(CFormat("%s\n", setup.startCommand.c_str()));
    writer.WriteText(writer.family() == WriterFamily::OpenRise ? "G53 ZW\n" : "G53ZW\n");
    writer.WriteText("G54\n");
    WriteParkHead(writer, setup);
}

void ToolChange(GcodeWriter& writer, int tool, bool startSpindle)
{
    writer.WriteText(usesOpenColumn(writer) ? "\nM5\n" : "M5\n");
    writer.WriteText("G53ZW\n");
    // A tool is addressed by its number for both heads, + 10 in the Z head, + 20 in the W head.
    switch (writer.headMode) {
    case kHeadZ:
        writer.WriteText(CFormat("T%i\n", tool + 10));
        if (startSpindle)
            writer.WriteText("M3.1\n");
        break;
    case kHeadW:
        writer.WriteText(CFormat("T%i\n", tool + 20));
        if (startSpindle)
            writer.WriteText("M3.2\n");
        break;
    default:
        writer.WriteText(CFormat("T%i\n", tool));
        if (startSpindle)
            writer.WriteText("M3\n");
        break;
    }
}

void SpindleOn(GcodeWriter& writer)
{
    writer.WriteText(writer.headMode == kHeadZ ? "M3.1\n" : writer.headMode == kHeadW ? "M3.2\n" : "M3\n");
}

void WriteEndCommand(GcodeWriter& writer, const MachineSetup& setup)
{
    if (!setup.endCommand.empty())
        writer.WriteText(CFormat("%s\n", setup.endCommand.c_str()));
}

void WriteEndMove(GcodeWriter& writer, const MachineSetup& setup, bool blankBeforeY)
{
    writer.WriteText("G92\n");
    writer.checkWords("end position", {{'X', setup.endX}, {'U', setup.endU}, {'Y', setup.endY}});
    std::string line = CFormat("G0 X%.3f U%.3f", setup.endX, setup.endU);
    if (setup.useYPos != 0)
        line += CFormat(blankBeforeY ? " Y%.3f" : "Y%.3f", setup.endY);
    writer.WriteText(line + "\n");
}

void DrillHole(GcodeWriter& writer, float x, float y, const Material& material, float drillDepth,
               float clearance)
{
    const float thickness = material.thickness;
    const float above = static_cast<float>(static_cast<double>(thickness) + 0.05);
    writer.MoveRapid(x, y, kAbsent);
    writer.NoteDrillHole();
    writer.WriteText(writer.headMode == kHeadZ ? "M65.1\n" : writer.headMode == kHeadW ? "M65.2\n" : "M65\n");
    writer.RapidZ(above);
    // At most 100 pecks: the material's count is held to its range when it is read.
    const int pecks = material.drillPecks;
    if (pecks > 1) {
        const double step = (static_cast<double>(thickness) - drillDepth) / pecks;
        double z = thickness - step;
        for (int i = 0; i < pecks - 1; ++i) {
            writer.FeedZ(static_cast<float>(z));
            writer.FeedZ(above);
            z = z - step;
        }
    }
    writer.FeedZ(drillDepth);
    writer.FeedZ(above);
    writer.RapidZ(clearance);
    writer.WriteText("M66\n");
}

double PinDistance(const GcodeWriter& writer, const FixturePins& pins, float x, float y,
                   float fixtureY)
{
    // No spacing means no pins to avoid (a negative one is taken the same way: the pins
    // cannot be laid out along the table).
    if (pins.spacing <= 0.0f)
        return 999.0;
    const double d = writer.RotatedY(x, y) + fixtureY;
    double best = 999.0;
    bool havePin = false;
    double p = 0.0;
    for (float pin : {pins.first, pins.second}) {
        if (pin >= 0.0f) {
            p = pin;
            havePin = true;
            if (std::fabs(d - p) < std::fabs(best))
                best = d - p;
        }
    }
    // With both pins below 0 there is no row of pins to follow.
    if (!havePin)
        return 999.0;
    // The pins run from p up the table every spacing. Far more pins than a table holds
    // (a tiny spacing, a point far up the table) are passed over in one jump to the two
    // just below d; the walk then takes at most a few steps, and never more than
    // kMaxPinSteps: the pins of a 1,000-inch table at 0.01-inch spacing.
    constexpr long kMaxPinSteps = 100000;
    const double pinsBelow = std::floor((d - p) / pins.spacing);
    if (std::isfinite(pinsBelow) && pinsBelow > kMaxPinSteps)
        p += (pinsBelow - 2.0) * pins.spacing;
    for (long step = 0; d + pins.spacing > p && step < kMaxPinSteps; ++step) {
        const double next = p + pins.spacing;
        if (next <= p)
            break; // a spacing too small to move p any further
        p = next;
        if (std::fabs(d - p) < std::fabs(best))
            best = d - p;
    }
    return best;
}

void AvoidPins(GcodeWriter& writer, const FixturePins& pins, double pinA, double pinB)
{
    if (writer.family() == WriterFamily::Box
        && (pins.first == 0.0f || pins.second == 0.0f || pins.spacing == 0.0f))
        return;
    const double safe = pins.safeDistance;
    double total = 0.0;
    // Each turn lifts a point that lies near a pin to the safe distance above it, and both
    // points only ever move up: two turns settle both. The bound of 8 ends a turn that a
    // number beyond float precision could not move.
    constexpr int kMaxTurns = 8;
    for (int turn = 0; turn < kMaxTurns && (std::fabs(pinA) < safe || std::fabs(pinB) < safe); ++turn) {
        if (std::fabs(pinB) < safe) {
            const double a = safe - pinB;
            pinA += a;
            pinB += a;
            total += a;
        }
        if (std::fabs(pinA) < safe) {
            const double a = safe - pinA;
            pinA += a;
            pinB += a;
            total += a;
        }
    }
    writer.ShiftBase(total);
    writer.pinSlide = total;
}

} // namespace torvelix
