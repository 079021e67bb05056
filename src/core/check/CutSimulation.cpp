#include "check/CutSimulation.h"

#include "check/SimPolygons.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace torvelix {

double RegionArea(const SimRegion& region)
{
    double area = 0.0;
    for (const SimRing& ring : region) {
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            const SimPoint& a = ring[i];
            const SimPoint& b = ring[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
    }
    return area / 2.0;
}

CheckedProgram CheckProgramMoves(std::string_view program, const CheckShop& shop)
{
    CheckedProgram checked;
    checked.program = program;
    checked.check = CheckProgram(program, shop, &checked.moves);
    return checked;
}

CheckResult WithSimulation(const CheckResult& check, const SimulationResult& simulation)
{
    CheckResult merged = check;
    merged.errors += simulation.errors;
    merged.warnings += simulation.warnings;
    merged.findings.insert(merged.findings.end(), simulation.findings.begin(), simulation.findings.end());
    std::stable_sort(merged.findings.begin(), merged.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    if (merged.findings.size() > kMaxKeptFindings)
        merged.findings.resize(kMaxKeptFindings);
    return merged;
}

const CheckFinding* FirstSimulationError(const SimulationResult& result)
{
    for (const CheckFinding& finding : result.findings)
        if (finding.severity == CheckSeverity::Error)
            return &finding;
    return nullptr;
}

namespace {

using namespace sim;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Wood within this of a height counts as at that height (the program's rounding).
constexpr double kWoodTolerance = 0.001;
// A rapid that grazes wood by less than this (its bit's edge against a wall the same bit
// cut) is not reported: the chords of two circles differ by about this much.
constexpr double kRapidGraze = 0.002;
// Areas below this (square inches) are the chords' slivers, not wood.
constexpr double kSliver = 1e-5;
// A rapid sloping in Z is looked at in this many pieces, each at its lowest height.
constexpr int kSlopePieces = 8;
// A rapid is looked for inside one of this many cuts made last before polygons are cut.
constexpr size_t kRecentCuts = 64;
constexpr double kPieceArea = 0.01;
// How far around a through cut the board is looked at to tell whether it separates.
constexpr double kDanglingWindow = 1.0;
// Two stringers whose through cuts reach over more than this share of the smaller one's
// wood lie over each other.
constexpr double kOverlapShare = 0.25; // square inches: less is a sliver between two cuts

const char* headName(int head) { return head == 0 ? "Z head" : "W head"; }
CheckHead headOf(int head) { return head == 0 ? CheckHead::Z : CheckHead::W; }

int64_t depthKey(double z) { return std::llround(z * kSimulationScale); }

double pointToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    double t = length > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

double pointToBox(double px, double py, double minX, double minY, double maxX, double maxY)
{
    const double dx = std::max({minX - px, 0.0, px - maxX});
    const double dy = std::max({minY - py, 0.0, py - maxY});
    return std::sqrt(dx * dx + dy * dy);
}

// How far the segment from a to b stays from the rectangle (0 when it enters it): the
// nearest of its ends to the rectangle and of the rectangle's corners to it, unless it
// crosses the rectangle.
double segmentToBox(double ax, double ay, double bx, double by, double minX, double minY, double maxX, double maxY)
{
    // Clipped to the rectangle's slab in X, then in Y (Liang-Barsky): anything left enters.
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {bx - ax, by - ay};
    const double p0[2] = {ax, ay};
    const double lo[2] = {minX, minY};
    const double hi[2] = {maxX, maxY};
    bool enters = true;
    for (int k = 0; k < 2 && enters; ++k) {
        if (d[k] == 0.0) {
            enters = p0[k] >= lo[k] && p0[k] <= hi[k];
        } else {
            double a = (lo[k] - p0[k]) / d[k], b = (hi[k] - p0[k]) / d[k];
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            enters = t0 <= t1;
        }
    }
    if (enters)
        return 0.0;
    return std::min({pointToBox(ax, ay, minX, minY, maxX, maxY), pointToBox(bx, by, minX, minY, maxX, maxY),
                     pointToSegment(minX, minY, ax, ay, bx, by), pointToSegment(maxX, minY, ax, ay, bx, by),
                     pointToSegment(minX, maxY, ax, ay, bx, by), pointToSegment(maxX, maxY, ax, ay, bx, by)});
}

// One polyline of one head's bit at one depth.
struct Cut {
    Path path;
    int64_t depth = 0; // units
    double radius = 0.0;
    int head = 0;
    int firstLine = 0;
    int stringer = -1;
    Box box; // of the path grown by the radius
};

struct StringerInfo {
    int board = 0;
    int firstLine = 1;
    int endLine = 0;
    std::string name;
    std::vector<std::pair<int, int>> lines;
    CheckHead head = CheckHead::None;

    bool holds(int line) const
    {
        if (lines.empty())
            return line >= firstLine && (endLine == 0 || line < endLine);
        for (const auto& [first, end] : lines)
            if (line >= first && line < end)
                return true;
        return false;
    }
};

class Simulator {
public:
    Simulator(const CheckedProgram& checked, const CutStock& stock) : m_checked(checked), m_stock(stock)
    {
        for (const StockBoard& board : stock.boards) {
            m_boardRects.push_back(rectangle(board.x, board.y, board.x + board.width, board.y + board.length));
            m_maxTop = std::max(m_maxTop, board.surface + board.thickness);
        }
        for (int head = 0; head < 2; ++head) {
            m_surface[head] = 0.0;
            for (const StockBoard& board : stock.boards)
                if (board.head == headOf(head) || board.head == CheckHead::None) {
                    // A skin below 0 cuts into the spoil board on purpose: the table
                    // begins below it.
                    m_surface[head] = board.surface + std::min(0.0, board.skin);
                    break;
                }
        }
        if (stock.stringers.empty()) {
            for (size_t i = 0; i < stock.boards.size(); ++i)
                m_stringers.push_back({static_cast<int>(i), 1, 0, std::string(), {}, CheckHead::None});
        } else {
            for (const StockStringer& s : stock.stringers)
                if (s.board >= 0 && static_cast<size_t>(s.board) < stock.boards.size())
                    m_stringers.push_back({s.board, s.firstLine, s.endLine, s.name, s.lines, s.head});
        }
    }

    SimulationResult run()
    {
        m_result.simulated = true;
        m_result.pins = m_stock.pins;
        for (const PlayedMove& move : m_checked.moves) {
            m_lineHasError = false;
            if (move.machine)
                continue;
            checkHeads(move);
            for (int head = 0; head < 2; ++head)
                playHead(move, head);
        }
        finish();
        std::stable_sort(m_result.findings.begin(), m_result.findings.end(),
                         [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
        return std::move(m_result);
    }

private:
    // ------------------------------------------------------------------ findings

    std::string lineText(int line)
    {
        if (m_lineStarts.empty()) {
            const std::string_view text = m_checked.program;
            m_lineStarts.push_back(0);
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == '\n')
                    m_lineStarts.push_back(i + 1);
        }
        if (line < 1 || static_cast<size_t>(line) > m_lineStarts.size())
            return std::string();
        const std::string_view text = m_checked.program;
        const size_t begin = m_lineStarts[static_cast<size_t>(line) - 1];
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view found = text.substr(begin, end - begin);
        while (!found.empty() && (found.back() == '\r' || found.back() == ' '))
            found.remove_suffix(1);
        return std::string(found);
    }

    void add(CheckSeverity severity, int line, CheckHead head, std::string message, CheckMove move = {})
    {
        if (severity == CheckSeverity::Error)
            ++m_result.errors;
        else
            ++m_result.warnings;
        if (m_result.findings.size() >= kMaxKeptFindings)
            return;
        m_result.findings.push_back({severity, line, head, lineText(line), std::move(message), move});
    }

    // One error a line, as the check reports them.
    template <class Message>
    void error(int line, CheckHead head, Message&& message, CheckMove move = {})
    {
        if (m_lineHasError)
            return;
        m_lineHasError = true;
        add(CheckSeverity::Error, line, head, message(), move);
    }

    // ------------------------------------------------------------------ the moves

    struct Leg {
        double x0, y0, z0, x1, y1, z1;
    };

    bool legOf(const PlayedMove& m, int head, Leg& leg) const
    {
        const bool moves = m.heads & (1 << head);
        if (!m.knownXAfter[head])
            return false;
        leg.x1 = moves ? m.x1[head] : m.x0[head];
        leg.x0 = m.knownX[head] ? m.x0[head] : leg.x1;
        leg.y0 = m.y0;
        leg.y1 = m.y1;
        leg.z0 = m.knownZ[head] ? m.z0[head] : kInfinity;
        leg.z1 = m.knownZAfter[head] ? m.z1[head] : kInfinity;
        return !(std::isinf(leg.z0) && std::isinf(leg.z1));
    }

    int stringerOf(int line, int head) const
    {
        for (size_t i = 0; i < m_stringers.size(); ++i) {
            const StringerInfo& s = m_stringers[i];
            const CheckHead cuts =
                s.head != CheckHead::None ? s.head : m_stock.boards[static_cast<size_t>(s.board)].head;
            if (cuts != headOf(head) && cuts != CheckHead::None)
                continue;
            if (s.holds(line))
                return static_cast<int>(i);
        }
        return -1;
    }

    void playHead(const PlayedMove& m, int head)
    {
        Leg leg{};
        if (!legOf(m, head, leg))
            return;
        const double low = std::min(leg.z0, leg.z1);
        // A drill goes as deep as the shop's drill depth sends it, through the board by
        // design: only router bits are held to the table.
        if (!m.drilling[head] && low < m_surface[head] - kTableCutTolerance) {
            error(m.line, headOf(head), [&] {
                return cformat("The %s goes down to %s %.3f, %.3f in below the table surface: it cuts the table.",
                               headName(head), head == 0 ? "Z" : "W", low, m_surface[head] - low);
            }, moveOf(leg));
        }
        const double radius = m.radius[head];
        const bool cutting = m.feed && m.cuts[head] && radius > 0.0;
        checkPins(m, head, leg, cutting ? radius : std::max(radius, 0.0));
        if (cutting)
            addCut(m, head, leg, radius);
        else if (!m.drilling[head])
            checkRapid(m, head, leg, radius);
    }

    static CheckMove moveOf(const Leg& leg)
    {
        CheckMove move;
        move.present = true;
        move.fromX = leg.x0;
        move.fromY = leg.y0;
        move.toX = leg.x1;
        move.toY = leg.y1;
        return move;
    }

    // The heads ride one gantry: across the table the Z head's X and the W head's U never
    // come closer than the head distance. Both move in a straight line in one time, so
    // their distance changes linearly along a move: its ends tell, unless they cross.
    void checkHeads(const PlayedMove& m)
    {
        const double least = m_stock.headDistance;
        if (!(least > 0.0))
            return;
        if (!m.knownX[0] || !m.knownX[1] || !m.knownXAfter[0] || !m.knownXAfter[1])
            return;
        // From a home or park position the path is the controller's own: its frame is not
        // the table's.
        if (m.machineX[0] || m.machineX[1])
            return;
        const double xEnd = (m.heads & 1) ? m.x1[0] : m.x0[0];
        const double uEnd = (m.heads & 2) ? m.x1[1] : m.x0[1];
        const double d0 = m.x0[0] - m.x0[1];
        const double d1 = xEnd - uEnd;
        const bool cross = (d0 < 0.0) != (d1 < 0.0);
        const double closest = cross ? 0.0 : std::min(std::fabs(d0), std::fabs(d1));
        if (closest >= least - kTableTolerance)
            return;
        const bool atEnd = !cross && std::fabs(d1) <= std::fabs(d0);
        const double x = atEnd ? xEnd : m.x0[0];
        const double u = atEnd ? uEnd : m.x0[1];
        error(m.line, CheckHead::Both, [&] {
            if (cross)
                return cformat("The heads pass each other (X %.3f, U %.3f to X %.3f, U %.3f): they stand at "
                               "least %.3f in apart on the gantry.",
                               m.x0[0], m.x0[1], xEnd, uEnd, least);
            return cformat("The heads come within %.3f in of each other (X %.3f, U %.3f): they stand at least "
                           "%.3f in apart on the gantry.",
                           closest, x, u, least);
        });
    }

    void checkPins(const PlayedMove& m, int head, const Leg& leg, double radius)
    {
        const double low = std::min(leg.z0, leg.z1);
        for (const StockPin& pin : m_stock.pins) {
            if (!(low < pin.top - kWoodTolerance))
                continue;
            // The bit's reach about its path against the pin's square, a graze left out.
            const double reach = std::max(radius - kRapidGraze, 0.0);
            if (std::max(leg.x0, leg.x1) + reach <= pin.minX || std::min(leg.x0, leg.x1) - reach >= pin.maxX
                || std::max(leg.y0, leg.y1) + reach <= pin.minY || std::min(leg.y0, leg.y1) - reach >= pin.maxY)
                continue;
            // The swept disc meets the square exactly when the path comes nearer to it
            // than the bit's radius.
            if (segmentToBox(leg.x0, leg.y0, leg.x1, leg.y1, pin.minX, pin.minY, pin.maxX, pin.maxY)
                >= std::max(reach, 0.001) - 1e-6)
                continue;
            error(m.line, headOf(head), [&] {
                return cformat("The %s's bit enters the pin at X %.3f Y %.3f at %s %.3f, below the pin's top at "
                               "%.3f.",
                               headName(head), pin.maxX, (pin.minY + pin.maxY) / 2.0, head == 0 ? "Z" : "W", low,
                               pin.top);
            }, moveOf(leg));
            return;
        }
    }

    // ------------------------------------------------------------------ cutting

    void addPath(Path path, int64_t depth, double radius, int head, int line)
    {
        // Above every board the bit cuts air.
        if (toInches(depth) >= m_maxTop - kWoodTolerance)
            return;
        const int stringer = stringerOf(line, head);
        // A level move that goes on from where the last one of this head ended, at its
        // depth and with its bit, extends that polyline.
        if (path.size() == 2 && m_lastCut[head] >= 0) {
            Cut& last = m_cuts[static_cast<size_t>(m_lastCut[head])];
            if (last.depth == depth && last.radius == radius && last.stringer == stringer && last.path.back() == path[0]
                && last.path.size() < 4096) {
                last.path.push_back(path[1]);
                Box grown;
                grown.add(path[1]);
                grown.grow(toUnits(radius) + 1);
                last.box.add({grown.minX, grown.minY});
                last.box.add({grown.maxX, grown.maxY});
                return;
            }
        }
        Cut cut;
        cut.path = std::move(path);
        cut.depth = depth;
        cut.radius = radius;
        cut.head = head;
        cut.firstLine = line;
        cut.stringer = stringer;
        cut.box = boxOf({cut.path});
        cut.box.grow(toUnits(radius) + 1);
        m_lastCut[head] = static_cast<int>(m_cuts.size());
        m_cuts.push_back(std::move(cut));
    }

    void addCut(const PlayedMove& m, int head, const Leg& leg, double radius)
    {
        const IntPoint a = unitPoint(leg.x0, leg.y0);
        const IntPoint b = unitPoint(leg.x1, leg.y1);
        if (std::isinf(leg.z0) || a == b) {
            // A plunge (or a feed down from the top of travel): a disc at its lowest.
            const double low = std::min(leg.z0, leg.z1);
            m_lastCut[head] = -1;
            addPath({b}, depthKey(low), radius, head, m.line);
            m_lastCut[head] = -1;
            return;
        }
        const int64_t d0 = depthKey(leg.z0);
        const int64_t d1 = depthKey(leg.z1);
        if (d0 == d1) {
            addPath({a, b}, d0, radius, head, m.line);
            return;
        }
        // A ramp (no writer of this system makes one): in pieces, each at its higher end's
        // depth, and a disc at its lowest point.
        m_lastCut[head] = -1;
        for (int i = 0; i < kSlopePieces; ++i) {
            const double t0 = static_cast<double>(i) / kSlopePieces;
            const double t1 = static_cast<double>(i + 1) / kSlopePieces;
            const auto at = [&](double t) {
                return unitPoint(leg.x0 + (leg.x1 - leg.x0) * t, leg.y0 + (leg.y1 - leg.y0) * t);
            };
            const double z = std::max(leg.z0 + (leg.z1 - leg.z0) * t0, leg.z0 + (leg.z1 - leg.z0) * t1);
            addPath({at(t0), at(t1)}, depthKey(z), radius, head, m.line);
            m_lastCut[head] = -1;
        }
        addPath({leg.z1 < leg.z0 ? b : a}, depthKey(std::min(leg.z0, leg.z1)), radius, head, m.line);
        m_lastCut[head] = -1;
    }

    // Whether the sweep of reach along a to b lies within the sweep of one cut segment
    // made before, down to depth or deeper: both its ends nearer to that segment than the
    // cut's radius less reach (the cut's sweep is convex). Most rapids at depth go back
    // along a cut just made; they need no polygon.
    bool insideOneCut(double ax, double ay, double bx, double by, double reach, int64_t depth) const
    {
        size_t looked = 0;
        for (size_t k = m_cuts.size(); k-- > 0 && looked < kRecentCuts; ++looked) {
            const Cut& cut = m_cuts[k];
            if (cut.depth > depth || cut.radius < reach)
                continue;
            const double room = cut.radius - reach;
            for (size_t i = 0; i < cut.path.size(); ++i) {
                const IntPoint& c = cut.path[i];
                const IntPoint& d = cut.path[i + 1 < cut.path.size() ? i + 1 : i];
                const double cx = toInches(c.X), cy = toInches(c.Y), dx = toInches(d.X), dy = toInches(d.Y);
                if (pointToSegment(ax, ay, cx, cy, dx, dy) <= room && pointToSegment(bx, by, cx, cy, dx, dy) <= room)
                    return true;
            }
        }
        return false;
    }

    // What the cuts so far took out down to depth (units) or deeper, near box.
    Paths removedNear(const Box& box, int64_t depth) const
    {
        std::map<double, Paths> byRadius;
        for (const Cut& cut : m_cuts) {
            if (cut.depth > depth || !cut.box.meets(box))
                continue;
            Paths& paths = byRadius[cut.radius];
            if (cut.path.size() == 1) {
                paths.push_back(cut.path);
                continue;
            }
            // Only the runs of the polyline whose segments come near the box.
            const cInt grow = toUnits(cut.radius) + 1;
            bool open = false;
            for (size_t i = 0; i + 1 < cut.path.size(); ++i) {
                Box segment;
                segment.add(cut.path[i]);
                segment.add(cut.path[i + 1]);
                segment.grow(grow);
                if (!segment.meets(box)) {
                    open = false;
                    continue;
                }
                if (!open)
                    paths.push_back({cut.path[i]});
                paths.back().push_back(cut.path[i + 1]);
                open = true;
            }
        }
        Paths removed;
        for (const auto& [radius, paths] : byRadius)
            removed = removed.empty() ? swept(paths, radius) : unite(removed, swept(paths, radius));
        return removed;
    }

    // A rapid (or a move that does not cut) must not meet wood standing above its bit's
    // tip at the moment it is made.
    void checkRapid(const PlayedMove& m, int head, const Leg& leg, double radius)
    {
        if (std::min(leg.z0, leg.z1) >= m_maxTop - kWoodTolerance)
            return;
        const bool level = std::isinf(leg.z0) || std::isinf(leg.z1) || leg.z0 == leg.z1
            || (leg.x0 == leg.x1 && leg.y0 == leg.y1);
        const int pieces = level ? 1 : kSlopePieces;
        const double reach = std::max(radius - kRapidGraze, 0.001);
        for (int i = 0; i < pieces; ++i) {
            const double t0 = static_cast<double>(i) / pieces;
            const double t1 = static_cast<double>(i + 1) / pieces;
            const double z = level ? std::min(leg.z0, leg.z1)
                                   : std::min(leg.z0 + (leg.z1 - leg.z0) * t0, leg.z0 + (leg.z1 - leg.z0) * t1);
            if (z >= m_maxTop - kWoodTolerance)
                continue;
            const Paths path{{unitPoint(leg.x0 + (leg.x1 - leg.x0) * t0, leg.y0 + (leg.y1 - leg.y0) * t0),
                              unitPoint(leg.x0 + (leg.x1 - leg.x0) * t1, leg.y0 + (leg.y1 - leg.y0) * t1)}};
            Paths wood;
            for (size_t b = 0; b < m_stock.boards.size(); ++b) {
                const StockBoard& board = m_stock.boards[b];
                const double ax = leg.x0 + (leg.x1 - leg.x0) * t0, ay = leg.y0 + (leg.y1 - leg.y0) * t0;
                const double bx = leg.x0 + (leg.x1 - leg.x0) * t1, by = leg.y0 + (leg.y1 - leg.y0) * t1;
                if (board.surface + board.thickness > z + kWoodTolerance
                    && std::max(ax, bx) + reach > board.x && std::min(ax, bx) - reach < board.x + board.width
                    && std::max(ay, by) + reach > board.y && std::min(ay, by) - reach < board.y + board.length
                    && segmentToBox(ax, ay, bx, by, board.x, board.y, board.x + board.width, board.y + board.length)
                           < reach - 1e-6)
                    wood.push_back(m_boardRects[b]);
            }
            if (wood.empty())
                continue;
            const double ax = leg.x0 + (leg.x1 - leg.x0) * t0, ay = leg.y0 + (leg.y1 - leg.y0) * t0;
            const double bx = leg.x0 + (leg.x1 - leg.x0) * t1, by = leg.y0 + (leg.y1 - leg.y0) * t1;
            if (insideOneCut(ax, ay, bx, by, reach, depthKey(z + kWoodTolerance)))
                continue;
            const Paths sweep = swept(path, reach);
            Paths met = intersect(sweep, wood);
            if (area(met) <= kSliver)
                continue;
            met = subtract(met, removedNear(boxOf(sweep), depthKey(z + kWoodTolerance)));
            if (area(met) <= kSliver)
                continue;
            error(m.line, headOf(head), [&] {
                return cformat("The %s rapids through standing wood at %s %.3f: a rapid move never cuts.",
                               headName(head), head == 0 ? "Z" : "W", z);
            }, moveOf(leg));
            return;
        }
    }

    // ------------------------------------------------------------------ the finished board

    void finish();
    void finishStringers(const std::vector<double>& throughDepth);

    static size_t countPieces(const std::vector<Paths>& found)
    {
        size_t n = 0;
        for (const Paths& piece : found)
            n += area(piece) > kPieceArea;
        return n;
    }

    // A through cut of the stringer that comes in from the board's edge and separates
    // nothing (the board falls into as many pieces without it) stops short: the
    // stringer stays joined to the wood around its end. (A hole inside the board
    // separates nothing by design and is not asked about.)
    //
    // Asked around the cut alone (its box grown by kDanglingWindow, on the board): a cut
    // that separates the board separates that window too, and one that stops short is
    // walked around there. A layout of hundreds of stringers stays linear.
    bool hasDanglingCut(size_t b, const Paths& own, Box& where) const
    {
        const Box board = boxOf({m_boardRects[b]});
        const cInt edge = toUnits(kWoodTolerance);
        for (const Paths& cut : pieces(intersect(own, {m_boardRects[b]}))) {
            if (area(cut) <= kPieceArea)
                continue;
            const Box box = boxOf(cut);
            const bool fromEdge = box.minX <= board.minX + edge || box.maxX >= board.maxX - edge
                || box.minY <= board.minY + edge || box.maxY >= board.maxY - edge;
            if (!fromEdge)
                continue;
            Box around = box;
            around.grow(toUnits(kDanglingWindow));
            const Paths window = intersect({m_boardRects[b]}, {rectangle(toInches(around.minX), toInches(around.minY),
                                                                        toInches(around.maxX), toInches(around.maxY))});
            // The rings of the board's through cuts near the window (a hole meeting it lies
            // in a ring that meets it too).
            Paths near;
            for (const Path& ring : m_through[b]) {
                Box ringBox;
                for (const IntPoint& p : ring)
                    ringBox.add(p);
                if (ringBox.meets(around))
                    near.push_back(ring);
            }
            const Paths through = intersect(near, window);
            const size_t with = countPieces(pieces(subtract(window, through)));
            const size_t without = countPieces(pieces(subtract(window, subtract(through, cut))));
            if (with == without) {
                where = box;
                return true;
            }
        }
        return false;
    }

    const CheckedProgram& m_checked;
    const CutStock& m_stock;
    SimulationResult m_result;
    std::vector<Path> m_boardRects;
    std::vector<StringerInfo> m_stringers;
    std::vector<Cut> m_cuts;
    int m_lastCut[2] = {-1, -1};
    double m_surface[2] = {0.0, 0.0};
    double m_maxTop = -kInfinity;
    bool m_lineHasError = false;
    std::vector<size_t> m_lineStarts;
    std::vector<Paths> m_through; // per board: cut down to the skin
};

void Simulator::finish()
{
    // Every depth's region, united over the bits that cut there.
    std::map<int64_t, std::map<double, Paths>> byDepth;
    for (const Cut& cut : m_cuts)
        byDepth[cut.depth][cut.radius].push_back(cut.path);

    std::vector<double> throughDepth;
    for (const StockBoard& board : m_stock.boards) {
        FinishedBoard finished;
        finished.stock = board;
        m_result.boards.push_back(std::move(finished));
        throughDepth.push_back(board.surface + board.skin + kWoodTolerance);
    }
    std::vector<Paths> reached(m_stock.boards.size()); // cut to this depth or deeper, within the board
    m_through.assign(m_stock.boards.size(), Paths());
    for (const auto& [key, radii] : byDepth) {
        Paths level;
        for (const auto& [radius, paths] : radii)
            level = level.empty() ? swept(paths, radius) : unite(level, swept(paths, radius));
        const double depth = toInches(key);
        for (size_t b = 0; b < m_stock.boards.size(); ++b) {
            const StockBoard& board = m_stock.boards[b];
            const double top = board.surface + board.thickness;
            if (depth >= top - kWoodTolerance)
                continue;
            const Paths within = intersect(level, {m_boardRects[b]});
            if (within.empty())
                continue;
            const Paths now = reached[b].empty() ? within : unite(reached[b], within);
            const Paths fresh = reached[b].empty() ? within : subtract(now, reached[b]);
            const double a = area(fresh);
            reached[b] = now;
            FinishedBoard& finished = m_result.boards[b];
            if (depth <= throughDepth[b])
                m_through[b] = now; // the deepest through depth so far holds all
            if (a <= kSliver)
                continue;
            finished.depths.push_back({depth, toRegion(fresh), a});
            finished.removedVolume += a * (top - std::max(depth, board.surface));
        }
    }
    for (size_t b = 0; b < m_result.boards.size(); ++b)
        m_result.boards[b].through = toRegion(m_through[b]);
    for (FinishedBoard& finished : m_result.boards) {
        std::reverse(finished.depths.begin(), finished.depths.end()); // shallowest first
        finished.cutThroughArea = std::max(0.0, RegionArea(finished.through));
        m_result.removedVolume += finished.removedVolume;
        m_result.cutThroughArea += finished.cutThroughArea;
    }
    finishStringers(throughDepth);
}

void Simulator::finishStringers(const std::vector<double>& throughDepth)
{
    // The pieces every through cut of a board leaves (a layout's stringers may share the
    // cut between them).
    std::vector<std::vector<Paths>> boardPieces(m_stock.boards.size());
    std::vector<bool> piecesMade(m_stock.boards.size(), false);
    std::vector<Paths> outlines;
    std::vector<Paths> spans; // the reach of each stringer's own through cuts on its board
    std::vector<int> firstLines;
    // Each stringer's cuts, in program order.
    std::vector<std::vector<const Cut*>> cutsOf(m_stringers.size());
    for (const Cut& cut : m_cuts)
        if (cut.stringer >= 0)
            cutsOf[static_cast<size_t>(cut.stringer)].push_back(&cut);
    for (size_t i = 0; i < m_stringers.size(); ++i) {
        const StringerInfo& info = m_stringers[i];
        const size_t b = static_cast<size_t>(info.board);
        const StockBoard& board = m_stock.boards[b];
        std::map<double, Paths> through;
        int firstLine = 0;
        int beyondLine = 0; // the first cut past the board's far end
        int openLine = 0;   // the first cut of a through cut that stops short
        int beyondHead = 0;
        for (const Cut* each : cutsOf[i]) {
            const Cut& cut = *each;
            if (firstLine == 0)
                firstLine = cut.firstLine;
            if (toInches(cut.depth) <= throughDepth[b])
                through[cut.radius].push_back(cut.path);
            // A through cut whose bit clears the board's far end altogether, while the
            // stringer's piece runs out at that end (below): the cut that should end the
            // stringer is made in the air, the stringer is longer than its board. (Lead-ins
            // and run-outs in the air beside a board are no fault: the piece stops at its
            // own cut then.)
            Box centre;
            for (const IntPoint& p : cut.path)
                centre.add(p);
            const double reach = cut.radius + kTableCutTolerance;
            if (beyondLine == 0 && toInches(cut.depth) <= throughDepth[b]
                && toInches(centre.maxY) > board.y + board.length + reach) {
                beyondLine = cut.firstLine;
                beyondHead = cut.head;
            }
        }
        if (firstLine == 0) {
            // Nothing of the program cuts it (a pair's side a single stringer leaves).
            FinishedStringer none;
            none.board = info.board;
            none.name = info.name;
            none.closed = true;
            m_result.stringers.push_back(std::move(none));
            outlines.emplace_back();
            spans.emplace_back();
            firstLines.push_back(0);
            continue;
        }
        const std::string who = info.name.empty() ? cformat("The stringer on board %zu", b + 1)
                                                  : cformat("The stringer %s", info.name.c_str());
        Paths cuts;
        for (const auto& [radius, paths] : through)
            cuts = cuts.empty() ? swept(paths, radius) : unite(cuts, swept(paths, radius));
        FinishedStringer finished;
        finished.board = info.board;
        finished.name = info.name;
        Paths outline;
        // Only through cuts on the board cut a stringer free; a program with none (a
        // housing alone) is not asked whether they close.
        if (!cuts.empty() && area(intersect(cuts, {m_boardRects[b]})) <= kPieceArea)
            cuts.clear();
        const bool cutsFree = !cuts.empty();
        Paths spanOnBoard;
        if (cutsFree) {
            const Box reach = boxOf(cuts);
            const Paths span{rectangle(toInches(reach.minX), toInches(reach.minY), toInches(reach.maxX),
                                       toInches(reach.maxY))};
            spanOnBoard = intersect(span, {m_boardRects[b]});
            if (!piecesMade[b]) {
                boardPieces[b] = pieces(subtract({m_boardRects[b]}, m_through[b]));
                piecesMade[b] = true;
            }
            // The stringer is the piece most within the reach of its through cuts; the
            // largest, when they only touch pieces (a single cut-off).
            double best = 0.0;
            double largest = 0.0;
            const Paths* biggest = nullptr;
            for (const Paths& piece : boardPieces[b]) {
                const double inside = area(intersect(piece, span));
                if (inside > best) {
                    best = inside;
                    outline = piece;
                }
                if (const double a = area(piece); a > largest) {
                    largest = a;
                    biggest = &piece;
                }
            }
            if (best <= kPieceArea && biggest)
                outline = *biggest;
            const Box extent = boxOf(outline);
            const cInt edge = toUnits(kWoodTolerance);
            Box dangling;
            finished.closed = !outline.empty() && !hasDanglingCut(b, cuts, dangling);
            // The warning names the first cut of the stringer that made the one stopping short.
            for (const Cut* cut : cutsOf[i])
                if (!dangling.empty() && cut->box.meets(dangling) && toInches(cut->depth) <= throughDepth[b]) {
                    openLine = cut->firstLine;
                    break;
                }
            if (beyondLine > 0 && !outline.empty() && extent.maxY >= toUnits(board.y + board.length) - edge)
                add(CheckSeverity::Error, beyondLine, headOf(beyondHead),
                    cformat("%s is cut beyond the end of its board (Y %.3f to %.3f): it needs a longer board.",
                            who.c_str(), board.y, board.y + board.length));
        } else {
            finished.closed = false;
        }
        if (!finished.closed && cutsFree)
            add(CheckSeverity::Warning, openLine > 0 ? openLine : firstLine, headOf(board.head == CheckHead::W ? 1 : 0),
                cformat("%s's through cuts do not close around it: it stays joined to the board.", who.c_str()));
        finished.outline = toRegion(outline);
        m_result.stringers.push_back(std::move(finished));
        outlines.push_back(std::move(outline));
        spans.push_back(std::move(spanOnBoard));
        firstLines.push_back(firstLine);
    }
    // Two stringers of one board over each other: the board is cut twice. Neighbours share
    // at most the band of the cut between them; stringers placed over each other (stale
    // lengths) share most of the wood their through cuts reach.
    for (size_t j = 0; j < spans.size(); ++j) {
        for (size_t i = 0; i < j; ++i) {
            if (m_stringers[i].board != m_stringers[j].board || spans[i].empty() || spans[j].empty()
                || !boxOf(spans[i]).meets(boxOf(spans[j])))
                continue;
            const double shared = area(intersect(spans[i], spans[j]));
            if (shared <= kOverlapShare * std::min(area(spans[i]), area(spans[j])))
                continue;
            const auto named = [&](size_t k) {
                return m_stringers[k].name.empty() ? cformat("stringer %zu", k + 1) : m_stringers[k].name;
            };
            add(CheckSeverity::Error, firstLines[j] > 0 ? firstLines[j] : 1,
                headOf(m_stock.boards[static_cast<size_t>(m_stringers[j].board)].head == CheckHead::W ? 1 : 0),
                cformat("The stringers %s and %s overlap by %.3f sq in on the board: it is cut twice.",
                        named(i).c_str(), named(j).c_str(), shared));
            break;
        }
    }
}

} // namespace

SimulationResult SimulateCut(const CheckedProgram& checked, const CutStock& stock)
{
    if (stock.boards.empty()) {
        SimulationResult result;
        result.skippedReason = "No boards are known: the cut was not simulated.";
        return result;
    }
    Simulator simulator(checked, stock);
    return simulator.run();
}

} // namespace torvelix
