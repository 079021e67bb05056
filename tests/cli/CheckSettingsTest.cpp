/*
 * Runs check-settings on small shop folders and pins down its report, its exit status and the
 * files it must leave alone. setup.ini and stringer.ini have to be readable, while shop.ini may be
 * absent, and then defaults apply. A failed read gives status 1 and names the file on the error
 * stream; a call that makes no sense gives status 2 and the usage text. The last test starts the
 * built program through the shell, to show that the status gets out of the process.
 */
#include "CommandLine.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>

namespace torvelix {
namespace {

using test::CliRun;
using test::Cli;
using test::CopyShop;
using test::TempDir;
using test::Words;
namespace fs = std::filesystem;

TEST(CheckSettings, ExampleShopReadsClean)
{
    CliRun run = Cli({"--dir", TORVELIX_EXAMPLES_DIR "/shop", "check-settings"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, so a change to the example's shop.ini values or to the wording
    // of the report has to be made here too.
    EXPECT_EQ(run.out, "settings OK\n"
                       "shop.ini: rapid rate 600.000 in/min, tool change 15.000 s, code profile irc, "
                       "labels 4.000 x 2.000 in, label printer (ask)\n");
}

TEST(CheckSettings, ShowsTheShopSettingsAndSaysWhenTheyAreDefaults)
{
    TempDir dir;
    dir.write("setup.ini", "LASTPAGE=1\r\n");
    dir.write("stringer.ini", "clearance=1\r\n");
    CliRun defaults = Cli({"--dir", dir.path().string(), "check-settings"});
    EXPECT_EQ(defaults.status, 0) << defaults.err;
    EXPECT_NE(defaults.out.find("(no shop.ini: defaults)"), std::string::npos) << defaults.out;
    // Falling back on defaults must not create the file.
    EXPECT_FALSE(fs::exists(dir / "shop.ini"));

    // The keys are in mixed case and are still found. The profile comes back in lower case, the
    // printer name as typed, and what is not set here keeps its default, such as the tool change
    // of 15 seconds.
    dir.write("shop.ini", "rapidrate=300\r\nCodeProfile=UK-Private\r\nLABELPRINTER=Zebra_GK420\r\n");
    CliRun own = Cli({"--dir", dir.path().string(), "check-settings"});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, "settings OK\n"
                       "shop.ini: rapid rate 300.000 in/min, tool change 15.000 s, code profile "
                       "uk-private, labels 4.000 x 2.000 in, label printer Zebra_GK420\n");
}

TEST(CheckSettings, NamesTheFileLineAndTextThatStoppedTheRead)
{
    struct Case {
        const char* setup;
        const char* stringer;
        std::string expectedErr;
        // Null leaves shop.ini out of the folder.
        const char* shop = nullptr;
    } cases[] = {
        {"LASTPAGE=1\r\ntable = 1\r\n", "",
         "Unable to read SETUP.INI file.\n%DIR%/setup.ini:2: table = 1\n"},
        {"LASTPAGE=1\r\n", "clearance=1\r\nmaterial= w3\r\n",
         "Unable to read STRINGER.INI file.\n%DIR%/stringer.ini:2: material= w3\n"},
        {"LASTPAGE=1\r\n", "clearance=1\r\n",
         "Unable to read SHOP.INI file.\n%DIR%/shop.ini:3: RAPID=5\n",
         "[SHOP SETTINGS]\r\nRAPIDRATE=500\r\nRAPID=5\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("setup.ini", c.setup);
        dir.write("stringer.ini", c.stringer);
        if (c.shop)
            dir.write("shop.ini", c.shop);
        CliRun run = Cli({"--dir", dir.path().string(), "check-settings"});
        EXPECT_EQ(run.status, 1);
        std::string expected = c.expectedErr;
        // The 5 is the length of %DIR%. An expected text without that mark would make replace
        // throw, as find would return npos.
        expected.replace(expected.find("%DIR%"), 5, dir.path().string());
        // Only the beginning is compared, so more text may follow the quoted line.
        EXPECT_EQ(run.err.substr(0, expected.size()), expected);
        EXPECT_TRUE(run.out.empty());
        // The command line changes no settings file.
        EXPECT_EQ(dir.read("setup.ini"), c.setup);
        EXPECT_FALSE(fs::exists(dir / "setup.ini.bad"));
        EXPECT_FALSE(fs::exists(dir / "stringer.ini.bad"));
        EXPECT_FALSE(fs::exists(dir / "shop.ini.bad"));
    }
}

TEST(CheckSettings, MissingFileIsReported)
{
    TempDir dir;
    CliRun run = Cli({"--dir", dir.path().string(), "check-settings"});
    EXPECT_EQ(run.status, 1);
    // The folder is empty, so every settings file is absent, and setup.ini is the one named first.
    EXPECT_EQ(run.err.rfind("Unable to read SETUP.INI file.\n", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "setup.ini"));
}

TEST(CommandLineUsage, ErrorsExitWithTwo)
{
    // In turn: no words at all, an option without its value, an unknown option, an unknown command
    // and a word too many.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--dir"}, {"--frobnicate", "check-settings"}, {"launch"},
             {"check-settings", "extra"}}) {
        CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST(CommandLineProgram, ExitStatusReachesTheShell)
{
    TempDir dir;
    const std::string cli = TORVELIX_CLI_PATH;
    const std::string ok = cli + " --dir " TORVELIX_EXAMPLES_DIR "/shop check-settings > /dev/null";
    // The temporary folder is empty, which makes the read fail. The quotes keep its path one word
    // for the shell.
    const std::string bad = cli + " --dir '" + dir.path().string() + "' check-settings 2> /dev/null";
    // std::system returns a wait status, not the exit code, so WEXITSTATUS has to take the code
    // out; on Linux an exit with 1 comes back as 256.
    EXPECT_EQ(WEXITSTATUS(std::system(ok.c_str())), 0);
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 1);
}

} // namespace
} // namespace torvelix
