/*
 * Checks how stringers are packed onto boards, from the bare search up to the plan of a whole job
 * file and its cut list. The packing search is tried on cases worked by hand and on random jobs,
 * where the small ones are compared with a brute-force search written here. The plan tests share
 * one path: the example shop is read into a temporary folder and session, a job file is written
 * and read into a store, and the store is planned. A plan then ends as offered, or is held back by
 * a refusal (a record that cannot be placed) or a fault (found in the planned layout). The stock
 * lines of the shop file and the feet-and-inches text are tested by themselves.
 */
#include "shared/PageSession.h"
#include "batch/BoardPlan.h"
#include "batch/CutList.h"
#include "settings/ShopFile.h"
#include "support/ExampleShop.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>

namespace torvelix {
namespace {

using test::TempDir;

// Boards of the given feet on a table that reaches reach inches, priced by their feet.
std::vector<BoardChoice> boards(std::vector<double> feet, double reach = 190.0)
{
    // Capacity is the shorter of the board and the table's reach: a 10 ft board holds 120 in,
    // while a 16 ft board (192 in) is held to the default 190. With that reach an 18 or 20 ft
    // board holds no more than a 16 and costs more.
    std::vector<BoardChoice> choices;
    for (double f : feet)
        choices.push_back({f, std::min(12.0 * f, reach), f});
    return choices;
}

// Items are written as material group, length and whether it is a pair. Since a board costs its
// feet, the cheapest packing is also the one of fewest feet. In the pair and single case, 125.5 +
// 46.183 = 171.683 in needs 16 ft boards, two of them 32 ft; apart they would take two 12s and a
// 10, 34 ft. The case of one 20 raises the reach to 240, because at 190 the two 110 in stringers
// (220 in) could not share a board.
TEST(BoardPacking, SmallCasesHaveTheirKnownBest)
{
    const std::vector<BoardChoice> stock = boards({10, 12, 14, 16});
    struct Case {
        const char* what;
        std::vector<PackItem> items;
        // One list of boards per material, indexed by an item's group; the case of two materials
        // therefore passes the stock twice.
        std::vector<std::vector<BoardChoice>> choices;
        // Counts both boards of a pair: a 100 in pair on 10 ft boards is 20 ft, 2 boards and 1
        // layout.
        double feet;
        int boards;
        int layouts;
        // Positions in items, not a count: {0} says the first item is refused.
        std::vector<int> refused;
    } cases[] = {
        {"one stringer takes the shortest board that holds it", {{0, 100.0, false}}, {stock}, 10, 1, 1, {}},
        {"a stringer over 10 ft takes a 12", {{0, 130.0, false}}, {stock}, 12, 1, 1, {}},
        {"exactly a 10 ft board", {{0, 120.0, false}}, {stock}, 10, 1, 1, {}},
        {"two short ones share a 12 (not two 10s)", {{0, 70.0, false}, {0, 70.0, false}}, {stock}, 12, 1, 1, {}},
        {"a pair takes two boards", {{0, 100.0, true}}, {stock}, 20, 2, 1, {}},
        {"two pairs of 60 share two 10s", {{0, 60.0, true}, {0, 60.0, true}}, {stock}, 20, 2, 1, {}},
        {"a pair and a single share the pair's boards when that is shorter",
         {{0, 125.5, true}, {0, 46.183, false}}, {boards({10, 12, 14, 16, 18, 20})}, 32, 2, 1, {}},
        {"a pair and a single apart when that is shorter", {{0, 100.0, true}, {0, 100.0, false}}, {stock}, 30, 3, 2,
         {}},
        {"materials never share: two 10s, not one 12", {{0, 70.0, false}, {1, 70.0, false}}, {stock, stock}, 20, 2, 2,
         {}},
        {"three of 60 on one 16 (180 in), not two 10s", {{0, 60.0, false}, {0, 60.0, false}, {0, 60.0, false}},
         {boards({10, 16})}, 16, 1, 1, {}},
        {"as few feet, then fewer boards: one 20 before two 10s", {{0, 110.0, false}, {0, 110.0, false}},
         {boards({10, 20}, 240.0)}, 20, 1, 1, {}},
        {"the table's reach caps a board: a 16 ft board holds 190 in on a 190 in reach",
         {{0, 191.0, false}, {0, 50.0, false}}, {stock}, 10, 1, 1, {0}},
        {"longer than every board: refused, the rest planned", {{0, 200.0, false}, {0, 90.0, false}}, {stock}, 10, 1,
         1, {0}},
    };
    for (const Case& c : cases) {
        const PackResult result = PackBoards(c.items, c.choices);
        EXPECT_DOUBLE_EQ(result.feet, c.feet) << c.what;
        EXPECT_EQ(result.boards, c.boards) << c.what;
        EXPECT_EQ(result.layouts.size(), static_cast<size_t>(c.layouts)) << c.what;
        EXPECT_EQ(result.refused, c.refused) << c.what;
        // Holds for the cases with a refusal too: the result is still the best for the items that
        // could be placed.
        EXPECT_TRUE(result.optimal) << c.what;
    }
}

// The cheapest packing by trying every way to split the items into layouts (every set
// partition), each layout on its cheapest board.
std::pair<double, int> exhaustiveBest(const std::vector<PackItem>& items,
                                      const std::vector<std::vector<BoardChoice>>& choices)
{
    const size_t n = items.size();
    // The layout number given to each item; together the numbers describe one way to split the
    // items.
    std::vector<int> block(n, 0);
    double bestCost = std::numeric_limits<double>::infinity();
    int bestBoards = 0;
    // Items before i are already placed, in layouts 0 to blocks - 1. A number is opened by the
    // item that takes it, so no layout is empty when the costs are added up, and group is set
    // before it is used as an index.
    std::function<void(size_t, int)> walk = [&](size_t i, int blocks) {
        if (i == n) {
            double cost = 0.0;
            int count = 0;
            for (int b = 0; b < blocks; ++b) {
                double load = 0.0;
                bool pair = false;
                int group = -1;
                for (size_t k = 0; k < n; ++k)
                    if (block[k] == b) {
                        // Leaves the whole split, not just this layout: one mixed layout makes it
                        // invalid whatever the others cost.
                        if (group >= 0 && items[k].group != group)
                            return; // materials never share a layout
                        group = items[k].group;
                        load += items[k].length;
                        pair = pair || items[k].pair;
                    }
                double cheapest = std::numeric_limits<double>::infinity();
                // The smallest cost is sought rather than the shortest board. The 1e-6 lets a load
                // that equals the capacity pass in spite of rounding in the sum.
                for (const BoardChoice& c : choices[static_cast<size_t>(group)])
                    if (c.capacity + 1e-6 >= load)
                        cheapest = std::min(cheapest, c.cost);
                // No board of this material holds the load, so the split is dropped.
                if (!std::isfinite(cheapest))
                    return;
                // One pair makes the layout two boards, and singles beside it add none: a pair and
                // a single on a 16 ft board cost 32.
                cost += (pair ? 2 : 1) * cheapest;
                count += pair ? 2 : 1;
            }
            // Cost decides first, then the number of boards. The 1e-9 keeps rounding from passing
            // for a cheaper split, which would skip the comparison of boards.
            if (cost < bestCost - 1e-9 || (std::abs(cost - bestCost) <= 1e-9 && count < bestBoards)) {
                bestCost = cost;
                bestBoards = count;
            }
            return;
        }
        // An item joins a layout already open or opens the next one (b == blocks), never a later
        // number. So a split is tried once and not again under other numbers: three items give
        // 000, 001, 010, 011 and 012, 5 splits instead of 27.
        for (int b = 0; b <= blocks; ++b) {
            block[i] = b;
            walk(i + 1, std::max(blocks, b + 1));
        }
    };
    walk(0, 0);
    // The cost stays infinite when no split fits, as happens when one item is longer than its
    // boards. The caller passes jobs without refusals for that reason.
    return {bestCost, bestBoards};
}

// The two belong together: an item's group is an index into choices.
struct RandomJob {
    std::vector<PackItem> items;
    std::vector<std::vector<BoardChoice>> choices;
};

// The jobs depend on the order of the draws from the shared generator, so a draw added or moved
// here changes the jobs that follow.
RandomJob randomJob(std::mt19937& random, int count)
{
    RandomJob job;
    std::uniform_int_distribution<int> groups(1, 2);
    const int groupCount = groups(random);
    const std::vector<double> rack{8, 10, 12, 14, 16, 18};
    for (int g = 0; g < groupCount; ++g) {
        std::vector<double> feet;
        // A length is stocked with even odds, so the lists have gaps and the next longer board is
        // often not there.
        for (double f : rack)
            if (random() % 2 == 0)
                feet.push_back(f);
        // Without a board its items could have no layout, so a group that drew nothing gets a 16.
        if (feet.empty())
            feet.push_back(16);
        job.choices.push_back(boards(feet));
    }
    // Lengths from 20.000 to 200.000 in. Those over 190 exceed the reach, and a group whose
    // longest board is an 8 (96 in) refuses far more, so refusals are exercised as well.
    std::uniform_int_distribution<int> thousandths(20000, 200000);
    // Some three in ten are pairs. The values in braces are evaluated left to right, which fixes
    // the draws as group, length, pair.
    for (int i = 0; i < count; ++i)
        job.items.push_back({static_cast<int>(random() % static_cast<unsigned>(groupCount)),
                             thousandths(random) / 1000.0, random() % 10 < 3});
    return job;
}

// Every item placed once (or refused as longer than its group's longest board), no
// layout over its board, no board over the table, the cost never under the bound.
void expectSound(const RandomJob& job, const PackResult& result, const std::string& what)
{
    // Placed and refused items are counted in the same place, so the count of 1 asked for below
    // finds an item lost (0), placed twice, or both placed and refused (2).
    std::vector<int> seen(job.items.size(), 0);
    double cost = 0.0;
    for (const PackedLayout& layout : result.layouts) {
        // The layout's board is a position in its own group's list, so the group has to be looked
        // up first.
        const BoardChoice& board = job.choices[static_cast<size_t>(layout.group)][static_cast<size_t>(layout.board)];
        double load = 0.0;
        bool pair = false;
        for (int i : layout.items) {
            ++seen[static_cast<size_t>(i)];
            EXPECT_EQ(job.items[static_cast<size_t>(i)].group, layout.group) << what;
            load += job.items[static_cast<size_t>(i)].length;
            pair = pair || job.items[static_cast<size_t>(i)].pair;
        }
        EXPECT_LE(load, board.capacity + 1e-6) << what;
        // 190 is the default reach of boards(), which randomJob uses; a job built with another
        // reach would need another limit here.
        EXPECT_LE(board.capacity, 190.0) << what;
        // A layout with at least one pair is cut on two boards, and its cost below is doubled with
        // them.
        EXPECT_EQ(layout.boards, pair ? 2 : 1) << what;
        cost += layout.boards * board.cost;
    }
    // A refusal is right only if even the group's longest capacity is too short; an item of
    // exactly that length must have been placed.
    for (int i : result.refused) {
        ++seen[static_cast<size_t>(i)];
        double longest = 0.0;
        for (const BoardChoice& c : job.choices[static_cast<size_t>(job.items[static_cast<size_t>(i)].group)])
            longest = std::max(longest, c.capacity);
        EXPECT_GT(job.items[static_cast<size_t>(i)].length, longest) << what;
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1) << what << " item " << i;
    // The cost is added up again from the layouts, so a total that does not match its own layouts
    // is found.
    EXPECT_NEAR(result.cost, cost, 1e-6) << what;
    EXPECT_GE(result.cost, result.lengthBound - 1e-6) << what;
    EXPECT_GE(result.cost, result.bound - 1e-6) << what;
}

TEST(BoardPacking, RandomJobsAreSoundAndSmallOnesMatchAnExhaustiveSearch)
{
    // The fixed seed repeats the same jobs from run to run with the same standard library, so a
    // round named in a failure can be run again.
    std::mt19937 random(32);
    for (int round = 0; round < 300; ++round) {
        // Sizes go 1 to 9 and start over. Nine items have 21147 splits, still quick to try, and
        // the number grows steeply beyond that.
        const int count = 1 + round % 9;
        const RandomJob job = randomJob(random, count);
        const PackResult result = PackBoards(job.items, job.choices);
        const std::string what = "round " + std::to_string(round);
        expectSound(job, result, what);
        // With an item that fits no board the exhaustive search finds no valid split, so there is
        // no cost to compare. The soundness check above has already covered the refusal.
        if (!result.refused.empty())
            continue;
        const auto [bestCost, bestBoards] = exhaustiveBest(job.items, job.choices);
        EXPECT_TRUE(result.optimal) << what;
        EXPECT_NEAR(result.cost, bestCost, 1e-9) << what;
        // Equal cost is not enough: among packings of the same cost, the one of fewest boards is
        // expected.
        EXPECT_EQ(result.boards, bestBoards) << what;
    }
    // Too many items to try every split, so these are checked for soundness and against the
    // bounds, and nothing is asked about optimal.
    for (int count : {40, 120, 400}) {
        const RandomJob job = randomJob(random, count);
        expectSound(job, PackBoards(job.items, job.choices), "count " + std::to_string(count));
    }
}

// Rounding up keeps the text from being shorter than the piece. For 160.44 in, 2567.04 sixteenths
// become 2568: 13 ft take 2496, and the 72 left are 4 8/16 in, written 4 1/2. The carry must pass
// through inches and feet: 11.95 in is 191.2 sixteenths, up to 192, a full foot.
TEST(CutList, LengthsReadAsATapeMeasureRoundedUpToTheSixteenth)
{
    struct Case {
        double inches;
        const char* text;
    } cases[] = {
        {160.4375, "13\u2032 4 7/16\u2033"}, // exactly on the sixteenth
        {160.44, "13\u2032 4 1/2\u2033"},    // a hair over 7/16 rounds up to 8/16
        {4.9375, "0\u2032 4 15/16\u2033"},
        {4.94, "0\u2032 5\u2033"}, // over 15/16: the next inch
        {11.875, "0\u2032 11 7/8\u2033"},
        {11.9, "0\u2032 11 15/16\u2033"},
        {11.95, "1\u2032 0\u2033"}, // over 11 15/16: the next foot
        {12.0, "1\u2032 0\u2033"},
        {12.001, "1\u2032 0 1/16\u2033"},
        {0.0, "0\u2032 0\u2033"},
        {96.684f, "8\u2032 0 11/16\u2033"}, // a stored length (a float) as the job file holds it
        {34.313f, "2\u2032 10 3/8\u2033"},
        {125.5f, "10\u2032 5 1/2\u2033"},
        {240.0, "20\u2032 0\u2033"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeetInchesSixteenths(c.inches), c.text) << c.inches;
}

// The keyword and the letters before the values are read in either case, and a quoted material
// name comes back in upper case.
TEST(ShopFile, BoardStockLinesReadPerMaterial)
{
    ShopSettings shop;
    const SettingsRead read = ParseShopText("BOARDSTOCK=L10,12,16\r\n"
                                            "boardstock=n\"2x12 red oak\" l8,10.5,12 p4.25\r\n"
                                            "BOARDSTOCK=N\"POPLAR\" L0,12\r\n",
                                            shop);
    // A refused line does not fail the file: the read is still ok and the two good lines are kept.
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(shop.boardStock.size(), 2u);
    EXPECT_EQ(shop.boardStock[0].material, "");
    EXPECT_EQ(shop.boardStock[0].feet, (std::vector<float>{10, 12, 16}));
    EXPECT_EQ(shop.boardStock[1].material, "2X12 RED OAK");
    EXPECT_EQ(shop.boardStock[1].feet, (std::vector<float>{8, 10.5f, 12}));
    EXPECT_FLOAT_EQ(shop.boardStock[1].pricePerFoot, 4.25f);
    // A length of 0 ft is refused with its line, which is left out.
    ASSERT_EQ(read.refused.size(), 1u);
    // Lines count from 1, so this is the last of the three.
    EXPECT_EQ(read.refused[0].lineNumber, 3);

    // Writing the settings and reading them again must keep the half foot in 10.5 and the price;
    // the second material is compared because it has both.
    ShopSettings again;
    ASSERT_TRUE(ParseShopText(FormatShopFile(shop), again).ok);
    ASSERT_EQ(again.boardStock.size(), 2u);
    EXPECT_EQ(again.boardStock[1].feet, shop.boardStock[1].feet);
    EXPECT_FLOAT_EQ(again.boardStock[1].pricePerFoot, 4.25f);
}

// The example shop's job file: two box pairs, a miter-rise pair and a miter-rise RH.
constexpr const char* kExampleJob =
    "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom Cut,Top Cut Length,Bottom "
    "Cut Length,Stringer Length,Top Allowance,Bottom Allowance,Run Flag,Customer,Lot,SubDiv,Location,Additional "
    "Space,Notes 1,Notes 2\n"
    "MAPLE-12-BSMT,1,EAST,0,16.000,%s,7.375,10.250,8,POINTS,CSFWN,0.000,0.000,%s,0.000,0.000,%s,MAPLE "
    "HOMES,L-12,NORTHWOOD,BASEMENT,*,*,*\n"
    "MAPLE-12-MAIN,1,EAST,0,16.000,%s,7.500,10.000,3,FLUSH,STD/OPEN,0.000,2.500,34.313,0.000,0.000,1,MAPLE "
    "HOMES,L-12,NORTHWOOD,PORCH,1.000,*,*\n"
    "CEDAR-4-MAIN,%s,WEST,1,%s,PAIR,7.250,10.500,9,REG,STD,0.000,0.000,125.500,0.000,0.000,%s,CEDAR "
    "BUILD,L-4,RIVERSIDE,MAIN,*,OPEN RISE,*\n"
    "CEDAR-4-LOFT,%s,WEST,1,%s,RH,7.250,10.500,4,CUT,BN,3.500,0.000,46.183,0.000,0.000,%s,CEDAR "
    "BUILD,L-4,RIVERSIDE,LOFT,*,*,*\n";

// Fills the template's two MAPLE and two CEDAR records. The cedar layout, board and flag go into
// both CEDAR records, so those always move together; firstFlag touches the first record alone. In
// the cases below flag 1 is a stringer to run, 2 a finished one and 0 a skipped one.
std::string exampleJob(const char* firstType, const char* firstLength, const char* secondType,
                       const char* cedarLayout = "2", const char* cedarBoard = "16.000", const char* cedarFlag = "1",
                       const char* firstFlag = "1")
{
    // The arguments follow the template, not the parameter list: firstFlag comes third here though
    // it is the last parameter. They are all strings, so two of them swapped would still compile.
    return CFormat(kExampleJob, firstType, firstLength, firstFlag, secondType, cedarLayout, cedarBoard, cedarFlag,
                   cedarLayout, cedarBoard, cedarFlag);
}

// One layout as expected: its number counted from 1, the feet of one board, how many boards, the
// jobs in cutting-list order, and whether it was kept from the job file instead of planned.
struct PlannedShape {
    int layout;
    double feet;
    int boards;
    std::vector<std::string> jobs;
    bool kept;
};

TEST(BoardPlan, JobFilesPlanAsWorkedOutByHand)
{
    // Table 192 in from the fixture's Y of 2: 190 in reach. Stock 10 to 20 ft.
    struct Case {
        const char* what;
        std::string job;
        // Left empty, the plan uses the shop's stock; lengths given here take its place.
        std::vector<float> boards;
        std::vector<PlannedShape> layouts;
        // Feet of the newly planned boards: the case with a finished layout expects 24, without
        // the two 20s that layout keeps.
        double feet;
        // How the refusals begin. A case that has one expects no plan, so its layouts and feet are
        // not looked at.
        std::vector<std::string> refusedStart;
    } cases[] = {
        {"pairs: the box pairs (96.684 and 34.313 + 1) share two 12s; the miter pair and RH (125.5 + 46.183) two "
         "16s, not two 12s and a 10",
         exampleJob("PAIR", "96.684", "PAIR"),
         {},
         {{1, 12, 2, {"MAPLE-12-BSMT", "MAPLE-12-MAIN"}, false}, {2, 16, 2, {"CEDAR-4-MAIN", "CEDAR-4-LOFT"}, false}},
         56,
         {}},
        {"single boards: LH 96.684 and RH 35.313 on one 12 ft board",
         exampleJob("LH", "96.684", "RH"),
         {},
         {{1, 12, 1, {"MAPLE-12-BSMT", "MAPLE-12-MAIN"}, false}, {2, 16, 2, {"CEDAR-4-MAIN", "CEDAR-4-LOFT"}, false}},
         44,
         {}},
        {"only 16 ft boards given: each kind on two 16s",
         exampleJob("PAIR", "96.684", "PAIR"),
         {16},
         {{1, 16, 2, {"MAPLE-12-BSMT", "MAPLE-12-MAIN"}, false}, {2, 16, 2, {"CEDAR-4-MAIN", "CEDAR-4-LOFT"}, false}},
         64,
         {}},
        {"a finished layout keeps its number and its 20 ft boards; the box pairs are planned around it",
         exampleJob("PAIR", "96.684", "PAIR", "1", "20.000", "2"),
         {},
         {{1, 20, 2, {"CEDAR-4-MAIN", "CEDAR-4-LOFT"}, true}, {2, 12, 2, {"MAPLE-12-BSMT", "MAPLE-12-MAIN"}, false}},
         24,
         {}},
        {"a stringer longer than any board on the table is refused with its record",
         exampleJob("LH", "200.000", "RH"),
         {},
         {},
         0,
         {"Layout 1, stringer 1 (MAPLE-12-BSMT): 200.000 in"}},
        {"a record without its length is refused with its record",
         exampleJob("LH", "*", "RH"),
         {},
         {},
         0,
         {"Layout 1, stringer 1 (MAPLE-12-BSMT): it has no stringer length"}},
        {"a skipped stringer is planned on a board of its own: LH 96.684 on a 10, RH 35.313 on a 10",
         exampleJob("LH", "96.684", "RH", "2", "16.000", "1", "0"),
         {},
         {{1, 10, 1, {"MAPLE-12-BSMT"}, false},
          {2, 10, 1, {"MAPLE-12-MAIN"}, false},
          {3, 16, 2, {"CEDAR-4-MAIN", "CEDAR-4-LOFT"}, false}},
         52,
         {}},
    };
    for (const Case& c : cases) {
        // A folder and session per case, so no job file or setting carries over to the next.
        TempDir dir;
        PageSession session;
        ASSERT_TRUE(test::ReadExampleShop(dir, session));
        dir.write("job.csv", c.job);
        BatchStore store;
        ASSERT_NE(ReadJobFile(dir / "job.csv", store).result, 0) << c.what;
        BoardPlanOptions options;
        options.fixture = 0;
        options.boardFeet = c.boards;
        const BoardPlan plan = PlanJobBoards(session, store, options);
        if (!c.refusedStart.empty()) {
            ASSERT_EQ(plan.refused.size(), c.refusedStart.size()) << c.what;
            // rfind from position 0 can match only at the start, so 0 means the message begins
            // with the expected text; the rest of its wording is left open.
            for (size_t i = 0; i < c.refusedStart.size(); ++i)
                EXPECT_EQ(plan.refused[i].rfind(c.refusedStart[i], 0), 0u) << c.what << ": " << plan.refused[i];
            // One refused record holds back the whole plan, even though the other three could be
            // placed.
            EXPECT_FALSE(plan.offered()) << c.what;
            continue;
        }
        ASSERT_TRUE(plan.offered()) << c.what << (plan.faults.empty() ? "" : plan.faults[0]);
        EXPECT_TRUE(plan.optimal) << c.what;
        EXPECT_DOUBLE_EQ(plan.feet, c.feet) << c.what;
        ASSERT_EQ(plan.layouts.size(), c.layouts.size()) << c.what;
        for (size_t i = 0; i < c.layouts.size(); ++i) {
            const PlanLayout& got = plan.layouts[i];
            const PlannedShape& want = c.layouts[i];
            EXPECT_EQ(got.layout, want.layout) << c.what;
            EXPECT_DOUBLE_EQ(got.feet, want.feet) << c.what << " layout " << want.layout;
            EXPECT_EQ(got.boards, want.boards) << c.what << " layout " << want.layout;
            EXPECT_EQ(got.kept, want.kept) << c.what << " layout " << want.layout;
            // Compared as lists, so the order of the stringers within a layout counts as well as
            // which ones share it.
            std::vector<std::string> jobs;
            for (const BatchRecord& record : got.records)
                jobs.push_back(record.job);
            EXPECT_EQ(jobs, want.jobs) << c.what << " layout " << want.layout;
        }

        // The planned job file reads back with every record in its planned layout and
        // board, as the batch page reads job files.
        ASSERT_TRUE(WritePlannedJobFile(dir / "planned.csv", store, plan));
        BatchStore back;
        ASSERT_EQ(ReadJobFile(dir / "planned.csv", back).result, 1) << c.what;
        int records = 0;
        for (const PlannedShape& want : c.layouts) {
            // Layout numbers in the plan count from 1, the store's from 0.
            const std::vector<BatchRecord>& layout = back.layout(want.layout - 1);
            ASSERT_EQ(layout.size(), want.jobs.size()) << c.what;
            for (size_t k = 0; k < layout.size(); ++k) {
                EXPECT_EQ(layout[k].job, want.jobs[k]) << c.what;
                EXPECT_FLOAT_EQ(layout[k].boardLength, static_cast<float>(want.feet)) << c.what;
            }
            records += static_cast<int>(layout.size());
        }
        // The example job has four records, so finished and skipped stringers must be in the
        // planned file too, not just those newly planned.
        EXPECT_EQ(records, 4) << c.what;
    }
}

// Shows that packing by length alone does not make a plan: the stated lengths fit, and the fault
// comes from the program made for the layout.
TEST(BoardPlan, ALayoutThatWouldLeaveTheTableIsNeverOffered)
{
    // A 60 in table, the fixture at Y 2: a stringer whose record claims 40 in fits the
    // 58 in reach by its length, but its eight rises cut about 97 in along the table. The
    // check of its program finds it, and the plan is not offered.
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    session.setup.tableH = 60.0f;
    dir.write("job.csv", "MAPLE-12-BSMT,1,EAST,0,16.000,LH,7.375,10.250,8,POINTS,CSFWN,0.000,0.000,40.000,0.000,"
                         "0.000,1,MAPLE HOMES,L-12,NORTHWOOD,BASEMENT,*,*,*\n");
    BatchStore store;
    ASSERT_NE(ReadJobFile(dir / "job.csv", store).result, 0);
    BoardPlanOptions options;
    options.fixture = 0;
    // The 4 ft board holds 48 in, enough for the claimed 40, so the packing succeeds and the plan
    // gets as far as the program check.
    options.boardFeet = {4, 6};
    const BoardPlan plan = PlanJobBoards(session, store, options);
    // Refused must be empty here; otherwise the plan would be held back by the length and the
    // check would prove nothing.
    EXPECT_TRUE(plan.refused.empty());
    ASSERT_EQ(plan.faults.size(), 1u);
    EXPECT_EQ(plan.faults[0].rfind("Layout 1: the program check found", 0), 0u) << plan.faults[0];
    EXPECT_FALSE(plan.offered());
}

TEST(BoardPlan, StringersThatWouldBeCutOverEachOtherAreNeverOffered)
{
    // Two stringers of eight rises whose records claim 10 in each (stale lengths): the
    // plan puts both on one board, 10 in apart, and the second would be cut over the
    // first. The program checks clean on the table; its cut out of the board finds it.
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    // Begins at the comma after the job name, so the two records differ in nothing but the name
    // put before it.
    const std::string record = ",1,EAST,0,16.000,LH,7.375,10.250,8,POINTS,CSFWN,0.000,0.000,10.000,0.000,"
                               "0.000,1,MAPLE HOMES,L-12,NORTHWOOD,BASEMENT,*,*,*\n";
    dir.write("job.csv", "STALE-1" + record + "STALE-2" + record);
    BatchStore store;
    ASSERT_NE(ReadJobFile(dir / "job.csv", store).result, 0);
    BoardPlanOptions options;
    options.fixture = 0;
    // A 16 ft board has room for both claimed lengths (20 in) and also for the real cuts, which
    // end about 107 in along. Nothing runs off the table, and the overlap is the one fault left.
    options.boardFeet = {16};
    const BoardPlan plan = PlanJobBoards(session, store, options);
    EXPECT_TRUE(plan.refused.empty());
    ASSERT_EQ(plan.faults.size(), 1u);
    EXPECT_NE(plan.faults[0].find("overlap"), std::string::npos) << plan.faults[0];
    EXPECT_FALSE(plan.offered());
}

TEST(BoardPlan, AStringerTheBatchCannotCutIsNeverOffered)
{
    // A bottom cut that names no cut keeps the code 0: the batch generates nothing for it,
    // and a plan that leaves it off its board unnoticed is not offered.
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    dir.write("job.csv", "ODD-1,1,EAST,0,16.000,LH,7.375,10.250,8,POINTS,SWOOP,0.000,0.000,96.684,0.000,0.000,1,"
                         "C,L,S,X,*,*,*\n");
    BatchStore store;
    ASSERT_NE(ReadJobFile(dir / "job.csv", store).result, 0);
    // The odd record must have survived the reading; otherwise the plan would be empty and the
    // fault below would have another cause.
    ASSERT_EQ(store.recordCount(0), 1);
    const BoardPlan plan = PlanJobBoards(session, store, BoardPlanOptions{});
    ASSERT_EQ(plan.faults.size(), 1u);
    EXPECT_EQ(plan.faults[0], "Layout 1: 1 of its 1 stringers make no program.");
    EXPECT_FALSE(plan.offered());
}

TEST(CutList, CsvListsEachStringerAndTheWaste)
{
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    dir.write("job.csv", exampleJob("LH", "96.684", "RH"));
    BatchStore store;
    ASSERT_NE(ReadJobFile(dir / "job.csv", store).result, 0);
    // Default options, so the boards come from the shop's stock.
    const BoardPlan plan = PlanJobBoards(session, store, BoardPlanOptions{});
    ASSERT_TRUE(plan.offered());
    const CutSheet sheet = CutSheetOf(plan, "job_Planned.csv");
    // Counts boards, not layouts: the second layout holds a pair and so pulls two 16s. The box
    // stringers are single here and share one 12.
    EXPECT_EQ(PullListCsv(sheet), "Material,Board Feet,Count\r\n"
                                  "2X12 SYP STRINGER,12,1\r\n"
                                  "2X12 SYP STRINGER,16,2\r\n");
    // Two rows are looked for, not the whole text: a stringer's row with its length in both forms,
    // and the layout's waste row, which leaves the stringer columns empty and gives the percentage
    // of the 144 in board.
    const std::string cut = CutListCsv(sheet);
    // 144 in of board, 96.684 + 34.313 of stringers: 13.003 in of waste (9.0 %), the
    // inch after MAPLE-12-MAIN among it; up to the sixteenth 1' 1 1/16".
    EXPECT_NE(cut.find("1,2X12 SYP STRINGER,12 ft,1,MAPLE-12-BSMT,MAPLE HOMES,LH,8\u2032 0 11/16\u2033,96.684,\r\n"),
              std::string::npos)
        << cut;
    EXPECT_NE(cut.find("1,2X12 SYP STRINGER,12 ft,1,,,,,,1\u2032 1 1/16\u2033 (9.0%)\r\n"), std::string::npos) << cut;
}

} // namespace
} // namespace torvelix
