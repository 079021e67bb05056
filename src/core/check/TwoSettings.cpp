#include "check/TwoSettings.h"

#include "check/ProgramCheck.h"
#include "check/ProgramLine.h"
#include "settings/ShopSettings.h"
#include "util/CText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace torvelix {

namespace {

// Heights are compared at the program's three decimals.
constexpr double kHeightTolerance = 0.0005;
// A head retracted to machine home stands higher than any clearance.
constexpr double kRetracted = 1e9;

enum Axis { AX, AU, AY, AZ, AW, kAxes };

int axisOf(char letter)
{
    switch (letter) {
    case 'X': return AX;
    case 'U': return AU;
    case 'Y': return AY;
    case 'Z': return AZ;
    case 'W': return AW;
    default: return -1;
    }
}

constexpr char kLetters[kAxes] = {'X', 'U', 'Y', 'Z', 'W'};

struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\n", "\r\n" or nothing
};

std::vector<Line> splitLines(std::string_view program)
{
    std::vector<Line> lines;
    size_t at = 0;
    while (at < program.size()) {
        size_t next = program.find('\n', at);
        const bool last = next == std::string_view::npos;
        if (last)
            next = program.size();
        std::string_view text = program.substr(at, next - at);
        std::string_view end = last ? std::string_view() : program.substr(next, 1);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            end = last ? program.substr(next - 1, 1) : program.substr(next - 1, 2);
        }
        lines.push_back({text, end});
        at = last ? program.size() : next + 1;
    }
    return lines;
}

// The heads' state as the program plays: work positions, work offsets.
struct Heads {
    double pos[kAxes] = {0.0, 0.0, 0.0, kRetracted, kRetracted};
    double offset[kAxes] = {};
    bool cleared = false; // after G92: machine coordinates, the end move

    bool up(double clearance) const
    {
        return pos[AZ] >= clearance - kHeightTolerance && pos[AW] >= clearance - kHeightTolerance;
    }
    // Applies a line's effect on positions and offsets.
    void apply(const ProgramLine& line)
    {
        switch (line.kind) {
        case LineKind::Rapid:
        case LineKind::Feed:
            for (size_t i = 0; i < line.wordCount; ++i) {
                const int axis = axisOf(line.words[i].letter);
                if (axis >= 0 && line.words[i].hasValue)
                    pos[axis] = line.words[i].value;
            }
            break;
        case LineKind::Machine:
            for (size_t i = 0; i < line.wordCount; ++i) {
                const char letter = line.words[i].letter;
                if ((letter == 'Z' || letter == 'W') && !line.words[i].hasValue)
                    pos[axisOf(letter)] = kRetracted;
            }
            break;
        case LineKind::SetOffsets:
            for (size_t i = 0; i < line.wordCount; ++i) {
                const int axis = axisOf(line.words[i].letter);
                if (axis >= 0 && line.words[i].hasValue)
                    offset[axis] = line.words[i].value;
            }
            break;
        case LineKind::ClearOffsets:
            cleared = true;
            for (double& o : offset)
                o = 0.0;
            break;
        default:
            break;
        }
    }
};

bool isMove(LineKind kind) { return kind == LineKind::Rapid || kind == LineKind::Feed; }
bool isDrillBegin(LineKind kind)
{
    return kind == LineKind::DrillBoth || kind == LineKind::DrillZ || kind == LineKind::DrillW;
}

// One cut: the moves from the heads at clearance back to clearance (with the travel that
// leads to it and the drill cycle's begin and end), or a part of such a cut between two
// steps.
struct Piece {
    std::vector<size_t> lines;
    double start[kAxes] = {};   // work position before its first move
    double lo = std::numeric_limits<double>::infinity(); // table Y range of its moves
    double hi = -std::numeric_limits<double>::infinity();
    bool down = false;          // a head went below the clearance
    bool continues = false;     // it goes on at depth from the piece before it
    bool used[kAxes] = {};      // the axes its moves name
    double signX = 0.0, signU = 0.0; // the sums of its X and U words
    double offset[2] = {};      // the work offsets of X and U where it cuts
    int setting = 0;            // 1 or 2
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<ProgramLine> read;
    std::vector<int> pieceOf;   // per line: its piece, or -1 (stands in both settings)
    std::vector<Piece> pieces;
    std::string lineEnd = "\n";
};

