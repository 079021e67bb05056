/*
 * Runs the openrise command through Cli and checks the programs and messages it gives. The golden
 * cases pin whole programs, the lander test counts step markers in the text, and the refusal test
 * edits a copied stringer.ini or passes bad options and expects no file. Output goes to a TempDir
 * through -o, because the lander test reads its settings straight from the golden folder, which
 * must stay unchanged.
 */
#include "CommandLine.h"
#include "support/CliGolden.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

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

const fs::path kShop = TORVELIX_GOLDEN_DIR "/openrise/both_reg_reg_lander_yes_two_rows_drills";

// Every golden open rise program comes out of the command line unchanged.
TEST(OpenRiseCommand, GoldenCasesThroughTheCommandLine)
{
    test::ExpectGoldenCasesThroughTheCommandLine("openrise");
}

TEST(OpenRiseCommand, LanderOption)
{
    TempDir out;
    auto program = [&](const char* lander) {
        const CliRun run = Cli({"--dir", kShop.string(), "openrise", "--lander", lander, "-o", (out / "p.tap").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return out.read("p.tap");
    };
    auto housings = [](const std::string& text) {
        int markers = 0;
        // The search resumes one character past the last match, so it moves on and ends at npos
        // when no marker is left.
        for (size_t at = text.find("[Step]"); at != std::string::npos; at = text.find("[Step]", at + 1))
            ++markers;
        return markers;
    };
    // The remembered job has 12 rises.
    EXPECT_EQ(housings(program("YES")), 12);
    // Without a lander there is one housing fewer, 12 - 1 = 11. The lower-case word is accepted as
    // well.
    EXPECT_EQ(housings(program("no")), 11);

    // A new file name is needed here, since p.tap already exists from the runs above.
    const CliRun bad = Cli({"--dir", kShop.string(), "openrise", "--lander", "MAYBE", "-o", (out / "q.tap").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind("torvelix-cli: --lander takes one of YES, NO, not MAYBE\n", 0), 0u);
    EXPECT_FALSE(fs::exists(out / "q.tap"));
}

TEST(OpenRiseCommand, RefusalsWriteNothing)
{
    struct Case {
        std::vector<std::string> options;
        // Null keeps the golden line, so that the option alone causes the refusal.
        const char* bits; // the openriseroute line
        std::string err;
    } cases[] = {
        {{}, "openriseroute=d0.250 t0 c0.188 l2", "No Step Bit Selected, Check Configuration Tab.\n"},
        {{}, "openriseroute=d0.250 t3 c0.000 l2", "Cutoff Tool Must Have a Positive Diameter, Check Configuration Tab.\n"},
        {{"--rise", "abc"}, nullptr, "Rise Height: type inches as 7.375 or 7 3/8.\n"},
        {{"--run", "-10"}, nullptr, "Rough Cut must be positive.\n"},
        {{"--rises", "0"}, nullptr, "Number of Rises must be positive.\n"},
    };
    for (const Case& c : cases) {
        TempDir shop;
        fs::copy_file(kShop / "setup.ini", shop / "setup.ini");
        std::string stringer = TempDir::ReadWhole(kShop / "stringer.ini");
        if (c.bits) {
            // Replaces the text from the key up to its line end, leaving the newline. The key must
            // be present: with at as npos, replace would throw.
            const size_t at = stringer.find("openriseroute=");
            stringer.replace(at, stringer.find('\n', at) - at, c.bits);
        }
        shop.write("stringer.ini", stringer);
        std::vector<std::string> args = {"--dir", shop.path().string(), "openrise"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-o", (shop / "p.tap").string()});
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 1) << c.err;
        // The whole error text must match, so a second message would fail the case.
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(shop / "p.tap")) << c.err;
        EXPECT_EQ(shop.read("stringer.ini"), stringer); // the command line never writes it
    }
}

} // namespace
} // namespace torvelix
