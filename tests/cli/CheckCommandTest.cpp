#include "shared/PageSession.h"
#include "pages/BoxConfigController.h"
#include "pages/MiterRiseConfigController.h"
#include "pages/OpenRiseConfigController.h"
#include "support/CliRun.h"
#include "support/ExampleShop.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include "util/CText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::TempDir;

const fs::path kShop = TORVELIX_EXAMPLES_DIR "/shop";

// Thirty rises of 12.5 inches along the pitch run far past the 192-inch table.
const std::vector<std::string> kTooLong = {"open",   "--type", "RIGHT", "--fixture", "1",    "--rises",
                                           "30",     "--rise", "7.5",   "--run",     "10"};

// The too-long job's check says first what is wrong with the board: the table of this
// shop holds 190.000 in above the fixture's Y 2.000.
TEST(CheckCommand, ATooLongStringerIsSaidInBoardTerms)
{
    TempDir shop;
    test::CopyShop(kShop, shop);
    std::vector<std::string> args = {"--dir", shop.path().string()};
    args.insert(args.end(), kTooLong.begin(), kTooLong.end());
    args.insert(args.end(), {"-o", (shop / "p.tap").string()});
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 1);
    const std::string length = run.out.substr(26, run.out.find('\n') - 26); // "Material Length Required: "
    const size_t board = run.out.find("\nThis stringer needs " + length
                                      + " in of board; the table holds 190.000 in above the fixture (Y 2.000 to "
                                        "192.000).\nerror: line ");
    EXPECT_NE(board, std::string::npos) << run.out;
}

// The pitch of one step is the root of 7.5 squared plus 10 squared, 12.5 inches, so thirty take
// 375. The same arguments are run twice, first as they stand and then with --force, so the flag
// alone makes the difference.
TEST(CheckCommand, APageJobOffTheTableWritesNothingUnlessForced)
{
    TempDir shop;
    test::CopyShop(kShop, shop);
    std::vector<std::string> args = {"--dir", shop.path().string()};
    args.insert(args.end(), kTooLong.begin(), kTooLong.end());
    args.insert(args.end(), {"-o", (shop / "p.tap").string()});

    CliRun run = Cli(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(shop / "p.tap"));
    // Searching with rfind from position 0 can match only at the very start, so the output must
    // open with this text.
    EXPECT_EQ(run.out.rfind("Material Length Required: ", 0), 0u) << run.out;
    const size_t check = run.out.find("\nCheck: ");
    // Ends the test on failure, since the next search starts from this position and could find
    // nothing from npos.
    ASSERT_NE(check, std::string::npos) << run.out;
    // The bytes E2 80 94 are an em dash in UTF-8. The space after them also ends the last hex
    // escape, which would otherwise take in any hex digits that follow.
    EXPECT_NE(run.out.find(" errors \xE2\x80\x94 line ", check), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nerror: line "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("leaves the table: Y "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("nothing written (--force writes it anyway)"), std::string::npos) << run.err;

    // Goes in after --dir and its folder; one place earlier it would part the two.
    args.insert(args.begin() + 2, "--force");
    run = Cli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shop / "p.tap"));
    EXPECT_NE(run.out.find("\nCheck: "), std::string::npos);

    // The program written anyway is what the check command finds fault with too.
    run = Cli({"--dir", shop.path().string(), "check", (shop / "p.tap").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("error: line "), std::string::npos);
    EXPECT_NE(run.out.find("Largest table Y: "), std::string::npos);
}

// The example shop's own job on each page is a good one: it meets the shop's code
// profile (the stair line gives no warning) and its program checks clean.
TEST(CheckCommand, TheExampleShopsJobsMeetTheirProfileAndCheckClean)
{
    TempDir shop;
    for (const char* name : {"setup.ini", "stringer.ini", "shop.ini", "profiles.ini"})
        fs::copy_file(kShop / name, shop / name);
    for (const char* page : {"box", "open", "miterrise", "openrise"}) {
        const CliRun run = Cli({"--dir", shop.path().string(), page, "-o", (shop / "p.tap").string()});
        EXPECT_EQ(run.status, 0) << page << ": " << run.err;
        EXPECT_NE(run.out.find("\nCheck: OK \xE2\x80\x94 "), std::string::npos) << page << ": " << run.out;
        EXPECT_EQ(run.err.find("warning: "), std::string::npos) << page << ": " << run.err;
    }
}

