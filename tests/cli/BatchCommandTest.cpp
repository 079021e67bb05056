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

} // namespace
} // namespace torvelix
