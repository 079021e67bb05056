#include "translate/CutProof.h"

#include "translate/TranslateProof.h"
#include "util/CText.h"

#include <clipper.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

namespace torvelix {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

ClipperLib::cInt units(double inches) { return static_cast<ClipperLib::cInt>(std::llround(inches * kSimulationScale)); }
double inches(ClipperLib::cInt u) { return static_cast<double>(u) / kSimulationScale; }

Paths toPaths(const SimRegion& region)
{
    Paths paths;
    for (const SimRing& ring : region) {
        Path path;
        for (const SimPoint& p : ring)
            path.emplace_back(units(p.x), units(p.y));
        paths.push_back(std::move(path));
    }
    return paths;
}

Paths boolean(ClipperLib::ClipType type, const Paths& a, const Paths& b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// A piece of difference thinner than this (inches: twice its area over its perimeter) is
// the polygon library's rounding along a long edge, not wood.
constexpr double kSliverWidth = 1e-4;

double perimeter(const Path& ring)
{
    double length = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const IntPoint& a = ring[i];
        const IntPoint& b = ring[(i + 1) % ring.size()];
        length += std::hypot(inches(b.X - a.X), inches(b.Y - a.Y));
    }
    return length;
}

Paths grown(const Paths& region, double by)
{
    ClipperLib::ClipperOffset offset;
    offset.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    // The grown circles' chords stray no farther than a quarter of the simulation's own.
    offset.ArcTolerance = kSimulationChordTolerance * kSimulationScale / 4.0;
    Paths out;
    offset.Execute(out, static_cast<double>(units(by)));
    return out;
}

// A point inside the ring (not on its edge): its centre when that lies inside, else the
// middle of a chord between two of its corners that does.
IntPoint insidePoint(const Path& ring)
{
    ClipperLib::cInt sx = 0, sy = 0;
    for (const IntPoint& p : ring) {
        sx += p.X;
        sy += p.Y;
    }
    const auto n = static_cast<ClipperLib::cInt>(ring.size());
    const IntPoint centre(sx / n, sy / n);
    if (ClipperLib::PointInPolygon(centre, ring) == 1)
        return centre;
    for (size_t i = 0; i < ring.size(); ++i)
        for (size_t step = 2; step < ring.size(); ++step) {
            const IntPoint& p = ring[i];
            const IntPoint& q = ring[(i + step) % ring.size()];
            const IntPoint middle((p.X + q.X) / 2, (p.Y + q.Y) / 2);
            if (ClipperLib::PointInPolygon(middle, ring) == 1)
                return middle;
        }
    return ring.front();
}

// Where a finished board was cut to depth (within the tolerance) and no deeper.
Paths regionAt(const FinishedBoard& board, double depth)
{
    Paths all;
    for (const DepthRegion& d : board.depths)
        if (std::fabs(d.depth - depth) <= kProofTolerance)
            all = all.empty() ? toPaths(d.region) : boolean(ClipperLib::ctUnion, all, toPaths(d.region));
    return all;
}

// The depth the board was cut to at a point: the deepest region holding it, or its top.
double depthAt(const FinishedBoard& board, const IntPoint& p)
{
    double depth = board.stock.surface + board.stock.thickness;
    for (const DepthRegion& d : board.depths) {
        // The rings' winding about the point (outer rings counter-clockwise, holes clockwise).
        int winding = 0;
        for (const Path& ring : toPaths(d.region))
            if (ClipperLib::PointInPolygon(p, ring) != 0)
                winding += ClipperLib::Orientation(ring) ? 1 : -1;
        if (winding != 0)
            depth = std::min(depth, d.depth);
    }
    return depth;
}

std::string heightText(const FinishedBoard& board, double depth)
{
    if (depth >= board.stock.surface + board.stock.thickness - kProofTolerance)
        return "not at all";
    return CFormat("down to Z %.4f", depth);
}

// The categories of the simulation's errors about a move, by the words of its sentence.
constexpr std::array<const char*, 3> kMoveErrors = {"rapids through standing wood", "it cuts the table",
                                                    "enters the pin"};

} // namespace

ToolRadii NativeToolRadii(const NativeMoves& moves, const ControllerProfile& profile)
{
    // The bit of each head at each line, from the moves the reader sorted into boards.
    std::map<std::pair<int, int>, int> bitAt;
    for (const BoardSteps& board : moves.boards)
        for (const MoveStep& s : board.steps)
            if (s.kind == StepKind::Move && s.bit != kNoBit)
                bitAt[{s.line, s.head}] = s.bit == kDrillBit ? profile.drillTool : s.bit;
    ToolRadii radii;
    for (const PlayedMove& m : moves.played)
        for (int head = 0; head < 2; ++head) {
            if (!m.feed || !m.cuts[head] || !(m.radius[head] > 0.0))
                continue;
            const auto found = bitAt.find({m.line, head});
            if (found != bitAt.end())
                radii.emplace(found->second, m.radius[head]);
        }
    return radii;
}

