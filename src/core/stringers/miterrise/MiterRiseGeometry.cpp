#include "stringers/miterrise/MiterRiseGeometry.h"

#include "gcode/ProgramFraming.h"

#include <cmath>

namespace torvelix {

namespace {

using stored::f;

} // namespace

MiterRiseGeometry LayOutMiterRise(const StairJob& job, float width, float rc, float fixedTopWidth,
                                  double angle)
{
    MiterRiseGeometry g;
    g.theta = f(angle);
    g.rho = f(kQuarterTurn - g.theta);
    g.rc = rc;
    const double sinT = std::sin(static_cast<double>(g.theta));
    const double cosT = std::cos(static_cast<double>(g.theta));
    const double tanT = std::tan(static_cast<double>(g.theta));
    const double cosR = std::cos(static_cast<double>(g.rho));
    const double sinR = std::sin(static_cast<double>(g.rho));
    const double at = job.topAllowance;
    const double ab = job.bottomAllowance;

    g.k = f(2.0 * rc + 0.125);
    g.wc = f(width / cosT);
    g.ws = f(width / sinT);
    g.h = job.topAllowance > 0.0f ? f(g.wc - at) : g.wc;
    g.l = f(static_cast<double>(g.h) - job.riseHeight);
    g.hTop = f(g.h + at);

    // Bottom cut. The REG start lies 0.2 below the board's lower edge on the floor line,
    // the NONE start K beyond its upper edge on the first tread line, and the LONGCUT
    // start low on the first riser line.
    const float yb = f(static_cast<double>(g.l) - ab - 2.0 * rc); // floor line
    const float yn = f(static_cast<double>(g.l) - ab);            // first tread line
    switch (job.bottomCut) {
    case kMiterBottomNone:
        g.start = {f(g.ws - yn / tanT + g.k / sinT), yn};
        g.bottomCut[0] = {rc, yn};
        g.bottomCutPoints = 1;
        g.placement = g.start;
        break;
    case kMiterBottomLongcut:
        g.start = {rc, f(g.h - g.wc - 0.2 / sinT - at)};
        g.bottomCutPoints = 0;
        g.placement = g.start;
        break;
    case kMiterBottomBullnose:
        // The first riser stands back 0.75 for the bullnose tread.
        g.setBack = 0.75f;
        [[fallthrough]];
    default: {
        const float x = f(static_cast<double>(rc) - g.setBack);
        g.start = {f(-yb / tanT - 0.2 / sinT), yb};
        g.bottomCut[0] = {x, yb};
        g.bottomCut[1] = {x, yn};
        g.bottomCutPoints = 2;
        g.placement = g.bottomCut[0];
        break;
    }
    }

    // Top cut.
    const double regX = -g.h / tanT - 0.2 / sinT; // where the top tread line leaves the lower edge
    switch (job.topCut) {
    case kMiterTopNone:
        // Up the last riser out past the upper edge, then square across the board the
        // top extra material beyond the last nosing.
        g.p0 = {rc, f(-rc * tanT + g.wc + g.k / cosT)};
        g.p2 = {f(rc - cosR * (width + 0.2 / sinT) - sinR * job.topExtra),
                f(g.h - sinR * (width + 0.2 / cosT) + cosR * job.topExtra)};
        g.p1 = {f(g.p2.x + cosR * (width + g.k / sinT)), f(g.p2.y + sinR * (width + g.k / cosT))};
        g.topPinReference = g.p2;
        break;
    case kMiterTopWrap:
        // As REG, but stopping 5.5 + rc short along the tread line and dropping 5.5.
        g.p0 = {f(regX + (rc + 5.5) / tanT - at / tanT), g.hTop};
        g.p1 = {g.p0.x, f(g.hTop - 5.5)};
        break;
    case kMiterTopCut: {
        // A top tread of the fixed width, then plumb down past the lower edge.
        const double x = -(static_cast<double>(fixedTopWidth) + rc);
        g.p0 = {f(x), g.hTop};
        g.p1 = {f(x), f((static_cast<double>(fixedTopWidth) + rc) * tanT - 0.2 / cosT)};
        break;
    }
    default:
        // Level with the top nosing out past the lower edge.
        g.p0 = {f(regX), g.h};
        g.topEnd = {f(g.p0.x - at / tanT), g.hTop};
        g.topPinReference = g.p0;
        break;
    }
    return g;
}

bool MiterRiseJobIsComplete(const StringerSettings& settings, const StairJob& job)
{
    return JobNamesStock(settings, job) && job.stringerType >= 0 && job.stringerType < 3;
}

MiterRiseJobLayout LayOutMiterRiseJob(GcodeWriter& w, const StringerSettings& settings, const StairJob& job,
                                      const GeneratorRun& run)
{
    const Material& material = JobMaterial(settings, job);
    const Fixture& fixture = JobFixture(settings, job);
    w.SetPitch(job.riseHeight, job.run);
    return {material, fixture, RunFixtureY(run, fixture),
            LayOutMiterRise(job, material.width, settings.miterRisePage.cutoffRadius, settings.topCutWidth,
                            w.angle())};
}

void PlaceMiterRise(GcodeWriter& w, const FixturePins& pins, const StairJob& job, const MiterRiseGeometry& g,
                    float fixtureY)
{
    w.SetBase(g.placement, job.bottomExtra);
    // Only a REG bottom tests the pins at the foot; every top cut at the head.
    double bottomPin = 999.0;
    if (job.bottomCut == kMiterBottomReg) {
        w.SetStep(1);
        bottomPin = PinDistance(w, pins, g.start.x, g.start.y, fixtureY);
    }
    w.SetStep(job.rises);
    const double topPin = PinDistance(w, pins, g.topPinReference.x, g.topPinReference.y, fixtureY);
    AvoidPins(w, pins, topPin, bottomPin);
}

bool PlaceMiterRiseStringer(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run)
{
    const StringerSettings& settings = context.stringer;
    if (!MiterRiseJobIsComplete(settings, job))
        return false;
    const MiterRiseJobLayout laid = LayOutMiterRiseJob(context.writer, settings, job, run);
    PlaceMiterRise(context.writer, settings.pins, job, laid.g, laid.fixtureY);
    return true;
}

} // namespace torvelix
