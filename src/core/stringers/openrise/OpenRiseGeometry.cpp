#include "stringers/openrise/OpenRiseGeometry.h"

#include "settings/StringerSettings.h"

#include <cmath>

namespace torvelix {

namespace {

using stored::f;
double d(float value) { return static_cast<double>(value); }

} // namespace

OpenRiseGeometry LayOutOpenRise(const StairJob& job, const Material& material,
                                const OpenRiseConstruction& c, double angle, double rot)
{
    OpenRiseGeometry g;
    g.theta = f(angle);
    g.rho = f(rot);
    const double sinT = std::sin(d(g.theta));
    const double cosT = std::cos(d(g.theta));
    const double tanT = std::tan(d(g.theta));
    const double r = d(c.radius);
    const double width = d(material.width);
    const double tt = d(c.treadThickness);
    const double nl = d(c.noseLength);
    g.r = c.radius;

    g.k = f(2.0 * r + 0.125);
    g.wc = f(width / cosT);
    g.ws = f(width / sinT);
    g.lp = f(d(job.run) + nl);
    g.xF = f(-d(g.ws) / 2.0 + d(g.lp) / 2.0 - r);
    g.xB = f(-d(g.ws) / 2.0 - d(g.lp) / 2.0 + r);
    g.yB = f(d(g.wc) - tt / 2.0 + r);
    g.yT = f(d(g.wc) + tt / 2.0 - r);
    g.h = f(d(g.yT) - g.yB);
    g.landingXB = f(d(g.xF) + r - nl);
    const int passes = material.cutoffPasses < 1 ? 1 : material.cutoffPasses;
    g.dp = f(d(material.thickness) / passes + 0.0005);

    // Rows that clear the housing's middle: two when the path is taller than 3.6 radii,
    // one when taller than 1.8, otherwise the outline alone clears it.
    if (d(g.h) > 3.6 * r) {
        g.clearingLines = 2;
        g.e = f(d(g.h) / 3.0);
    } else if (d(g.h) > 1.8 * r) {
        g.clearingLines = 1;
        g.e = f(d(g.h) / 2.0);
    }

    g.hole1 = {f(d(g.xF) + r - 2.0), g.wc};
    g.hole2 = {f(d(g.xB) - r + 2.0), g.wc};
    g.hole3 = {f(d(g.xF) + r - nl / 2.0), g.wc};

    // The first riser line: the front face, back by the nose length, forward by the
    // offset; the tool runs on its foot side.
    g.xr = f(d(g.xF) + r - nl + d(c.offset) + r);
    g.ye = f(-d(g.xr) * tanT + d(g.wc) + 0.2 / cosT);
    // The floor line: the first tread's top, one rise and the bottom allowance down.
    g.yf = f(d(g.wc) + tt / 2.0 - d(job.riseHeight) - r - d(job.bottomAllowance));
    switch (job.bottomCut) {
    case kOpenRiseBottomVert:
        // Plumb across the board, from 0.2 below its lower edge.
        g.bottomStart = {g.xr, f(-d(g.xr) * tanT - 0.2 / cosT)};
        g.bottomPlacement = g.bottomStart;
        break;
    default:
        // The floor line from K beyond the lower edge to the riser line.
        g.bottomStart = {f(-d(g.yf) / tanT - d(g.k) / sinT), g.yf};
        g.bottomPlacement = {g.xr, g.yf};
        break;
    }

    // The top cut: the cut-off tool just behind the back face of the last tread housing.
    const float xt = f(d(g.xB) - 2.0 * r);
    if (job.topCut == kOpenRiseTopNone) {
        // Square across the board, the top extra material further up.
        const float xs = f(d(xt) - cosT * d(job.topExtra));
        g.topStart = {xs, f(-d(xs) * tanT + d(g.wc) + 0.2 / cosT)};
        const double across = width + 1.0;
        g.topEnd = {f(d(g.topStart.x) - std::cos(d(g.rho)) * across),
                    f(d(g.topStart.y) - std::sin(d(g.rho)) * across)};
    } else {
        // Plumb, down to K beyond the lower edge.
        g.topStart = {xt, f(-d(xt) * tanT + d(g.wc) + 0.2 / cosT)};
        g.topEnd = {xt, f(-d(xt) * tanT - d(g.k) / cosT)};
    }
    return g;
}

} // namespace torvelix
