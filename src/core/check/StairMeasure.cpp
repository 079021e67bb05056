#include "check/StairMeasure.h"

#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace torvelix {

namespace {

// How far along its direction a probe looks for the end of the cut, inches: well past
// any bit's radius, short of the next step's lines.
constexpr double kProbeReach = 3.0;

struct Point {
    double x = 0.0;
    double y = 0.0;
};
using Ring = std::vector<Point>;

// A ring's edge from a to b, as the ring runs.
struct Edge {
    Point a;
    Point b;
};

// The edges of a region sorted into bands of one coordinate (y, or x): an edge lies in
// every band its span [low, high] of that coordinate reaches. A line at v can cross only
// an edge with low <= v < high, and every such edge lies in v's band (the band of a value
// never decreases as the value grows), so a probe tests the few edges of one band and
// finds exactly the crossings it would find testing every edge.
class EdgeBands {
public:
    void build(const std::vector<Ring>& rings, bool alongX)
    {
        std::vector<Edge> edges;
        size_t total = 0;
        for (const Ring& ring : rings)
            total += ring.size();
        edges.reserve(total);
        for (const Ring& ring : rings)
            for (size_t i = 0, n = ring.size(); i < n; ++i)
                edges.push_back({ring[i], ring[(i + 1) % n]});
        if (edges.empty())
            return;
        m_alongX = alongX;
        double low = coordinate(edges.front().a);
        double high = low;
        for (const Edge& e : edges) {
            low = std::min({low, coordinate(e.a), coordinate(e.b)});
            high = std::max({high, coordinate(e.a), coordinate(e.b)});
        }
        // About eight edges a band where they spread evenly.
        const size_t count = high > low ? std::max<size_t>(1, edges.size() / 8) : 1;
        m_low = low;
        m_width = high > low ? (high - low) / static_cast<double>(count) : 1.0;
        m_bands.assign(count, {});
        // Each band's size first, then its edges, in the edges' order.
        std::vector<size_t> sizes(count, 0);
        for (const Edge& e : edges)
            for (size_t k = bandOf(lowOf(e)), last = bandOf(highOf(e)); k <= last; ++k)
                ++sizes[k];
        for (size_t k = 0; k < count; ++k)
            m_bands[k].reserve(sizes[k]);
        for (const Edge& e : edges)
            for (size_t k = bandOf(lowOf(e)), last = bandOf(highOf(e)); k <= last; ++k)
                m_bands[k].push_back(e);
    }

    // The edges that may cross the line at v (y = v, or x = v along x).
    const std::vector<Edge>& at(double v) const
    {
        static const std::vector<Edge> none;
        return m_bands.empty() ? none : m_bands[bandOf(v)];
    }

private:
    double coordinate(const Point& p) const { return m_alongX ? p.x : p.y; }
    double lowOf(const Edge& e) const { return std::min(coordinate(e.a), coordinate(e.b)); }
    double highOf(const Edge& e) const { return std::max(coordinate(e.a), coordinate(e.b)); }
    size_t bandOf(double v) const
    {
        const double k = std::floor((v - m_low) / m_width);
        if (!(k > 0.0)) // below the lowest, or not a number
            return 0;
        return k >= static_cast<double>(m_bands.size()) ? m_bands.size() - 1 : static_cast<size_t>(k);
    }

    bool m_alongX = false;
    double m_low = 0.0;
    double m_width = 1.0;
    std::vector<std::vector<Edge>> m_bands;
};

struct Region {
    std::vector<Ring> rings;
    EdgeBands byY; // for a ray along x, a line of constant y
    EdgeBands byX; // for a line of constant x
};

// The board's regions in the stair frame of step 1.
struct FramedBoard {
    Region through;
    std::vector<size_t> pockets;        // cut, not through: indices into depths
    std::vector<std::pair<double, Region>> depths; // every depth: height above the table, region
    double thickness = 0.0;
};

Point toStair(const SimPoint& p, const StairFrame& frame, double c, double s)
{
    // The writer turns a stair point (x, y) into across = x cos(rot) + y sin(rot) and
    // along = -x sin(rot) + y cos(rot); this is the inverse turn (c, s: the cosine and
    // sine of rot).
    const double across = frame.acrossSign * (p.x - frame.originX);
    const double along = p.y - frame.originY;
    return {across * c - along * s, across * s + along * c};
}

Region toStair(const SimRegion& region, const StairFrame& frame)
{
    Region out;
    out.rings.reserve(region.size());
    const double c = std::cos(frame.rot);
    const double s = std::sin(frame.rot);
    for (const SimRing& ring : region) {
        Ring r;
        r.reserve(ring.size());
        for (const SimPoint& p : ring)
            r.push_back(toStair(p, frame, c, s));
        out.rings.push_back(std::move(r));
    }
    out.byY.build(out.rings, false);
    out.byX.build(out.rings, true);
    return out;
}

// Even-odd: inside when a ray to +x crosses the rings an odd number of times.
bool inside(const Region& region, Point p)
{
    bool in = false;
    for (const auto& [a, b] : region.byY.at(p.y)) {
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > p.x)
                in = !in;
        }
    }
    return in;
}

