#pragma once
// A stringer longer than the table holds above its fixture, cut in two settings of one
// board with a registered slide.
//
// Setting 1 cuts every cut that lies on the table with the board in its first position,
// and drills one registration hole through each board. The operator then slides the
// board toward the table's foot by the slide distance, its fixture edge along the pins,
// until the hole sits over the dowel standing in the table at a known table position
// (shop.ini DOWELS), and setting 2 cuts the rest with its work offset moved by the slide.
//
// Why one dowel and the pins: the pins stand in a row along the fixture's column, and
// the board's fixture edge lies against them in both positions, so they already fix the
// board across the table and its angle as long as that edge stays straight where it
// touches them (no setting 1 cut runs along it). Only the slide along the table needs a
// reference, and the table knows none but its fixtures' stop, which holds the board's
// foot end: after the slide that end hangs past the table's foot. A hole drilled by
// setting 1 is where setting 1 says, to the machine's own accuracy; one dowel in it fixes
// the slide. A slide that is not registered this way leaves a step in the outline at the
// split.
//
// Where the hole may go: it goes through the board, so only where the board is not
// stringer, or where a part of the stair covers it. Each kind has one of the two in the
// stretch of board that lies on the table in both positions:
// - an open or miter rise stringer: the waste piece beside a step (between a tread, a
//   riser and the board's far edge). Setting 1 would cut that piece loose, and a hole in
//   a loose piece registers nothing, so the through passes that would free it are kept
//   for setting 2: the piece stays joined to the board (by the skin of the earlier
//   passes) until the board is registered, and setting 2 frees it with the dowel in it;
// - a box or open rise stringer, which is the board's whole width between its cut-offs:
//   the floor of a housing that setting 1 routes (or setting 2, over a dowel short enough
//   to stand below the floor: shop.ini DOWELHEIGHT), where the tread (or riser) covers the
//   hole, as the screw holes the housings take already go through them.
// Both are read off the cut simulation of the one-setting program (the waste pieces and
// the housing floors of its finished board), so a plan is made only where the boards are
// known, and the plan is proven by the simulation afterwards (TwoSettingsProof.h).
//
// The program is split at its cuts, never inside one: a cut runs from the heads standing
// at clearance to the heads back at clearance (a housing, a drilled hole, a cut-off, a
// pass of the miter cut), and a cut that runs on at depth from one step into the next is
// parted only where a step's own cut begins (the rapids beside the board that lead to it
// stay with the step before), its second part entered again by a plunge at the point
// where the first part stopped. Every line that is not a move (framing, tool
// changes, spindles, feed rates) stands in both settings as it stands in the program, so
// each setting is a complete program of the same dialect.
//
// Setting 1 cuts only what lies on the table in the board's first position; the cut-off
// at the board's far end cannot, so the stringer is never freed from its board before
// the slide: the board slides as one piece.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct ShopSettings;

using TwoSettingsRings = std::vector<std::vector<std::array<double, 2>>>; // rings in table X, Y, read even-odd

// What the split needs of the shop.
struct TwoSettingsShop {
    double tableMinY = 0.0;     // the table's foot (table Y)
    double tableMaxY = 50.0;    // its far end (table Y)
    double clearance = 2.0;     // the heads' travel height above the table
    double dowelX = 9.0;        // across the board: the X word of the hole (inches from the fixture's edge)
    double dowelY = 12.0;       // table Y of the dowel (each board of a pair has its own, at the same Y)
    double largestOverhang = 180.0; // the most board the shop supports beyond either end of the table
    double dowelRadius = 0.25;  // the dowel's (and the hole's) radius
    // The finished board each head's board gives, as the cut simulation of the
    // one-setting program found it: its waste pieces (the board outside the stringer and
    // its through cuts, each piece its rings) and its housing floors (cut below the
    // board's top, above its skin: one region a depth), and the board's rectangle.
    struct Simulated {
        std::vector<TwoSettingsRings> waste;
        std::vector<TwoSettingsRings> floors;
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0; // the board
    };
    std::optional<Simulated> simulated[2]; // [0] the Z head's board, [1] the W head's
    // How close a cut of setting 2 may come to the dowel's centre: the dowel's radius, the
    // largest bit's and a sixteenth.
    double dowelKeepClear = 0.25 + 0.25 + 0.0625;
    // How far the dowel stands up into the hole from the surface the board lies on; 0:
    // as high as the board. Setting 2 may cut over a dowel that short, kDowelHeadroom
    // above its top, where no slide keeps its cuts clear of it.
    double dowelTop = 0.0;
};

