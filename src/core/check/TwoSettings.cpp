#include "check/TwoSettings.h"

#include "check/ProgramCheck.h"
#include "check/ProgramLine.h"
#include "check/TwoSettingsProgram.h"
#include "settings/ShopSettings.h"
#include "util/CText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace torvelix {

// The program's reading and the lines written into each setting.
using namespace twosettings;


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
    two.dowelTop = shop.dowelHeight;
    return two;
}

std::string SlideInstruction(double slide, const TwoSettingsShop& shop, int boards)
{
    if (boards > 1)
        return CFormat("Slide the boards %.3f in toward the table's foot, their edges against the pins, until the "
                       "drilled holes sit over the dowels at Y %.3f.",
                       slide, shop.dowelY);
    return CFormat("Slide the board %.3f in toward the table's foot, its edge against the pins, until the drilled "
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
        out = setting == 1 ? CFormat("[Setting 1 of 2. Then: %s]", plan.instruction.c_str())
                           : CFormat("[Setting 2 of 2: %s]", plan.instruction.c_str());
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

// The nearest a cut of setting 2 comes to a hole's centre, in the board's first position;
// overDowel: of the cuts that do not pass over the dowel's top with the headroom.
double nearestToHoles(const TwoSettingsPlan& plan, const TwoSettingsShop& shop, bool overDowel)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const TableMove& move : CuttingMoves(plan.programs[1], shop.clearance, plan.slide))
        for (const TwoSettingsHole& hole : plan.holes) {
            const int axis = hole.head == 0 ? AX : AU;
            const int height = hole.head == 0 ? AZ : AW;
            if (move.to[height] >= shop.clearance - kHeightTolerance)
                continue;
            if (overDowel
                && std::min(move.from[height], move.to[height])
                       >= shop.dowelTop + kDowelHeadroom - kHeightTolerance)
                continue;
            nearest = std::min(nearest, distanceToSegment({hole.x, hole.y}, {move.from[axis], move.from[AY]},
                                                          {move.to[axis], move.to[AY]}));
        }
    return nearest;
}

} // namespace