// The example shop's 3/8 cut-off bit (tool 2) is the same number in every dialog that
// shows it: Box (the cutoff line, a diameter), Miter Rise (a diameter) and Open Rise
// (the openriseroute line, a radius).
TEST(ExampleShop, TheCutoffBitReadsAlikeInEveryDialog)
{
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    test::RecordingOperator op;
    BoxConfigController box(session, op);
    box.open();
    OpenRiseConfigController openRise(session, op);
    openRise.open();
    MiterRiseConfigController miter(session, op);
    miter.open();
    EXPECT_EQ(box.text(BoxField::CutoffDiameter), "0.375");
    EXPECT_EQ(openRise.cutoffDiameterText, "0.375");
    EXPECT_EQ(miter.cutoffDiameterText, "0.375");
}

TEST(CheckCommand, ChecksAnyProgramFileWithExitStatus)
{
    TempDir shop;
    test::CopyShop(kShop, shop);
    const std::string dir = shop.path().string();
    // Three rises take 37.5 inches along the pitch and fit the table. This is an ASSERT because
    // the check below needs the file written here.
    ASSERT_EQ(Cli({"--dir", dir, "open", "--type", "RIGHT", "--fixture", "1", "--rises", "3", "--rise", "7.5", "--run",
                   "10", "-o", (shop / "good.tap").string()})
                  .status,
              0);
    CliRun run = Cli({"--dir", dir, "check", (shop / "good.tap").string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Check: OK \xE2\x80\x94 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Z head: cut "), std::string::npos) << run.out;

    shop.write("bad.tap", "G90\r\nT1\r\nM3\r\nG1 X1.000 Q3\r\n");
    run = Cli({"--dir", dir, "check", (shop / "bad.tap").string(), "--json"});
    EXPECT_EQ(run.status, 1);
    // The comma after the 1 keeps a count such as 10 or 12 from matching.
    EXPECT_NE(run.out.find("\"errors\": 1,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"line\": 4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Unknown word Q3"), std::string::npos) << run.out;

    // No file, a missing file, a folder, an unknown option and a missing shop all give 2. The last
    // two name bad.tap, which gives 1 in a proper call, so a 2 there shows that the call itself
    // was refused.
    struct Usage {
        std::vector<std::string> args;
    } usages[] = {
        {{"--dir", dir, "check"}},
        {{"--dir", dir, "check", (shop / "missing.tap").string()}},
        {{"--dir", dir, "check", dir}},
        {{"--dir", dir, "check", (shop / "bad.tap").string(), "--xml"}},
        {{"--dir", (shop / "nowhere").string(), "check", (shop / "bad.tap").string()}},
    };
    for (const Usage& u : usages)
        EXPECT_EQ(Cli(u.args).status, 2) << u.args.back();
}

// A program that is no file: check answers at once (a FIFO without a writer does not
// hold it, /dev/zero is not read until memory runs out), naming the file and what it is.
TEST(CheckCommand, FilesThatAreNoProgramsAreRefusedAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
        {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device, not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a regular file"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "a device, not a regular file"},
        {"a file that is not there", [](const fs::path&) {}, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir shop;
        test::CopyShop(kShop, shop);
        c.make(shop / "program.tap");
        const CliRun run = Cli({"--dir", shop.path().string(), "check", (shop / "program.tap").string()});
        EXPECT_EQ(run.status, 2);
        const std::string said = "torvelix-cli: cannot read " + (shop / "program.tap").string() + ": " + c.reason + "\n";
        EXPECT_EQ(run.err.substr(0, said.size()), said);
    }
}

// A layout whose second stringer starts 180 inches up a 192-inch table: the batch
// writes no program and marks nothing Finished; with --force it writes both.
TEST(CheckCommand, ABatchLayoutOffTheTableWritesNothingUnlessForced)
{
    TempDir shop;
    const fs::path from = fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "run_skip_run_both_sides_board_16";
    test::CopyShop(from, shop);
    const std::string head = "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom "
                             "Cut,Top Cut Length,Bottom Cut Length,Stringer Length,Top Allowance,Bottom "
                             "Allowance,Run Flag,Customer,Lot,SubDiv,Location,Additional Space,Notes 1,Notes 2\n";
    // Each stringer is shorter than the table, 178 and 25 inches, but end to end they need at
    // least 203 of its 192, so only the layout as a whole runs off.
    const std::string job = head + "LONG,1,R,0,16,LH,7.5,10,2,NONE,CSFWN,*,*,178,*,*,1,C,L,S,X,*,*,*\n"
                                   "PAST,1,R,0,16,LH,7.5,10,2,NONE,CSFWN,*,*,25,*,*,1,C,L,S,X,*,*,*\n";
    shop.write("job.csv", job);
    std::vector<std::string> args = {"--dir", shop.path().string(), "batch", (shop / "job.csv").string(),
                                     "--layout", "1", "-o", (shop / "p.tap").string()};
    CliRun run = Cli(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(shop / "p.tap"));
    // The whole text is compared, so any change to the job file shows, not just a mark.
    EXPECT_EQ(shop.read("job.csv"), job) << "no Finished marks";
    EXPECT_NE(run.out.find("leaves the table: Y "), std::string::npos) << run.out;

    args.push_back("--force");
    run = Cli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shop / "p.tap"));
    EXPECT_NE(run.out.find("Check: "), std::string::npos);
}

} // namespace
} // namespace torvelix

