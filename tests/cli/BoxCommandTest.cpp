/*
 * Runs the box command in temporary copies of the example shop and compares what it writes with
 * stored goldens, with the program the page controller makes from the same job, and with itself
 * under other option orders. Refused options must give their exit status and message and leave the
 * shop's files as they were. Each run gets its own shop copy, so no output or saved setting
 * carries over from an earlier one.
 */
#include "CommandLine.h"
#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "settings/SettingsLifecycle.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "support/JobArgs.h"
#include "support/RecordingOperator.h"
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

// Every golden box program comes out of the command line unchanged: its options go
// through the page's fields, lists and fixture positions.
TEST(BoxCommand, GoldenCasesThroughTheCommandLine)
{
    test::ExpectGoldenCasesThroughTheCommandLine("box");
}

TEST(BoxCommand, SameProgramAsThePagesRun)
{
    // The first case replaces the remembered text with itself and so runs the example shop as it
    // stands; the second switches the cut type, which no option on the command line below sets.
    struct Case {
        const char* cutType; // the line stringer.ini remembers
        int cutTypeValue;
    } cases[] = {{"t0 e0", kCutStep}, {"t2 e1", kCutContinuousCentre}};
    for (const Case& c : cases) {
        TempDir shop;
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
        std::string ini = shop.read("stringer.ini");
        const size_t at = ini.find("t0 e0");
        // Stops here if the example file no longer holds this text, since replace would throw on
        // npos.
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, 5, c.cutType);
        shop.write("stringer.ini", ini);
        const CliRun run = Cli({"--dir", shop.path().string(), "box", "--offset-amount", "1.25", "--type", "RIGHT",
                                "--fixture", "1", "--rises", "5", "--rise", "7.5", "--run", "10", "--riser", "PLY",
                                "--top-cut", "NO NOSE", "--bottom-cut", "OPEN", "--shim-amount", "0.125",
                                "--top-allowance", "0.25", "--y-position", "30", "--stringers", "2"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string cliProgram = shop.read("stringer.tap");
        EXPECT_EQ(shop.read("jobs.tap"), "L203 \"" + (shop / "stringer.tap").string() + "\" T2 C1 S1");

        // The same job entered on the page, in the page's own order.
        PageSession session;
        // Reads the same stringer.ini the command ran with; the next check proves the edited line
        // arrived as the expected cut type.
        ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
        ASSERT_EQ(session.stringer.boxPage.cutType, c.cutTypeValue);
        // The page writes into a folder of its own, so the program compared below can only be the
        // page's. The paths are set after ReadSettings so that loading the shop's settings cannot
        // replace them.
        TempDir scratch;
        session.recorder.setFile(scratch / "sdraw.tmp");
        session.setup.controllerPath = scratch.path().string();
        session.setup.autorunPath = scratch.path().string();
        test::RecordingOperator op;
        BoxPageController page(session, op);
        page.activate();
        PageFields& f = page.fields();
        // Lists are chosen by index counted from 0, where the command line takes words: PLY is 1
        // in SOLID, PLY, and OPEN is 4 in REG, CSFWN, STD, WINDER, OPEN, NONE.
        f.select(FieldId::StringerType, 2);
        f.select(FieldId::Fixture, 1);
        f.select(FieldId::RiserMaterial, 1);
        f.select(FieldId::TopCut, 3);
        f.select(FieldId::BottomCut, 4);
        // Called before the amounts are typed, so whatever the page does on a new bottom cut
        // cannot overwrite the 1.25 and 0.125 entered below.
        page.listChanged(FieldId::BottomCut);
        f.setText(FieldId::Rises, "5");
        f.setText(FieldId::RiseHeight, "7.5");
        f.setText(FieldId::RoughCut, "10");
        f.setText(FieldId::TopAllowance, "0.25");
        f.setText(FieldId::OffsetAmount, "1.25");
        f.setText(FieldId::ShimAmount, "0.125");
        f.setText(FieldId::StringersToCut, "2");
        // The Y position is set through the returned reference for fixture 1, to match
        // --y-position 30 with --fixture 1.
        FixtureYPosition(session.pages.boxFixtureY, session.stringer, 1) = 30.0f;
        page.editLeft(FieldId::ShimAmount);
        ASSERT_TRUE(page.run());
        EXPECT_TRUE(op.messages.empty());
        EXPECT_EQ(scratch.read("stringer.tap"), cliProgram) << c.cutType;
        ASSERT_TRUE(session.check.has_value());
        // The command's whole output is rebuilt from the page's session, so the board length and
        // the check's verdict must agree as well as the program.
        EXPECT_EQ(run.out, CFormat("Material Length Required: %.3f\n", session.writer.maxY)
                               + CheckStatusLine(*session.check) + "\n");
        // The amounts typed after the bottom cut are the job's.
        EXPECT_EQ(page.job().offsetAmount, 1.25f);
        // 1.25 and 0.125 are exact in binary, so comparing floats for equality is sound here.
        EXPECT_EQ(page.job().shimAmount, 0.125f);
    }
}

TEST(BoxCommand, OptionOrderDoesNotMatter)
{
    // The same four options with the bottom cut first, last and between the amounts, so an amount
    // lost when the cut is applied after it would show as a different program.
    const std::vector<std::vector<std::string>> orders = {
        {"--bottom-cut", "OPEN", "--offset-amount", "2", "--shim-amount", "0.5", "--material", "1"},
        {"--offset-amount", "2", "--shim-amount", "0.5", "--material", "1", "--bottom-cut", "OPEN"},
        {"--material", "1", "--offset-amount", "2", "--bottom-cut", "OPEN", "--shim-amount", "0.5"},
    };
    std::string first;
    for (const auto& order : orders) {
        TempDir shop;
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
        std::vector<std::string> args = {"--dir", shop.path().string(), "box", "--type", "LEFT", "--fixture", "0"};
        args.insert(args.end(), order.begin(), order.end());
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string program = shop.read("stringer.tap");
        // The first order sets the reference and is compared with itself; the other two are the
        // real comparisons.
        if (first.empty())
            first = program;
        EXPECT_EQ(program, first);
    }
    // And the amounts count: other amounts give another program.
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    // Only the offset amount differs from the orders above, 1 instead of 2, so a command that
    // ignored it would fail here.
    ASSERT_EQ(Cli({"--dir", shop.path().string(), "box", "--type", "LEFT", "--fixture", "0", "--bottom-cut", "OPEN",
                   "--offset-amount", "1", "--shim-amount", "0.5", "--material", "1"})
                  .status,
              0);
    EXPECT_NE(shop.read("stringer.tap"), first);
}

TEST(BoxCommand, RefusalsAndUsageErrors)
{
    // Status 2 is for a value the option cannot take, such as an unknown word or text for a
    // number; status 1 is for a readable number that the job refuses, here -1.
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string errStart;
    } cases[] = {
        {{"--riser", "OAK"}, 2, "torvelix-cli: --riser takes one of SOLID, PLY, not OAK\n"},
        {{"--bottom-cut", "BULLNOSE"}, 2, "torvelix-cli: --bottom-cut takes one of REG, CSFWN, STD, WINDER, OPEN, NONE"},
        {{"--y-position", "far"}, 2, "torvelix-cli: --y-position takes a number, not far\n"},
        {{"--bottom-allowance", "-1"}, 1, "Bottom Allowance must be a positive number.\n"},
    };
    for (const Case& c : cases) {
        TempDir shop;
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
        std::vector<std::string> args = {"--dir", shop.path().string(), "box"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, c.status) << c.errStart;
        // Only the start is compared, so a case may leave out the rest of a message; output
        // shorter than expected fails the comparison without throwing.
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
        EXPECT_FALSE(fs::exists(shop / "stringer.tap")) << c.errStart;
        // A refused run must not save its options as the remembered settings either, so the file
        // is compared whole with the example's.
        EXPECT_EQ(shop.read("stringer.ini"), TempDir::ReadWhole(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini"));
    }
}

} // namespace
} // namespace torvelix
