// Every kept fuzz reproducer (fuzz/regressions/TARGET/) and seed goes through its fuzz
// target's body and checks again: a mended crash, hang or wrong program stays mended.

#include "FuzzTargets.h"
#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "settings/SettingsLifecycle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace torvelix {
namespace {

namespace fs = std::filesystem;

using Body = void (*)(const std::uint8_t*, std::size_t);

// The keys are the folder names under regressions/ and seeds/. The kept inputs test looks a folder
// up by its name and fails when there is no entry, so a new target folder needs a line here too.
const std::map<std::string, Body>& Targets()
{
    // Built once, on the first call, and kept until the process ends. The caller compares find()
    // from one call with end() from another, which is valid only because both calls return the
    // same map.
    static const std::map<std::string, Body> targets = {
        {"setup", fuzz::SetupText},
        {"stringer", fuzz::StringerText},
        {"shop", fuzz::ShopText},
        {"open_config", fuzz::OpenConfigText},
        {"box_config", fuzz::BoxConfigText},
        {"miterrise_config", fuzz::MiterRiseConfigText},
        {"openrise_config", fuzz::OpenRiseConfigText},
        {"job", fuzz::JobText},
        {"controller", fuzz::ControllerText},
        {"page", fuzz::PageRun},
    };
    return targets;
}

// Runs the file through its target's body in a child process: a check that fails there
// aborts the child with the check's message, and this test names the file and the
// message and goes on with the next file.
void RunFile(Body body, const fs::path& file)
{
    SCOPED_TRACE(file.string());
    // A missing file or a folder fails here instead of being read. ASSERT_TRUE returns from
    // RunFile only, so the caller's loop still goes on.
    ASSERT_TRUE(fs::is_regular_file(file));
    const std::string bytes = test::TempDir::ReadWhole(file);
    // A body that returns reaches std::exit(0), the one ending accepted here; an abort or a crash
    // ends the child differently and fails the check. The empty pattern accepts whatever the child
    // printed.
    EXPECT_EXIT(
        {
            body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << file << " fails its fuzz target's checks";
}

TEST(FuzzRegression, KeptInputsPassTheirTargetsChecks)
{
    int inputs = 0;
    for (const char* kind : {"regressions", "seeds"}) {
        const fs::path root = fs::path(TORVELIX_FUZZ_DIR) / kind;
        if (!fs::exists(root))
            continue;
        for (const auto& folder : fs::directory_iterator(root)) {
            const auto target = Targets().find(folder.path().filename().string());
            // Unlike an assertion inside RunFile, this one ends the whole test, so folders after
            // an unknown one are not run.
            ASSERT_NE(target, Targets().end()) << "no fuzz target " << folder.path();
            for (const auto& file : fs::directory_iterator(folder.path())) {
                RunFile(target->second, file.path());
                ++inputs;
            }
        }
    }
    // With a wrong TORVELIX_FUZZ_DIR both roots would be skipped and the loops would pass without
    // running anything; this makes an empty run a failure.
    EXPECT_GT(inputs, 0);
}

TEST(FuzzRegression, ExampleShopAndGoldenFilesPassTheReadersChecks)
{
    const fs::path shop = fs::path(TORVELIX_EXAMPLES_DIR) / "shop";
    RunFile(fuzz::SetupText, shop / "setup.ini");
    RunFile(fuzz::StringerText, shop / "stringer.ini");
    RunFile(fuzz::ShopText, shop / "shop.ini");
    RunFile(fuzz::JobText, shop / "jobs.csv");
    for (const auto& controller : fs::directory_iterator(fs::path(TORVELIX_EXAMPLES_DIR) / ".." / "controllers"))
        RunFile(fuzz::ControllerText, controller.path());
    for (const auto& kind : fs::directory_iterator(TORVELIX_GOLDEN_DIR))
        for (const auto& golden : fs::directory_iterator(kind.path())) {
            // Golden cases lie two levels down, as KIND/CASE. Each must hold setup.ini and
            // stringer.ini, since RunFile fails on a missing file; only job.csv is optional.
            RunFile(fuzz::SetupText, golden.path() / "setup.ini");
            RunFile(fuzz::StringerText, golden.path() / "stringer.ini");
            if (fs::exists(golden.path() / "job.csv"))
                RunFile(fuzz::JobText, golden.path() / "job.csv");
        }
    // And they are shops a run reads whole: every setting read, none refused.
    std::vector<fs::path> shops{shop};
    for (const auto& kind : fs::directory_iterator(TORVELIX_GOLDEN_DIR))
        for (const auto& golden : fs::directory_iterator(kind.path()))
            shops.push_back(golden.path());
    for (const fs::path& dir : shops) {
        PageSession session;
        const SettingsLoad load = ReadSettings(session, dir);
        EXPECT_TRUE(load.ok) << dir << ": " << load.message << " " << load.detail;
        EXPECT_TRUE(load.refused.empty()) << dir << ": " << (load.refused.empty() ? "" : load.refused.front());
        if (fs::exists(dir / "job.csv")) {
            BatchStore store;
            const JobFileResult read = ReadJobFile(dir / "job.csv", store);
            EXPECT_NE(read.result, 0) << dir << ": " << read.detail;
            EXPECT_TRUE(read.refused.empty()) << dir;
        }
    }
}

TEST(FuzzRegression, ProgramCheckFindsWhatItLooksFor)
{
    // This program runs in the test process itself and must pass, which shows that the deaths
    // below come from the bad values and not from a check that refuses everything.
    fuzz::CheckProgram("G0 X1.000 Y2.000 [Load 12.000 Foot Material]\r\nG53ZW\r\n");
    EXPECT_DEATH(fuzz::CheckProgram("G1 X1.000 Ynan \r\n"), "not finite");
    EXPECT_DEATH(fuzz::CheckProgram("G0 Zinf\r\n"), "not finite");
    // The limit goes by size, not sign: -12000 is refused although it is less than 10,000.
    EXPECT_DEATH(fuzz::CheckProgram("G1 U-12000.000\r\n"), "beyond 10,000");
}

} // namespace
} // namespace torvelix
