#include "stringers/box/BoxGeometry.h"

#include "stringers/box/BoxStringer.h"

#include <cmath>

namespace torvelix {

namespace {

using stored::f;

// Degrees are turned into radians with the constant the programs were always cut with.
double radians(double degrees) { return degrees * kHalfTurn / 180.0; }

// The point of the line through a and b whose x is x. A vertical line has no such point
// unless it runs through x; its a is taken then, so that no infinite coordinate reaches
// the program.
StairPoint pointAtX(StairPoint a, StairPoint b, float x)
{
    if (b.x == a.x)
        return {x, a.y};
    const double slope = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    return {x, f(a.y + (static_cast<double>(x) - a.x) * slope)};
}

StairPoint midway(StairPoint from, StairPoint to)
{
    return {f(from.x - (static_cast<double>(from.x) - to.x) / 2.0),
            f(from.y - (static_cast<double>(from.y) - to.y) / 2.0)};
}

} // namespace

BoxInputs GatherBoxInputs(const StairJob& job, const StringerSettings& settings, float floorAllowance)
{
    BoxInputs in;
    in.rises = job.rises;
    in.rise = job.riseHeight;
    in.run = job.run;
    in.bottomAllowance = job.bottomAllowance;
    in.topAllowance = job.topAllowance;
    in.bottomCut = job.bottomCut;
    in.topCut = job.topCut;
    in.riserMaterial = job.riserMaterial;
    in.offsetAmount = job.offsetAmount;
    in.shimAmount = job.shimAmount;
    in.bottomCode = job.bottomCode;
    in.floorAllowance = floorAllowance;

    const BoxConstruction& box = settings.box;
    in.treadThickness = box.treadThickness;
    in.treadGap = box.treadGap;
    in.riserGap = box.riserGap;
    in.solidRiser = box.solidRiserThickness;
    in.plyRiser = box.plyRiserThickness;
    in.relief = box.relief;
    in.offset = box.offset;
    in.noseOverhang = box.noseOverhang;
    in.wedgeAngle = box.wedgeAngle;

    in.routeRadius = settings.bits.boxRouteRadius;
    in.routeAngle = settings.bits.boxRouteAngle;
    in.cutoffRadius = settings.bits.cutoffRadius;
    if (job.material >= 0 && static_cast<size_t>(job.material) < settings.materials.size()) {
        const Material& m = settings.materials[static_cast<size_t>(job.material)];
        in.width = m.width;
        in.thickness = m.thickness;
        in.finishedThickness = m.finishedThickness;
    }
    return in;
}

StairPoint IntersectLines(StairPoint a1, StairPoint a2, StairPoint b1, StairPoint b2)
{
    const double dxa = static_cast<double>(a2.x) - a1.x;
    const double dya = static_cast<double>(a2.y) - a1.y;
    const double dxb = static_cast<double>(b2.x) - b1.x;
    const double dyb = static_cast<double>(b2.y) - b1.y;
    const double det = dxa * dyb - dxb * dya;
    if (det == 0.0)
        return {kAbsent, kAbsent};
    const double t = (-dxb * (static_cast<double>(b1.y) - a1.y) + (static_cast<double>(b1.x) - a1.x) * dyb) / det;
    return {f(a1.x + dxa * t), f(a1.y + dya * t)};
}

// The lead line lies K outside the lower edge: every routing path starts and ends on it.
StairPoint BoxGeometry::leadAtX(double x) const
{
    const float fx = f(x);
    return {fx, f(-fx * tanTheta - kc)};
}

StairPoint BoxGeometry::leadAtHeight(double y) const
{
    const float fy = f(y);
    return {f(-fy / tanTheta - ks), fy};
}

// The over line lies 0.2 beyond the upper edge: the cut-offs end on it.
StairPoint BoxGeometry::overAtX(double x) const
{
    const float fx = f(x);
    return {fx, f(-fx * tanTheta + wc + ec)};
}

StairPoint BoxGeometry::overAtHeight(double y) const
{
    const float fy = f(y);
    return {f(-fy / tanTheta + ws + es), fy};
}

BoxGeometry LayOutBox(const BoxInputs& in)
{
    BoxGeometry g;
    const double T = in.treadThickness;
    const double off = in.offset;
    const double r = in.routeRadius;
    const double c = in.cutoffRadius;

    g.h = in.riserMaterial == kRiserSolid ? in.solidRiser : in.plyRiser;
    g.hw = f(static_cast<double>(g.h) + in.riserGap);
    // A tapered bit cuts narrower at the housing's bottom than at the board's face.
    g.e = f(r - std::tan(radians(in.routeAngle)) * (static_cast<double>(in.thickness) - in.finishedThickness));
    const float theta = f(std::atan2(static_cast<double>(in.rise), static_cast<double>(in.run)));
    g.theta = theta;
    const double sinT = std::sin(static_cast<double>(theta));
    const double cosT = std::cos(static_cast<double>(theta));
    g.tanTheta = std::tan(static_cast<double>(theta));
    g.k = f(2.0 * c + 0.125);
    g.kc = f(g.k / cosT);
    g.ks = f(g.k / sinT);
    g.ec = f(0.2 / cosT);
    g.es = f(0.2 / sinT);
    g.wc = f(in.width / cosT);
    g.ws = f(in.width / sinT);
    g.yc = f(g.tanTheta * (off - in.noseOverhang + T / 2.0) + g.wc - (T / 2.0 + in.relief) / cosT);
    g.xn = f(in.noseOverhang - off - T / 2.0);
    g.tw = std::tan(radians(in.wedgeAngle));

    const double e = g.e;
    const double tanT = g.tanTheta;
    StairPoint* p = g.p;
    p[0] = g.leadAtX(-off - e);                               // on the lead line, below the riser face
    p[1] = {p[0].x, f(g.yc - T / 2.0 + e)};                   // lower edge of the tread housing
    p[2] = {g.xn, p[1].y};                                    // start of the nose
    p[3] = {g.xn, f(p[1].y - 2.0 * e + T)};                   // end of the nose, upper edge of the housing
    p[4] = g.leadAtHeight(p[3].y);                            // where that edge leaves the board
    p[6] = {f(-off - g.hw + e), f(p[1].y - in.treadGap)};     // back of the riser housing, bottom of the gap
    const float p5x = f((p[6].x - g.tw * (g.kc + static_cast<double>(p[6].y))) / (g.tw * tanT + 1.0));
    p[5] = {p5x, f(-p5x * tanT - g.kc)};                      // the riser wedge line meets the lead line
    const float p7x = f((g.tw * p[6].x - p[6].y - g.kc) / (tanT + g.tw));
    p[7] = {p7x, f(-p7x * tanT - g.kc)};                      // the tread wedge line meets the lead line
    p[9] = midway(p[4], p[7]);
    // A bit wider than the riser housing cannot reach the corner P6: it stops 0.03 behind
    // the riser face's tool line on both wedge lines.
    g.wideBit = 2.0 * e > g.hw;
    if (g.wideBit) {
        const float x = f(p[1].x - 0.03);
        const StairPoint corner = p[6];
        p[8] = pointAtX(corner, p[5], x);
        p[6] = pointAtX(corner, p[7], x);
    }

    // The first step above a winder bottom: a tread housing only, no riser, no nose.
    const double H = g.h;
    StairPoint* w = g.w;
    w[0] = g.leadAtX(-off - H + 2.0 * e);
    w[1] = {w[0].x, f(g.yc + T / 2.0 - e)};
    w[2] = g.leadAtHeight(w[1].y);
    w[4] = {f(-off - H + e), f(g.yc - T / 2.0 - in.treadGap + e)};
    w[3] = g.leadAtX(w[4].x);
    const float w5x = f((g.tw * w[4].x - w[4].y - g.kc) / (tanT + g.tw));
    w[5] = {w5x, f(-w5x * tanT - g.kc)};
    w[6] = midway(w[2], w[5]);

    g.d1 = {f(-off - 1.5), g.yc};
    g.d2 = {f(p[0].x - static_cast<double>(in.run) + 2.0), g.yc};
    g.d3 = {f(-off + 0.25), f(static_cast<double>(g.yc) + in.topAllowance)};

    // Joints of the outline: a point of the step below is (x + U, y - R) in this frame.
    auto below = [&in](StairPoint q) {
        return StairPoint{f(static_cast<double>(q.x) + in.run), f(static_cast<double>(q.y) - in.rise)};
    };
    g.i1 = {f(static_cast<double>(p[0].x) - in.run), p[3].y};
    g.i2 = IntersectLines(below(p[6]), below(p[7]), p[6], p[5]);
    g.i3 = IntersectLines(below(p[9]), below({f(p[6].x - 2.0), g.yc}), p[6], p[5]);
    return g;
}

BottomPoints ComputeBottomPoints(const BoxInputs& in, const BoxGeometry& g, BoxMode mode, BoxCutPoints& cut)
{
    const double c = in.cutoffRadius;
    const double off = in.offset;
    const double T = in.treadThickness;
    StairPoint* b = cut.b;
    BottomPoints result;

    auto regular = [&] {
        // The floor line lies one rise below the top of the first tread, lowered by the
        // bottom allowance; the tool centre runs one cutter radius below it.
        const float yb = f(static_cast<double>(g.yc) + T / 2.0 - in.rise - in.bottomAllowance - c);
        b[0] = g.leadAtHeight(yb);
        b[1] = {f(c), yb};
        b[2] = g.overAtX(c);
    };

    switch (in.bottomCut) {
    case kBoxBottomWinder:
        b[0] = g.leadAtX(-off + c);
        b[1] = g.overAtX(b[0].x);
        result = {true, b[0], b[1], true};
        break;
    case kBoxBottomOpen: {
        b[0] = g.overAtX(-off - in.run + in.offsetAmount + c);
        double floor = static_cast<double>(g.yc) - T / 2.0 + c;
        if (mode == BoxMode::Outline)
            floor = floor - in.floorAllowance + in.bottomAllowance;
        b[1] = {b[0].x, f(floor)};
        b[2] = {f(-off - g.hw - in.riserGap + c + in.shimAmount), b[1].y};
        b[3] = g.leadAtX(b[2].x);
        result = {true, b[3], b[0], true};
        break;
    }
    case kBoxBottomReg:
        regular();
        result = {true, b[1], b[2], true};
        break;
    case kBoxBottomCsfwn:
    case kBoxBottomStd:
        regular();
        // The outline mode cuts these like a regular bottom (with their own offset).
        result = {true, b[1], b[2], mode == BoxMode::Outline};
        break;
    default:
        // No bottom cut: the stringer is still placed as a regular bottom would place it,
        // so that the program depends only on this job, never on what was generated
        // before; there is no bottom point to keep off the pins.
        regular();
        result = {true, b[1], b[2], false};
        break;
    }
    return result;
}

StairPoint ComputeTopPoints(const BoxInputs& in, const BoxGeometry& g, BoxMode mode, BoxCutPoints& cut)
{
    const double c = in.cutoffRadius;
    const double off = in.offset;
    const double T = in.treadThickness;
    const float x0 = f(-off - c);
    StairPoint* t = cut.t;
    t[0] = t[1] = t[2] = StairPoint{0.0f, 0.0f};
    switch (in.topCut) {
    case kBoxTopReg:
        t[0] = g.leadAtX(static_cast<double>(x0) - g.h);
        t[1] = g.overAtX(t[0].x);
        return t[1];
    case kBoxTopWinder:
        t[0] = g.leadAtX(x0);
        t[1] = g.overAtX(x0);
        return t[1];
    case kBoxTopNose:
    case kBoxTopNoNose: {
        if (mode == BoxMode::Outline)
            t[0] = {f(static_cast<double>(x0) - g.h), f((off + c) * g.tanTheta - g.ec)};
        else
            t[0] = {f(static_cast<double>(x0) - 0.75), f((off + c) * g.tanTheta - g.kc)};
        double top = static_cast<double>(g.yc) + T / 2.0 + c;
        if (in.topCut == kBoxTopNoNose)
            top = mode == BoxMode::Outline ? static_cast<double>(g.p[3].y) + c - in.topAllowance
                                           : static_cast<double>(g.yc) - T / 2.0 + c;
        t[1] = {t[0].x, f(top)};
        t[2] = g.overAtHeight(t[1].y);
        return t[2];
    }
    default:
        return t[1]; // no top cut: the step origin itself
    }
}

} // namespace torvelix
