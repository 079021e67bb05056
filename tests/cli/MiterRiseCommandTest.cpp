#include "CommandLine.h"
#include "support/CliGolden.h"
#include "support/CliRun.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::Cli;
using test::CopyShop;
using test::TempDir;
using test::Words;

// Runs "miterrise" in a copy of a shop with options; the program written, or "".
CliRun RunMiterRise(const fs::path& shopDir, const std::vector<std::string>& options, const TempDir& out)
{
    std::vector<std::string> args = {"--dir", shopDir.string(), "miterrise"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-o", (out / "p.tap").string()});
    return Cli(args);
}

// Every golden miter-rise program comes out of the command line unchanged: the page's
// Run writes the miter cut and the stringer into the one file.
TEST(MiterRiseCommand, GoldenCasesThroughTheCommandLine)
{
    test::ExpectGoldenCasesThroughTheCommandLine("miterrise");
}

// The program depends on the final values only, not on the order they were entered in:
// a top width typed before "CUT" is chosen still counts, and the start Y moves the
// work offset.
TEST(MiterRiseCommand, TopWidthAndYPositionInAnyOrder)
{
    const fs::path shop = TORVELIX_EXAMPLES_DIR "/shop";
    TempDir first;
    TempDir second;
    const CliRun a = RunMiterRise(shop,
                                  {"--top-width", "5.25", "--y-position", "40", "--type", "RIGHT", "--fixture",
                                   "1", "--rises", "6", "--top-cut", "CUT"},
                                  first);
    const CliRun b = RunMiterRise(shop,
                                  {"--type", "RIGHT", "--top-cut", "CUT", "--fixture", "1", "--rises", "6",
                                   "--top-width", "5.25", "--y-position", "40"},
                                  second);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(first.read("p.tap"), second.read("p.tap"));
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(first.read("p.tap").find("G92.1 X46.000 Y40.000 "), std::string::npos);

    // Another width gives another top.
    TempDir third;
    const CliRun c = RunMiterRise(shop,
                                  {"--type", "RIGHT", "--fixture", "1", "--rises", "6", "--top-cut", "CUT",
                                   "--top-width", "3", "--y-position", "40"},
                                  third);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_NE(third.read("p.tap"), first.read("p.tap"));
}

TEST(MiterRiseCommand, RefusalsAndUsageErrors)
{
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string errStart;
    } cases[] = {
        {{"--rise", "abc"}, 1, "Rise Height: type inches as 7.375 or 7 3/8.\n"},
        {{"--run", "0"}, 1, "Rough Cut must be positive.\n"},
        {{"--top-cut", "CUT", "--top-width", "-2"}, 1, "Fixed Length for top run must be positive.\n"},
        {{"--bottom-cut", "OPEN"}, 2, "torvelix-cli: --bottom-cut takes one of REG, BULLNOSE, NONE, LONGCUT, not OPEN\n"},
        {{"--y-position", "far"}, 2, "torvelix-cli: --y-position takes a number, not far\n"},
    };
    for (const Case& c : cases) {
        TempDir out;
        const CliRun run = RunMiterRise(TORVELIX_EXAMPLES_DIR "/shop", c.options, out);
        EXPECT_EQ(run.status, c.status) << c.errStart;
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
        EXPECT_FALSE(fs::exists(out / "p.tap")) << c.errStart;
    }
}

} // namespace
} // namespace torvelix
