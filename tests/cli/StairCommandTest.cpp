// The stair command: the calculator's table and JSON, the shop's default profile and its
// own profiles, and the refusals; the page and lengths commands' verdicts.

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace torvelix {
namespace {

using test::Cli;
using test::CliRun;
using test::CopyShop;
using test::TempDir;
namespace fs = std::filesystem;

TEST(StairCommand, TableOfA105InchFloorHeight)
{
    TempDir shop; // no shop.ini: the default profile is irc
    const CliRun run = Cli({"--dir", shop.path().string(), "stair", "--total-rise", "105"});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 can match only at the start, so this tests that the output begins with
    // the text.
    EXPECT_EQ(run.out.rfind("Code profile: irc (US residential, IRC R311.7.5)\n"
                            "Total rise: 105.000 in\n",
                            0),
              0u)
        << run.out;
    // The best stair first, every figure worked out by hand: 14 x 7.5 in, 13 treads of
    // 10 in, 130 in of run, atan(7.5 / 10) = 36.87 deg, hypot(105, 130) = 167.108 in.
    EXPECT_NE(run.out.find("\n   1    14    7.500     13   10.000   130.000  36.87   167.108  25.000  meets\n"),
              std::string::npos)
        << run.out;
    // 105 / 13 = 8.077 in is over the riser limit: the stair is still listed, but with a dash
    // where its rank would be, and the reason is printed too.
    EXPECT_NE(run.out.find("\n   -    13    8.077     12"), std::string::npos);
    EXPECT_NE(run.out.find("Riser 8.077 in exceeds 7.750 in (IRC R311.7.5.1)\n"), std::string::npos);
}

TEST(StairCommand, JsonWithTheShopsProfile)
{
    TempDir shop;
    // The command line gives no --profile, so deck has to come from this setting and its rules
    // from profiles.ini.
    shop.write("shop.ini", "CODEPROFILE=deck\r\n");
    // deck takes over the irc rules and lowers the highest riser to 7 in, with its own source text
    // to quote in findings.
    shop.write("profiles.ini", "PROFILE=N\"deck\" T\"Deck\" S\"shop\"\nINCLUDE=irc\nRISER=H7 S\"shop 1\"\n");
    const CliRun run =
        Cli({"--dir", shop.path().string(), "stair", "--total-rise", "104 1/2", "--tread", "10 1/2", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["profile"], "deck");
    EXPECT_DOUBLE_EQ(doc["totalRise"].get<double>(), 104.5);
    const nlohmann::json& best = doc["candidates"][0];
    EXPECT_EQ(best["rank"], 1);
    EXPECT_EQ(best["rises"], 15); // 104.5 / 7 = 14.9: 15 rises of 6.967 in
    // The JSON carries the rise in full precision, not the three decimals the table prints.
    EXPECT_NEAR(best["rise"].get<double>(), 104.5 / 15, 1e-12);
    EXPECT_DOUBLE_EQ(best["run"].get<double>(), 10.5);
    EXPECT_TRUE(best["passes"].get<bool>());
    bool sawShopLimit = false;
    for (const nlohmann::json& candidate : doc["candidates"]) {
        // Passing, having no findings and having a rank above 0 must agree for each candidate.
        EXPECT_EQ(candidate["passes"].get<bool>(), candidate["findings"].empty());
        EXPECT_EQ(candidate["passes"].get<bool>(), candidate["rank"].get<int>() > 0);
        // 104.5 / 14 = 7.464 in would pass the 7.750 in of irc, so this finding shows that the
        // shop's limit replaced it. The flag starts false, so the test also fails if no stair of
        // 14 rises is listed.
        if (candidate["rises"] == 14)
            sawShopLimit = candidate["findings"][0] == "Riser 7.464 in exceeds 7.000 in (shop 1)";
    }
    EXPECT_TRUE(sawShopLimit);
}

TEST(StairCommand, Refusals)
{
    TempDir shop;
    const std::string dir = shop.path().string();
    const struct {
        std::vector<std::string> args;
        int status;
        // Only the beginning of the message is compared, so more text may follow it.
        std::string err;
    } cases[] = {
        {{"stair"}, 2, "torvelix-cli: stair needs --total-rise\n"},
        {{"stair", "--total-rise", "8 ft"}, 2, "torvelix-cli: --total-rise takes inches as 7.375 or 7 3/8, not 8 ft\n"},
        {{"stair", "--total-rise", "105", "--rises", "1"}, 2, "torvelix-cli: Number of rises must be 2 to 200.\n"},
        {{"stair", "--total-rise", "105", "--profile", "nfpa"}, 2,
         "torvelix-cli: no code profile nfpa (profiles: comfort, irc, ibc, ada, uk-private, none)\n"},
        {{"stair", "--total-rise", "105", "--steps", "3"}, 2, "torvelix-cli: unknown stair option --steps\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_TRUE(run.out.empty());
    }

    // Written after the cases above, because the nfpa refusal lists the known profiles and this
    // file would break the reading of them.
    shop.write("profiles.ini", "PROFILE=N\"deck\" S\"shop\"\nRISER=H7\n");
    const CliRun bad = Cli({"--dir", dir, "stair", "--total-rise", "105"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "torvelix-cli: " + (shop / "profiles.ini").string() + " line 2: RISER=H7: no source (S)\n");
}

// A page command writes its program whatever the verdict, and warns of a missed limit.
TEST(StairCommand, PageCommandsWarnAndStillWrite)
{
    TempDir shop;
    // The page commands get a full shop here, while the stair tests above run in a folder with no
    // more than the ini files they write.
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    const std::string dir = shop.path().string();
    const std::string program = (shop / "s.tap").string();
    CliRun steep = Cli({"--dir", dir, "open", "--rises", "12", "--rise", "8.25", "--run", "10.5", "-o", program});
    EXPECT_EQ(steep.status, 0) << steep.err;
    EXPECT_TRUE(fs::exists(program));
    // Compared whole, so the riser must be the only limit missed; the run of 10.5 in adds no
    // warning of its own.
    EXPECT_EQ(steep.err, "warning: Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1)\n");

    // Without this the file from the steep run would satisfy the last check even if the second run
    // wrote nothing.
    fs::remove(program);
    CliRun fine = Cli({"--dir", dir, "open", "--rises", "12", "--rise", "7.5", "--run", "10.5", "-o", program});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.err, "");
    EXPECT_TRUE(fs::exists(program));
}

// The lengths command lists every record with its verdict; one that misses the profile is
// listed (and its length written) like the others.
TEST(StairCommand, LengthsShowEveryRecordsVerdict)
{
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    // The two records differ only in job name, rise and run. STEEP misses two limits, with a riser
    // of 8.25 in over 7.75 and a run of 9.5 in under 10; the listing quotes the first and counts
    // the other as (+1 more).
    shop.write("j.csv", "STEEP,1,R,0,12,PAIR,8.25,9.5,3,POINTS,CSFWN,*,*,*,*,*,1,C,L,S,X,*,N,M\n"
                        "EASY,1,R,0,12,PAIR,7.5,10,3,POINTS,CSFWN,*,*,*,*,*,1,C,L,S,X,*,N,M\n");
    const CliRun run = Cli({"--dir", shop.path().string(), "lengths", (shop / "j.csv").string()});
    // A missed limit is a verdict and not a refusal, so the status stays 0.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Created " + (shop / "j_Lengths.csv").string() +
                           ".\n"
                           "Layout 1 STEEP: Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1) (+1 more)\n"
                           "Layout 1 EASY: Meets US residential\n");
    const std::string lengths = shop.read("j_Lengths.csv");
    EXPECT_EQ(lengths.rfind("STEEP,", 0), 0u);
    // The newline before the name shows that EASY starts a line of its own, after STEEP.
    EXPECT_NE(lengths.find("\nEASY,"), std::string::npos);
}

} // namespace
} // namespace torvelix