Parsed parse(std::string_view program, double clearance)
{
    Parsed p;
    p.lines = splitLines(program);
    for (const Line& line : p.lines)
        if (!line.end.empty()) {
            p.lineEnd = std::string(line.end);
            break;
        }
    p.pieceOf.assign(p.lines.size(), -1);
    Heads heads;
    int open = -1;
    bool drilling = false; // a drill cycle has begun and not ended
    auto openPiece = [&](bool continues) {
        Piece piece;
        std::copy(std::begin(heads.pos), std::end(heads.pos), piece.start);
        piece.continues = continues;
        if (continues) {
            // Its first point is where the head stands.
            piece.lo = piece.hi = heads.pos[AY] + heads.offset[AY];
        }
        p.pieces.push_back(piece);
        open = static_cast<int>(p.pieces.size()) - 1;
    };
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const ProgramLine line = ReadProgramLine(p.lines[i].text);
        p.read.push_back(line);
        if (heads.cleared) {
            heads.apply(line);
            continue;
        }
        if (isMove(line.kind) || isDrillBegin(line.kind)) {
            if (open < 0)
                openPiece(false);
            Piece& piece = p.pieces[static_cast<size_t>(open)];
            piece.lines.push_back(i);
            if (isDrillBegin(line.kind))
                drilling = true;
            piece.offset[0] = heads.offset[AX];
            piece.offset[1] = heads.offset[AU];
            p.pieceOf[i] = open;
            heads.apply(line);
            if (isMove(line.kind)) {
                for (size_t w = 0; w < line.wordCount; ++w) {
                    const int axis = axisOf(line.words[w].letter);
                    if (axis >= 0)
                        piece.used[axis] = true;
                    if (line.words[w].letter == 'X')
                        piece.signX += line.words[w].value;
                    if (line.words[w].letter == 'U')
                        piece.signU += line.words[w].value;
                }
                // Where the heads go along the table; a move up or down stays where the
                // move before it went, which counted there.
                if (line.word('X') || line.word('U') || line.word('Y')) {
                    const double y = heads.pos[AY] + heads.offset[AY];
                    piece.lo = std::min(piece.lo, y);
                    piece.hi = std::max(piece.hi, y);
                }
            }
            if (!heads.up(clearance))
                piece.down = true;
            else if (piece.down)
                open = -1; // back at clearance: the cut is whole
            continue;
        }
        if (line.kind == LineKind::DrillEnd) {
            // The drill cycle's end goes with the hole it ends (an end without a cycle
            // stands in both settings, as it stands in the program).
            const int last = open >= 0 ? open : static_cast<int>(p.pieces.size()) - 1;
            if (std::exchange(drilling, false) && last >= 0) {
                p.pieces[static_cast<size_t>(last)].lines.push_back(i);
                p.pieceOf[i] = last;
            }
            continue;
        }
        if (line.kind == LineKind::Comment && open >= 0 && p.pieces[static_cast<size_t>(open)].down
            && !heads.up(clearance)) {
            // A step begins while a cut runs on at depth: the cut may part here.
            openPiece(true);
            continue;
        }
        heads.apply(line);
        if ((line.kind == LineKind::Machine && heads.up(clearance) && open >= 0
             && p.pieces[static_cast<size_t>(open)].down)
            || line.kind == LineKind::SetOffsets || line.kind == LineKind::ClearOffsets)
            open = -1;
    }
    return p;
}

std::string words(const double* values, const bool* used, std::initializer_list<int> axes)
{
    std::string text;
    for (int axis : axes)
        if (used[axis])
            text += cformat("%c%.3f ", kLetters[axis], values[axis]);
    return text;
}