namespace torvelix {
namespace {

// The report of a page's program: the check and, per board it cut, what is left of it.
nlohmann::json ReadReport(const fs::path& file)
{
    return nlohmann::json::parse(TempDir::ReadWhole(file));
}

std::vector<std::string> PairArgs(const TempDir& shop, const char* fixture, const fs::path& report)
{
    return {"--dir", shop.path().string(), "box", "--type", "BOTH", "--fixture", fixture, "--rises", "14",
            "--rise", "7.375", "--run", "10.25", "-o", (shop / "p.tap").string(), "--report", report.string()};
}

// The example shop's RIGHT SIDE fixture lays a pair's boards over each other (Z at X 46 to
// 57.25, W at U 46.75 to 58): its mirrored heads pass each other, which one gantry cannot.
TEST(ReportCommand, TheRightSidePairsHeadsPassEachOther)
{
    TempDir shop;
    test::CopyShop(kShop, shop);
    fs::copy_file(kShop / "shop.ini", shop / "shop.ini", fs::copy_options::overwrite_existing); // HEADDISTANCE=6
    const CliRun run = Cli(PairArgs(shop, "1", shop / "r.json"));
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(shop / "p.tap"));
    EXPECT_NE(run.out.find("both heads: The heads pass each other"), std::string::npos) << run.out;
    const nlohmann::json report = ReadReport(shop / "r.json");
    EXPECT_FALSE(report["ok"].get<bool>());
    ASSERT_EQ(report["boards"].size(), 2u);
    EXPECT_DOUBLE_EQ(report["boards"][0]["x"].get<double>(), 46.0);
    EXPECT_DOUBLE_EQ(report["boards"][1]["x"].get<double>(), 46.75);
    bool heads = false;
    for (const auto& finding : report["findings"])
        heads = heads || (finding["head"] == "ZW" && finding["severity"] == "error"
                          && finding["message"].get<std::string>().rfind("The heads ", 0) == 0);
    EXPECT_TRUE(heads);
}

// On BOTH SIDES the pair is cut and the report carries the fixed keys.
TEST(ReportCommand, APairsReportCarriesEachBoard)
{
    TempDir shop;
    test::CopyShop(kShop, shop);
    const CliRun run = Cli(PairArgs(shop, "2", shop / "r.json"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nCut: 2 boards, "), std::string::npos) << run.out;
    // The measure in the window's words, never closer than a thousandth.
    EXPECT_NE(run.out.find("; 14 steps within 0.001 in of the stair\n"), std::string::npos) << run.out;
    const nlohmann::json report = ReadReport(shop / "r.json");
    EXPECT_TRUE(report["findings"].is_array());
    EXPECT_GT(report["figures"]["runTimeSeconds"].get<double>(), 0.0);
    // The stair measured on the boards: 14 rises of 7.375 on runs of 10.250; the first
    // step has no riser below it to run from.
    const nlohmann::json& stair = report["stair"];
    ASSERT_EQ(stair["steps"].size(), 14u);
    EXPECT_LE(stair["largestDifference"].get<double>(), 0.002);
    for (const auto& step : stair["steps"]) {
        EXPECT_NEAR(step["rise"].get<double>(), 7.375, 0.002);
        EXPECT_DOUBLE_EQ(step["expectedRise"].get<double>(), 7.375);
        if (step["step"].get<int>() == 1) {
            EXPECT_TRUE(step["run"].is_null());
        } else {
            EXPECT_NEAR(step["run"].get<double>(), 10.25, 0.002);
            EXPECT_DOUBLE_EQ(step["expectedRun"].get<double>(), 10.25);
        }
    }
    ASSERT_EQ(report["boards"].size(), 2u);
    for (const auto& board : report["boards"]) {
        EXPECT_DOUBLE_EQ(board["y"].get<double>(), 2.0);
        EXPECT_DOUBLE_EQ(board["width"].get<double>(), 11.25);
        EXPECT_DOUBLE_EQ(board["thickness"].get<double>(), 1.5);
        EXPECT_GT(board["length"].get<double>(), 150.0);
        const double volume = board["width"].get<double>() * board["length"].get<double>() * 1.5;
        EXPECT_GT(board["removedVolume"].get<double>(), 0.0);
        EXPECT_LT(board["removedVolume"].get<double>(), volume);
        EXPECT_GT(board["cutThroughArea"].get<double>(), 0.0);
        ASSERT_FALSE(board["pockets"].empty());
        for (const auto& pocket : board["pockets"]) {
            EXPECT_GE(pocket["depth"].get<double>(), 0.0);
            EXPECT_LT(pocket["depth"].get<double>(), 1.5);
            EXPECT_GT(pocket["area"].get<double>(), 0.0);
        }
        ASSERT_GE(board["outline"].size(), 4u);
        for (const auto& point : board["outline"]) {
            EXPECT_GE(point[0].get<double>(), board["x"].get<double>() - 0.001);
            EXPECT_LE(point[0].get<double>(), board["x"].get<double>() + 11.251);
        }
    }
    // The same program checked with its boards given, and without.
    const std::string program = (shop / "p.tap").string();
    const std::string z = "46," + CFormat("2,11.25,%.3f,1.5", report["boards"][0]["length"].get<double>());
    const std::string w = "2.75," + CFormat("2,11.25,%.3f,1.5", report["boards"][1]["length"].get<double>());
    const CliRun given = Cli({"--dir", shop.path().string(), "check", program, "--board", z, "--board", w, "--json"});
    ASSERT_EQ(given.status, 0) << given.err;
    const nlohmann::json checked = nlohmann::json::parse(given.out);
    EXPECT_EQ(checked["simulation"], "simulated");
    ASSERT_EQ(checked["boards"].size(), 2u);
    EXPECT_NEAR(checked["boards"][0]["removedVolume"].get<double>(),
                report["boards"][0]["removedVolume"].get<double>(), 0.002);
    const CliRun plain = Cli({"--dir", shop.path().string(), "check", program});
    EXPECT_NE(plain.out.find("Cut not simulated: no boards given (--board X,Y,W,L,T)\n"), std::string::npos);
    const CliRun bad = Cli({"--dir", shop.path().string(), "check", program, "--board", "1,2,3"});
    EXPECT_EQ(bad.status, 2);
}

} // namespace
} // namespace torvelix
