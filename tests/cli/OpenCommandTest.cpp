/*
 * Runs the open command through Cli on temporary shop folders and checks its exit status, its
 * printed text and the files it leaves. Golden cases pin the program text, and one job is also
 * typed into an OpenPageController to show that the command and the page write the same program.
 * The remaining tests cover refused input, which must leave no program or job list, and the choice
 * of output file. The shop folder has to be filled before Cli runs, since the settings are read
 * from --dir.
 */
#include "CommandLine.h"
#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "pages/OpenPageController.h"
#include "support/RecordingOperator.h"
#include "support/CliGolden.h"
#include "support/CliRun.h"
#include "support/TempDir.h"
#include "settings/SettingsLifecycle.h"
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

// Every golden open program comes out of the command line unchanged.
TEST(OpenCommand, GoldenCasesThroughTheCommandLine)
{
    test::ExpectGoldenCasesThroughTheCommandLine("open");
}

TEST(OpenCommand, SameProgramAsThePagesRun)
{
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    // No -o is given, so the program goes to stringer.tap and its job line to jobs.tap, both in
    // the shop copy.
    const CliRun run = Cli({"--dir", shop.path().string(), "open", "--type", "LEFT", "--fixture", "0",
                            "--rises", "5", "--rise", "7.5", "--run", "10", "--bottom-cut", "BULLNOSE",
                            "--top-allowance", "0.25", "--stringers", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string cliProgram = shop.read("stringer.tap");
    EXPECT_EQ(shop.read("jobs.tap"), "L203 \"" + (shop / "stringer.tap").string() + "\" T3 C1 S1");

    // The same job typed into the page.
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
    TempDir scratch;
    session.recorder.setFile(scratch / "sdraw.tmp");
    // The page writes to a second folder, so the file compared below can only come from the page
    // and not from the command's run.
    session.setup.controllerPath = scratch.path().string();
    session.setup.autorunPath = scratch.path().string();
    test::RecordingOperator op;
    OpenPageController page(session, op);
    page.activate();
    PageFields& f = page.fields();
    // Lists are selected by position, counted from 0: in BOTH, LEFT, RIGHT position 1 is LEFT, the
    // type given to the command above. In the same way position 1 of the bottom cuts stands for
    // BULLNOSE.
    f.select(FieldId::StringerType, 1);
    f.select(FieldId::Fixture, 0);
    f.select(FieldId::BottomCut, 1);
    f.setText(FieldId::Rises, "5");
    f.setText(FieldId::RiseHeight, "7.5");
    f.setText(FieldId::RoughCut, "10");
    f.setText(FieldId::TopAllowance, "0.25");
    f.setText(FieldId::StringersToCut, "3");
    page.listChanged(FieldId::StringerType);
    ASSERT_TRUE(page.run());
    EXPECT_EQ(scratch.read("stringer.tap"), cliProgram);
    // The length, then the check of the program the page wrote.
    ASSERT_TRUE(session.check.has_value());
    // Both lines are built from the page's session, so the command must print the page's own
    // length and check result and nothing more.
    EXPECT_EQ(run.out, CFormat("Material Length Required: %.3f\n", session.writer.maxY) + CheckStatusLine(*session.check)
                           + "\n");
    // The status must open the second line. If both searches failed, the left side would be npos
    // and the right side npos + 1, which wraps to 0, so they cannot agree by accident.
    EXPECT_EQ(run.out.find("Check: OK"), run.out.find('\n') + 1);
}

TEST(OpenCommand, RefusalsAndUsageErrors)
{
    // Status 1 goes with a value refused for the job, status 2 with a usage error. Material 7
    // reads as a number and is refused with 1; oak is no number and ends with 2.
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string errStart;
    } cases[] = {
        {{"--rise", "abc"}, 1, "Rise Height: type inches as 7.375 or 7 3/8.\n"},
        {{"--top-allowance", "-0.5"}, 1, "Top Allowance must be a positive number.\n"},
        {{"--rises", "0"}, 1, "Number of Rises must be a positive number.\n"},
        {{"--material", "7"}, 1, "Select a material first.\n"},
        {{"--type", "SIDEWAYS"}, 2, "torvelix-cli: --type takes one of BOTH, LEFT, RIGHT, not SIDEWAYS\n"},
        {{"--material", "oak"}, 2, "torvelix-cli: --material takes a list number"},
        {{"--color", "red"}, 2, "torvelix-cli: unknown option --color\n"},
        {{"--rise"}, 2, "torvelix-cli: --rise needs a value\n"},
    };
    for (const Case& c : cases) {
        TempDir shop;
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
        std::vector<std::string> args = {"--dir", shop.path().string(), "open"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, c.status) << c.errStart;
        // Only the start of the message is compared, so an entry such as the one for oak may leave
        // out the rest of its line.
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
        EXPECT_FALSE(fs::exists(shop / "stringer.tap")) << c.errStart;
        EXPECT_FALSE(fs::exists(shop / "jobs.tap")) << c.errStart;
        // The command line never touches the settings, nor the window's scratch file.
        EXPECT_EQ(shop.read("setup.ini"), TempDir::ReadWhole(TORVELIX_EXAMPLES_DIR "/shop/setup.ini"));
        EXPECT_EQ(shop.read("stringer.ini"), TempDir::ReadWhole(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini"));
        EXPECT_FALSE(fs::exists(shop / "sdraw.tmp"));
    }
}

TEST(OpenCommand, WithoutAJobListFolderTheFileMustBeGiven)
{
    TempDir shop;
    // The example shop's table: the remembered job of 12 rises does not fit the default one.
    shop.write("setup.ini", "AUTORUNPATH=\r\nTABLE=X0.000 Y0.000 W60.000 H192.000 B2.000\r\n");
    fs::copy_file(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini", shop / "stringer.ini");
    CliRun run = Cli({"--dir", shop.path().string(), "open"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("-o FILE"), std::string::npos);

    // The same shop succeeds once -o names the file, and then no jobs.tap is written.
    run = Cli({"--dir", shop.path().string(), "open", "-o", (shop / "out.tap").string(), "--preview",
               (shop / "out.svg").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shop / "out.tap"));
    EXPECT_FALSE(fs::exists(shop / "jobs.tap"));
    const std::string svg = shop.read("out.svg");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // how the text begins.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<line"), std::string::npos);
}

} // namespace
} // namespace torvelix