// The two dowel holes, drilled by the heads of piece with the program's drill cycle.
std::string dowelHoles(const Piece& piece, const TwoSettingsShop& shop, double slide, double offsetY,
                       double clearance, const std::string& end)
{
    const bool z = piece.used[AZ] || piece.used[AX];
    const bool w = piece.used[AW] || piece.used[AU];
    const char* drill = z && w ? "M65" : (w ? "M65.2" : "M65.1");
    std::string text = "[Dowel Holes]" + end;
    for (double dowel : shop.dowelY) {
        std::string move = "G0 ";
        if (z)
            move += cformat("X%.3f ", piece.signX < 0.0 ? -shop.dowelX : shop.dowelX);
        if (w)
            move += cformat("U%.3f ", piece.signU < 0.0 ? -shop.dowelX : shop.dowelX);
        move += cformat("Y%.3f ", dowel + slide - offsetY);
        text += move + end;
        text += std::string(drill) + end;
        auto heights = [&](double h) {
            std::string t;
            if (z)
                t += cformat("Z%.3f ", h);
            if (w)
                t += cformat("W%.3f ", h);
            return t;
        };
        text += "G1 " + heights(0.0) + end;
        text += "G0 " + heights(clearance) + end;
        text += "M66" + end;
    }
    return text;
}

// The G92.1 line with its Y moved by -slide.
std::string shiftedOffsets(const ProgramLine& line, std::string_view text, double slide)
{
    const ProgramWord* y = line.word('Y');
    if (!y || !y->hasValue)
        return std::string(text);
    const size_t at = text.find(y->text);
    std::string shifted(text);
    shifted.replace(at, y->text.size(), cformat("Y%.3f", y->value - slide));
    return shifted;
}

// Leaving the other setting's moves out leaves feed rates that no move uses before the
// next one is set: each such line is left out too.
std::string withoutUnusedFeedRates(const std::string& program)
{
    const std::vector<Line> lines = splitLines(program);
    std::vector<bool> keep(lines.size(), true);
    size_t pending = lines.size(); // the last feed-rate line no move has used yet
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineKind kind = ReadProgramLine(lines[i].text).kind;
        if (kind == LineKind::FeedRate) {
            if (pending < lines.size())
                keep[pending] = false;
            pending = i;
        } else if (isMove(kind) || kind == LineKind::Dwell) {
            pending = lines.size();
        }
    }
    std::string kept;
    for (size_t i = 0; i < lines.size(); ++i)
        if (keep[i])
            kept += std::string(lines[i].text) + std::string(lines[i].end);
    return kept;
}

} // namespace

TwoSettingsShop MakeTwoSettingsShop(const ShopSettings& shop, double tableMinY, double tableMaxY, double clearance,
                                    double largestBitRadius)
{
    TwoSettingsShop two;
    two.tableMinY = tableMinY;
    two.tableMaxY = tableMaxY;
    two.clearance = clearance;
    two.dowelX = shop.dowelX;
    two.dowelY[0] = std::min(shop.dowelY[0], shop.dowelY[1]);
    two.dowelY[1] = std::max(shop.dowelY[0], shop.dowelY[1]);
    two.largestOverhang = shop.largestOverhang;
    two.dowelRadius = shop.dowelDiameter / 2.0;
    two.dowelKeepClear = shop.dowelDiameter / 2.0 + largestBitRadius + 0.0625;
    return two;
}

std::string SlideInstruction(double slide, const TwoSettingsShop& shop)
{
    return cformat("Slide the board %.3f in toward the table's foot until the drilled holes sit over the dowels"
                   " at Y %.3f and %.3f.",
                   slide, shop.dowelY[0], shop.dowelY[1]);
}

namespace {

// A head at the table's surface cuts through the board.
constexpr double kThrough = 0.0005;
// Two points of the program's three decimals that are one point.
constexpr double kSamePoint = 0.0015;

using Point = std::array<double, 2>;

bool samePoint(const Point& a, const Point& b)
{
    return std::abs(a[0] - b[0]) <= kSamePoint && std::abs(a[1] - b[1]) <= kSamePoint;
}

double signedArea(const std::vector<Point>& polygon)
{
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a[0] * b[1] - b[0] * a[1];
    }
    return twice / 2.0;
}

double distanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1]);
}

bool insidePolygon(const std::vector<Point>& polygon, const Point& p)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

} // namespace

std::vector<std::array<double, 2>> StringerOutline(std::string_view program, double clearance, int head, double sign)
{
    const int axis = head == 0 ? AX : AU;
    const int height = head == 0 ? AZ : AW;
    // The through cuts as paths, each move joined to the path it continues.
    std::vector<std::vector<Point>> paths;
    for (const TableMove& move : CuttingMoves(program, clearance, 0.0)) {
        if (move.from[height] > kThrough || move.to[height] > kThrough)
            continue;
        const Point from{move.from[axis], move.from[AY]};
        const Point to{move.to[axis], move.to[AY]};
        if (samePoint(from, to))
            continue;
        if (!paths.empty() && samePoint(paths.back().back(), from))
            paths.back().push_back(to);
        else
            paths.push_back({from, to});
    }
    // A cut entered again where the one before it stopped (after a step, a tool change)
    // goes on the same path.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < paths.size() && !joined; ++i)
            for (size_t j = 0; j < paths.size() && !joined; ++j)
                if (i != j && samePoint(paths[i].back(), paths[j].front())) {
                    paths[i].insert(paths[i].end(), paths[j].begin() + 1, paths[j].end());
                    paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    // Where the X words are 0: the fixture's edge of the board, in table X.
    double edge = 0.0;
    {
        Heads heads;
        for (const Line& text : splitLines(program)) {
            const ProgramLine line = ReadProgramLine(text.text);
            if (line.kind == LineKind::SetOffsets) {
                heads.apply(line);
                edge = heads.offset[axis];
                break;
            }
        }
    }
    std::vector<Point> outline;
    double largest = 0.0;
    for (std::vector<Point>& path : paths) {
        const bool off = sign * (path.front()[0] - edge) < 0.0 && sign * (path.back()[0] - edge) < 0.0;
        if (!off || path.size() < 3)
            continue;
        const double area = std::abs(signedArea(path));
        if (area > largest) {
            largest = area;
            outline = path;
        }
    }
    return outline;
}

bool InWaste(const std::vector<std::array<double, 2>>& outline, double x, double y, double margin, double offsetX,
             double sign)
{
    if (outline.size() < 3)
        return false;
    const Point p{x, y};
    if (insidePolygon(outline, p))
        return false;
    double reach = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < outline.size(); ++i) {
        if (distanceToSegment(p, outline[i], outline[(i + 1) % outline.size()]) < margin)
            return false;
        reach = std::max(reach, sign * (outline[i][0] - offsetX));
    }
    // The board is known to reach as far from its fixture edge as the stringer does.
    const double across = sign * (x - offsetX);
    return across >= margin && across <= reach - margin;
}

bool InWaste(const TwoSettingsShop::Simulated& stringer, double x, double y, double margin)
{
    if (stringer.rings.empty())
        return false;
    if (x < stringer.minX + margin || x > stringer.maxX - margin || y < stringer.minY + margin
        || y > stringer.maxY - margin)
        return false;
    const Point p{x, y};
    bool inside = false;
    for (const std::vector<Point>& ring : stringer.rings) {
        if (ring.size() < 3)
            continue;
        if (insidePolygon(ring, p))
            inside = !inside;
        for (size_t i = 0; i < ring.size(); ++i)
            if (distanceToSegment(p, ring[i], ring[(i + 1) % ring.size()]) < margin)
                return false;
    }
    return !inside;
}

