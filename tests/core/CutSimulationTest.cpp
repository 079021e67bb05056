#include "check/CutSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace torvelix {
namespace {

// A box-routing program of the Z head with a 0.5-in bit (tool 1): lines 1 to 6 frame it,
// the moves follow from line 7, the end after them.
std::string Program(const std::vector<std::string>& moves)
{
    std::string text = "[Box Stringer - Outline Cutout]\nG92.1 X0.000 Y0.000 Z0.000 W0.000 U0.000\nG90\nT1\nM3\nF100\n";
    for (const std::string& move : moves)
        text += move + "\n";
    return text + "M5\nG53ZW\n";
}

CheckShop Shop()
{
    CheckShop shop;
    shop.maxX = 60.0;
    shop.maxY = 100.0;
    shop.tools.boxRoute = 1;
    shop.radii.boxRoute = 0.25;
    return shop;
}

// A board 10 in wide and 40 long at X 10, Y 10 on the table, 1.5 in thick.
CutStock Stock()
{
    CutStock stock;
    StockBoard board;
    board.x = 10.0;
    board.y = 10.0;
    board.width = 10.0;
    board.length = 40.0;
    board.thickness = 1.5;
    board.head = CheckHead::None;
    stock.boards.push_back(board);
    return stock;
}

struct Simulated {
    std::string program;
    CheckedProgram checked;
    SimulationResult result;
};

Simulated Simulate(const std::vector<std::string>& moves, const CutStock& stock)
{
    Simulated s;
    s.program = Program(moves);
    s.checked = CheckProgramMoves(s.program, Shop());
    s.result = SimulateCut(s.checked, stock);
    return s;
}

// Cut-offs across the board (from X 9 to X 21, outside both edges) at Y, through to Z 0.
std::vector<std::string> CutOff(const char* y, const char* toX = "21.000")
{
    return {std::string("G0 X9.000 Y") + y + " Z2.000", "G1 Z0.000", std::string("G1 X") + toX, "G0 Z2.000"};
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each program does one thing wrong; the simulation finds that, and only that, on its line.
TEST(CutSimulation, EachFaultIsFoundOnItsLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> moves;
        CutStock stock;
        CheckSeverity severity;
        int line;
        CheckHead head;
        const char* message;
    };
    CutStock pinned = Stock();
    pinned.pins.push_back({30.0, 20.0, 30.5, 20.5, 1.75});
    CutStock spaced = Stock();
    spaced.headDistance = 6.0;
    // Two stringers cut at the same place: a layout with stale lengths of 0.
    CutStock twice = Stock();
    twice.stringers = {{0, 7, 15, "A", {}, CheckHead::None}, {0, 15, 23, "B", {}, CheckHead::None}};
    const Case cases[] = {
        {"rapid through wood", {"G0 X5.000 Y20.000 Z1.000", "G0 X25.000"}, Stock(), CheckSeverity::Error, 8,
         CheckHead::Z, "The Z head rapids through standing wood at Z 1.000"},
        {"into the table", {"G0 X5.000 Y20.000 Z2.000", "G1 Z-0.050"}, Stock(), CheckSeverity::Error, 8,
         CheckHead::Z, "The Z head goes down to Z -0.050, 0.050 in below the table surface"},
        {"into a pin", {"G0 X25.000 Y20.250 Z2.000", "G1 Z1.000", "G1 X35.000"}, pinned, CheckSeverity::Error, 9,
         CheckHead::Z, "The Z head's bit enters the pin at X 30.500 Y 20.250 at Z 1.000"},
        {"heads too close", {"G0 X20.000 U30.000 Y5.000 Z2.000 W2.000", "G0 X27.000"}, spaced,
         CheckSeverity::Error, 8, CheckHead::Both, "The heads come within 3.000 in of each other (X 27.000, U 30.000)"},
        {"stringers overlapping", Join({CutOff("15.000"), CutOff("30.000"), CutOff("15.000"), CutOff("30.000")}),
         twice, CheckSeverity::Error, 16, CheckHead::Z, "The stringers A and B overlap by"},
        {"past the board's end", Join({CutOff("15.000"), CutOff("55.000")}), Stock(), CheckSeverity::Error, 12,
         CheckHead::Z, "The stringer on board 1 is cut beyond the end of its board (Y 10.000 to 50.000)"},
        {"an outline that does not close", Join({CutOff("15.000"), CutOff("30.000", "19.000")}), Stock(),
         CheckSeverity::Warning, 13, CheckHead::Z, "The stringer on board 1's through cuts do not close around it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Simulated s = Simulate(c.moves, c.stock);
        ASSERT_TRUE(s.result.simulated);
        EXPECT_EQ(s.checked.check.errors, 0);
        ASSERT_EQ(s.result.findings.size(), 1u);
        const CheckFinding& f = s.result.findings[0];
        EXPECT_EQ(f.severity, c.severity);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(f.head, c.head);
        EXPECT_EQ(f.message.rfind(c.message, 0), 0u) << f.message;
        EXPECT_EQ(f.text, c.moves[static_cast<size_t>(c.line - 7)]);
        EXPECT_EQ(s.result.errors, c.severity == CheckSeverity::Error ? 1 : 0);
    }
}

// The same moves without their fault find nothing: a rapid over a pocket the program cut
// before it, and the cut-offs that close.
TEST(CutSimulation, RapidOverWhatIsCutAlreadyIsFine)
{
    const Simulated s = Simulate({"G0 X12.000 Y20.000 Z2.000", "G1 Z1.000", "G1 X18.000", "G0 X12.000",
                                  "G0 Z2.000"},
                                 Stock());
    EXPECT_TRUE(s.result.findings.empty()) << s.result.findings[0].message;
    const Simulated closed = Simulate(Join({CutOff("15.000"), CutOff("30.000")}), Stock());
    EXPECT_TRUE(closed.result.findings.empty()) << closed.result.findings[0].message;
    ASSERT_EQ(closed.result.stringers.size(), 1u);
    EXPECT_TRUE(closed.result.stringers[0].closed);
    // The piece between the cut-offs: 10 wide from Y 15.25 to 29.75.
    EXPECT_NEAR(RegionArea(closed.result.stringers[0].outline), 10.0 * 14.5, 1e-6);
}

// A plunge, a pocket and a cut-off, by hand: the plunge a disc of r 0.25 half an inch deep,
// the pocket a slot 6 long (a rectangle 6 x 0.5 and two half discs) a quarter deep, the
// cut-off 10 x 0.5 through the 1.5-in board (its round ends lie off the board).
TEST(CutSimulation, RemovedVolumeAndCutThroughAreaAgainstTheirHandComputation)
{
    const Simulated s = Simulate({"G0 X15.000 Y20.000 Z2.000", "G1 Z1.000", "G0 Z2.000", "G0 X12.000 Y30.000",
                                  "G1 Z1.250", "G1 X18.000", "G0 Z2.000", "G0 X9.000 Y40.000", "G1 Z0.000",
                                  "G1 X21.000", "G0 Z2.000"},
                                 Stock());
    ASSERT_TRUE(s.result.simulated);
    const double disc = std::numbers::pi * 0.25 * 0.25; // 0.196350
    const double slot = 6.0 * 0.5 + disc;               // 3.196350
    const double through = 10.0 * 0.5;                  // 5.0
    const double volume = disc * 0.5 + slot * 0.25 + through * 1.5; // 8.397263
    // The circle in chords no farther than 0.0005 from it loses at most 0.0005 x its
    // circumference (1.571) of area a disc.
    EXPECT_NEAR(s.result.cutThroughArea, through, 1e-6);
    EXPECT_NEAR(s.result.removedVolume, volume, 0.002);
    ASSERT_EQ(s.result.boards.size(), 1u);
    const FinishedBoard& board = s.result.boards[0];
    ASSERT_EQ(board.depths.size(), 3u); // shallowest first
    EXPECT_NEAR(board.depths[0].depth, 1.25, 1e-9);
    EXPECT_NEAR(board.depths[0].area, slot, 0.001);
    EXPECT_NEAR(board.depths[1].depth, 1.0, 1e-9);
    EXPECT_NEAR(board.depths[1].area, disc, 0.001);
    EXPECT_NEAR(board.depths[2].depth, 0.0, 1e-9);
    EXPECT_NEAR(board.depths[2].area, through, 1e-6);
    EXPECT_TRUE(s.result.findings.empty()) << s.result.findings[0].message;
}

// Among many pins, listed in no order along the table, a move is asked about the pins
// near it in Y alone: the pin it meets is found (the first listed, when it meets two),
// one a hair beyond the bit's reach is not.
TEST(CutSimulation, AMoveMeetsThePinsNearItAmongMany)
{
    CutStock pinned = Stock();
    pinned.pins = {{30.0, 40.0, 30.5, 40.5, 1.75}, {30.0, 20.0, 30.5, 20.5, 1.75},
                   {26.0, 20.0, 26.5, 20.5, 1.75}, {28.0, 25.0, 28.5, 25.5, 1.75}};
    for (int k = 0; k < 40; ++k) // a row of pins far down the table
        pinned.pins.push_back({50.0, 60.0 + k, 50.5, 60.5 + k, 1.75});
    const auto across = [](const char* y) {
        return std::vector<std::string>{std::string("G0 X25.000 Y") + y + " Z2.000", "G1 Z1.000", "G1 X35.000",
                                        "G0 Z2.000"};
    };
    struct Case {
        const char* name;
        std::vector<std::string> moves;
        const char* message; // empty: no pin met
    };
    // The bit of r 0.25 reaches 0.248 (a graze of 0.002 left out) about its path.
    const Case cases[] = {
        {"two pins met", across("20.250"), "The Z head's bit enters the pin at X 30.500 Y 20.250 at Z 1.000"},
        {"0.200 from the pin", across("40.700"), "The Z head's bit enters the pin at X 30.500 Y 40.250 at Z 1.000"},
        {"0.300 from the pin", across("40.800"), ""},
        {"the pin above", across("25.700"), "The Z head's bit enters the pin at X 28.500 Y 25.250 at Z 1.000"},
        {"between the pins", across("23.000"), ""},
        {"along the row", {"G0 X50.250 Y59.000 Z2.000", "G1 Z1.000", "G1 Y98.750", "G0 Z2.000"},
         "The Z head's bit enters the pin at X 50.500 Y 60.250 at Z 1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Simulated s = Simulate(c.moves, pinned);
        if (*c.message == '\0') {
            EXPECT_TRUE(s.result.findings.empty()) << s.result.findings[0].message;
            continue;
        }
        ASSERT_EQ(s.result.findings.size(), 1u);
        EXPECT_EQ(s.result.findings[0].line, 9);
        EXPECT_EQ(s.result.findings[0].message.rfind(c.message, 0), 0u) << s.result.findings[0].message;
    }
}

// A cut-off in two passes along the same path: the deeper pass holds the shallower, so
// the board shows one through region and the volume of one cut through.
TEST(CutSimulation, PassesAlongTheSamePathCutOnce)
{
    const Simulated s = Simulate({"G0 X9.000 Y40.000 Z2.000", "G1 Z0.750", "G1 X21.000", "G0 Z2.000", "G0 X9.000",
                                  "G1 Z0.000", "G1 X21.000", "G0 Z2.000"},
                                 Stock());
    ASSERT_EQ(s.result.boards.size(), 1u);
    const FinishedBoard& board = s.result.boards[0];
    ASSERT_EQ(board.depths.size(), 1u);
    EXPECT_NEAR(board.depths[0].depth, 0.0, 1e-9);
    EXPECT_NEAR(board.cutThroughArea, 10.0 * 0.5, 1e-6);
    EXPECT_NEAR(board.removedVolume, 10.0 * 0.5 * 1.5, 1e-6);
    EXPECT_TRUE(s.result.findings.empty()) << s.result.findings[0].message;
}

// Five boards of widths 1 to 5 side by side, one cut-off through all: each board keeps
// its own share, in its own place of the result.
TEST(CutSimulation, EachBoardKeepsItsOwnCut)
{
    CutStock stock;
    const double xs[] = {2.0, 4.0, 7.0, 11.0, 16.0};
    for (int k = 0; k < 5; ++k) {
        StockBoard board;
        board.x = xs[k];
        board.y = 10.0;
        board.width = k + 1.0;
        board.length = 40.0;
        board.thickness = 1.5;
        board.head = CheckHead::None;
        stock.boards.push_back(board);
    }
    const Simulated s = Simulate({"G0 X1.000 Y20.000 Z2.000", "G1 Z0.000", "G1 X22.000", "G0 Z2.000"}, stock);
    ASSERT_EQ(s.result.boards.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.result.boards[k].stock.x, xs[k]);
        EXPECT_NEAR(s.result.boards[k].cutThroughArea, (k + 1.0) * 0.5, 1e-6);
        EXPECT_NEAR(s.result.boards[k].removedVolume, (k + 1.0) * 0.5 * 1.5, 1e-6);
    }
    EXPECT_NEAR(s.result.cutThroughArea, 15.0 * 0.5, 1e-6);
}

// Four stringers along one board, each between two cut-offs of its own with waste
// between them: each is the piece its own cuts leave, 10 wide and 6 - 0.5 long.
TEST(CutSimulation, EachStringerOfALayoutIsItsOwnPiece)
{
    CutStock stock = Stock();
    std::vector<std::vector<std::string>> cuts;
    const char* ends[][2] = {{"12.000", "18.000"}, {"20.000", "26.000"}, {"28.000", "34.000"}, {"36.000", "42.000"}};
    for (int k = 0; k < 4; ++k) {
        cuts.push_back(CutOff(ends[k][0]));
        cuts.push_back(CutOff(ends[k][1]));
        stock.stringers.push_back({0, 7 + 8 * k, 15 + 8 * k, "S" + std::to_string(k + 1), {}, CheckHead::None});
    }
    const Simulated s = Simulate(Join(cuts), stock);
    EXPECT_TRUE(s.result.findings.empty()) << s.result.findings[0].message;
    ASSERT_EQ(s.result.stringers.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const FinishedStringer& stringer = s.result.stringers[static_cast<size_t>(k)];
        EXPECT_EQ(stringer.name, "S" + std::to_string(k + 1));
        EXPECT_TRUE(stringer.closed);
        EXPECT_NEAR(RegionArea(stringer.outline), 10.0 * 5.5, 1e-6);
        double lowY = 1e9;
        for (const SimRing& ring : stringer.outline)
            for (const SimPoint& p : ring)
                lowY = std::min(lowY, p.y);
        EXPECT_NEAR(lowY, 12.25 + 8.0 * k, 1e-9);
    }
}

TEST(CutSimulation, NoBoardsNoSimulation)
{
    const Simulated s = Simulate({"G0 X5.000 Y20.000 Z1.000", "G0 X25.000"}, CutStock());
    EXPECT_FALSE(s.result.simulated);
    EXPECT_EQ(s.result.skippedReason, "No boards are known: the cut was not simulated.");
    EXPECT_TRUE(s.result.findings.empty());
}

} // namespace
} // namespace torvelix
