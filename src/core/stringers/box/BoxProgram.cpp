#include "stringers/box/BoxProgram.h"

#include "gcode/ProgramFraming.h"
#include "stringers/StringerProgram.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

namespace torvelix {

namespace {

using stored::f;

} // namespace

bool BoxJobHasEntries(const StringerSettings& settings, const StairJob& job)
{
    return JobNamesStock(settings, job);
}

BoxRun::BoxRun(const GeneratorContext& c, const StairJob& j, const GeneratorRun& d, BoxMode m)
    : context(c)
    , stringer(c.stringer)
    , writer(c.writer)
    , job(j)
    , mode(m)
    , material(c.stringer.materials.at(static_cast<size_t>(j.material)))
    , fixture(c.stringer.fixtures.at(static_cast<size_t>(j.fixture)))
    , fixtureY(RunFixtureY(d, fixture))
{
    in = GatherBoxInputs(j, c.stringer, c.setup.floorAllowance);
    if (mode == BoxMode::Outline) {
        // The outline mode cuts a CSFWN bottom with the nose overhang as its offset and
        // an STD bottom with 3.0; the configured offset itself is left as it is.
        if (in.bottomCut == kBoxBottomCsfwn)
            in.offset = in.noseOverhang;
        else if (in.bottomCut == kBoxBottomStd)
            in.offset = 3.0f;
    }
    g = LayOutBox(in);
    writer.SetPitch(in.rise, in.run);
    writer.arcNoseFeed = material.noseFeed;
    writer.arcRoutingFeed = material.routingFeed;
}

void BoxRun::step(int k) { writer.SetStep(k); }
void BoxRun::rapidTo(StairPoint p) { writer.MoveRapid(p); }
void BoxRun::cutTo(StairPoint p) { writer.MoveFeed(p); }
void BoxRun::cutTo(double x, double y) { writer.MoveFeed(f(x), f(y), kAbsent); }

void BoxRun::arc(StairPoint p, StairPoint q, StairPoint centre)
{
    writer.ArcByChords(p.x, p.y, q.x, q.y, f(static_cast<double>(centre.x) - p.x),
                       f(static_cast<double>(centre.y) - p.y));
}

void BoxRun::topTreadHousing()
{
    const StairPoint* p = g.p;
    const double at = in.topAllowance;
    const StairPoint noseStart{p[2].x, f(p[2].y + at)};
    cutTo(p[1].x, p[1].y + at);
    cutTo(noseStart);
    arc(noseStart, {p[3].x, f(p[3].y + at)}, {p[2].x, g.yc});
    cutTo(p[6].x - 1.0, p[4].y + at);
    cutTo(p[6].x - 1.0, p[6].y + at);
    cutTo(p[6].x, p[6].y + at);
}

void BoxRun::startSpindle()
{
    if (spindleStarted)
        return;
    SpindleOn(writer);
    spindleStarted = true;
}

namespace {

// The second part of a two-part bottom code whose points the table above does not give:
// the second part's own bottom cut, as the bottom-cut table gives it when the offset is
// that part's own (N for CSFWN, 3.0 for STD, the configured offset otherwise), moved
// along x by (its offset - this call's offset), every height taken from this call. The
// points on the lead and over lines stay on them. This reproduces the specified codes
// 201, 210 and 213. The placement of the first part stays; the bottom pin distance is
// taken at the second part's pin point. A NONE second part cuts nothing.
void secondPartOf(BoxRun& run, BoxCutPoints& cut, float yb, double& pinB)
{
    GcodeWriter& w = run.writer;
    const BoxGeometry& g = run.g;
    const BoxInputs& in = run.in;
    const double c = in.cutoffRadius;
    const double off = in.offset;
    StairPoint* s = cut.s;
    const int part = in.bottomCode % 10; // CSFWN 0, STD 1, WINDER 2, OPEN 3, NONE 4
    double ownOffset = in.offset;
    StairPoint pin;
    switch (part) {
    case 0:
    case 1: {
        ownOffset = part == 0 ? in.noseOverhang : 3.0;
        s[0] = g.leadAtHeight(yb);
        s[1] = {f(c + ownOffset - off), yb};
        s[2] = g.overAtX(s[1].x);
        pin = s[2];
        break;
    }
    case 2:
        s[0] = g.leadAtX(-off + c);
        s[1] = g.overAtX(s[0].x);
        pin = s[1];
        break;
    case 3: {
        const double T = in.treadThickness;
        s[0] = g.overAtX(-off - in.run + in.offsetAmount + c);
        s[1] = {s[0].x, f(static_cast<double>(g.yc) - T / 2.0 + c - in.floorAllowance + in.bottomAllowance)};
        s[2] = {f(-off - g.hw - in.riserGap + c + in.shimAmount), s[1].y};
        s[3] = g.leadAtX(s[2].x);
        pin = s[0];
        break;
    }
    default:
        return; // NONE
    }
    w.SetStep(1);
    pinB = PinDistance(w, run.stringer.pins, pin.x, pin.y, run.fixtureY);
}

} // namespace

void PlaceBoxStringer(BoxRun& run, BoxCutPoints& cut, bool secondPart)
{
    GcodeWriter& w = run.writer;
    const FixturePins& pins = run.stringer.pins;
    double pinB = 999.0;
    double pinA = 999.0;

    BottomPoints bottom = ComputeBottomPoints(run.in, run.g, run.mode, cut);
    w.SetBase(bottom.reference, 0.0f);
    w.SetStep(1);
    if (bottom.hasPinPoint)
        pinB = PinDistance(w, pins, bottom.pinPoint.x, bottom.pinPoint.y, run.fixtureY);

    BoxInputs top = run.in;
    if (secondPart) {
        const BoxGeometry& g = run.g;
        const BoxInputs& in = run.in;
        const double c = in.cutoffRadius;
        const double off = in.offset;
        const double T = in.treadThickness;
        const float yb = f(static_cast<double>(g.yc) + T / 2.0 - in.rise - in.bottomAllowance - c);
        StairPoint* s = cut.s;
        auto copyBottom = [&] {
            for (int i = 0; i < 4; ++i)
                s[i] = cut.b[i];
        };
        auto secondFloor = [&](double x1, bool place) {
            s[0] = g.leadAtHeight(yb);
            s[1] = {f(x1), yb};
            s[2] = g.overAtX(s[1].x);
            if (place)
                w.SetBase(s[1], 0.0f);
            w.SetStep(1);
            pinB = PinDistance(w, pins, s[2].x, s[2].y, run.fixtureY);
        };
        switch (in.bottomCode) {
        case 200: // CSFWN/CSFWN
        case 211: // STD/STD
        case 222: // WINDER/WINDER
        case 233: // OPEN/OPEN
            copyBottom();
            break;
        case 201: // CSFWN/STD
            secondFloor(c + 3.0 - in.noseOverhang, true);
            break;
        case 210: // STD/CSFWN: the placement of the first part stays
            secondFloor(c - 3.0 + in.noseOverhang, false);
            break;
        case 213: // STD/OPEN
            s[0] = g.overAtX(-off - in.run + in.offsetAmount + c);
            s[1] = {s[0].x, f(static_cast<double>(g.yc) - T / 2.0 + c - in.floorAllowance + in.bottomAllowance)};
            s[2] = {f(-off - g.hw - in.riserGap + c + in.shimAmount), s[1].y};
            s[3] = g.leadAtX(s[2].x);
            w.SetStep(1);
            pinB = PinDistance(w, pins, s[0].x, s[0].y, run.fixtureY);
            break;
        case 231: // OPEN/STD: what is computed after it takes the offset 3.0
            top.offset = 3.0f;
            s[0] = g.leadAtHeight(yb);
            s[1] = {f(c), yb};
            s[2] = g.overAtX(c);
            w.SetBase(s[1], 0.0f);
            w.SetStep(1);
            pinB = PinDistance(w, pins, s[2].x, s[2].y, run.fixtureY);
            break;
        case 244: // NONE/NONE
            break;
        default:
            // The other two-part codes; a single bottom (or a page's job) has no second part.
            if (in.bottomCode > 200 && in.bottomCode < 244)
                secondPartOf(run, cut, yb, pinB);
            break;
        }
    }

    const StairPoint topPin = ComputeTopPoints(top, run.g, run.mode, cut);
    w.SetStep(run.in.rises);
    pinA = PinDistance(w, pins, topPin.x, topPin.y, run.fixtureY);
    AvoidPins(w, pins, pinA, pinB);
}

namespace {

void drillHoles(BoxRun& run)
{
    GcodeWriter& w = run.writer;
    const BoxGeometry& g = run.g;
    const int n = run.in.rises;
    const float depth = run.stringer.bits.drillDepth;
    const float clearance = run.stringer.clearance;
    auto hole = [&](StairPoint p) { DrillHole(w, p.x, p.y, run.material, depth, clearance); };
    auto pair = [&] {
        hole(g.d1);
        hole(g.d2);
    };
    // Each single hole or pair; for a pair of stringers once for each board.
    auto drill = [&](const auto& holes) {
        if (run.job.stringerType != kBoth) {
            holes();
            return;
        }
        const float width = run.in.width;
        const float xOffset = f(static_cast<double>(run.fixture.x) + width);
        const float uOffset = f(static_cast<double>(run.fixture.u) - width);
        auto offsetLine = [&](const char* axis, float value) {
            w.WriteText(CFormat("G92.1 %s%.3f\n", axis, static_cast<double>(value)));
            w.g92X = value;
        };
        // One board's holes, the other's mirror: the head that drills only one board has
        // its offset moved to that board for them and back after.
        auto board = [&](int head, const char* axis, float moved, float back) {
            if (w.headMode == head)
                offsetLine(axis, moved);
            holes();
            if (w.headMode == head)
                offsetLine(axis, back);
            w.xSign = -w.xSign;
        };
        board(kHeadW, "U", xOffset, uOffset);
        board(kHeadZ, "X", uOffset, xOffset);
    };
    w.SetStep(n);
    drill([&] { hole(g.d3); });
    w.SetStep(n - 1);
    drill(pair);
    if (n > 7) {
        w.SetStep(n / 2);
        drill(pair);
    }
    if (n > 2) {
        w.SetStep(1);
        drill(pair);
    }
}

} // namespace

bool WriteBoxDrills(BoxRun& run)
{
    GcodeWriter& w = run.writer;
    const MachineSetup& setup = run.context.setup;
    if (run.stringer.box.drillSwitch != 0 || run.material.drill != 0)
        return false;
    w.WriteText("\n[Drills]\n");
    // A pair is drilled by the fixture's left-only spindle, one board after the other.
    const int headMode = w.headMode;
    const int xSign = w.xSign;
    const float g92X = w.g92X;
    const float g92U = w.g92U;
    if (run.job.stringerType == kBoth)
        w.headMode = run.fixture.leftSpindle;
    if (w.headMode == kHeadZ)
        w.WriteText(CFormat("G53ZW\nG53 U%4.3f\nG55\nM5\n", static_cast<double>(setup.homeU)));
    else if (w.headMode == kHeadW)
        w.WriteText(CFormat("G53ZW\nG53 X%4.3f\nG56\nM5\n", static_cast<double>(setup.homeX)));
    drillHoles(run);
    w.WriteText("G53ZW\nG54\nM66\n");
    w.headMode = headMode;
    w.xSign = xSign;
    // The routing's offsets are the program's own again (the drilling's G92.1 lines
    // moved only the drilling head's axis).
    w.g92X = g92X;
    w.g92U = g92U;
    return true;
}

void CutoffPasses(BoxRun& run, StairPoint start, std::initializer_list<StairPoint> cuts, bool startsSpindle)
{
    GcodeWriter& w = run.writer;
    const float thickness = run.material.thickness;
    const float skin = run.material.skin;
    const float clearance = run.stringer.clearance;
    const float dp = f((static_cast<double>(thickness) - skin) / CutoffPassesOf(run.material) + 0.0005);
    auto next = [&](float from) {
        const float z = f(static_cast<double>(from) - dp);
        // A pass that could not step down finishes on the skin.
        return (skin >= z || !(z < from)) ? skin : z;
    };
    // Bounded by kMaxDepthPasses whatever the step.
    float z = next(thickness);
    for (int pass = 0; z >= skin && pass < kMaxDepthPasses; ++pass, z = next(z)) {
        if (!run.spindleStarted) {
            w.WriteText("G53ZW\n");
            run.rapidTo(start);
        }
        w.RapidZ(clearance);
        run.rapidTo(start);
        if (startsSpindle)
            run.startSpindle();
        w.inCut = true;
        w.FeedZ(z);
        for (const StairPoint& p : cuts)
            run.cutTo(p);
        w.inCut = false;
        if (z == skin)
            break;
    }
}

void TopCutoff(BoxRun& run, const BoxCutPoints& cut, bool startsSpindle)
{
    GcodeWriter& w = run.writer;
    const StairPoint* t = cut.t;
    run.step(run.in.rises);
    w.WriteText("[Top Cutoff]\n");
    w.WriteText(CFormat("F%i\n", run.material.cutoffFeed));
    if (run.in.topCut == kBoxTopNose || run.in.topCut == kBoxTopNoNose)
        CutoffPasses(run, t[0], {t[1], t[2]}, startsSpindle);
    else
        CutoffPasses(run, t[0], {t[1]}, startsSpindle);
}

void RecordBoxOutline(BoxRun& run)
{
    GcodeWriter& w = run.writer;
    // Work offsets as the program set them, without writing them again.
    const WorkOffsets offsets = OffsetsFor(w, run.job.stringerType, run.fixture, run.fixtureY, run.in.width);
    const float gx = w.headMode == kHeadW ? offsets.u : offsets.x;
    const float width = run.in.width;
    const float length = w.maxY;
    // Every board lies where its head cuts it: a left board from fixture X up, a right
    // board below fixture U, on every fixture.
    const float leftBoard = f(static_cast<double>(run.fixture.x) - gx);
    const float rightBoard = f(static_cast<double>(run.fixture.u) - gx - width);
    auto rectangle = [&](float a, int kind) {
        const float b = f(static_cast<double>(a) + width);
        w.RecordWorkMove(kind, a, 0.0f, b, 0.0f);
        w.RecordWorkMove(kind, b, 0.0f, b, length);
        w.RecordWorkMove(kind, b, length, a, length);
        w.RecordWorkMove(kind, a, length, a, 0.0f);
    };
    switch (run.job.stringerType) {
    case kLeft:
        rectangle(leftBoard, kPreviewOutline);
        break;
    case kRight:
        rectangle(rightBoard, kPreviewOutline);
        break;
    case kBoth:
        rectangle(leftBoard, kPreviewOutlineSingle);
        rectangle(rightBoard, kPreviewOutlineSingle);
        break;
    default:
        break;
    }
}

} // namespace torvelix