TwoSettingsPlan PlanTwoSettings(std::string_view program, const TwoSettingsShop& shop, double boardLength)
{
    TwoSettingsPlan plan;
    Parsed p = parse(program, shop.clearance);
    const double tol = kTableTolerance;
    auto fits = [&](const Piece& piece, double slide) {
        return piece.lo >= shop.tableMinY + slide - tol && piece.hi <= shop.tableMaxY + slide + tol;
    };
    // The board's foot: the work offset of the program's first G92.1 with a Y.
    for (const ProgramLine& line : p.read)
        if (line.kind == LineKind::SetOffsets && line.word('Y')) {
            plan.boardStart = line.word('Y')->value;
            break;
        }
    double slideLow = 0.0;
    double slideHigh = std::numeric_limits<double>::infinity();
    for (Piece& piece : p.pieces) {
        if (piece.lo > piece.hi)
            piece.lo = piece.hi = plan.boardStart; // a piece without a move along Y
        piece.setting = fits(piece, 0.0) ? 1 : 2;
        if (piece.setting == 2) {
            plan.needed = true;
            slideLow = std::max(slideLow, piece.hi - shop.tableMaxY);
            slideHigh = std::min(slideHigh, piece.lo - shop.tableMinY);
        }
    }
    if (!plan.needed)
        return plan;
    // Every moved piece back on the table, the holes on the table in the first position.
    slideHigh = std::min(slideHigh, shop.tableMaxY - shop.dowelY[1]);
    const double holds = shop.tableMaxY - plan.boardStart;
    // The slide in whole inches where the range allows, which reads best on a tape.
    double slide = std::ceil(slideLow - 1e-9);
    if (slide > slideHigh)
        slide = std::ceil(slideLow * 1000.0 - 1e-6) / 1000.0;
    if (slideLow <= 0.0 || slide > slideHigh + 1e-9) {
        plan.refusal = cformat("This stringer needs %.3f in of board, more than two settings of this table cut: its "
                               "cuts past the table's end need a slide of at least %.3f in, and a slide of more than "
                               "%.3f in leaves other cuts or the dowel holes off the table.",
                               boardLength, slideLow, std::max(slideHigh, 0.0));
        return plan;
    }
    // The dowel holes follow the last cut of setting 1 that both heads make (one board
    // each), or its last cut.
    int holesAfter = -1;
    for (size_t i = 0; i < p.pieces.size(); ++i) {
        const Piece& piece = p.pieces[i];
        if (piece.setting != 1 || !piece.down)
            continue;
        const bool both = (piece.used[AX] || piece.used[AZ]) && (piece.used[AU] || piece.used[AW]);
        const bool bestBoth = holesAfter >= 0 && (p.pieces[static_cast<size_t>(holesAfter)].used[AX]
                                                  || p.pieces[static_cast<size_t>(holesAfter)].used[AZ])
            && (p.pieces[static_cast<size_t>(holesAfter)].used[AU] || p.pieces[static_cast<size_t>(holesAfter)].used[AW]);
        if (holesAfter < 0 || both || !bestBoth)
            holesAfter = static_cast<int>(i);
    }

    // The holes go through the board: a hole in the finished stringer, or nearer it than
    // the dowel's radius, ruins it. A hole is drilled only where the program's own through
    // cuts prove it waste (outside the stringer's outline, see StringerOutline); the slide
    // is chosen, whole inches first, then eighths, so that both holes fall there.
    if (holesAfter >= 0) {
        const Piece& drilled = p.pieces[static_cast<size_t>(holesAfter)];
        struct Drill {
            std::vector<std::array<double, 2>> outline;
            const TwoSettingsShop::Simulated* simulated = nullptr;
            double offset = 0.0, sign = 1.0; // the head's work offset of X (U), its words' direction
        };
        std::vector<Drill> drills;
        for (int head = 0; head < 2; ++head) {
            const bool drills_ = head == 0 ? (drilled.used[AX] || drilled.used[AZ])
                                           : (drilled.used[AU] || drilled.used[AW]);
            if (!drills_)
                continue;
            Drill d;
            d.sign = (head == 0 ? drilled.signX : drilled.signU) < 0.0 ? -1.0 : 1.0;
            d.offset = drilled.offset[head];
            if (shop.simulated[head])
                d.simulated = &*shop.simulated[head];
            else
                d.outline = StringerOutline(program, shop.clearance, head, d.sign);
            drills.push_back(std::move(d));
        }
        // Whether the hole of d at xWord across the board, over the dowel at table Y dowel
        // after the slide, lies in the waste.
        auto holeInWaste = [&](const Drill& d, double xWord, double dowel, double candidate) {
            const double x = d.sign * xWord + d.offset;
            return d.simulated ? InWaste(*d.simulated, x, dowel + candidate, shop.dowelRadius)
                               : InWaste(d.outline, x, dowel + candidate, shop.dowelRadius, d.offset, d.sign);
        };
        auto holesInWaste = [&](double xWord, double candidate) {
            for (const Drill& d : drills)
                for (double dowel : shop.dowelY)
                    if (!holeInWaste(d, xWord, dowel, candidate))
                        return false;
            return true;
        };
        std::vector<double> candidates{slide};
        for (double whole = std::ceil(slideLow - 1e-9); whole <= slideHigh + 1e-9; whole += 1.0)
            candidates.push_back(whole);
        for (double eighth = std::ceil(slideLow * 8.0 - 1e-6) / 8.0; eighth <= slideHigh + 1e-9; eighth += 0.125)
            candidates.push_back(eighth);
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](double candidate) { return holesInWaste(shop.dowelX, candidate); });
        if (found == candidates.end()) {
            // The hole named is one the chosen slide would put in the stringer.
            const Drill* named = &drills.front();
            double holeY = shop.dowelY[0] + slide;
            bool seen = false;
            for (const Drill& d : drills)
                for (double dowel : shop.dowelY)
                    if (!seen && !holeInWaste(d, shop.dowelX, dowel, slide)) {
                        named = &d;
                        holeY = dowel + slide;
                        seen = true;
                    }
            // A place across the board that would do, in half inches, with a slide of whole
            // inches (the operator's next step made plain): the middle one of those that do,
            // away from both the stringer and the board's edge; none named when none does.
            std::vector<std::pair<double, double>> places; // X word, slide
            for (double xWord = 0.5; xWord <= 24.0; xWord += 0.5)
                for (double whole = std::ceil(slideLow - 1e-9); whole <= slideHigh + 1e-9; whole += 1.0)
                    if (holesInWaste(xWord, whole)) {
                        places.emplace_back(xWord, whole);
                        break;
                    }
            std::string would;
            if (!places.empty()) {
                const auto& [xWord, whole] = places[places.size() / 2];
                would = cformat(" (X%.3f is in this stringer's waste with a slide of %.3f in)", xWord, whole);
            }
            plan.refusal = cformat("A dowel hole at table X %.3f, Y %.3f (X%.3f across the board) would lie in the "
                                   "finished stringer or within %.3f in of it, and no slide from %.3f to %.3f in "
                                   "brings both holes into the waste: set DOWELS X in shop.ini to a place in the "
                                   "waste%s.",
                                   named->sign * shop.dowelX + named->offset, holeY, shop.dowelX, shop.dowelRadius,
                                   slideLow, std::max(slideHigh, slideLow), would.c_str());
            return plan;
        }
        slide = *found;
    }
    // Past the table's far end in setting 1, past its foot in setting 2.
    const double overhang = std::max(boardLength - holds, slide - (plan.boardStart - shop.tableMinY));
    if (overhang > shop.largestOverhang + tol) {
        plan.refusal = cformat("This stringer needs %.3f in of board: in two settings %.3f in of it stand past the "
                               "table's end, more than the %.3f in the shop supports (shop.ini OVERHANG).",
                               boardLength, overhang, shop.largestOverhang);
        return plan;
    }
    plan.slide = slide;
    plan.splitY = std::numeric_limits<double>::infinity();
    for (const Piece& piece : p.pieces)
        if (piece.setting == 2)
            plan.splitY = std::min(plan.splitY, piece.lo);
    plan.instruction = SlideInstruction(slide, shop);

    // Comment lines whose step has moves in the other setting only are left out.
    std::vector<int> sectionSetting(p.lines.size(), 0); // per comment line: 0 both, else the only setting
    for (size_t i = 0; i < p.lines.size(); ++i) {
        if (p.read[i].kind != LineKind::Comment || i == 0)
            continue;
        bool in[3] = {};
        for (size_t j = i + 1; j < p.lines.size() && p.read[j].kind != LineKind::Comment; ++j)
            if (p.pieceOf[j] >= 0)
                in[p.pieces[static_cast<size_t>(p.pieceOf[j])].setting] = true;
        if (in[1] != in[2])
            sectionSetting[i] = in[1] ? 1 : 2;
    }

    for (int setting = 1; setting <= 2; ++setting) {
        std::string& out = plan.programs[setting - 1];
        out = setting == 1 ? cformat("[Setting 1 of 2. Then: %s]", plan.instruction.c_str())
                           : cformat("[Setting 2 of 2: %s]", plan.instruction.c_str());
        out += p.lineEnd;
        const double shift = setting == 2 ? slide : 0.0;
        double offsetY = 0.0;
        bool cleared = false;
        for (size_t i = 0; i < p.lines.size(); ++i) {
            const ProgramLine& line = p.read[i];
            const std::string end(p.lines[i].end);
            const int pieceIndex = p.pieceOf[i];
            if (line.kind == LineKind::ClearOffsets)
                cleared = true;
            if (line.kind == LineKind::SetOffsets && !cleared) {
                if (const ProgramWord* y = line.word('Y'))
                    offsetY = y->value;
                out += (shift != 0.0 ? shiftedOffsets(line, p.lines[i].text, shift) : std::string(p.lines[i].text)) + end;
                continue;
            }
            if (pieceIndex < 0) {
                if (line.kind == LineKind::Comment && sectionSetting[i] != 0 && sectionSetting[i] != setting)
                    continue;
                out += std::string(p.lines[i].text) + end;
                continue;
            }
            const size_t index = static_cast<size_t>(pieceIndex);
            const Piece& piece = p.pieces[index];
            if (piece.setting != setting) {
                // A feed rate on a move left out still holds for the moves after it.
                if (const ProgramWord* f = line.word('F'); f && isMove(line.kind))
                    out += std::string(f->text) + end;
                continue;
            }
            const bool first = piece.lines.front() == i;
            if (first && piece.continues && index > 0 && p.pieces[index - 1].setting != setting) {
                // Entered again where the part before it stopped: over the point, then down.
                bool used[kAxes] = {};
                for (size_t k = index + 1; k-- > 0;) {
                    for (int a = 0; a < kAxes; ++a)
                        used[a] = used[a] || p.pieces[k].used[a];
                    if (!p.pieces[k].continues)
                        break;
                }
                out += "G0 " + words(piece.start, used, {AX, AU, AY}) + end;
                out += "G1 " + words(piece.start, used, {AZ, AW}) + end;
            }
            out += std::string(p.lines[i].text) + end;
            const bool last = piece.lines.back() == i;
            if (last && index + 1 < p.pieces.size() && p.pieces[index + 1].continues
                && p.pieces[index + 1].setting != setting) {
                // The rest of this cut is the other setting's: the heads go up here.
                bool used[kAxes] = {};
                double up[kAxes];
                std::fill(std::begin(up), std::end(up), shop.clearance);
                for (size_t k = index + 1; k-- > 0;) {
                    for (int a = 0; a < kAxes; ++a)
                        used[a] = used[a] || p.pieces[k].used[a];
                    if (!p.pieces[k].continues)
                        break;
                }
                out += "G0 " + words(up, used, {AZ, AW}) + end;
            }
            if (setting == 1 && last && static_cast<int>(index) == holesAfter)
                out += dowelHoles(piece, shop, slide, offsetY, shop.clearance, p.lineEnd);
        }
    }
    for (std::string& program : plan.programs)
        program = withoutUnusedFeedRates(program);
    // The dowels stand in the holes while setting 2 cuts: no cut of it comes near them.
    if (holesAfter >= 0) {
        const Piece& drilled = p.pieces[static_cast<size_t>(holesAfter)];
        for (const TableMove& move : CuttingMoves(plan.programs[1], shop.clearance, slide)) {
            for (double dowel : shop.dowelY) {
                const double y = dowel + slide; // the hole, in the board's first position
                for (int head = 0; head < 2; ++head) {
                    const bool drills = head == 0 ? (drilled.used[AX] || drilled.used[AZ])
                                                  : (drilled.used[AU] || drilled.used[AW]);
                    const int axis = head == 0 ? AX : AU;
                    const int height = head == 0 ? AZ : AW;
                    if (!drills || move.to[height] >= shop.clearance - kHeightTolerance)
                        continue;
                    const double sign = (head == 0 ? drilled.signX : drilled.signU) < 0.0 ? -1.0 : 1.0;
                    const double hx = sign * shop.dowelX + drilled.offset[head]; // the hole's table X
                    const double ax = move.from[axis], ay = move.from[AY];
                    const double bx = move.to[axis], by = move.to[AY];
                    const double dx = bx - ax, dy = by - ay;
                    const double length2 = dx * dx + dy * dy;
                    double t = length2 > 0.0 ? ((hx - ax) * dx + (y - ay) * dy) / length2 : 0.0;
                    t = std::clamp(t, 0.0, 1.0);
                    const double distance = std::hypot(ax + t * dx - hx, ay + t * dy - y);
                    if (distance < shop.dowelKeepClear) {
                        plan.refusal = cformat("Setting 2 would cut within %.3f in of the dowel at Y %.3f: set the "
                                               "dowels elsewhere (shop.ini DOWELS).",
                                               distance, dowel);
                        return plan;
                    }
                }
            }
        }
    }
    return plan;
}