TwoSettingsPlan PlanTwoSettings(std::string_view program, const TwoSettingsShop& shop, double boardLength,
                                const TwoSettingsAccept& accept)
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
    for (Piece& piece : p.pieces)
        if (piece.lo > piece.hi)
            piece.lo = piece.hi = plan.boardStart; // a piece without a move along Y
    // A cut that reaches past the table's far end and back to where no slide that brings
    // its far end onto the table keeps it on (the outline cutout's return pass along the
    // riser housings, from the far end to the foot) fits neither setting as one: its
    // return pass is parted at the corner nearest where the steps' own cuts part, so the
    // part on the table in the first position is setting 1's. A cut that fits one setting
    // is never parted so.
    {
        double least = 0.0; // the least slide that brings every far cut onto the table
        for (const Piece& piece : p.pieces)
            if (piece.hi > shop.tableMaxY + tol)
                least = std::max(least, piece.hi - shop.tableMaxY);
        auto fitsNone = [&](const Piece& piece) {
            return piece.hi > shop.tableMaxY + tol && piece.lo < shop.tableMinY + least - tol;
        };
        double stepsPart = shop.tableMaxY;
        for (const Piece& piece : p.pieces)
            if (piece.hi > shop.tableMaxY + tol && !fitsNone(piece))
                stepsPart = std::min(stepsPart, piece.lo);
        for (size_t i = 0; i < p.pieces.size(); ++i)
            if (fitsNone(p.pieces[i]))
                partReturnPass(p, i, shop.tableMaxY + tol, stepsPart, shop.clearance);
    }
    for (Piece& piece : p.pieces) {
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
        plan.refusal = CFormat("The dowel at Y %.3f (shop.ini DOWELS A) is off the table (Y %.3f to %.3f).",
                               shop.dowelY, shop.tableMinY, shop.tableMaxY);
        return plan;
    }
    if (slideLow <= 0.0 || std::ceil(slideLow * 1000.0 - 1e-6) / 1000.0 > slideHigh + 1e-9) {
        // The most board of these steps two settings cut: its far end no farther past the
        // table's end than the slide this one allows, nor more board past the table's end
        // than the shop supports.
        const double largest = std::min(boardLength - (slideLow - std::max(slideHigh, 0.0)),
                                        holds + shop.largestOverhang);
        plan.refusal = CFormat("This stringer needs %.3f in of board, more than two settings of this table cut: its "
                               "cuts past the table's end need a slide of at least %.3f in, and a slide of more than "
                               "%.3f in leaves other cuts or the dowel hole off the table. Two settings of this table "
                               "cut at most %.3f in of board of these steps.",
                               boardLength, slideLow, std::max(slideHigh, 0.0), largest);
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
    auto place = [&](double slide, bool checkDowel, double* nearCut, bool overDowel) {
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
        plan.overDowel = overDowel;
        plan.instruction = SlideInstruction(slide, shop, static_cast<int>(plan.holes.size()));
        if (overDowel)
            plan.instruction += plan.holes.size() > 1
                ? CFormat(" The dowels stand no higher than %.3f in: setting 2 cuts over them.", shop.dowelTop)
                : CFormat(" The dowel stands no higher than %.3f in: setting 2 cuts over it.", shop.dowelTop);
        // The holes follow the last routed cut of setting 1 that cuts with the work
        // offsets the holes are placed by, with every head that drills.
        int holesAfter = -1;
        for (size_t i = 0; i < p.pieces.size(); ++i) {
            const Piece& piece = p.pieces[i];
            if (piece.setting != 1 || !piece.down || piece.drill || piece.parted)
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
        // The dowel stands in the hole while setting 2 cuts: no cut of it comes near, or
        // over a short dowel none below its top and the headroom.
        const double nearest = nearestToHoles(plan, shop, overDowel);
        if (nearCut)
            *nearCut = std::min(*nearCut, nearest);
        return nearest >= shop.dowelKeepClear;
    };
    // Where setting 2 begins: its first cut off the table in the first position (the
    // passes kept back to hold a waste piece are not the split).
    plan.splitY = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < p.pieces.size(); ++i)
        if (natural[i] == 2)
            plan.splitY = std::min(plan.splitY, p.pieces[i].lo);
    double nearCut = std::numeric_limits<double>::infinity();
    bool placedAnywhere = false;
    std::string rejected; // why accept refused the last plan it judged
    // Each judgement plays both settings through the cut simulation: a handful of slides
    // is judged, not every eighth of the range (a plan refused that often is refused for
    // a reason no other slide is likely to mend).
    constexpr int kMostJudged = 8;
    int judgedCount = 0;
    auto search = [&](bool overDowel) {
        return std::find_if(candidates.begin(), candidates.end(), [&](double candidate) {
            if (judgedCount >= kMostJudged)
                return true;
            if (!place(candidate, false, nullptr, overDowel))
                return false;
            placedAnywhere = true;
            if (!place(candidate, true, &nearCut, overDowel))
                return false;
            if (!accept)
                return true;
            ++judgedCount;
            rejected = accept(plan);
            return rejected.empty();
        });
    };
    // A slide whose setting 2 keeps clear of the dowel first; then, for a dowel short
    // enough, one whose setting 2 cuts over it (a housing that setting 2 routes holds the
    // hole): its top is below every cut there.
    auto found = search(false);
    if (found == candidates.end() && placedAnywhere && shop.dowelTop > 0.0)
        found = search(true);
    if (found != candidates.end() && !rejected.empty())
        found = candidates.end(); // the most judged, none taken
    if (found == candidates.end()) {
        plan.holes.clear();
        plan.programs[0].clear();
        plan.programs[1].clear();
        if (!rejected.empty()) {
            plan.refusal = rejected;
            return plan;
        }
        if (placedAnywhere) {
            plan.refusal = CFormat("Setting 2 would cut within %.3f in of the dowel at Y %.3f with every slide that "
                                   "puts the hole in the waste or a housing: set the dowel elsewhere (shop.ini "
                                   "DOWELS)%s.",
                                   nearCut, shop.dowelY,
                                   shop.dowelTop > 0.0 ? ""
                                                       : ", or give the height of a dowel short enough for setting 2 "
                                                         "to cut over it (shop.ini DOWELHEIGHT)");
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
            would = CFormat(" (X%.3f does, with a slide of %.3f in)", xWord, slide);
        }
        plan.refusal = CFormat("The dowel hole at X%.3f across the board (shop.ini DOWELS X), over the dowel at Y "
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
        // The most board: what the table holds above the fixture and what the shop
        // supports past its far end.
        plan.refusal = CFormat("This stringer needs %.3f in of board: in two settings %.3f in of it stand past the "
                               "table's end, more than the %.3f in the shop supports (shop.ini OVERHANG). Two "
                               "settings of this table cut at most %.3f in of board.",
                               boardLength, overhang, shop.largestOverhang, holds + shop.largestOverhang);
        return plan;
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
