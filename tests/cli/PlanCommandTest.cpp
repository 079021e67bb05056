#include "batch/BatchJobFile.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace torvelix {
namespace {

using test::Cli;
using test::TempDir;
namespace fs = std::filesystem;

const fs::path kShop = TORVELIX_EXAMPLES_DIR "/shop";

// The example shop with its job file, and shop.ini stocking only 12 and 16 ft boards.
void exampleShop(const TempDir& dir)
{
    test::CopyShop(kShop, dir);
    // copy_file throws if the target is already there, so this relies on CopyShop not bringing a
    // jobs.csv of its own.
    fs::copy_file(kShop / "jobs.csv", dir / "jobs.csv");
    dir.write("shop.ini", "BOARDSTOCK=L12,16\r\n");
}

TEST(PlanCommand, WritesThePlannedFileAndItsLists)
{
    TempDir dir;
    exampleShop(dir);
    const test::CliRun run = Cli({"--dir", dir.path().string(), "plan", (dir / "jobs.csv").string(), "--pull-list",
                                  (dir / "pull.csv").string(), "--cut-list", (dir / "cut.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // By hand: box pairs 96.684 + 34.313 + 1 = 131.997 in: two 12 ft boards; miter pair
    // and RH 125.5 + 46.183 = 171.683 in: two 16s (168 < 171.683 < 190, the reach).
    EXPECT_NE(run.out.find("Layout 1: 2 x 12 ft 2X12 SYP STRINGER, 2 stringers"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Layout 2: 2 x 16 ft 2X12 SYP STRINGER, 2 stringers"), std::string::npos) << run.out;
    // 2 x 12 ft + 2 x 16 ft = 24 + 32 = 56 ft.
    EXPECT_NE(run.out.find("Total: 4 boards, 56 ft"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(optimal)"), std::string::npos) << run.out;
    BatchStore planned;
    ASSERT_EQ(ReadJobFile(dir / "jobs_Planned.csv", planned).result, 1);
    // The store counts layouts from 0, so layout(0) is the printed Layout 1. Its second record is
    // checked to show that the board length reaches more than the first.
    EXPECT_FLOAT_EQ(planned.layout(0)[1].boardLength, 12.0f);
    EXPECT_FLOAT_EQ(planned.layout(1)[0].boardLength, 16.0f);
    // Board Feet holds the length of one board, 12, not the 24 ft that the two add up to.
    EXPECT_EQ(dir.read("pull.csv"), "Material,Board Feet,Count\r\n2X12 SYP STRINGER,12,2\r\n2X12 SYP STRINGER,16,2\r\n");
    // 10 x 12 + 5 1/2 = 125.5 in. The marks are the Unicode prime and double prime, not ASCII
    // quotes.
    EXPECT_NE(dir.read("cut.csv").find("CEDAR-4-MAIN,CEDAR BUILD,PAIR,10\u2032 5 1/2\u2033,125.500,"),
              std::string::npos);
}

TEST(PlanCommand, TheBatchRunsEveryPlannedLayout)
{
    TempDir dir;
    exampleShop(dir);
    ASSERT_EQ(Cli({"--dir", dir.path().string(), "plan", (dir / "jobs.csv").string()}).status, 0);
    // Both layouts run from the same planned file, so the second run reads it as the first one
    // left it.
    for (int layout : {1, 2}) {
        const fs::path program = dir / ("layout" + std::to_string(layout) + ".tap");
        const test::CliRun run = Cli({"--dir", dir.path().string(), "batch", (dir / "jobs_Planned.csv").string(),
                                      "--layout", std::to_string(layout), "-o", program.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        // The load line carries the planned board.
        EXPECT_NE(dir.read(program.filename().string()).find(layout == 1 ? "[Load 12.000 Foot Material]"
                                                                          : "[Load 16.000 Foot Material]"),
                  std::string::npos);
    }
}

TEST(PlanCommand, BoardsGivenOnTheLineAndJson)
{
    TempDir dir;
    exampleShop(dir);
    // --boards takes the place of the 12 and 16 ft stock in shop.ini: four 16 ft boards make 64
    // ft, where the shop's own stock gave 56.
    const test::CliRun run = Cli({"--dir", dir.path().string(), "plan", (dir / "jobs.csv").string(), "--boards", "16",
                                  "-o", (dir / "p.csv").string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["feet"], 64.0);
    EXPECT_EQ(json["boards"], 4);
    // The hand figure of 96.684 in is 8 ft and 0.684 in; 0.684 x 16 = 10.9, which rounds to 11/16.
    EXPECT_EQ(json["layouts"][0]["stringers"][0]["lengthText"], "8\u2032 0 11/16\u2033");
    EXPECT_EQ(json["written"], (dir / "p.csv").string());
    EXPECT_TRUE(fs::exists(dir / "p.csv"));
}

TEST(PlanCommand, ARefusedPlanWritesNothing)
{
    TempDir dir;
    exampleShop(dir);
    // The longest board offered is 10 ft, or 120 in, too short for the 125.5 in stringer.
    const test::CliRun run =
        Cli({"--dir", dir.path().string(), "plan", (dir / "jobs.csv").string(), "--boards", "8,10"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Layout 2, stringer 1 (CEDAR-4-MAIN): 125.500 in with its space is longer than the "
                           "longest board"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "jobs_Planned.csv"));

    // No job file, a board length that is not a number, and a misspelt option. The first list
    // spells out its type so that the others can be plain braces.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"plan"}, {"plan", "jobs.csv", "--boards", "10,x"}, {"plan", "jobs.csv", "--bords", "10"}})
        EXPECT_EQ(Cli(words).status, 2);
}

} // namespace
} // namespace torvelix
