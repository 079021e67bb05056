// The batch command's --settings and --setting 1|2: a layout of one stringer longer than
// the table planned, then written setting by setting, the layout Finished only with
// setting 2.

#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "check/ProgramCheck.h"
#include "check/TwoSettings.h"
#include "settings/SettingsLifecycle.h"
#include "shared/PageCheck.h"
#include "support/CliRun.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::TempDir;

// A miter rise stringer of 18 rises, about 235 in of board on the example shop's 192-in
// table, and one that fits; lengths left for the shop to compute.
const char* const kJob = "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom Cut,Top "
                         "Cut Length,Bottom Cut Length,Stringer Length,Top Allowance,Bottom Allowance,Run Flag,"
                         "Customer,Lot,SubDiv,Location,Additional Space,Notes 1,Notes 2\n"
                         "LONG,1,R,1,20,LH,7.375,10.25,18,REG,STD,*,*,*,*,*,1,SMITH,A-1,S,X,*,*,*\n"
                         "FITS,2,R,1,12,LH,7.375,10.25,3,REG,STD,*,*,*,*,*,1,SMITH,A-2,S,X,*,*,*\n";

struct BatchSettingsCommand : ::testing::Test {
    TempDir shop;
    fs::path job;

    void SetUp() override
    {
        test::CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
        shop.write("job.csv", kJob);
        ASSERT_EQ(Cli({"--dir", shop.path().string(), "lengths", (shop / "job.csv").string()}).status, 0);
        job = shop / "job_Lengths.csv";
    }
    CliRun batch(std::vector<std::string> more, int layout = 1)
    {
        std::vector<std::string> args = {"--dir", shop.path().string(), "batch", job.string(), "--layout",
                                         std::to_string(layout), "--fixture", "0"};
        args.insert(args.end(), more.begin(), more.end());
        return Cli(args);
    }
    // The Run Flag field (17th) of each record of the job file.
    std::vector<std::string> runFlags()
    {
        std::vector<std::string> flags;
        const std::string text = shop.read("job_Lengths.csv");
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.empty() || line.rfind("Job", 0) == 0)
                continue;
            size_t field = 0;
            for (int comma = 0; comma < 16; ++comma)
                field = line.find(',', field) + 1;
            flags.push_back(line.substr(field, line.find(',', field) - field));
        }
        return flags;
    }
};

TEST_F(BatchSettingsCommand, PlanThenSettingOneThenSettingTwo)
{
    // The plan: printed, nothing written but its drawing, which shows both settings.
    const CliRun plan = batch({"--settings", "--preview", (shop / "plan.svg").string()});
    ASSERT_EQ(plan.status, 0) << plan.err;
    EXPECT_EQ(plan.out.rfind("This stringer needs ", 0), 0u) << plan.out;
    EXPECT_NE(plan.out.find(" in of board; the table holds 190.000 in above the fixture.\n"), std::string::npos);
    EXPECT_NE(plan.out.find("Setting 1 of 2: Check: OK"), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("Setting 2 of 2: Check: OK"), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("Between them: Slide the board "), std::string::npos) << plan.out;
    EXPECT_NE(shop.read("plan.svg").find("SETTING 1 | SETTING 2"), std::string::npos);
    EXPECT_NE(shop.read("plan.svg").find("DOWEL HOLE"), std::string::npos);
    EXPECT_EQ(runFlags(), (std::vector<std::string>{"1", "1"}));

    // Setting 1: written, the layout still to run.
    const CliRun one = batch({"--setting", "1", "-o", (shop / "s1.tap").string()});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("Program written: " + (shop / "s1.tap").string() + "\n"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("Setting 1 of 2: Check: OK"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("Next: Slide the board "), std::string::npos) << one.out;
    EXPECT_EQ(runFlags(), (std::vector<std::string>{"1", "1"}));
    // Setting 2: written, the layout Finished.
    const CliRun two = batch({"--setting", "2", "-o", (shop / "s2.tap").string()});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("Setting 2 of 2: Check: OK"), std::string::npos) << two.out;
    EXPECT_NE(two.out.find("Layout 1 is Finished."), std::string::npos) << two.out;
    EXPECT_EQ(runFlags(), (std::vector<std::string>{"2", "1"}));

    // Each checks clean on the table; together they cut the one-setting program's cuts.
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
    const std::string s1 = shop.read("s1.tap");
    const std::string s2 = shop.read("s2.tap");
    EXPECT_EQ(s1.rfind("[Setting 1 of 2. Then: Slide the board ", 0), 0u);
    EXPECT_EQ(s2.rfind("[Setting 2 of 2: Slide the board ", 0), 0u);
    for (const std::string* program : {&s1, &s2})
        EXPECT_TRUE(CheckProgram(*program, SessionCheckShop(session)).ok());
    // The one-setting program, written in spite of its errors.
    shop.write("job_Lengths.csv", shop.read("job_Lengths.csv").replace(
                                      shop.read("job_Lengths.csv").find(",2,SMITH,A-1,"), 13, ",1,SMITH,A-1,"));
    const CliRun full = batch({"--force", "-o", (shop / "full.tap").string()});
    ASSERT_TRUE(fs::exists(shop / "full.tap")) << full.err;
    TwoSettingsPlan written;
    written.programs[0] = s1;
    written.programs[1] = s2;
    written.slide = std::atof(s1.c_str() + s1.find("Slide the board ") + 16);
    ASSERT_GT(written.slide, 0.0);
    EXPECT_TRUE(SameCutsAsOneSetting(shop.read("full.tap"), written, 2.0));
}

TEST_F(BatchSettingsCommand, RefusedWhereTwoSettingsDoNotApply)
{
    // Without --setting the long layout is refused, the way to cut it named.
    const CliRun plain = batch({"-o", (shop / "p.tap").string()});
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("Layout 1, stringer 1 (LONG) reaches Y "), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("cut it in two settings (the Run offers them; the command line's batch takes --setting "
                             "1, then --setting 2)."),
              std::string::npos)
        << plain.err;
    EXPECT_FALSE(fs::exists(shop / "p.tap"));
    // A layout that fits is cut in one setting.
    const CliRun fits = batch({"--setting", "1", "-o", (shop / "p.tap").string()}, 2);
    EXPECT_EQ(fits.status, 1);
    EXPECT_NE(fits.err.find("Layout 2 fits the table: it is cut in one setting (leave out --setting)."),
              std::string::npos)
        << fits.err;
    EXPECT_FALSE(fs::exists(shop / "p.tap"));
    // Usage: a setting that is not 1 or 2, another controller, a report.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } usage[] = {
        {{"--setting", "3"}, "--setting takes 1 or 2, not 3"},
        {{"--setting", "1", "--controller", "linuxcnc", "-o", (shop / "p.tap").string()},
         "write the native controller's programs only"},
        {{"--settings", "--report", (shop / "r.json").string()}, "make no report"},
    };
    for (const auto& u : usage) {
        const CliRun run = batch(u.args);
        EXPECT_EQ(run.status, 2) << u.said;
        EXPECT_NE(run.err.find(u.said), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(shop / "p.tap"));
    EXPECT_EQ(runFlags(), (std::vector<std::string>{"1", "1"}));
}

} // namespace
} // namespace torvelix