bool insideAny(const std::vector<const Region*>& regions, Point p)
{
    for (const Region* region : regions)
        if (inside(*region, p))
            return true;
    return false;
}

// Where the rings cross the probe's line, as distances t from its start (0 < t <= reach).
void crossings(const Region& region, const StairProbe& probe, std::vector<double>& ts)
{
    const bool horizontal = probe.dx != 0; // a line y = probe.y, else x = probe.x
    for (const auto& [a, b] : horizontal ? region.byY.at(probe.y) : region.byX.at(probe.x)) {
        double t = 0.0;
        if (horizontal) {
            if ((a.y > probe.y) == (b.y > probe.y))
                continue;
            const double x = a.x + (probe.y - a.y) * (b.x - a.x) / (b.y - a.y);
            t = (x - probe.x) * probe.dx;
        } else {
            if ((a.x > probe.x) == (b.x > probe.x))
                continue;
            const double y = a.y + (probe.x - a.x) * (b.y - a.y) / (b.x - a.x);
            t = (y - probe.y) * probe.dy;
        }
        if (t > 0.0 && t <= kProbeReach)
            ts.push_back(t);
    }
}

// The coordinate (x for a horizontal probe, y for a vertical one) where the cut the probe
// starts in ends; nothing when its start is not in the cut or the cut goes on past reach.
std::optional<double> runProbe(const FramedBoard& board, const StairProbe& probe)
{
    std::vector<const Region*> regions;
    if (probe.cut == ProbeCut::Through) {
        regions.push_back(&board.through);
    } else {
        for (size_t k : board.pockets)
            regions.push_back(&board.depths[k].second);
        if (probe.throughToo)
            regions.push_back(&board.through);
    }
    const Point start{probe.x, probe.y};
    if (!insideAny(regions, start))
        return std::nullopt;
    std::vector<double> ts;
    for (const Region* region : regions)
        crossings(*region, probe, ts);
    std::sort(ts.begin(), ts.end());
    ts.push_back(kProbeReach + 1.0);
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
        const double between = (ts[i] + ts[i + 1]) / 2.0;
        const Point p{probe.x + between * probe.dx, probe.y + between * probe.dy};
        if (ts[i + 1] - ts[i] > 1e-9 && !insideAny(regions, p)) {
            const double t = ts[i];
            return probe.dx != 0 ? probe.x + t * probe.dx : probe.y + t * probe.dy;
        }
    }
    return std::nullopt;
}

// The depth of the finished board under p, from its top (0 where nothing was cut).
double depthAt(const FramedBoard& board, Point p)
{
    double lowest = board.thickness;
    for (const auto& [height, region] : board.depths)
        if (height < lowest && inside(region, p))
            lowest = height;
    return board.thickness - lowest;
}

std::string signedWord(double difference, const char* more, const char* less)
{
    return difference > 0.0 ? more : less;
}

} // namespace