CutStock ProofStock(const NativeMoves& moves, const CheckShop& shop, const CutStock* stock)
{
    if (stock && !stock->boards.empty())
        return *stock;
    // The lowest height a rapid of the native program ends at or goes across the table at.
    double lowest = std::numeric_limits<double>::infinity();
    for (const PlayedMove& m : moves.played) {
        if (m.feed || m.machine)
            continue;
        for (int head = 0; head < 2; ++head) {
            if (!(m.heads & (1 << head)) || !m.knownZAfter[head])
                continue;
            lowest = std::min(lowest, m.z1[head]);
            if (m.knownZ[head] && (m.x0[head] != m.x1[head] || m.y0 != m.y1))
                lowest = std::min(lowest, m.z0[head]);
        }
    }
    CutStock slab;
    if (!(lowest > 0.0) || !std::isfinite(lowest))
        return slab;
    StockBoard board;
    board.x = shop.minX;
    board.y = shop.minY;
    board.width = shop.maxX - shop.minX;
    board.length = shop.maxY - shop.minY;
    board.thickness = lowest;
    board.head = CheckHead::None;
    // The slab goes below the table: no cut of either program is the table's.
    board.skin = -kLargestNumber;
    if (board.width > 0.0 && board.length > 0.0)
        slab.boards.push_back(board);
    return slab;
}

CutStock OneHeadStock(const CutStock& stock)
{
    CutStock one;
    one.boards = stock.boards;
    for (StockBoard& board : one.boards)
        board.head = CheckHead::None;
    one.pins = stock.pins;
    return one;
}

std::string FinishedBoardsDifference(const SimulationResult& native, const SimulationResult& translated)
{
    if (native.boards.size() != translated.boards.size())
        return CFormat("The translation's simulation cut %zu boards where the program's cut %zu.",
                       translated.boards.size(), native.boards.size());
    for (size_t b = 0; b < native.boards.size(); ++b) {
        const FinishedBoard& mine = native.boards[b];
        const FinishedBoard& theirs = translated.boards[b];
        // Every depth either reached, deepest first: the first difference found is the
        // deepest one (the one that matters most on the board).
        std::vector<double> depths;
        for (const FinishedBoard* f : {&mine, &theirs})
            for (const DepthRegion& d : f->depths)
                depths.push_back(d.depth);
        std::sort(depths.begin(), depths.end());
        double last = -std::numeric_limits<double>::infinity();
        for (double depth : depths) {
            if (depth <= last + kProofTolerance)
                continue;
            last = depth;
            const Paths a = regionAt(mine, depth);
            const Paths c = regionAt(theirs, depth);
            // Wood one cuts farther than the tolerance from everything the other cuts
            // there: the other's region grown by the tolerance does not cover it.
            Path piece;
            for (const auto& [from, to] : {std::pair{&a, &c}, std::pair{&c, &a}}) {
                const Paths beyond = boolean(ClipperLib::ctDifference, *from, grown(*to, kProofTolerance));
                double largest = 0.0;
                for (const Path& ring : beyond) {
                    const double ringArea = ClipperLib::Area(ring) / (kSimulationScale * kSimulationScale);
                    if (ringArea > largest && ringArea > 2.0 * kSliverWidth * perimeter(ring)) {
                        largest = ringArea;
                        piece = ring;
                    }
                }
                if (!piece.empty())
                    break;
            }
            if (piece.empty())
                continue;
            const IntPoint at = insidePoint(piece);
            const double nativeDepth = depthAt(mine, at);
            const double translatedDepth = depthAt(theirs, at);
            return CFormat("The finished boards differ: board %zu at X %.4f Y %.4f is cut %s by the program and %s "
                           "by the translation.",
                           b + 1, inches(at.X), inches(at.Y), heightText(mine, nativeDepth).c_str(),
                           heightText(theirs, translatedDepth).c_str());
        }
    }
    return {};
}

namespace {

// A finding's sentence as the one head would say it: no head's name, heights as Z.
std::string oneHeadSentence(std::string text)
{
    for (const char* name : {"Z head", "W head"})
        for (size_t at; (at = text.find(name)) != std::string::npos;)
            text.erase(at, 2);
    for (size_t at = 0; (at = text.find(" W ", at)) != std::string::npos; ++at)
        text[at + 1] = 'Z';
    return text;
}

bool nearPoint(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by) <= 0.01;
}

// The same fault at the same place: one of the program's own.
bool sameFault(const CheckFinding& native, const std::string& nativeText, const CheckFinding& mine,
               const std::string& mineText)
{
    if (nativeText != mineText)
        return false;
    if (!native.move.present || !mine.move.present)
        return true;
    const CheckMove& a = native.move;
    const CheckMove& b = mine.move;
    return nearPoint(a.toX, a.toY, b.toX, b.toY) || nearPoint(a.fromX, a.fromY, b.fromX, b.fromY) ||
           nearPoint(a.fromX, a.fromY, b.toX, b.toY) || nearPoint(a.toX, a.toY, b.fromX, b.fromY);
}

} // namespace

std::string NewSimulationError(const SimulationResult& native, const SimulationResult& translated)
{
    auto isMoveError = [](const CheckFinding& f) {
        if (f.severity != CheckSeverity::Error)
            return false;
        for (const char* words : kMoveErrors)
            if (f.message.find(words) != std::string::npos)
                return true;
        return false;
    };
    std::vector<std::pair<const CheckFinding*, std::string>> own;
    for (const CheckFinding& f : native.findings)
        if (isMoveError(f))
            own.emplace_back(&f, oneHeadSentence(f.message));
    for (const CheckFinding& f : translated.findings) {
        if (!isMoveError(f))
            continue;
        const std::string text = oneHeadSentence(f.message);
        bool known = false;
        for (const auto& [n, nText] : own)
            known = known || sameFault(*n, nText, f, text);
        if (known)
            continue;
        return CFormat("the translation's line %d (%s): %s The program itself makes no such move.", f.line,
                       f.text.c_str(), text.c_str());
    }
    return {};
}

} // namespace torvelix