std::vector<TableMove> CuttingMoves(std::string_view program, double clearance, double shiftY)
{
    std::vector<TableMove> moves;
    Heads heads;
    for (const Line& text : splitLines(program)) {
        const ProgramLine line = ReadProgramLine(text.text);
        if (heads.cleared)
            break;
        if (!isMove(line.kind)) {
            heads.apply(line);
            continue;
        }
        TableMove move;
        for (int a = 0; a < kAxes; ++a)
            move.from[a] = heads.pos[a] + heads.offset[a] + (a == AY ? shiftY : 0.0);
        const bool wasUp = heads.pos[AZ] >= clearance - kHeightTolerance && heads.pos[AW] >= clearance - kHeightTolerance;
        heads.apply(line);
        for (int a = 0; a < kAxes; ++a)
            move.to[a] = heads.pos[a] + heads.offset[a] + (a == AY ? shiftY : 0.0);
        if (!wasUp && !heads.up(clearance))
            moves.push_back(move);
    }
    return moves;
}

bool SameCutsAsOneSetting(std::string_view program, const TwoSettingsPlan& plan, double clearance)
{
    auto cutSet = [](const std::vector<TableMove>& moves) {
        std::vector<std::array<long long, 2 * kAxes>> set;
        set.reserve(moves.size());
        for (const TableMove& m : moves) {
            std::array<long long, 2 * kAxes> key{};
            for (int a = 0; a < kAxes; ++a) {
                key[static_cast<size_t>(a)] = std::llround(m.from[a] * 2000.0);
                key[static_cast<size_t>(a + kAxes)] = std::llround(m.to[a] * 2000.0);
            }
            set.push_back(key);
        }
        std::sort(set.begin(), set.end());
        return set;
    };
    std::vector<TableMove> both = CuttingMoves(plan.programs[0], clearance, 0.0);
    const std::vector<TableMove> second = CuttingMoves(plan.programs[1], clearance, plan.slide);
    both.insert(both.end(), second.begin(), second.end());
    return cutSet(both) == cutSet(CuttingMoves(program, clearance, 0.0));
}

} // namespace torvelix