// How far above the dowel's top a cut of setting 2 that passes over it stays.
inline constexpr double kDowelHeadroom = 0.125;

// The dowel and the overhang of shop.ini, on the table of setup.ini, at the clearance of
// stringer.ini.
TwoSettingsShop MakeTwoSettingsShop(const ShopSettings& shop, double tableMinY, double tableMaxY, double clearance,
                                    double largestBitRadius);

// One registration hole, in table X and Y of the board's first position.
struct TwoSettingsHole {
    int head = 0;          // 0 the Z head's board, 1 the W head's
    double x = 0.0;
    double y = 0.0;
    double diameter = 0.5; // the dowel's
    bool inWaste = false;  // in a waste piece (else in a housing's floor)
    double wasteLo = 0.0, wasteHi = 0.0; // that piece's extent along the table
};

struct TwoSettingsPlan {
    bool needed = false;       // the program leaves the table: it needs two settings
    std::string refusal;       // why it cannot be cut in two settings; empty when it can
    double slide = 0.0;        // how far the board moves toward the table's foot, inches
    double splitY = 0.0;       // table Y (first position) where setting 2's cuts begin
    double boardStart = 0.0;   // table Y of the board's foot in the first position
    std::string programs[2];   // the two settings' programs, each complete
    std::string instruction;   // what the operator does between the settings
    std::vector<TwoSettingsHole> holes; // one a board
    int keptForSetting2 = 0;   // through passes on the table kept for setting 2 to hold a hole's waste
    bool overDowel = false;    // setting 2 cuts over the (short) dowel

    bool ok() const { return needed && refusal.empty(); }
};

// The waste piece of stringer that holds the disc of radius margin around (x, y) with
// margin to spare (its index), or -1; and whether a housing floor holds it.
int WastePieceAt(const TwoSettingsShop::Simulated& stringer, double x, double y, double margin);
bool InHousingFloor(const TwoSettingsShop::Simulated& stringer, double x, double y, double margin);

// Plans the two settings of program (a page's program in the controller's dialect, any
// line ends). boardLength is the board the stringer needs from its foot. When every move
// of the program lies on the table, the plan is not needed and holds no programs.
// accept, where given, judges each plan the search finds, slide by slide (the shortest
// first): the reason it is refused, or empty when it is taken; a plan all of whose slides
// it refuses is refused with the last reason.
using TwoSettingsAccept = std::function<std::string(const TwoSettingsPlan&)>;
TwoSettingsPlan PlanTwoSettings(std::string_view program, const TwoSettingsShop& shop, double boardLength,
                                const TwoSettingsAccept& accept = {});

// "Slide the board 120.000 in toward the table's foot, its edge against the pins, until
// the drilled hole sits over the dowel at Y 24.000." (boards 2: a pair, a hole and a
// dowel each.)
std::string SlideInstruction(double slide, const TwoSettingsShop& shop, int boards = 1);

// One move of a program in table coordinates, for comparing programs: where the heads
// stood before it and after it (X, U, Y, Z, W; absent coordinates repeat the last).
struct TableMove {
    double from[5] = {};
    double to[5] = {};
    auto operator<=>(const TableMove&) const = default;
};

// The moves of a program that cut, in table coordinates: those that begin and end below
// the clearance (a plunge from the clearance only enters a cut that the next move
// makes), in program order; shiftY is added to every table Y (the slide, to put setting
// 2's moves back onto the board's first position).
std::vector<TableMove> CuttingMoves(std::string_view program, double clearance, double shiftY);

// Whether setting 1 and setting 2 moved back by the slide cut together exactly the cuts
// of the one-setting program (each move within 0.0005 in, in any order).
bool SameCutsAsOneSetting(std::string_view program, const TwoSettingsPlan& plan, double clearance);

} // namespace torvelix
