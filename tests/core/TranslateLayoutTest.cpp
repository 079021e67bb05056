// Random batch layouts (box and miter-rise stringers of every type, drilled or not, along
// one board, some skipped) joined into one program: every profile's translation of it
// proves equal to the program.

#include "batch/BatchGenerate.h"
#include "pages/PageCheck.h"
#include "support/BatchShop.h"
#include "support/RandomLayout.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace torvelix {
namespace {

using test::BatchShop;
using test::Box;
using test::Miter;

TEST(TranslateLayout, RandomLayoutsProveEqualForEveryProfile)
{
    std::mt19937 random(31031);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::vector<ControllerProfile> profiles;
    for (const char* name : {"linuxcnc", "mach", "grbl"}) {
        std::string problem;
        profiles.push_back(FindControllerProfile(name, std::filesystem::path(), problem).value());
    }
    int translated = 0;
    for (int round = 0; round < 120; ++round) {
        // Every other layout in a shop that drills.
        BatchShop shop(round % 2 ? "miter_right_then_left_box_drilled" : "run_skip_run_both_sides_board_16");
        for (Fixture& fixture : shop.session.stringer.fixtures)
            fixture.y = 6.0f;
        const test::RandomLayout drawn = test::MakeRandomLayout(pick);
        const std::vector<BatchRecord>& layout = drawn.records;
        const std::string& description = drawn.description;
        const int fixture = pick(0, 2);
        const LayoutFiles files = GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
        ASSERT_EQ(JoinLayoutProgram(shop.session, layout, files, shop.dir / "out.tap"), "") << description;
        const std::string program = shop.read(shop.dir / "out.tap");
        const CheckShop checkShop = SessionCheckShop(shop.session);
        if (!CheckProgram(program, checkShop).ok())
            continue; // a layout the check refuses is refused before it is translated
        for (const ControllerProfile& profile : profiles) {
            const Translation t = TranslateProgram(program, checkShop, profile);
            EXPECT_TRUE(t.ok) << profile.name << ": " << description << "fixture " << fixture << "\n" << t.problem;
            translated += t.ok;
        }
    }
    // The layouts were translated, not passed over.
    EXPECT_GT(translated, 250);
}

} // namespace
} // namespace torvelix
