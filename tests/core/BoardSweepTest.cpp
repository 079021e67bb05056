#include "shared/PageSession.h"
#include "check/CutSimulator.h"
#include "check/SimPolygons.h"
#include "shared/PageCheck.h"
#include "shared/PageStock.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "support/ExampleShop.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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
// (0.00004 in, a 25th of the chords' tolerance), and the same area.
void ExpectSameRegion(const SimRegion& a, const SimRegion& b, const std::string& what)
{
    const sim::Paths ua = Units(a);
    const sim::Paths ub = Units(b);
    EXPECT_NEAR(sim::area(ua), sim::area(ub), 1e-9) << what;
    EXPECT_LT(sim::area(sim::subtract(ua, ub)), 1e-4) << what;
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
    CBoxPageController page{session, op};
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

TEST(BoardSweep, A100RiseBoxPairFinishesAsWhenEveryPathIsSweptTogether)
{
    BoxPair100 pair;
    ASSERT_TRUE(pair.ready);
    PageSession& session = pair.session;
    CBoxPageController& page = pair.page;
    const std::optional<std::string> program = GenerateIntoMemory(session.writer, [&](const fs::path& file) {
        return bool(GenerateBoxSingleStep(session, page.job(), {.file = file}));
    });
    ASSERT_TRUE(program);
    const CutStock stock = PageStock(session, session.recorder, page.job().material, page.job().fixture);
    ASSERT_EQ(stock.boards.size(), 2u);
    const CheckedProgram checked = CheckProgramMoves(*program, SessionCheckShop(session));

    sim::CutSimulator togetherRun(checked, stock);
    togetherRun.sweepBoardByBoardFrom(std::numeric_limits<size_t>::max());
    const SimulationResult together = togetherRun.run();
    sim::CutSimulator byBoardRun(checked, stock);
    byBoardRun.sweepBoardByBoardFrom(1);
    const SimulationResult byBoard = byBoardRun.run();

    ASSERT_EQ(together.boards.size(), 2u);
    ASSERT_EQ(byBoard.boards.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        const FinishedBoard& t = together.boards[b];
        const FinishedBoard& s = byBoard.boards[b];
        const std::string board = "board " + std::to_string(b);
        ASSERT_GE(t.depths.size(), 2u) << board << ": the housings and the outline";
        ASSERT_EQ(s.depths.size(), t.depths.size()) << board;
        for (size_t d = 0; d < t.depths.size(); ++d) {
            EXPECT_EQ(s.depths[d].depth, t.depths[d].depth) << board;
            EXPECT_NEAR(s.depths[d].area, t.depths[d].area, 1e-9) << board;
            ExpectSameRegion(t.depths[d].region, s.depths[d].region, board + " depth " + std::to_string(d));
        }
        ExpectSameRegion(t.through, s.through, board + " through");
        EXPECT_GT(t.cutThroughArea, 0.0) << board;
        EXPECT_NEAR(s.cutThroughArea, t.cutThroughArea, 1e-9) << board;
        EXPECT_NEAR(s.removedVolume, t.removedVolume, 1e-9) << board;
    }
    ASSERT_EQ(byBoard.stringers.size(), together.stringers.size());
    for (size_t k = 0; k < together.stringers.size(); ++k) {
        EXPECT_EQ(byBoard.stringers[k].closed, together.stringers[k].closed);
        ExpectSameRegion(together.stringers[k].outline, byBoard.stringers[k].outline, "stringer " + std::to_string(k));
    }
    ASSERT_EQ(byBoard.findings.size(), together.findings.size());
    for (size_t k = 0; k < together.findings.size(); ++k)
        EXPECT_EQ(byBoard.findings[k].message, together.findings[k].message);
    EXPECT_EQ(byBoard.errors, together.errors);
    EXPECT_EQ(byBoard.warnings, together.warnings);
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
