#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "settings/SettingsLifecycle.h"
#include "pages/BoxPageController.h"
#include "pages/MiterRisePageController.h"
#include "pages/OpenPageController.h"
#include "pages/OpenRisePageController.h"
#include "support/RandomPageJob.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// Random jobs of every page and every list entry that fit on a golden shop's table (the
// example shop's, drilling on), with the fixtures 6 inches up the table (see
// BatchCheck.AnApproachBelowTheTableIsAnError), check clean after the page's recompute:
// the check of the program its Run would write, with its cut simulated into the boards
// the preview outlines. A pair on a fixture of one side lays its two boards over each
// other (LEFT SIDE: X 2 to 13.25 and U 2.75 to 14): its heads must pass each other.
TEST(PageCheck, RandomJobsOfEveryKindCheckClean)
{
    TempDir dir;
    for (const char* name : {"setup.ini", "stringer.ini"})
        fs::copy_file(fs::path(TORVELIX_GOLDEN_DIR) / "box" / "step_right_reg_reg_3_rises_drills" / name, dir / name);
    std::mt19937 random(1213);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    int checked = 0;
    for (int round = 0; round < 240; ++round) {
        PageSession session;
        ASSERT_TRUE(ReadSettings(session, dir.path()).ok);
        session.shop.headDistance = 6.0f; // the example shop's
        for (Fixture& fixture : session.stringer.fixtures)
            fixture.y = 6.0f;
        session.recorder.setFile(dir / "sdraw.tmp");
        RecordingOperator op;
        const int kind = round % 4;
        std::unique_ptr<StairPageController> page = test::MakeStairPage(kind, session, op);
        page->activate();
        const test::RandomPageJob drawn = test::FillRandomPageJob(*page, pick);
        const double rise = drawn.rise;
        const double run = drawn.run;
        const int rises = drawn.rises;
        page->ReadLengths();
        page->Recompute();
        const std::string job = CFormat("kind %d rises %d rise %.3f run %.3f type %d fixture %d material %d top %d "
                                        "bottom %d",
                                        kind, rises, rise, run, page->job().stringerType, page->job().fixture,
                                        page->job().material, page->job().topCut, page->job().bottomCut);
        ASSERT_TRUE(session.check.has_value()) << job;
        ASSERT_TRUE(session.simulation.has_value() && session.simulation->simulated) << job;
        const bool pairOnOneSide = page->job().stringerType == 0 && page->job().fixture != 2;
        int headErrors = 0;
        std::string others;
        for (const CheckFinding& finding : session.check->findings) {
            const bool heads = finding.head == CheckHead::Both && finding.message.starts_with("The heads ");
            if (finding.severity == CheckSeverity::Error && heads)
                ++headErrors;
            else if (others.size() < 2000)
                others += FormatFinding(finding) + "\n";
        }
        // The two boards of such a pair lie over each other: a head's rapid beside its own
        // board runs over the other's too.
        if (!pairOnOneSide) {
            EXPECT_EQ(session.check->errors, 0) << job << "\n" << others;
        }
        EXPECT_EQ(headErrors > 0, pairOnOneSide) << job;
        // Every board lost wood to the program, and no more than it holds.
        for (const FinishedBoard& board : session.simulation->boards) {
            const double volume = board.stock.width * board.stock.length * board.stock.thickness;
            EXPECT_GT(board.removedVolume, 0.0) << job;
            EXPECT_LT(board.removedVolume, volume) << job;
        }
        EXPECT_GT(session.check->figures.runSeconds, 0.0) << job;
        ++checked;
    }
    EXPECT_EQ(checked, 240);
}

} // namespace
} // namespace torvelix
