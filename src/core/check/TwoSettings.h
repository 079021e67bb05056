#pragma once
// A stringer longer than the table holds above its fixture, cut in two settings of one
// board with a registered slide.
//
// Setting 1 cuts every cut that lies on the table with the board in its first position,
// and drills two registration holes into the board. The operator then slides the board
// toward the table's foot by the slide distance, until the two holes sit over two dowels
// standing in the table at known table positions (shop.ini DOWELS), and setting 2 cuts
// the rest with its work offset moved by the slide.
//
// Why dowels in drilled holes: the table knows no position along Y but its fixtures'
// stop, which holds the board's foot end; after the slide that end hangs past the
// table's foot, so nothing on the table touches it. Pins stand at the table's edge where
// the program keeps the stringer clear of them, not where the board could be pushed onto
// them, and the board's far end is rough stock of unknown length. Holes drilled by
// setting 1 are where setting 1 says they are, to the machine's own accuracy, and two
// dowels a known distance apart fix both the slide and the board's angle: a slide that
// is not registered this way leaves a step in the outline at the split.
//
// The program is split at its cuts, never inside one: a cut runs from the heads standing
// at clearance to the heads back at clearance (a housing, a drilled hole, a cut-off, a
// pass of the miter cut), and a cut that runs on at depth from one step into the next is
// parted only where a step begins, its second part entered again by a plunge at the
// point where the first part stopped. Every line that is not a move (framing, tool
// changes, spindles, feed rates) stands in both settings as it stands in the program, so
// each setting is a complete program of the same dialect.
//
// Setting 1 cuts only what lies on the table in the board's first position; the cut-off
// at the board's far end cannot, so the stringer is never freed from its board before
// the slide: the board slides as one piece.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct ShopSettings;

// What the split needs of the shop.
struct TwoSettingsShop {
    double tableMinY = 0.0;     // the table's foot (table Y)
    double tableMaxY = 50.0;    // its far end (table Y)
    double clearance = 2.0;     // the heads' travel height above the table
    double dowelX = 0.75;       // across the board: the X word of the holes (inches from the fixture's edge)
    double dowelY[2] = {3.0, 15.0}; // table Y of the two dowels
    double largestOverhang = 180.0; // the most board the shop supports beyond either end of the table
    double dowelRadius = 0.25;  // the dowels' (and the holes') radius
    // The finished stringer each head's board gives, as the cut simulation of the
    // one-setting program found it (rings in table X and Y, read even-odd), and that
    // board's rectangle; unknown: the holes are judged by StringerOutline.
    struct Simulated {
        std::vector<std::vector<std::array<double, 2>>> rings;
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0; // the board
    };
    std::optional<Simulated> simulated[2]; // [0] the Z head's board, [1] the W head's
    // How close a cut of setting 2 may come to a dowel's centre: the dowel's radius, the
    // largest bit's and a sixteenth.
    double dowelKeepClear = 0.25 + 0.25 + 0.0625;
};

// The dowels and the overhang of shop.ini, on the table of setup.ini, at the clearance of
// stringer.ini.
TwoSettingsShop MakeTwoSettingsShop(const ShopSettings& shop, double tableMinY, double tableMaxY, double clearance,
                                    double largestBitRadius);

struct TwoSettingsPlan {
    bool needed = false;       // the program leaves the table: it needs two settings
    std::string refusal;       // why it cannot be cut in two settings; empty when it can
    double slide = 0.0;        // how far the board moves toward the table's foot, inches
    double splitY = 0.0;       // table Y (first position) where setting 2's cuts begin
    double boardStart = 0.0;   // table Y of the board's foot in the first position
    std::string programs[2];   // the two settings' programs, each complete
    std::string instruction;   // what the operator does between the settings

    bool ok() const { return needed && refusal.empty(); }
};

// The stringer's outline one head cuts, in table X and Y of the board's first position:
// the through cuts (the head at the table, Z or W 0) joined end to end into one path that
// enters the board across its fixture edge and leaves it there again, closed outside the
// board; of several such paths the one enclosing the most. Empty when the program cuts no
// such path (a box stringer's housings and cut-offs free no outline from the board).
// head: 0 for X and Z, 1 for U and W; sign: +1 when the head's X words grow into the
// board, -1 when they fall.
std::vector<std::array<double, 2>> StringerOutline(std::string_view program, double clearance, int head, double sign);

// Whether point (table X, Y) lies in the waste: outside outline and at least margin from
// every edge of it, and across the board no farther from the fixture's edge (offsetX,
// sign as above) than the outline reaches, less margin.
bool InWaste(const std::vector<std::array<double, 2>>& outline, double x, double y, double margin, double offsetX,
             double sign);

// The same of a simulated stringer: outside its rings and at least margin from each, and
// on its board at least margin from the board's edges.
bool InWaste(const TwoSettingsShop::Simulated& stringer, double x, double y, double margin);

// Plans the two settings of program (a page's program in the controller's dialect, any
// line ends). boardLength is the board the stringer needs from its foot. When every move
// of the program lies on the table, the plan is not needed and holds no programs.
TwoSettingsPlan PlanTwoSettings(std::string_view program, const TwoSettingsShop& shop, double boardLength);

// "Slide the board 120.000 in toward the table's foot until the drilled holes sit over
// the dowels at Y 3.000 and 15.000."
std::string SlideInstruction(double slide, const TwoSettingsShop& shop);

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
