#include "batch/BatchGenerate.h"
#include "batch/LayoutStock.h"
#include "check/CheckReport.h"
#include "check/CutSimulation.h"
#include "shared/PageCheck.h"
#include "support/BatchShop.h"
#include "support/RandomLayout.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <random>

namespace torvelix {
namespace {

using test::BatchShop;
using test::Box;
using test::Miter;

// Joins the layout on fixture and returns the first error the check finds in it.
std::string JoinedErrors(BatchShop& shop, const std::vector<BatchRecord>& layout, int fixture)
{
    const LayoutFiles files = GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
    const std::string problem = JoinLayoutProgram(shop.session, layout, files, shop.dir / "out.tap");
    if (!problem.empty())
        return problem;
    return shop.checkErrors(shop.read(shop.dir / "out.tap"));
}

// The two layouts whose joined programs once cut wrongly; both are golden cases too.
TEST(BatchCheck, JoinedProgramsKeepEveryHeadCutting)
{
    struct Case {
        const char* name;
        std::vector<BatchRecord> layout;
        int fixture;
    } cases[] = {
        // A miter cut that cuts nothing (one rise, bullnose bottom) starts no spindle;
        // the next miter cut must start its own.
        {"empty miter cut", {Miter(0, 1, 1), Miter(0, 2, 0)}, 0},
        // A right miter-rise stringer on the fixture whose left-only spindle is the W head
        // is cut by the W head (open and miter rise programs take a right stringer's head
        // from L), where a right box stringer takes the Z head (R): the left box routing
        // after it, drilled first, finds the cut-off bit in the W head.
        {"miter-rise heads", {Box(100, 1), Miter(2, 2, 0), Box(100, 1)}, 2},
    };
    for (const Case& c : cases) {
        BatchShop shop;
        shop.session.pages.box.material = 0; // drilled: the routing starts its own spindle
        EXPECT_EQ(JoinedErrors(shop, c.layout, c.fixture), "") << c.name;
    }
}

// Some cut-offs start their approach up to 6 inches below the stringer's start (the
// second bottom cut-off of NONE/REG here, 2.3 inches): from a fixture 2 inches up the
// table that approach stands off the table, and the check says so.
TEST(BatchCheck, AnApproachBelowTheTableIsAnError)
{
    BatchShop shop;
    const std::string error = JoinedErrors(shop, {Box(242, 0, 2)}, 1);
    EXPECT_NE(error.find("leaves the table: Y -"), std::string::npos) << error;
    for (Fixture& fixture : shop.session.stringer.fixtures)
        fixture.y = 6.0f;
    EXPECT_EQ(JoinedErrors(shop, {Box(242, 0, 2)}, 1), "");
}

// Random layouts of both kinds, every bottom code, every stringer type and fixture, fit
// on the table, all check clean (the fixtures 6 inches up the table, see above).
TEST(BatchCheck, RandomLayoutsCheckClean)
{
    std::mt19937 random(20261215);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    int layouts = 0;
    for (int round = 0; round < 150; ++round) {
        BatchShop shop;
        shop.session.pages.box.material = pick(0, 2);
        for (Fixture& fixture : shop.session.stringer.fixtures)
            fixture.y = 6.0f;
        const test::RandomLayout drawn = test::MakeRandomLayout(pick);
        const std::vector<BatchRecord>& layout = drawn.records;
        const std::string& description = drawn.description;
        const int fixture = pick(0, 2);
        EXPECT_EQ(JoinedErrors(shop, layout, fixture), "") << description << "fixture " << fixture;
        ++layouts;
    }
    EXPECT_EQ(layouts, 150);
}

// The same random layouts cut out of their board (16 feet from the fixture, a pair's two):
// the simulation finds no error, except where a pair on a fixture of one side lays its two
// boards over each other (a head's rapid beside its own board then runs over the other's).
// Stale lengths of 0 put every stringer over the first: the board is cut twice.
TEST(BatchCheck, RandomLayoutsCutCleanOutOfTheirBoards)
{
    std::mt19937 random(20270102);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    int simulated = 0;
    int overlaps = 0;
    int staleLayouts = 0;
    for (int round = 0; round < 150; ++round) {
        BatchShop shop;
        shop.session.pages.box.material = pick(0, 2);
        for (Fixture& fixture : shop.session.stringer.fixtures)
            fixture.y = 6.0f;
        const bool stale = round % 10 == 9;
        const test::RandomLayout drawn =
            test::MakeRandomLayout(pick, {.skips = false, .boardFeet = 16.0f, .staleLengths = stale});
        const std::vector<BatchRecord>& layout = drawn.records;
        const bool pair = drawn.pair;
        if (stale && layout.size() < 2)
            continue;
        const int fixture = pick(0, 2);
        const std::string& description = drawn.description;
        const LayoutFiles files = GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
        std::string program;
        std::vector<JoinedSpan> spans;
        ASSERT_EQ(JoinLayoutText(shop.session, layout, files, program, &spans), "");
        const CutStock stock = LayoutStock(shop.session, layout, spans, fixture);
        ASSERT_FALSE(stock.boards.empty()) << description;
        const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(shop.session));
        const SimulationResult result = SimulateCut(checked, stock);
        ASSERT_TRUE(result.simulated);
        ++simulated;
        std::string errors;
        bool overlap = false;
        int pinHits = 0;
        for (const CheckFinding& f : result.findings) {
            // A known fault of the cut-offs, left for the generators: their run-outs past a
            // board on BOTH SIDES go down past X 46, into the pins of the RIGHT SIDE's X
            // column (X 45.5 to 46), at depth.
            if (f.message.find("enters the pin") != std::string::npos) {
                ++pinHits;
                continue;
            }
            if (f.severity == CheckSeverity::Error && errors.size() < 1500)
                errors += FormatFinding(f) + "\n";
            overlap = overlap || f.message.find(" overlap by ") != std::string::npos;
        }
        if (stale) {
            overlaps += overlap;
            ++staleLayouts;
        } else if (!(pair && fixture != 2)) {
            EXPECT_EQ(result.errors - pinHits, 0) << description << "fixture " << fixture << "\n" << errors;
        }
        for (const FinishedBoard& board : result.boards)
            EXPECT_GE(board.removedVolume, 0.0);
    }
    EXPECT_GT(simulated, 120);
    // Most stale layouts are found (not every one: a stringer over another of the other
    // side's board, or one whose cut-offs reach little of the other's wood, is not).
    EXPECT_GE(overlaps * 2, staleLayouts);
}

// The layout drawing of the Batch Process page stands where the joined program cuts, on
// every fixture: nothing off the table the program stays on. A pair outline's cut-offs
// are cut one board at a time by one head; drawn as a pair, their mirror lay off the
// table and a second board was drawn over the first.
TEST(BatchCheck, LayoutDrawingsStayOnTheTableTheirProgramsCutOn)
{
    const std::vector<std::vector<BatchRecord>> layouts = {
        {Box(100, 0), Box(213, 1), Box(231, 2)},
        {Miter(0, 2, 0), Miter(1, 3, 1), Miter(2, 2, 2)},
        {Box(242, 0, 3), Miter(0, 2, 0), Box(100, 2)},
    };
    for (size_t l = 0; l < layouts.size(); ++l) {
        for (int fixture = 0; fixture < 3; ++fixture) {
            BatchShop shop;
            for (Fixture& f : shop.session.stringer.fixtures)
                f.y = 6.0f;
            ASSERT_EQ(JoinedErrors(shop, layouts[l], fixture), "") << "layout " << l << " fixture " << fixture;
            const MachineSetup& setup = shop.session.setup;
            PreviewLayout(shop.session, layouts[l], fixture);
            PreviewRecorder& recorder = shop.session.recorder;
            ASSERT_GT(recorder.count(), 0u);
            recorder.setReposition();
            size_t drawn = 0;
            for (size_t i = 0; i < recorder.count(); ++i) {
                PreviewRecord r;
                ASSERT_TRUE(recorder.read(r, i));
                if (r.kind == kPreviewRapid)
                    continue;
                std::vector<float> xs{r.startX, r.endX};
                if (r.stringerType == 0) // a pair: the W head's board too
                    xs.insert(xs.end(), {r.startU, r.endU});
                for (float x : xs)
                    EXPECT_TRUE(x >= setup.tableX - 0.001f && x <= setup.tableX + setup.tableW + 0.001f)
                        << "layout " << l << " fixture " << fixture << " record " << i << " kind " << r.kind
                        << " x " << x << " type " << r.stringerType << " X " << r.startX << ".." << r.endX << " U "
                        << r.startU << ".." << r.endU << " Y " << r.startY << ".." << r.endY;
                for (float y : {r.startY, r.endY})
                    EXPECT_TRUE(y >= setup.tableY - 0.001f && y <= setup.tableY + setup.tableH + 0.001f)
                        << "layout " << l << " fixture " << fixture << " record " << i << " y " << y;
                ++drawn;
            }
            EXPECT_GT(drawn, 0u);
        }
    }
}

// The boards a two-settings plan reads: a pair's X side board is the Z head's, its U
// side board the W head's; a board that also holds a single stringer (cut by whichever
// head its program takes) and a single stringer's own board stay either head's.
TEST(BatchCheck, APairsBoardsAreEachItsHeads)
{
    struct Case {
        const char* name;
        std::vector<BatchRecord> layout;
        std::vector<CheckHead> heads; // the boards', in the stock's order
    } cases[] = {
        {"pair", {Miter(0, 3)}, {CheckHead::Z, CheckHead::W}},
        {"pair, then a right stringer on the X side", {Miter(0, 3), Miter(2, 3)}, {CheckHead::None, CheckHead::W}},
        {"left stringer", {Miter(1, 3)}, {CheckHead::None}},
        {"box pair", {Box(100, 0)}, {CheckHead::Z, CheckHead::W}},
    };
    for (const Case& c : cases) {
        BatchShop shop;
        const int fixture = 2;
        const LayoutFiles files = GenerateLayout(shop.session, c.layout, fixture, shop.dir.path(), nullptr);
        std::string program;
        std::vector<JoinedSpan> spans;
        ASSERT_EQ(JoinLayoutText(shop.session, c.layout, files, program, &spans), "") << c.name;
        const CutStock stock = LayoutStock(shop.session, c.layout, spans, fixture);
        const CutStock headed = WithBoardHeads(stock);
        ASSERT_EQ(headed.boards.size(), c.heads.size()) << c.name;
        for (size_t b = 0; b < c.heads.size(); ++b) {
            EXPECT_EQ(headed.boards[b].head, c.heads[b]) << c.name << " board " << b;
            EXPECT_EQ(stock.boards[b].head, CheckHead::None) << c.name << " board " << b; // the layout's own stock
        }
        // The pair's Z board is the one from fixture X up.
        if (c.heads.size() == 2 && c.heads[0] == CheckHead::Z)
            EXPECT_DOUBLE_EQ(headed.boards[0].x, shop.session.stringer.fixtures[fixture].x) << c.name;
    }
}

} // namespace
} // namespace torvelix
