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
    bool through = false;       // a head moved at the table's surface: it cuts through the board
    bool drill = false;         // a drill cycle's hole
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
                drilling = piece.drill = true;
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
            if (isMove(line.kind) && (heads.pos[AZ] <= 0.0005 || heads.pos[AW] <= 0.0005))
                piece.through = true;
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

// The registration holes, one a board, drilled through with the program's drill cycle by
// the heads that cut (z, w), the X words' directions signX and signU.
std::string dowelHoles(bool z, bool w, double signX, double signU, const TwoSettingsShop& shop, double slide,
                       double offsetY, double clearance, const std::string& end)
{
    const char* drill = z && w ? "M65" : (w ? "M65.2" : "M65.1");
    std::string text = "[Dowel Hole]" + end;
    std::string move = "G0 ";
    if (z)
        move += cformat("X%.3f ", signX < 0.0 ? -shop.dowelX : shop.dowelX);
    if (w)
        move += cformat("U%.3f ", signU < 0.0 ? -shop.dowelX : shop.dowelX);
    move += cformat("Y%.3f ", shop.dowelY + slide - offsetY);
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
    two.dowelY = shop.dowelY;
    two.largestOverhang = shop.largestOverhang;
    two.dowelRadius = shop.dowelDiameter / 2.0;
    two.dowelKeepClear = shop.dowelDiameter / 2.0 + largestBitRadius + 0.0625;
    return two;
}

std::string SlideInstruction(double slide, const TwoSettingsShop& shop, int boards)
{
    if (boards > 1)
        return cformat("Slide the boards %.3f in toward the table's foot, their edges against the pins, until the "
                       "drilled holes sit over the dowels at Y %.3f.",
                       slide, shop.dowelY);
    return cformat("Slide the board %.3f in toward the table's foot, its edge against the pins, until the drilled "
                   "hole sits over the dowel at Y %.3f.",
                   slide, shop.dowelY);
}

namespace {

using Point = std::array<double, 2>;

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

// Whether the disc of radius margin around p lies inside region (even-odd).
bool discInside(const TwoSettingsRings& region, const Point& p, double margin)
{
    bool inside = false;
    for (const std::vector<Point>& ring : region) {
        if (ring.size() < 3)
            continue;
        if (insidePolygon(ring, p))
            inside = !inside;
    }
    if (!inside)
        return false;
    for (const std::vector<Point>& ring : region)
        for (size_t i = 0; i < ring.size(); ++i)
            if (distanceToSegment(p, ring[i], ring[(i + 1) % ring.size()]) < margin)
                return false;
    return true;
}

} // namespace

int WastePieceAt(const TwoSettingsShop::Simulated& stringer, double x, double y, double margin)
{
    for (size_t i = 0; i < stringer.waste.size(); ++i)
        if (discInside(stringer.waste[i], {x, y}, margin))
            return static_cast<int>(i);
    return -1;
}

bool InHousingFloor(const TwoSettingsShop::Simulated& stringer, double x, double y, double margin)
{
    for (const TwoSettingsRings& floor : stringer.floors)
        if (discInside(floor, {x, y}, margin))
            return true;
    return false;
}

namespace {

// The programs of the two settings, from the pieces' settings as they stand.
void writeSettings(const Parsed& p, const TwoSettingsShop& shop, TwoSettingsPlan& plan, int holesAfter,
                   const bool drills[2], const double signs[2])
{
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
    const double slide = plan.slide;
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
                out += dowelHoles(drills[0], drills[1], signs[0], signs[1], shop, slide, offsetY, shop.clearance,
                                  p.lineEnd);
        }
    }
    for (std::string& program : plan.programs)
        program = withoutUnusedFeedRates(program);
}

