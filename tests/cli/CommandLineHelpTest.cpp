/*
 * Pins down how the command line answers calls for help and calls with slips in them. Help and
 * version go to standard output with status 0, while an unknown word gives status 2, a first error
 * line that names it and, where one is near enough, the closest valid word. Suggestions are tested
 * through whole runs and also directly on ClosestWord, with a short list of known words. --dir is
 * shown to work on either side of the command by comparing the programs written both ways.
 */
#include "CliHelp.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace torvelix {
namespace {

using test::Cli;
using test::CliRun;
using test::TempDir;

const std::string kExampleShop = TORVELIX_EXAMPLES_DIR "/shop";

TEST(CommandLineHelp, HelpAndVersionPrintOnStandardOutputAndSucceed)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;     // each printed
        std::vector<std::string> notShown;  // none printed
    };
    // Help for one command must leave out what belongs to others, so notShown matters as much as
    // shown. Help and version also win when they come late: the /nowhere case must not depend on
    // reading a shop, and the last case gives box a rise but no run or number of rises.
    const Case cases[] = {
        {{"--help"}, {"usage: torvelix-cli [--dir DIR] COMMAND", "--version", "check-settings", "lengths JOBFILE",
                      "batch JOBFILE --layout N", "--riser SOLID|PLY"}, {}},
        {{"-h"}, {"global options"}, {}},
        {{"box", "--help"}, {"usage: torvelix-cli [--dir DIR] open|box|miterrise|openrise", "--riser SOLID|PLY"},
         {"lengths", "batch JOBFILE", "global options"}},
        {{"batch", "--help"}, {"usage: torvelix-cli [--dir DIR] batch JOBFILE --layout N [--fixture N] [-o FILE]"},
         {"--riser", "check-settings"}},
        {{"--dir", "/nowhere", "check-settings", "-h"}, {"usage: torvelix-cli [--dir DIR] check-settings\n"},
         {"batch"}},
        {{"--version"}, {"torvelix-cli " TORVELIX_VERSION "\n"}, {"usage"}},
        {{"box", "--rise", "7", "--version"}, {"torvelix-cli " TORVELIX_VERSION "\n"}, {}},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        for (const std::string& text : c.shown)
            EXPECT_NE(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
        for (const std::string& text : c.notShown)
            EXPECT_EQ(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
    }
    // The loop accepts the text anywhere in the output; this asks for that one line and nothing
    // else.
    EXPECT_EQ(Cli({"--version"}).out, "torvelix-cli " TORVELIX_VERSION "\n");
}

TEST(CommandLineHelp, DirWorksBeforeAndAfterTheCommand)
{
    TempDir out;
    // The last two runs are the same job and differ only in where --dir stands and in the output
    // name, which lets their programs be compared below.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--dir", kExampleShop, "check-settings"},
             {"check-settings", "--dir", kExampleShop},
             {"box", "--dir", kExampleShop, "--rises", "12", "--rise", "7.375", "--run", "10.25", "-o",
              (out / "a.tap").string()},
             {"box", "--rises", "12", "--rise", "7.375", "--run", "10.25", "-o", (out / "b.tap").string(),
              "--dir", kExampleShop},
         }) {
        const CliRun run = Cli(args);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(run.status, 0) << run.err;
    }
    // The same job from the same shop, --dir before or after the options: the same program.
    EXPECT_EQ(TempDir::ReadWhole(out / "a.tap"), TempDir::ReadWhole(out / "b.tap"));
    // Two empty files would be equal as well, so the comparison above means something only if
    // there is content.
    EXPECT_FALSE(TempDir::ReadWhole(out / "a.tap").empty());
    // Without --dir the current folder is the shop: the example's files are not found there.
    const CliRun run = Cli({"check-settings", "--dir"});
    // Here --dir is the last word, with no folder after it. That counts as a wrong call, status 2,
    // not as a failed read.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--dir needs a folder"), std::string::npos);
}

TEST(CommandLineHelp, UnknownWordsNameTheClosestValidOne)
{
    struct Case {
        std::vector<std::string> args;
        // Held against the whole line, less the program's name in front, so a case without a
        // suggestion, such as launch, also proves that none was made.
        std::string problem; // the first line on stderr
    };
    const Case cases[] = {
        {{"--dri", kExampleShop, "check-settings"}, "unknown option --dri (did you mean --dir?)"},
        {{"--verison"}, "unknown option --verison (did you mean --version?)"},
        {{"chek-settings"}, "unknown command chek-settings (did you mean check-settings?)"},
        {{"boxx"}, "unknown command boxx (did you mean box?)"},
        {{"launch"}, "unknown command launch"},
        {{"box", "--dir", kExampleShop, "--rize", "7"}, "unknown option --rize (did you mean --rise?)"},
        {{"box", "--dir", kExampleShop, "--top-alowance", "1"},
         "unknown option --top-alowance (did you mean --top-allowance?)"},
        {{"open", "--dir", kExampleShop, "--y-position", "1"}, "unknown option --y-position"},
        {{"box", "--dir", kExampleShop, "--frobnicate", "1"}, "unknown option --frobnicate"},
        {{"batch", "job.csv", "--layuot", "1"}, "unknown option --layuot (did you mean --layout?)"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(run.status, 2);
        // The text is cut at the first line break; the usage that comes with it is left to the
        // next check.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "torvelix-cli: " + c.problem);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

// One slip is enough to miss a word and still get it suggested: neighbours swapped, a letter too
// many, a letter missing or a letter wrong.
TEST(CommandLineHelp, ClosestWordIsASlipOfTheFingersOrNothing)
{
    const std::vector<std::string> known = {"--rise", "--rises", "--run", "--riser", "-o"};
    EXPECT_EQ(ClosestWord("--rsie", known), "--rise");   // two neighbours swapped
    EXPECT_EQ(ClosestWord("--risess", known), "--rises"); // one letter too many
    EXPECT_EQ(ClosestWord("--rn", known), "--run");       // one letter missing
    // --rises and --riser are only one letter away, but a word that is itself in the list gets no
    // suggestion.
    EXPECT_EQ(ClosestWord("--rise", known), "");          // known itself
    EXPECT_EQ(ClosestWord("--layout", known), "");        // nothing near
    // A wrong letter counts even in a word this short: x in place of o.
    EXPECT_EQ(ClosestWord("-x", known), "-o");
}

} // namespace
} // namespace torvelix
