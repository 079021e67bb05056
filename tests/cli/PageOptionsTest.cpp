// Each page command takes its page's own options and no other page's, and its usage
// names them.

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace torvelix {
namespace {

using test::Cli;
using test::CliRun;
using test::CopyShop;
using test::TempDir;

// The options only some pages take, each with a value those pages accept.
struct OwnOption {
    // The page commands that accept the option; a command missing from this list is expected to
    // refuse it.
    std::vector<std::string> commands;
    const char* option;
    // Passed as the word after the option. It has to be good for every page in commands, because
    // the accepting case expects exit status 0.
    const char* value;
    bool takenBy(const std::string& command) const
    {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
};
// One row drives both tests below. The open page stands in no row, so it must refuse all of these
// options.
const OwnOption kOwnOptions[] = {
    {{"box"}, "--riser", "PLY"},
    {{"box"}, "--offset-amount", "0"},
    {{"box"}, "--shim-amount", "0"},
    {{"miterrise"}, "--top-width", "3"},
    {{"openrise"}, "--lander", "NO"},
    // The pages that shift the stringer along the fixture.
    {{"box", "miterrise"}, "--y-position", "2"},
};

class PageOptions : public ::testing::TestWithParam<const char*> {};

TEST_P(PageOptions, OwnOptionsAreTakenAndOtherPagesRefused)
{
    const std::string command = GetParam();
    for (const OwnOption& own : kOwnOptions) {
        // A fresh shop for each row: out.tap left by an accepted option would break the refused
        // case after it, as when box takes --riser and then refuses --top-width.
        TempDir shop;
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
        const CliRun run = Cli({"--dir", shop.path().string(), command, own.option, own.value, "-o",
                                (shop / "out.tap").string()});
        if (own.takenBy(command)) {
            EXPECT_EQ(run.status, 0) << own.option << ": " << run.err;
            EXPECT_TRUE(std::filesystem::exists(shop / "out.tap")) << own.option;
        } else {
            // Status 2 means the words of the command line were refused, and out.tap must not
            // appear.
            EXPECT_EQ(run.status, 2) << command << " " << own.option;
            EXPECT_NE(run.err.find("unknown option " + std::string(own.option)), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(shop / "out.tap")) << own.option;
        }
    }
}

TEST_P(PageOptions, UsageNamesTheOptionsThePageTakes)
{
    const std::string command = GetParam();
    const CliRun help = Cli({command, "--help"});
    ASSERT_EQ(help.status, 0);
    // The options every page takes.
    for (const char* option : {"--type BOTH|LEFT|RIGHT", "--material N", "--fixture N", "--rises N", "--rise X",
                               "--run X", "--top-cut NAME", "--bottom-cut NAME", "--top-allowance X",
                               "--bottom-allowance X", "--top-extra X", "--bottom-extra X", "--stringers N"})
        EXPECT_NE(help.out.find(option), std::string::npos) << command << " " << option;
    for (const OwnOption& own : kOwnOptions) {
        if (own.takenBy(command)) {
            // The space after the name stops a longer option with the same beginning from passing
            // for it. A page that does not take the option is not checked for leaving it out.
            EXPECT_NE(help.out.find(std::string(own.option) + " "), std::string::npos) << command << " " << own.option;
        }
    }
}

// The command itself becomes the end of each test's name. GoogleTest allows only letters, digits
// and underscores there, so a command with a hyphen would need converting first.
INSTANTIATE_TEST_SUITE_P(Pages, PageOptions, ::testing::Values("box", "open", "miterrise", "openrise"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace torvelix