// The nearest a cut of setting 2 comes to a hole's centre, in the board's first position.
double nearestToHoles(const TwoSettingsPlan& plan, const TwoSettingsShop& shop)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const TableMove& move : CuttingMoves(plan.programs[1], shop.clearance, plan.slide))
        for (const TwoSettingsHole& hole : plan.holes) {
            const int axis = hole.head == 0 ? AX : AU;
            const int height = hole.head == 0 ? AZ : AW;
            if (move.to[height] >= shop.clearance - kHeightTolerance)
                continue;
            nearest = std::min(nearest, distanceToSegment({hole.x, hole.y}, {move.from[axis], move.from[AY]},
                                                          {move.to[axis], move.to[AY]}));
        }
    return nearest;
}

} // namespace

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
        // Setting 1 cuts what does not reach past the table's far end, as the one-setting
        // program cuts it (an entry beside the board below the table's foot is the
        // check's to judge, as it is in one setting).
        piece.setting = piece.hi <= shop.tableMaxY + tol ? 1 : 2;
        if (piece.setting == 2) {
            plan.needed = true;
            slideLow = std::max(slideLow, piece.hi - shop.tableMaxY);
            slideHigh = std::min(slideHigh, piece.lo - shop.tableMinY);
        }
    }
    if (!plan.needed)
        return plan;
    // Every moved piece back on the table, the hole on the table in the first position.
    slideHigh = std::min(slideHigh, shop.tableMaxY - shop.dowelY);
    const double holds = shop.tableMaxY - plan.boardStart;
    if (shop.dowelY < shop.tableMinY - tol || shop.dowelY > shop.tableMaxY + tol) {
        plan.refusal = cformat("The dowel at Y %.3f (shop.ini DOWELS A) is off the table (Y %.3f to %.3f).",
                               shop.dowelY, shop.tableMinY, shop.tableMaxY);
        return plan;
    }
    if (slideLow <= 0.0 || std::ceil(slideLow * 1000.0 - 1e-6) / 1000.0 > slideHigh + 1e-9) {
        plan.refusal = cformat("This stringer needs %.3f in of board, more than two settings of this table cut: its "
                               "cuts past the table's end need a slide of at least %.3f in, and a slide of more than "
                               "%.3f in leaves other cuts or the dowel hole off the table.",
                               boardLength, slideLow, std::max(slideHigh, 0.0));
        return plan;
    }
    // The heads that cut (one board each), the direction of their X words and their work
    // offsets across the table.
    bool drills[2] = {};
    double signs[2] = {1.0, 1.0};
    double offsets[2] = {};
    // (A drill cycle may drill one board with the other head's offsets: the routed cuts tell.)
    for (const Piece& piece : p.pieces) {
        if (!piece.down || piece.drill)
            continue;
        for (int head = 0; head < 2; ++head) {
            const bool uses = head == 0 ? (piece.used[AX] || piece.used[AZ]) : (piece.used[AU] || piece.used[AW]);
            if (uses && !drills[head]) {
                drills[head] = true;
                signs[head] = (head == 0 ? piece.signX : piece.signU) < 0.0 ? -1.0 : 1.0;
                offsets[head] = piece.offset[head];
            }
        }
    }
    for (int head = 0; head < 2; ++head)
        if (drills[head] && !shop.simulated[head]) {
            plan.refusal = "The cut simulation knows no board of this stringer, so no registration hole can be "
                           "placed where it is sure to be waste or in a housing: nothing is written.";
            return plan;
        }
    // The slide in whole inches where the range allows, which reads best on a tape, then
    // in eighths: the first that puts each board's hole in a waste piece (with a sixteenth
    // to spare) or in a housing's floor, and keeps setting 2's cuts clear of the dowel.
    std::vector<double> candidates;
    for (double whole = std::ceil(slideLow - 1e-9); whole <= slideHigh + 1e-9; whole += 1.0)
        candidates.push_back(whole);
    for (double eighth = std::ceil(slideLow * 8.0 - 1e-6) / 8.0; eighth <= slideHigh + 1e-9; eighth += 0.125)
        if (std::fmod(eighth, 1.0) != 0.0)
            candidates.push_back(eighth);
    std::vector<int> natural;
    for (const Piece& piece : p.pieces)
        natural.push_back(piece.setting);
    // Where a hole may go, for the candidate slide: each board's hole placed, the through
    // passes around a waste piece kept for setting 2. False when it may not.
    auto place = [&](double slide, bool checkDowel, double* nearCut) {
        plan.holes.clear();
        plan.keptForSetting2 = 0;
        for (size_t i = 0; i < p.pieces.size(); ++i)
            p.pieces[i].setting = natural[i];
        for (int head = 0; head < 2; ++head) {
            if (!drills[head])
                continue;
            TwoSettingsHole hole;
            hole.head = head;
            hole.x = signs[head] * shop.dowelX + offsets[head];
            hole.y = shop.dowelY + slide;
            hole.diameter = 2.0 * shop.dowelRadius;
            const TwoSettingsShop::Simulated& board = *shop.simulated[head];
            const int waste = WastePieceAt(board, hole.x, hole.y, shop.dowelRadius + 0.0625);
            if (waste >= 0) {
                hole.inWaste = true;
                hole.wasteLo = std::numeric_limits<double>::infinity();
                hole.wasteHi = -hole.wasteLo;
                for (const std::vector<Point>& ring : board.waste[static_cast<size_t>(waste)])
                    for (const Point& point : ring) {
                        hole.wasteLo = std::min(hole.wasteLo, point[1]);
                        hole.wasteHi = std::max(hole.wasteHi, point[1]);
                    }
            } else if (!InHousingFloor(board, hole.x, hole.y, shop.dowelRadius)) {
                return false;
            }
            plan.holes.push_back(hole);
        }
        // A waste piece is held to the board until the slide: the through passes that
        // would free it (all that reach along the table into it) go to setting 2.
        for (const TwoSettingsHole& hole : plan.holes) {
            if (!hole.inWaste)
                continue;
            for (Piece& piece : p.pieces)
                if (piece.setting == 1 && piece.through && piece.lo < hole.wasteHi - 0.01
                    && piece.hi > hole.wasteLo + 0.01) {
                    if (!fits(piece, slide))
                        return false;
                    piece.setting = 2;
                    ++plan.keptForSetting2;
                }
        }
        if (!checkDowel)
            return true;
        plan.slide = slide;
        plan.instruction = SlideInstruction(slide, shop, static_cast<int>(plan.holes.size()));
        // The holes follow the last routed cut of setting 1 that cuts with the work
        // offsets the holes are placed by, with every head that drills.
        int holesAfter = -1;
        for (size_t i = 0; i < p.pieces.size(); ++i) {
            const Piece& piece = p.pieces[i];
            if (piece.setting != 1 || !piece.down || piece.drill)
                continue;
            bool fitting = true;
            for (int head = 0; head < 2; ++head) {
                const bool uses = head == 0 ? (piece.used[AX] || piece.used[AZ]) : (piece.used[AU] || piece.used[AW]);
                if (drills[head] && (!uses || std::abs(piece.offset[head] - offsets[head]) > 0.0005))
                    fitting = false;
            }
            if (fitting)
                holesAfter = static_cast<int>(i);
        }
        if (holesAfter < 0)
            return false;
        writeSettings(p, shop, plan, holesAfter, drills, signs);
        // The dowel stands in the hole while setting 2 cuts: no cut of it comes near.
        const double nearest = nearestToHoles(plan, shop);
        if (nearCut)
            *nearCut = std::min(*nearCut, nearest);
        return nearest >= shop.dowelKeepClear;
    };
    double nearCut = std::numeric_limits<double>::infinity();
    bool placedAnywhere = false;
    const auto found = std::find_if(candidates.begin(), candidates.end(), [&](double candidate) {
        if (!place(candidate, false, nullptr))
            return false;
        placedAnywhere = true;
        return place(candidate, true, &nearCut);
    });
    if (found == candidates.end()) {
        plan.holes.clear();
        plan.programs[0].clear();
        plan.programs[1].clear();
        if (placedAnywhere) {
            plan.refusal = cformat("Setting 2 would cut within %.3f in of the dowel at Y %.3f with every slide that "
                                   "puts the hole in the waste or a housing: set the dowel elsewhere (shop.ini "
                                   "DOWELS).",
                                   nearCut, shop.dowelY);
            return plan;
        }
        // A place across the board that would do, in half inches (the operator's next step
        // made plain): the middle one of those that do; none named when none does.
        std::vector<std::pair<double, double>> places; // X word, slide
        for (double xWord = 0.5; xWord <= 24.0; xWord += 0.5) {
            for (double candidate : candidates) {
                bool all = true;
                for (int head = 0; head < 2 && all; ++head) {
                    if (!drills[head])
                        continue;
                    const double x = signs[head] * xWord + offsets[head];
                    const TwoSettingsShop::Simulated& board = *shop.simulated[head];
                    all = WastePieceAt(board, x, shop.dowelY + candidate, shop.dowelRadius + 0.0625) >= 0
                        || InHousingFloor(board, x, shop.dowelY + candidate, shop.dowelRadius);
                }
                if (all) {
                    places.emplace_back(xWord, candidate);
                    break;
                }
            }
        }
        std::string would;
        if (!places.empty()) {
            const auto& [xWord, slide] = places[places.size() / 2];
            would = cformat(" (X%.3f does, with a slide of %.3f in)", xWord, slide);
        }
        plan.refusal = cformat("The dowel hole at X%.3f across the board (shop.ini DOWELS X), over the dowel at Y "
                               "%.3f after any slide from %.3f to %.3f in, lies neither in a waste piece beside a "
                               "step nor in a housing's floor: set DOWELS X in shop.ini to a place that does%s.",
                               shop.dowelX, shop.dowelY, slideLow, std::max(slideHigh, slideLow), would.c_str());
        return plan;
    }
    const double slide = *found;
    // Past the table's far end in setting 1, past its foot in setting 2.
    const double overhang = std::max(boardLength - holds, slide - (plan.boardStart - shop.tableMinY));
    if (overhang > shop.largestOverhang + tol) {
        plan.holes.clear();
        plan.programs[0].clear();
        plan.programs[1].clear();
        plan.refusal = cformat("This stringer needs %.3f in of board: in two settings %.3f in of it stand past the "
                               "table's end, more than the %.3f in the shop supports (shop.ini OVERHANG).",
                               boardLength, overhang, shop.largestOverhang);
        return plan;
    }
    // Where setting 2 begins: its first cut off the table in the first position (the
    // passes kept back to hold a waste piece are not the split).
    plan.splitY = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.pieces.size(); ++i)
        if (natural[i] == 2)
            plan.splitY = std::min(plan.splitY, p.pieces[i].lo);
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
