#include "support/CliRun.h"
#include "support/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::TempDir;

// The labels carry the day they were written: a golden holds the date as "MM/DD/YYYY".
std::string WithoutDate(const std::string& labels)
{
    return std::regex_replace(labels, std::regex("MFG\\. DATE: [0-9]{2}/[0-9]{2}/[0-9]{4}"), "MFG. DATE: MM/DD/YYYY");
}

// A golden batch case: a shop, a job file and the layout to run (args). The run must
// give the joined program (expected.tap), the labels (expected.pnt, when the shop prints
// them) and the job file saved with its Finished flags and lengths (expected-job.csv).
class BatchGolden : public ::testing::TestWithParam<fs::path> {};

TEST_P(BatchGolden, JoinedProgramLabelsAndSavedJobFile)
{
    const fs::path dir = GetParam();
    TempDir shop;
    for (const char* name : {"setup.ini", "stringer.ini", "job.csv"})
        fs::copy_file(dir / name, shop / name);
    std::vector<std::string> args = {"--dir", shop.path().string(), "batch", (shop / "job.csv").string()};
    for (const std::string& word : test::SplitArgs(test::ReadGoldenArgs(dir)))
        args.push_back(word);
    args.insert(args.end(), {"-o", (shop / "program.tap").string()});
    const CliRun run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::string program = shop.read("program.tap");
    const bool labels = fs::exists(shop / "output.pnt");
    const std::string pnt = labels ? WithoutDate(shop.read("output.pnt")) : "";
    const std::string saved = shop.read("job.csv");
    if (std::getenv("TORVELIX_UPDATE_GOLDEN")) {
        std::ofstream(dir / "expected.tap", std::ios::binary) << program;
        std::ofstream(dir / "expected-job.csv", std::ios::binary) << saved;
        if (labels)
            std::ofstream(dir / "expected.pnt", std::ios::binary) << pnt;
        GTEST_SKIP() << "golden written: read it against the batch run's description";
    }
    EXPECT_EQ(program, TempDir::ReadWhole(dir / "expected.tap"));
    EXPECT_EQ(saved, TempDir::ReadWhole(dir / "expected-job.csv"));
    EXPECT_EQ(labels, fs::exists(dir / "expected.pnt"));
    if (labels) {
        EXPECT_EQ(pnt, TempDir::ReadWhole(dir / "expected.pnt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchGolden, ::testing::ValuesIn(test::GoldenCases("batch")),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return info.param.filename().string();
                         });

// The lengths command writes the lengths file beside the job file; a job file without
// lengths is refused by batch until it has them.
TEST(BatchCommand, LengthsThenBatch)
{
    TempDir shop;
    const fs::path from = fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "run_skip_run_both_sides_board_16";
    for (const char* name : {"setup.ini", "stringer.ini"})
        fs::copy_file(from / name, shop / name);
    shop.write("v1.2.csv", "A1,1,R,0,12,PAIR,7.5,10,3,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M\n");
    const std::string dir = shop.path().string();
    const std::string job = (shop / "v1.2.csv").string();
    const std::string out = (shop / "p.tap").string();

    CliRun run = Cli({"--dir", dir, "batch", job, "--layout", "1", "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("This file does not contain stringer lengths."), std::string::npos);

    run = Cli({"--dir", dir, "lengths", job});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path lengths = shop / "v1.2_Lengths.csv";
    // Then each record's verdict under the shop's code profile (US residential by default).
    EXPECT_EQ(run.out, "Created " + lengths.string() + ".\nLayout 1 A1: Meets US residential\n");
    EXPECT_EQ(shop.read("v1.2_Lengths.csv").rfind("A1,1,R,0,12.000,PAIR,7.500,10.000,3,POINTS,CSFWN,0.000,0.000,", 0), 0u);

    run = Cli({"--dir", dir, "batch", lengths.string(), "--layout", "2", "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The job file has no layout 2.\n");
    run = Cli({"--dir", dir, "batch", lengths.string(), "--layout", "1", "--fixture", "1", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Program written: " + out + "\nCheck: OK \xE2\x80\x94 ", 0), 0u) << run.out;
    EXPECT_NE(shop.read("p.tap").find("M201 [Turn on first zone right side]"), std::string::npos);
    EXPECT_NE(shop.read("v1.2_Lengths.csv").find(",2,C,L,S,X,"), std::string::npos); // Finished
}

// The example shop's job file carries the lengths this shop computes for it.
TEST(BatchCommand, ExampleJobFileHasItsLengths)
{
    TempDir shop;
    for (const char* name : {"setup.ini", "stringer.ini", "jobs.csv"})
        fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / name, shop / name);
    const CliRun run = Cli({"--dir", shop.path().string(), "lengths", (shop / "jobs.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole file, its header line included.
    EXPECT_EQ(shop.read("jobs_Lengths.csv"), shop.read("jobs.csv"));
}

// Without -o the example shop's run writes the controller's stringer.tap, and says so by
// that name (the name the Run gives it, not the folder alone).
TEST(BatchCommand, ExampleLayoutNamesTheControllersProgram)
{
    TempDir shop;
    for (const char* name : {"setup.ini", "stringer.ini", "jobs.csv"})
        fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / name, shop / name);
    const CliRun run = Cli({"--dir", shop.path().string(), "batch", (shop / "jobs.csv").string(), "--layout", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Program written: " + (shop / "stringer.tap").string() + "\n", 0), 0u) << run.out;
    EXPECT_TRUE(fs::exists(shop / "stringer.tap"));
}

// A layout that would cut nothing, or cut its stringers over each other, is refused
// before anything is written, with the operator's words and exit status 1.
TEST(BatchCommand, RefusesLayoutsThatCutNothingOrOverEachOther)
{
    TempDir shop;
    for (const char* name : {"setup.ini", "stringer.ini", "jobs.csv"})
        fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / name, shop / name);
    const std::string dir = shop.path().string();
    const std::string job = (shop / "jobs.csv").string();
    const std::string out = (shop / "p.tap").string();

    // Run twice: the second finds layout 2 Finished and leaves the program as it was.
    CliRun run = Cli({"--dir", dir, "batch", job, "--layout", "2", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string program = shop.read("p.tap");
    const std::string saved = shop.read("jobs.csv");
    run = Cli({"--dir", dir, "batch", job, "--layout", "2", "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Layout 2: every stringer is Finished \xE2\x80\x94 clear their marks to cut them again.\n");
    EXPECT_EQ(shop.read("p.tap"), program);
    EXPECT_EQ(shop.read("jobs.csv"), saved);

    // Layout 1's second record with no length (0.000), or one computed before a change
    // (30.000): the example file's own 34.313 is what this shop computes for it, and the
    // stringer takes that less the fixture's Y 2.000 of board. 32.313 is just enough.
    struct Case {
        const char* length;
        const char* refusal; // empty: the layout runs
    };
    const Case cases[] = {
        {"0.000", "Layout 1, stringer 2 (MAPLE-12-MAIN): its Stringer Length is 0.000 in, but this shop computes "
                  "34.313 in for it"},
        {"30.000", "Layout 1, stringer 2 (MAPLE-12-MAIN): its Stringer Length is 30.000 in, but this shop computes "
                   "34.313 in for it"},
        {"32.313", ""},
        {"40.000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text = TempDir::ReadWhole(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / "jobs.csv");
        const std::string recorded = ",34.313,";
        text.replace(text.find(recorded), recorded.size(), std::string(",") + c.length + ",");
        shop.write("short.csv", text);
        fs::remove(shop / "q.tap");
        run = Cli({"--dir", dir, "batch", (shop / "short.csv").string(), "--layout", "1", "-o",
                   (shop / "q.tap").string()});
        if (*c.refusal) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind(c.refusal, 0), 0u) << run.err;
            EXPECT_NE(run.err.find("Create the lengths again"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(shop / "q.tap"));
            EXPECT_EQ(shop.read("short.csv"), text); // still Run, nothing saved
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(fs::exists(shop / "q.tap"));
        }
    }
}

TEST(BatchCommand, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"lengths"},
        {"lengths", "a.csv", "b.csv"},
        {"batch", "a.csv"},
        {"batch", "a.csv", "--layout", "0"},
        {"batch", "a.csv", "--layout", "501"},
        {"batch", "a.csv", "--layout", "x"},
        {"batch", "--layout", "1"},
        {"batch", "a.csv", "--layout", "1", "--fixture"},
        {"batch", "a.csv", "b.csv", "--layout", "1"},
    };
    for (const auto& args : cases) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << args.size() << " " << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

} // namespace
} // namespace torvelix
