#include "shared/PageSession.h"
#include "check/CutSimulator.h"
#include "check/SimPolygons.h"
#include "shared/PageCheck.h"
#include "shared/PageStairMeasure.h"
#include "shared/PageStock.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/open/OpenStringer.h"
#include "support/ExampleShop.h"
#include "support/RandomPageJob.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

sim::Paths Units(const SimRegion& region)
{
    sim::Paths paths;
    for (const SimRing& ring : region) {
        sim::Path path;
        for (const SimPoint& p : ring)
            path.push_back(sim::unitPoint(p.x, p.y));
        paths.push_back(std::move(path));
    }
    return paths;
}

// What lies in one region and not the other, shrunk by two of the polygons' units
// (0.00002 in): nothing is left of it when the two differ only where the polygon library
// rounded a crossing of edges to its unit in one and not the other.
ClipperLib::Paths Beyond(const sim::Paths& a, const sim::Paths& b)
{
    ClipperLib::Paths shrunk;
    ClipperLib::ClipperOffset offset;
    offset.AddPaths(sim::subtract(a, b), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.Execute(shrunk, -2.0);
    return shrunk;
}

// The two regions cover the same points, but for slivers thinner than four units
// (0.00004 in, a 25th of the chords' tolerance), and the same area within areaTolerance.
void ExpectSameRegion(const SimRegion& a, const SimRegion& b, const std::string& what, double areaTolerance)
{
    const sim::Paths ua = Units(a);
    const sim::Paths ub = Units(b);
    EXPECT_NEAR(sim::area(ua), sim::area(ub), areaTolerance) << what;
    EXPECT_LT(sim::area(sim::subtract(ua, ub)), std::max(1e-4, areaTolerance)) << what;
    EXPECT_LT(sim::area(sim::subtract(ub, ua)), std::max(1e-4, areaTolerance)) << what;
    EXPECT_TRUE(Beyond(ua, ub).empty()) << what << ": the first reaches outside the second";
    EXPECT_TRUE(Beyond(ub, ua).empty()) << what << ": the second reaches outside the first";
}

// A box pair of 100 rises on the BOTH SIDES fixture: its housings, 400 paths at one
// depth, swept board by board come out as the same finished boards, depth by depth, as
// all of them swept together over both boards. (Not to the unit: where a housing runs
// off a board, the library rounds the crossings of its edges a unit apart in the two.)
// The box page with a pair of 100 rises of 7.375 on a run of 10.25 on the BOTH SIDES
// fixture of the example shop, read as the window reads its fields.
struct BoxPair100 {
    TempDir dir;
    PageSession session;
    test::RecordingOperator op;
    BoxPageController page{session, op};
    bool ready = false;

    BoxPair100()
    {
        ready = test::ReadExampleShop(dir, session);
        session.setup.tableH = 2000.0f; // a table the 100-rise stringer fits
        session.recorder.setFile(dir / "sdraw.tmp");
        page.activate();
        PageFields& f = page.fields();
        f.select(FieldId::StringerType, 0);
        page.listChanged(FieldId::StringerType);
        f.select(FieldId::Fixture, 2);
        page.listChanged(FieldId::Fixture);
        f.setText(FieldId::Rises, "100");
        f.setText(FieldId::RiseHeight, "7.375");
        f.setText(FieldId::RoughCut, "10.25");
        page.ReadLengths();
    }
};

// The two simulations of one program finish the same boards: the same depths, each
// covering the same points (but for the library's rounding), areas and volumes within
// areaTolerance and volumeTolerance, the same stringers and findings.
void ExpectSameFinish(const SimulationResult& a, const SimulationResult& b, double areaTolerance,
                      double volumeTolerance)
{
    ASSERT_FALSE(a.boards.empty());
    ASSERT_EQ(b.boards.size(), a.boards.size());
    for (size_t k = 0; k < a.boards.size(); ++k) {
        const FinishedBoard& t = a.boards[k];
        const FinishedBoard& s = b.boards[k];
        const std::string board = "board " + std::to_string(k);
        ASSERT_EQ(s.depths.size(), t.depths.size()) << board;
        for (size_t d = 0; d < t.depths.size(); ++d) {
            EXPECT_EQ(s.depths[d].depth, t.depths[d].depth) << board;
            EXPECT_NEAR(s.depths[d].area, t.depths[d].area, areaTolerance) << board;
            ExpectSameRegion(t.depths[d].region, s.depths[d].region, board + " depth " + std::to_string(d),
                             areaTolerance);
        }
        ExpectSameRegion(t.through, s.through, board + " through", areaTolerance);
        EXPECT_NEAR(s.cutThroughArea, t.cutThroughArea, areaTolerance) << board;
        EXPECT_NEAR(s.removedVolume, t.removedVolume, volumeTolerance) << board;
    }
    ASSERT_EQ(b.stringers.size(), a.stringers.size());
    for (size_t k = 0; k < a.stringers.size(); ++k) {
        EXPECT_EQ(b.stringers[k].closed, a.stringers[k].closed);
        ExpectSameRegion(a.stringers[k].outline, b.stringers[k].outline, "stringer " + std::to_string(k),
                         areaTolerance);
    }
    ASSERT_EQ(b.findings.size(), a.findings.size());
    for (size_t k = 0; k < a.findings.size(); ++k)
        EXPECT_EQ(b.findings[k].message, a.findings[k].message);
    EXPECT_EQ(b.errors, a.errors);
    EXPECT_EQ(b.warnings, a.warnings);
}

// Both boards of the 100-rise pair cut: the housings and the outline, through.
void ExpectBothBoardsCut(const SimulationResult& result)
{
    ASSERT_EQ(result.boards.size(), 2u);
    for (const FinishedBoard& board : result.boards) {
        EXPECT_GE(board.depths.size(), 2u) << "the housings and the outline";
        EXPECT_GT(board.cutThroughArea, 0.0);
    }
}

TEST(BoardSweep, A100RiseBoxPairFinishesAsWhenEveryPathIsSweptTogether)
{
    BoxPair100 pair;
    ASSERT_TRUE(pair.ready);
    PageSession& session = pair.session;
    BoxPageController& page = pair.page;
    const std::optional<std::string> program = GenerateIntoMemory(session.writer, [&](const fs::path& file) {
        return bool(GenerateBoxSingleStep(session, page.job(), {.file = file}));
    });
    ASSERT_TRUE(program);
    const CutStock stock = PageStock(session, session.recorder, page.job().material, page.job().fixture);
    ASSERT_EQ(stock.boards.size(), 2u);
    const CheckedProgram checked = CheckProgramMoves(*program, SessionCheckShop(session));

    // Each level swept whole, on each board or over both.
    sim::CutSimulator togetherRun(checked, stock);
    togetherRun.sweepPathByPathFrom(std::numeric_limits<size_t>::max());
    togetherRun.sweepBoardByBoardFrom(std::numeric_limits<size_t>::max());
    const SimulationResult together = togetherRun.run();
    sim::CutSimulator byBoardRun(checked, stock);
    byBoardRun.sweepPathByPathFrom(std::numeric_limits<size_t>::max());
    byBoardRun.sweepBoardByBoardFrom(1);
    const SimulationResult byBoard = byBoardRun.run();
    ExpectBothBoardsCut(together);
    ExpectSameFinish(together, byBoard, 1e-9, 1e-9);
}

// The same pair with its housings, 200 paths on each board, cut from the paths swept one
// by one: the same finished boards as each board's level swept whole, and the same stair
// measured on them. The regions differ only where the library rounded a crossing of
// edges to its unit in one and not the other, and in how rings that touch at a point are
// told apart: areas within 0.01 in² (a unit, 0.00001 in, along 1,000 in of the 12,000 in
// of edges each board's housings have).
TEST(BoardSweep, A100RiseBoxPairCutPathByPathFinishesAsWhenSweptWhole)
{
    BoxPair100 pair;
    ASSERT_TRUE(pair.ready);
    PageSession& session = pair.session;
    BoxPageController& page = pair.page;
    page.Recompute(); // the frames the stair is measured in
    const std::optional<std::string> program = GenerateIntoMemory(session.writer, [&](const fs::path& file) {
        return bool(GenerateBoxSingleStep(session, page.job(), {.file = file}));
    });
    ASSERT_TRUE(program);
    const CutStock stock = PageStock(session, session.recorder, page.job().material, page.job().fixture);
    ASSERT_EQ(stock.boards.size(), 2u);
    const CheckedProgram checked = CheckProgramMoves(*program, SessionCheckShop(session));

    sim::CutSimulator wholeRun(checked, stock);
    wholeRun.sweepPathByPathFrom(std::numeric_limits<size_t>::max());
    SimulationResult whole = wholeRun.run();
    EXPECT_EQ(wholeRun.levelsCutPathByPath(), 0u);
    sim::CutSimulator partsRun(checked, stock);
    SimulationResult parts = partsRun.run();
    EXPECT_EQ(partsRun.levelsCutPathByPath(), 2u) << "the housings on each board";
    ExpectBothBoardsCut(whole);
    // Each depth's area times the wood above it, at most the board's thickness.
    ExpectSameFinish(whole, parts, 0.01, 0.01 * stock.boards[0].thickness * whole.boards[0].depths.size());
    // Every level cut so, the outline's through cuts too (what they reach is kept for the
    // shallower depths and the stringers).
    sim::CutSimulator everyRun(checked, stock);
    everyRun.sweepPathByPathFrom(1);
    const SimulationResult every = everyRun.run();
    EXPECT_EQ(everyRun.levelsCutPathByPath(), 4u) << "the housings and the outline on each board";
    ExpectSameFinish(whole, every, 0.01, 0.01 * stock.boards[0].thickness * whole.boards[0].depths.size());
    // The stair measured on each: every step the same to a ten-thousandth.
    session.simulation = std::move(whole);
    MeasureSessionStair(session, page.jobStairDesign(), page.job());
    ASSERT_TRUE(session.simulation->stair);
    const StairMeasure wholeStair = *session.simulation->stair;
    session.simulation = std::move(parts);
    MeasureSessionStair(session, page.jobStairDesign(), page.job());
    ASSERT_TRUE(session.simulation->stair);
    const StairMeasure& partsStair = *session.simulation->stair;
    ASSERT_EQ(partsStair.steps.size(), 100u);
    ASSERT_EQ(wholeStair.steps.size(), partsStair.steps.size());
    const auto expectSame = [](double parted, double swept, size_t step, const char* what) {
        if (std::isnan(swept)) // not measured (the first step's run): neither
            EXPECT_TRUE(std::isnan(parted)) << "step " << step << " " << what;
        else
            EXPECT_NEAR(parted, swept, 1e-4) << "step " << step << " " << what;
    };
    for (size_t k = 0; k < partsStair.steps.size(); ++k) {
        expectSame(partsStair.steps[k].rise, wholeStair.steps[k].rise, k + 1, "rise");
        expectSame(partsStair.steps[k].run, wholeStair.steps[k].run, k + 1, "run");
    }
}

// Small stringers of both kinds, single and in pairs, with every level cut from its paths
// swept one by one (the way is kept for levels of many paths; here it is made to take
// every level, through cuts that end the program among them): the same finished boards
// as every level swept whole.
TEST(BoardSweep, EveryLevelCutPathByPathFinishesAsWhenSweptWhole)
{
    struct Case {
        const char* what;
        int kind; // 0 open, 1 box
        int rises;
        int stringerType;
        int fixture;
    };
    const Case cases[] = {
        {"open RIGHT", 0, 12, 2, 0},
        {"open BOTH", 0, 6, 0, 2},
        {"box RIGHT", 1, 14, 2, 0},
        {"box BOTH", 1, 8, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        PageSession session;
        ASSERT_TRUE(test::ReadExampleShop(dir, session));
        session.recorder.setFile(dir / "sdraw.tmp");
        test::RecordingOperator op;
        std::unique_ptr<StairPageController> page = test::MakeStairPage(c.kind, session, op);
        page->activate();
        PageFields& f = page->fields();
        f.select(FieldId::StringerType, c.stringerType);
        page->listChanged(FieldId::StringerType);
        f.select(FieldId::Fixture, c.fixture);
        page->listChanged(FieldId::Fixture);
        f.setText(FieldId::Rises, std::to_string(c.rises));
        f.setText(FieldId::RiseHeight, "7.375");
        f.setText(FieldId::RoughCut, "10.250");
        page->ReadLengths();
        page->Recompute();
        const std::optional<std::string> program = GenerateIntoMemory(session.writer, [&](const fs::path& file) {
            return bool(c.kind == 0 ? GenerateOpenStringer(session, page->job(), {.file = file})
                                    : GenerateBoxSingleStep(session, page->job(), {.file = file}));
        });
        ASSERT_TRUE(program);
        const CutStock stock = PageStock(session, session.recorder, page->job().material, page->job().fixture);
        const CheckedProgram checked = CheckProgramMoves(*program, SessionCheckShop(session));
        sim::CutSimulator wholeRun(checked, stock);
        wholeRun.sweepPathByPathFrom(std::numeric_limits<size_t>::max());
        const SimulationResult whole = wholeRun.run();
        sim::CutSimulator partsRun(checked, stock);
        partsRun.sweepPathByPathFrom(1);
        const SimulationResult parts = partsRun.run();
        EXPECT_EQ(wholeRun.levelsCutPathByPath(), 0u);
        EXPECT_GT(partsRun.levelsCutPathByPath(), 0u);
        double through = 0.0;
        size_t depths = 0;
        for (const FinishedBoard& board : whole.boards) {
            through += board.cutThroughArea;
            depths = std::max(depths, board.depths.size());
        }
        EXPECT_GT(through, 0.0) << "the stringer's outline cut";
        // Each depth's area times the wood above it, at most the board's thickness.
        ExpectSameFinish(whole, parts, 1e-3, 1e-3 * stock.boards.front().thickness * static_cast<double>(depths));
    }
}

// A board cut in three by two cut-offs through it, one depth, the program's last: cut
// from its paths swept one by one, what that depth reaches is kept as the board's
// through cuts, as when swept whole (a 0.5-in bit across a board 10 wide and 40 long).
TEST(BoardSweep, ThroughCutsAtTheLastDepthCutPathByPathFinishAsWhenSweptWhole)
{
    std::string program = "[Box Stringer - Outline Cutout]\nG92.1 X0.000 Y0.000 Z0.000 W0.000 U0.000\nG90\nT1\nM3\nF100\n";
    for (const char* y : {"15.000", "30.000"})
        program += std::string("G0 X9.000 Y") + y + " Z2.000\nG1 Z0.000\nG1 X21.000\nG0 Z2.000\n";
    program += "M5\nG53ZW\n";
    CheckShop shop;
    shop.maxX = 60.0;
    shop.maxY = 100.0;
    shop.tools.boxRoute = 1;
    shop.radii.boxRoute = 0.25;
    CutStock stock;
    StockBoard board;
    board.x = 10.0;
    board.y = 10.0;
    board.width = 10.0;
    board.length = 40.0;
    board.thickness = 1.5;
    board.head = CheckHead::None;
    stock.boards.push_back(board);
    const CheckedProgram checked = CheckProgramMoves(program, shop);
    sim::CutSimulator wholeRun(checked, stock);
    wholeRun.sweepPathByPathFrom(std::numeric_limits<size_t>::max());
    const SimulationResult whole = wholeRun.run();
    sim::CutSimulator partsRun(checked, stock);
    partsRun.sweepPathByPathFrom(1);
    const SimulationResult parts = partsRun.run();
    EXPECT_EQ(partsRun.levelsCutPathByPath(), 1u);
    ASSERT_EQ(whole.boards.size(), 1u);
    ASSERT_EQ(whole.boards[0].depths.size(), 1u);
    // Two cuts 10 long and 0.5 wide across the board.
    EXPECT_NEAR(whole.boards[0].cutThroughArea, 2 * 10.0 * 0.5, 1e-3);
    ExpectSameFinish(whole, parts, 1e-6, 1e-6 * board.thickness);
}

// The same pair recomputed as the page does: every step of both boards measured, each
// rise the 7.375 typed, the program and its boards without a fault (a probe that missed
// an edge of the finished board would find a line out of place).
TEST(BoardSweep, A100RiseBoxPairMeasuresEveryStepOfItsStair)
{
    BoxPair100 pair;
    ASSERT_TRUE(pair.ready);
    pair.page.Recompute();
    ASSERT_TRUE(pair.session.check);
    ASSERT_TRUE(pair.session.simulation);
    EXPECT_EQ(pair.session.check->errors, 0);
    ASSERT_TRUE(pair.session.simulation->stair);
    const StairMeasure& stair = *pair.session.simulation->stair;
    ASSERT_EQ(stair.steps.size(), 100u);
    for (size_t k = 1; k < stair.steps.size(); ++k) {
        const StairStepMeasure& step = stair.steps[k];
        EXPECT_EQ(step.step, static_cast<int>(k) + 1);
        EXPECT_NEAR(step.expectedRise, 7.375, 1e-6) << "step " << step.step;
        EXPECT_NEAR(step.rise, 7.375, 0.001) << "step " << step.step; // NaN (not measured) fails
    }
    EXPECT_LE(stair.largestDifference, 0.001);
}

} // namespace
} // namespace torvelix