StairMeasureReport MeasureStair(const FinishedBoard& board, const StairDesign& design, const StairFrame& frame)
{
    FramedBoard framed;
    framed.thickness = board.stock.thickness;
    framed.through = toStair(board.through, frame);
    for (const DepthRegion& depth : board.depths) {
        if (depth.depth > board.stock.skin + 0.005 && depth.depth < board.stock.thickness - 0.005)
            framed.pockets.push_back(framed.depths.size());
        framed.depths.emplace_back(depth.depth, toStair(depth.region, frame));
    }

    StairMeasureReport report;
    std::set<int> stepsOff;
    auto error = [&](int step, std::string message) {
        CheckFinding finding;
        finding.severity = CheckSeverity::Error;
        finding.head = board.stock.head;
        finding.message = std::move(message);
        report.findings.push_back(std::move(finding));
        if (step > 0)
            stepsOff.insert(step);
    };
    auto compare = [&](double measured, double expected) {
        const double difference = measured - expected;
        report.largestDifference = std::max(report.largestDifference, std::fabs(difference));
        ++report.figures;
        return std::fabs(difference) > kStairTolerance ? difference : 0.0;
    };

    for (const std::string& note : design.notes) {
        CheckFinding finding;
        finding.severity = CheckSeverity::Warning;
        finding.head = board.stock.head;
        finding.message = note;
        report.findings.push_back(std::move(finding));
    }

    std::optional<double> floorY;
    if (design.floor) {
        floorY = runProbe(framed, *design.floor);
        if (!floorY)
            error(1, "Step 1: no floor line where the stair has it.");
    }

    std::vector<std::optional<double>> treads;
    std::vector<std::optional<double>> risers;
    for (const StairStepDesign& step : design.steps) {
        std::optional<double> tread;
        std::optional<double> riser;
        if (step.tread) {
            tread = runProbe(framed, *step.tread);
            if (!tread)
                error(step.step, CFormat("Step %d: no %s where the stair has it.", step.step, design.treadName.c_str()));
        }
        if (step.riser) {
            riser = runProbe(framed, *step.riser);
            if (!riser)
                error(step.step, CFormat("Step %d: no %s where the stair has it.", step.step, design.riserName.c_str()));
        }
        treads.push_back(tread);
        risers.push_back(riser);
    }

    for (size_t i = 0; i < design.steps.size(); ++i) {
        const StairStepDesign& step = design.steps[i];
        MeasuredStep measured;
        measured.step = step.step;
        // The rise: this step's tread line over the one below (the floor under step 1).
        const bool lowerDesigned = i == 0 ? design.floor.has_value() : design.steps[i - 1].tread.has_value();
        const double lowerY = i == 0 ? design.floorY : design.steps[i - 1].treadY;
        measured.expectedRise = step.treadY - lowerY;
        const std::optional<double> lower = i == 0 ? floorY : treads[i - 1];
        if (step.tread && lowerDesigned && treads[i] && lower) {
            measured.rise = *treads[i] - *lower;
            if (const double off = compare(*measured.rise, measured.expectedRise); off != 0.0)
                error(step.step, CFormat("Step %d: the %s lies %.3f in %s the rise of %.3f", step.step,
                                         design.treadName.c_str(), std::fabs(off), signedWord(off, "above", "below").c_str(),
                                         measured.expectedRise));
        }
        // The run: this step's riser line from the one below it.
        if (i > 0) {
            measured.expectedRun = design.steps[i - 1].riserX - step.riserX;
            if (step.riser && design.steps[i - 1].riser && risers[i] && risers[i - 1]) {
                measured.run = *risers[i - 1] - *risers[i];
                if (const double off = compare(*measured.run, measured.expectedRun); off != 0.0)
                    error(step.step, CFormat("Step %d: the %s lies %.3f in %s the run of %.3f", step.step,
                                             design.riserName.c_str(), std::fabs(off),
                                             signedWord(off, "beyond", "short of").c_str(), measured.expectedRun));
            }
        }
        // The housing's depth where the tread probe starts, in the housing.
        if (step.housingDepth && step.tread && treads[i]) {
            measured.expectedDepth = *step.housingDepth;
            measured.housingDepth = depthAt(framed, {step.tread->x, step.tread->y});
            if (const double off = compare(*measured.housingDepth, measured.expectedDepth); off != 0.0)
                error(step.step, CFormat("Step %d: the housing is %.3f in deep, not %.3f", step.step,
                                         *measured.housingDepth, measured.expectedDepth));
        }
        report.steps.push_back(measured);
    }

    // The totals: the top tread line over the floor, the top riser line from the first.
    if (!design.steps.empty()) {
        const StairStepDesign& top = design.steps.back();
        if (design.floor && top.tread) {
            report.expectedTotalRise = top.treadY - design.floorY;
            if (floorY && treads.back()) {
                report.totalRise = *treads.back() - *floorY;
                if (const double off = compare(*report.totalRise, report.expectedTotalRise); off != 0.0)
                    error(0, CFormat("The stair's total rise measures %.3f, not %.3f", *report.totalRise,
                                     report.expectedTotalRise));
            }
        }
        const StairStepDesign& first = design.steps.front();
        if (design.steps.size() > 1 && first.riser && top.riser) {
            report.expectedTotalRun = first.riserX - top.riserX;
            if (risers.front() && risers.back()) {
                report.totalRun = *risers.front() - *risers.back();
                if (const double off = compare(*report.totalRun, report.expectedTotalRun); off != 0.0)
                    error(0, CFormat("The stair's total run measures %.3f, not %.3f", *report.totalRun,
                                     report.expectedTotalRun));
            }
        }
    }
    report.stepsOff.assign(stepsOff.begin(), stepsOff.end());
    return report;
}

