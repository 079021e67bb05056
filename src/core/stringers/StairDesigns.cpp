#include "stringers/StairDesigns.h"

#include "gcode/ProgramFraming.h"
#include "settings/StringerSettings.h"
#include "stringers/box/BoxGeometry.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "stringers/open/OpenStringer.h"
#include "stringers/openrise/OpenRiseGeometry.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>

namespace torvelix {

namespace {

// Every design is given in the stair frame of step 1 whose origin is where step 1's
// riser line meets the tread line on top of its rise (the writer's step corner): the
// riser line of step k lies at riserX(k), the tread line on top of rise k at treadY(k).
struct Grid {
    int n = 0;
    double rise = 0.0;
    double run = 0.0;
    double riserX(int k) const { return -(k - 1) * run; }
    double treadY(int k) const { return (k - 1) * rise; }
};

StairProbe probe(double x, double y, int dx, int dy, ProbeCut cut) { return {x, y, dx, dy, cut}; }

StairDesign blank(const char* kind, const Grid& grid, const StairJob& job)
{
    StairDesign design;
    design.kind = kind;
    design.rises = grid.n;
    design.rise = grid.rise;
    design.run = grid.run;
    design.riseAllowances = static_cast<double>(job.bottomAllowance) + job.topAllowance;
    // Where the floor line lies (one rise and the bottom allowance under step 1's tread
    // line), measured only where the bottom cut makes one.
    design.floorY = -grid.rise - job.bottomAllowance;
    for (int k = 1; k <= grid.n; ++k) {
        StairStepDesign step;
        step.step = k;
        step.treadY = grid.treadY(k);
        step.riserX = grid.riserX(k);
        design.steps.push_back(step);
    }
    return design;
}

// Open and miter-rise stringers: the saw-tooth is cut through the board with one bit of
// radius r whose centre runs r off each line on the waste side: the riser lines at
// x + r, the tread lines at y + r. A probe starts on the bit's centre line halfway along
// a line and goes toward the stringer. The first riser of a bullnose bottom stands
// setBack behind the grid (the bullnose tread wraps it), so the first run is shorter by
// it. floor: where the bottom cut leaves a floor line (the first rise stands on it, one
// rise and the bottom allowance under step 1's tread line); floorAbove: the stringer
// lies above it (a floor cut), else below (a bottom cut like a tread: NONE). topLine:
// the top cut leaves a tread line on top of the last rise, raised by the top allowance,
// found topProbeBack behind the last riser.
struct SawTooth {
    double r = 0.0;
    double setBack = 0.0;
    bool floor = false;
    bool floorAbove = true;
    bool topLine = false;
    double topProbeBack = 1.0;
};

StairDesign sawToothDesign(const char* kind, const Grid& grid, const StairJob& job, const SawTooth& s)
{
    StairDesign design = blank(kind, grid, job);
    const double r = s.r;
    const double floorY = -grid.rise - job.bottomAllowance;
    if (s.floor) {
        design.floorY = floorY;
        // Clear of the first riser's foot, where a miter cut may run through the board.
        design.floor = s.floorAbove ? probe(-s.setBack - 1.0, floorY - r, 0, 1, ProbeCut::Through)
                                    : probe(1.5, floorY + r, 0, -1, ProbeCut::Through);
    }
    for (StairStepDesign& step : design.steps) {
        const int k = step.step;
        if (k == 1)
            step.riserX = -s.setBack;
        // Halfway up the riser: from the tread line below (the floor under step 1) to its own.
        const double below = k == 1 ? (s.floor ? floorY : -grid.rise) : grid.treadY(k - 1);
        step.riser = probe(step.riserX + r, (below + grid.treadY(k)) / 2.0, -1, 0, ProbeCut::Through);
        if (k < grid.n) {
            step.tread = probe(grid.riserX(k) - grid.run / 2.0, step.treadY + r, 0, -1, ProbeCut::Through);
        } else if (s.topLine && grid.n > 1) {
            // A single rise runs its top cut at a slant from the riser's end: no tread line.
            step.treadY += job.topAllowance;
            step.tread = probe(step.riserX - s.topProbeBack, step.treadY + r, 0, -1, ProbeCut::Through);
        }
    }
    return design;
}

StairDesign openDesign(const Grid& grid, const StairJob& job, const StringerSettings& settings)
{
    SawTooth s;
    s.r = settings.openPage.bitRadius;
    s.setBack = job.bottomCut == kOpenBottomBullnose ? 0.25 : 0.0;
    s.floor = true; // REG and BULLNOSE cut a floor, NONE runs its bottom line forward like a tread
    s.floorAbove = job.bottomCut != kOpenBottomNone;
    s.topLine = job.topCut != kOpenTopNone;
    s.topProbeBack = std::min(1.0, grid.run / 2.0);
    return sawToothDesign("Open Stringer", grid, job, s);
}

StairDesign miterRiseDesign(const Grid& grid, const StairJob& job, const StringerSettings& settings, float width)
{
    // The mitres of the risers are a second program's cut, partly through the board: the
    // riser lines are measured on the through cut, where the mitre's long point lies.
    const float rc = settings.miterRisePage.cutoffRadius;
    const MiterRiseGeometry g = LayOutMiterRise(job, width, rc, settings.topCutWidth,
                                                std::atan2(static_cast<double>(job.riseHeight), job.run));
    SawTooth s;
    s.r = rc;
    s.setBack = g.setBack;
    s.floor = job.bottomCut != kMiterBottomLongcut;
    s.floorAbove = job.bottomCut != kMiterBottomNone;
    // REG and WRAP run the top line from the last riser back; CUT leaves a top tread of
    // the fixed top width.
    s.topLine = job.topCut != kMiterTopNone;
    s.topProbeBack = job.topCut == kMiterTopCut ? std::min(0.5, settings.topCutWidth / 2.0) : 0.5;
    return sawToothDesign("Miter Rise Stringer", grid, job, s);
}

// Open rise: each tread sits in a housing whose tool path runs r inside its faces; the
// tread line is the housing's top face, the riser line its front face (toward the foot).
// The landing housing (the top rise, when the lander is routed) is only the nose length
// long and sits the top allowance higher. A single rise has its top cut in the frame of
// the step below, across its only housing and its foot: it is not measured. The first
// riser line of the foot is set by the nose length and the offset, not by the grid: it
// is not measured; the floor line is.
StairDesign openRiseDesign(const Grid& grid, const StairJob& job, const StringerSettings& settings,
                           const Material& material)
{
    StairDesign design = blank("Open Rise Stringer", grid, job);
    design.treadName = "tread housing's top line";
    design.riserName = "housing's front";
    const OpenRiseRemembered& config = settings.openRisePage;
    // The housing's path is laid out with the cut-off bit's radius, as the program always
    // was, and routed with the step bit: a larger step bit makes every housing that much
    // larger all round. The lines are looked for where the program puts them, and the
    // difference from the job is told once, as a warning.
    const double r = settings.bits.openRiseCutoffRadius;
    const double larger = static_cast<double>(settings.bits.openRiseStepRadius) - r;
    if (std::fabs(larger) > kStairTolerance && grid.n > 1)
        design.notes.push_back(CFormat("The tread housings are routed %.3f in %s all round than laid out (step bit "
                                       "radius %.3f, layout %.3f): the first rise measures %.3f in %s than the job.",
                                       std::fabs(larger), larger > 0.0 ? "larger" : "smaller",
                                       static_cast<double>(settings.bits.openRiseStepRadius), r, std::fabs(larger),
                                       larger > 0.0 ? "taller" : "shorter"));
    const double tt = config.treadThickness;
    const double housingLength = static_cast<double>(job.run) + config.noseLength;
    const double depth = static_cast<double>(material.thickness) - material.finishedThickness;
    if (grid.n == 1)
        return design;
    if (job.bottomCut == kOpenRiseBottomReg) {
        design.floorY = -grid.rise - job.bottomAllowance;
        const double riserLine = -static_cast<double>(config.noseLength) + config.offset;
        design.floor = probe(std::min(0.0, riserLine) - 0.5, design.floorY - r, 0, 1, ProbeCut::Through);
    }
    const bool lander = job.lander == kLanderYes && grid.n > 1;
    for (StairStepDesign& step : design.steps) {
        const int k = step.step;
        const bool landing = k == grid.n;
        if (landing && !lander)
            continue;
        if (landing)
            step.treadY += job.topAllowance;
        const double along = landing ? config.noseLength / 2.0 : housingLength / 2.0;
        // A material whose finished thickness is its thickness routes no housing.
        if (depth <= 0.0)
            continue;
        step.tread = probe(step.riserX - along, step.treadY - r, 0, 1, ProbeCut::Pocket);
        step.riser = probe(step.riserX - r, step.treadY - tt / 2.0, 1, 0, ProbeCut::Pocket);
        step.tread->throughToo = step.riser->throughToo = material.finishedThickness <= material.skin;
        step.treadY += larger;
        step.riserX += larger;
        step.housingDepth = depth;
    }
    return design;
}

// Box: the tread housing's top line and the riser housing's face, routed with the box
// route bit, whose effective radius e at the housing's floor the tool path keeps off both
// faces. The simulation cuts with the bit's full radius r, which a tapered bit has at the
// board's face: there the lines lie r - e farther into the wood (the rises and runs keep
// their size). The top tread housing sits the top allowance higher. Lines a bottom or a
// top cut takes away are not measured: a WINDER bottom's first step has no riser housing,
// an OPEN bottom cuts the first step off below its tread, a WINDER top cuts the stringer
// off at the last riser's face (the winder goes on from there), a NO NOSE top (and a
// NOSE top over a raised top tread) cuts the top tread's housing off. The floor line is measured
// under a REG bottom, which cuts it with the cut-off bit.
StairDesign boxDesign(const Grid& grid, const StairJob& job, const StringerSettings& settings, float floorAllowance,
                      const Material& material)
{
    StairDesign design = blank("Box Stringer", grid, job);
    design.treadName = "tread housing's top line";
    design.riserName = "riser housing's face";
    BoxInputs in = GatherBoxInputs(job, settings, floorAllowance);
    const bool outline = settings.boxPage.cutType != kCutStep;
    if (outline && in.bottomCut == kBoxBottomCsfwn)
        in.offset = in.noseOverhang;
    else if (outline && in.bottomCut == kBoxBottomStd)
        in.offset = 3.0f;
    const BoxGeometry g = LayOutBox(in);
    const double e = g.e;
    const double taper = static_cast<double>(in.routeRadius) - e;
    const double t = in.treadThickness;
    const double depth = static_cast<double>(material.thickness) - material.finishedThickness;
    // Ahead of the riser's face the tread housing's top is straight up to the nose.
    const double treadProbeX = std::min(0.0, static_cast<double>(in.noseOverhang) - t / 2.0) - 0.2;

    if (in.bottomCut == kBoxBottomReg) {
        design.floorY = -grid.rise - job.bottomAllowance;
        design.floor = probe(-0.5, design.floorY - in.cutoffRadius, 0, 1, ProbeCut::Through);
    }
    // A top allowance above the nose's radius (T/2 - e) starts the top nose arc above the
    // tread's centre line, where the arc (its radius taken from its start) no longer
    // reaches its end: that top housing is not the plain stair's either.
    const bool topHousing = in.topCut != kBoxTopNoNose && !(in.topCut == kBoxTopNose && in.topAllowance > 0.0f)
        && in.topAllowance <= t / 2.0 - e;
    for (StairStepDesign& step : design.steps) {
        const int k = step.step;
        if (k == 1 && in.bottomCut == kBoxBottomOpen)
            continue;
        const bool top = k == grid.n;
        if (top && in.topCut == kBoxTopWinder)
            continue;
        if (top)
            step.treadY += job.topAllowance;
        step.treadY += taper;
        step.riserX += taper;
        double x = grid.riserX(k) + treadProbeX;
        if (k == 1 && in.bottomCut == kBoxBottomWinder)
            x = grid.riserX(1) - g.h + 2.0 * e - 0.25; // behind the winder's first housing front
        // A material whose finished thickness is its thickness routes no housing.
        if (depth <= 0.0)
            continue;
        const bool throughToo = material.finishedThickness <= material.skin;
        if (!top || topHousing) {
            step.tread = probe(x, step.treadY - taper - e, 0, 1, ProbeCut::Pocket);
            step.tread->throughToo = throughToo;
            step.housingDepth = depth;
        }
        if (!(k == 1 && in.bottomCut == kBoxBottomWinder)) {
            // Halfway up the riser between the tread housing below and its own.
            const double y = grid.treadY(k) - (grid.rise + t) / 2.0;
            step.riser = probe(grid.riserX(k) - e, y, 1, 0, ProbeCut::Pocket);
            step.riser->throughToo = throughToo;
        }
    }
    return design;
}

} // namespace

std::optional<StairDesign> StairDesignFor(WriterFamily kind, const StairJob& job, const StringerSettings& settings,
                                          float floorAllowance)
{
    if (job.rises < 1 || job.riseHeight <= 0.0f || job.run <= 0.0f || job.material < 0
        || static_cast<size_t>(job.material) >= settings.materials.size())
        return std::nullopt;
    const Material& material = settings.materials[static_cast<size_t>(job.material)];
    const Grid grid{job.rises, job.riseHeight, job.run};
    switch (kind) {
    case WriterFamily::Open: return openDesign(grid, job, settings);
    case WriterFamily::MiterRise: return miterRiseDesign(grid, job, settings, material.width);
    case WriterFamily::OpenRise: return openRiseDesign(grid, job, settings, material);
    case WriterFamily::Box: return boxDesign(grid, job, settings, floorAllowance, material);
    }
    return std::nullopt;
}

} // namespace torvelix
