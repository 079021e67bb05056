#include "check/TwoSettingsProof.h"

#include "check/SimPolygons.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace torvelix {

namespace {

using ClipperLib::ClipperOffset;
using namespace sim;

Paths pathsOf(const SimRegion& region, double shiftY = 0.0)
{
    Paths paths;
    paths.reserve(region.size());
    for (const SimRing& ring : region) {
        Path path;
        path.reserve(ring.size());
        for (const SimPoint& p : ring)
            path.push_back(unitPoint(p.x, p.y + shiftY));
        paths.push_back(std::move(path));
    }
    return paths;
}

TwoSettingsRings ringsOf(const Paths& paths)
{
    TwoSettingsRings rings;
    for (const Path& path : paths) {
        std::vector<std::array<double, 2>> ring;
        for (const IntPoint& p : path)
            ring.push_back({toInches(p.X), toInches(p.Y)});
        rings.push_back(std::move(ring));
    }
    return rings;
}

// Depths are the same depth within half a thousandth.
constexpr double kSameDepth = 0.0005;

// The board cut down to height h or lower.
Paths cutTo(const FinishedBoard& board, double h, double shiftY)
{
    Paths region;
    for (const DepthRegion& depth : board.depths)
        if (depth.depth <= h + kSameDepth)
            region = unite(region, pathsOf(depth.region, shiftY));
    return region;
}

// What is left of region when it is eroded by inches.
double areaAfterEroding(const Paths& region, double inches)
{
    if (region.empty())
        return 0.0;
    Paths out;
    ClipperOffset offset(2.0, kSimulationChordTolerance * kSimulationScale);
    offset.AddPaths(region, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.Execute(out, -inches * kSimulationScale);
    return std::abs(area(out));
}

Path disc(double x, double y, double radius)
{
    Path path;
    constexpr int kSides = 64;
    for (int i = 0; i < kSides; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / kSides;
        path.push_back(unitPoint(x + radius * std::cos(a), y + radius * std::sin(a)));
    }
    return path;
}

// Whether (x, y) lies in region (even-odd).
bool pointIn(const Paths& region, double x, double y)
{
    const IntPoint p = unitPoint(x, y);
    bool inside = false;
    for (const Path& path : region)
        if (ClipperLib::PointInPolygon(p, path) != 0)
            inside = !inside;
    return inside;
}

const FinishedStringer* stringerOn(const SimulationResult& result, size_t board)
{
    for (const FinishedStringer& stringer : result.stringers)
        if (stringer.board == static_cast<int>(board) && stringer.closed && !stringer.outline.empty())
            return &stringer;
    return nullptr;
}

} // namespace

TwoSettingsShop::Simulated SimulatedBoard(const SimulationResult& simulation, size_t index)
{
    TwoSettingsShop::Simulated known;
    if (index >= simulation.boards.size())
        return known;
    const FinishedBoard& board = simulation.boards[index];
    const StockBoard& stock = board.stock;
    known.minX = stock.x;
    known.minY = stock.y;
    known.maxX = stock.x + stock.width;
    known.maxY = stock.y + stock.length;
    const FinishedStringer* stringer = stringerOn(simulation, index);
    if (!stringer)
        return known;
    const Paths rectangle{sim::rectangle(known.minX, known.minY, known.maxX, known.maxY)};
    const Paths waste = subtract(subtract(rectangle, pathsOf(board.through)), pathsOf(stringer->outline));
    for (const Paths& piece : pieces(waste))
        known.waste.push_back(ringsOf(piece));
    // A housing's floor: cut below the board's top and above its skin, within the stringer.
    const double top = stock.surface + stock.thickness;
    for (const DepthRegion& depth : board.depths)
        if (depth.depth > stock.surface + stock.skin + 0.005 && depth.depth < top - 0.005)
            known.floors.push_back(ringsOf(intersect(pathsOf(depth.region), pathsOf(stringer->outline))));
    return known;
}

TwoSettingsProof ProveTwoSettings(std::string_view program, const TwoSettingsPlan& plan, const CheckShop& shop,
                                  const CutStock& stock, double holeRadius)
{
    TwoSettingsProof proof;
    auto fail = [&](std::string problem) {
        proof.ok = false;
        proof.problem = std::move(problem);
        return proof;
    };
    if (!plan.ok())
        return fail("No plan of two settings to prove.");
    if (stock.boards.empty())
        return fail("The cut simulation knows no board of this stringer: the two settings are not proven.");
    // The table long enough for the one-setting program: its length is not held against
    // any of the three programs here (the check of each setting holds it).
    CheckShop longTable = shop;
    longTable.minY = -1e4;
    longTable.maxY = 1e4;
    proof.one = SimulateCut(CheckProgramMoves(program, longTable), stock);
    const SimulationResult first = SimulateCut(CheckProgramMoves(plan.programs[0], longTable), stock);
    CutStock moved = stock;
    for (StockBoard& board : moved.boards)
        board.y -= plan.slide;
    const SimulationResult second = SimulateCut(CheckProgramMoves(plan.programs[1], longTable), moved);
    if (!proof.one.simulated || !first.simulated || !second.simulated || first.boards.size() != proof.one.boards.size()
        || second.boards.size() != proof.one.boards.size())
        return fail("The cut simulation could not play the two settings: they are not proven.");

    // Each setting cut into its boards as cleanly as the one-setting program is (no cut
    // into a pin, none past a board where the one-setting program keeps to it).
    if (proof.one.ok())
        for (const SimulationResult* setting : {&first, &second})
            if (const CheckFinding* error = FirstSimulationError(*setting))
                return fail(CFormat("The cut simulation finds setting %d of 2 in error at its line %d: %s",
                                    setting == &first ? 1 : 2, error->line, error->message.c_str()));
    proof.twoSettings = proof.one;
    proof.differenceLo = std::numeric_limits<double>::infinity();
    proof.differenceHi = -proof.differenceLo;
    for (size_t b = 0; b < proof.one.boards.size(); ++b) {
        const FinishedBoard& one = proof.one.boards[b];
        const FinishedBoard& a = first.boards[b];
        const FinishedBoard& c = second.boards[b];
        std::set<long long> levels;
        for (const FinishedBoard* board : {&one, &a, &c})
            for (const DepthRegion& depth : board->depths)
                levels.insert(std::llround(depth.depth / kSameDepth));
        // The board of the two settings, depth by depth (shallowest first, as the
        // simulation gives them): the lowest either setting reached at each point.
        FinishedBoard both = one;
        both.depths.clear();
        Paths above; // cut to the levels before
        for (long long level : levels) {
            const double h = static_cast<double>(level) * kSameDepth;
            const Paths two = unite(cutTo(a, h, 0.0), cutTo(c, h, plan.slide));
            const Paths oneCut = cutTo(one, h, 0.0);
            // Within the tolerance everywhere: what one has and the other lacks is no
            // wider than the tolerance.
            const Paths difference = unite(subtract(two, oneCut), subtract(oneCut, two));
            if (areaAfterEroding(difference, kTwoSettingsTolerance / 2.0) > 1e-6) {
                proof.differs = true;
                const Box box = boxOf(difference);
                proof.differenceLo = std::min(proof.differenceLo, toInches(box.minY));
                proof.differenceHi = std::max(proof.differenceHi, toInches(box.maxY));
                for (const Paths& piece : pieces(difference))
                    if (areaAfterEroding(piece, kTwoSettingsTolerance / 2.0) > 1e-6) {
                        const Box at = boxOf(piece);
                        proof.differences.emplace_back(toInches(at.minY), toInches(at.maxY));
                    }
            }
            DepthRegion depth;
            depth.depth = h;
            depth.region = toRegion(subtract(two, above));
            depth.area = RegionArea(depth.region);
            if (depth.area > 0.0)
                both.depths.push_back(std::move(depth));
            above = two;
            if (h <= one.stock.surface + one.stock.skin + kSameDepth)
                both.through = toRegion(two);
        }
        // Shallowest first, as the simulation lists them.
        std::reverse(both.depths.begin(), both.depths.end());
        proof.twoSettings.boards[b] = std::move(both);
    }
    if (proof.differs)
        return fail(CFormat("The two settings do not cut the board one setting cuts: they differ by more than %.3f in "
                            "from Y %.3f to %.3f of the board's first position.",
                            kTwoSettingsTolerance, proof.differenceLo, proof.differenceHi));

    // Each hole in the waste or in a housing's floor of the one-setting board; one in the
    // waste still joined to the stringer after setting 1.
    for (const TwoSettingsHole& hole : plan.holes) {
        size_t b = proof.one.boards.size();
        for (size_t i = 0; i < proof.one.boards.size(); ++i) {
            const StockBoard& s = proof.one.boards[i].stock;
            if (hole.x >= s.x && hole.x <= s.x + s.width && hole.y >= s.y && hole.y <= s.y + s.length)
                b = i;
        }
        if (b == proof.one.boards.size())
            return fail(CFormat("The registration hole at table X %.3f, Y %.3f is off the board.", hole.x, hole.y));
        const FinishedStringer* stringer = stringerOn(proof.one, b);
        if (!stringer)
            return fail("The cut simulation finds no stringer closed by its through cuts: the registration hole is "
                        "not proven.");
        const Paths hollow{disc(hole.x, hole.y, holeRadius)};
        const Paths inStringer = intersect(hollow, pathsOf(stringer->outline));
        bool covered = area(inStringer) < 1e-6;
        if (!covered) {
            const FinishedBoard& one = proof.one.boards[b];
            const double top = one.stock.surface + one.stock.thickness;
            for (const DepthRegion& depth : one.depths)
                if (depth.depth > one.stock.surface + one.stock.skin + 0.005 && depth.depth < top - 0.005
                    && area(subtract(inStringer, pathsOf(depth.region))) < 1e-6)
                    covered = true;
        }
        if (!covered)
            return fail(CFormat("The registration hole at table X %.3f, Y %.3f lies in the finished stringer, not "
                                "in its waste or a housing's floor.",
                                hole.x, hole.y));
        if (area(inStringer) < 1e-6) {
            // The piece of the board the hole is in after setting 1 holds the stringer.
            const FinishedBoard& cut = first.boards[b];
            const StockBoard& s = cut.stock;
            const Paths left = subtract(Paths{rectangle(s.x, s.y, s.x + s.width, s.y + s.length)}, pathsOf(cut.through));
            bool joined = false;
            for (const Paths& piece : pieces(left)) {
                if (area(intersect(piece, hollow)) < 1e-6)
                    continue;
                joined = area(intersect(piece, pathsOf(stringer->outline))) > 1.0;
                break;
            }
            if (!joined)
                return fail(CFormat("Setting 1 cuts the waste of the registration hole at table X %.3f, Y %.3f loose "
                                    "from the board: it would register nothing.",
                                    hole.x, hole.y));
        }
    }
    // The pins hold the board across the table and its angle after the slide where its
    // fixture edge still stands straight: at least two pins must touch it there, on the
    // piece that holds the stringer (not a cut-off piece), with no cut below their tops.
    for (size_t b = 0; b < first.boards.size(); ++b) {
        const FinishedBoard& cut = first.boards[b];
        const StockBoard& s = cut.stock;
        const FinishedStringer* stringer = stringerOn(proof.one, b);
        if (!stringer)
            continue;
        const Paths left = subtract(Paths{rectangle(s.x, s.y, s.x + s.width, s.y + s.length)}, pathsOf(cut.through));
        Paths held;
        double most = 0.0;
        for (const Paths& piece : pieces(left))
            if (const double a = area(intersect(piece, pathsOf(stringer->outline))); a > most) {
                most = a;
                held = piece;
            }
        int beside = 0, touching = 0;
        constexpr double kInside = 0.02; // just inside the edge the pin touches
        for (const StockPin& pin : stock.pins) {
            double x = 0.0;
            if (std::abs(pin.maxX - s.x) < kInside)
                x = s.x + kInside;
            else if (std::abs(pin.minX - (s.x + s.width)) < kInside)
                x = s.x + s.width - kInside;
            else
                continue;
            const double y = (pin.minY + pin.maxY) / 2.0 + plan.slide; // where it touches, first position
            if (y < s.y + 0.5 || y > s.y + s.length - 0.5)
                continue;
            ++beside;
            bool straight = pointIn(held, x, y);
            for (const DepthRegion& depth : cut.depths)
                if (straight && depth.depth < s.surface + pin.top - kSameDepth && pointIn(pathsOf(depth.region), x, y))
                    straight = false;
            touching += straight;
        }
        if (beside > 0)
            proof.pinsTouching = proof.pinsTouching < 0 ? touching : std::min(proof.pinsTouching, touching);
        if (beside >= 2 && touching < 2)
            return fail(CFormat("After the slide only %d of the %d pins beside board %d touch its edge where setting 1 "
                                "left it straight: the pins would not hold it.",
                                touching, beside, static_cast<int>(b) + 1));
    }
    proof.ok = true;
    return proof;
}

} // namespace torvelix