StairMeasureReport WorseStairReport(StairMeasureReport a, const StairMeasureReport& b)
{
    const bool bWorse = b.findings.size() > a.findings.size()
        || (b.findings.size() == a.findings.size() && b.largestDifference > a.largestDifference);
    std::vector<CheckFinding> findings = std::move(a.findings);
    findings.insert(findings.end(), b.findings.begin(), b.findings.end());
    std::set<int> off(a.stepsOff.begin(), a.stepsOff.end());
    off.insert(b.stepsOff.begin(), b.stepsOff.end());
    StairMeasureReport worse = bWorse ? b : std::move(a);
    worse.findings = std::move(findings);
    worse.stepsOff.assign(off.begin(), off.end());
    return worse;
}

StairMeasure PlainStairMeasure(const StairMeasureReport& report)
{
    // A figure not measured has no number: NaN stands for it (StairJson writes null).
    const double none = std::numeric_limits<double>::quiet_NaN();
    StairMeasure plain;
    for (const MeasuredStep& step : report.steps)
        plain.steps.push_back({step.step, step.rise.value_or(none), step.run.value_or(none), step.expectedRise,
                               step.step == 1 ? none : step.expectedRun});
    plain.largestDifference = report.largestDifference;
    return plain;
}

std::string StairMeasureSummary(const StairMeasure& measure)
{
    const size_t steps = measure.steps.size();
    // Rounded up to the thousandth: the measure never reads closer than it is.
    const double within = std::max(0.001, std::ceil(measure.largestDifference * 1000.0 - 1e-6) / 1000.0);
    size_t off = 0;
    for (const StairStepMeasure& step : measure.steps) {
        // NaN (a figure not measured) compares false.
        const bool riseOff = std::fabs(step.rise - step.expectedRise) > kStairTolerance;
        const bool runOff = std::fabs(step.run - step.expectedRun) > kStairTolerance;
        if (riseOff || runOff)
            ++off;
    }
    if (off > 0)
        return CFormat("%zu step%s off the stair by up to %.3f in", off, off == 1 ? "" : "s", within);
    if (measure.largestDifference > kStairTolerance)
        return CFormat("the stair is off by up to %.3f in", within);
    return CFormat("%zu step%s within %.3f in of the stair", steps, steps == 1 ? "" : "s", within);
}

std::string SimulationStairSummary(const SimulationResult& simulation)
{
    const std::vector<StringerStair>& stairs = simulation.stringerStairs;
    if (stairs.size() > 1) {
        // Several stringers, each against its own job: their steps together.
        StairMeasure all;
        for (const StringerStair& stair : stairs) {
            all.steps.insert(all.steps.end(), stair.measure.steps.begin(), stair.measure.steps.end());
            all.largestDifference = std::max(all.largestDifference, stair.measure.largestDifference);
        }
        if (all.steps.empty())
            return {};
        std::string text = StairMeasureSummary(all);
        const std::string ofTheStair = " of the stair";
        if (text.size() > ofTheStair.size() && text.compare(text.size() - ofTheStair.size(), ofTheStair.size(), ofTheStair) == 0)
            text.replace(text.size() - ofTheStair.size(), ofTheStair.size(), " of their stairs");
        return CFormat("%zu stringers, ", stairs.size()) + text;
    }
    if (!simulation.stair || simulation.stair->steps.empty())
        return {};
    return StairMeasureSummary(*simulation.stair);
}

std::string WithStairSummary(std::string checkLine, bool checkOk, const std::optional<SimulationResult>& simulation)
{
    if (checkOk && simulation)
        if (const std::string summary = SimulationStairSummary(*simulation); !summary.empty())
            checkLine += "; " + summary;
    return checkLine;
}

} // namespace torvelix
