// Random batch layouts (box and miter-rise stringers of every type, drilled or not, along
// one board, some skipped) joined into one program: every profile's translation of it
// proves equal to the program, cut out of the layout's own board; the same translation
// with one pass dropped is refused; the native program stays as it is.

#include "batch/BatchGenerate.h"
#include "batch/LayoutStock.h"
#include "shared/PageCheck.h"
#include "support/BatchShop.h"
#include "support/DroppedPass.h"
#include "support/RandomLayout.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"
#include "translate/TranslateWriter.h"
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
    std::string problem;
    const ControllerProfile native = FindControllerProfile("native", std::filesystem::path(), problem).value();
    int translated = 0;
    int dropped = 0;
    int byBoards = 0;
    for (int round = 0; round < 120; ++round) {
        // Every other layout in a shop that drills.
        BatchShop shop(round % 2 ? "miter_right_then_left_box_drilled" : "run_skip_run_both_sides_board_16");
        for (Fixture& fixture : shop.session.stringer.fixtures)
            fixture.y = 6.0f;
        // A material chosen, as a batch Run needs one: the board is its width and thickness.
        ASSERT_FALSE(shop.session.stringer.materials.empty());
        shop.session.pages.box.material = shop.session.pages.miterRise.material = round % 2;
        const test::RandomLayout drawn = test::MakeRandomLayout(pick);
        const std::vector<BatchRecord>& layout = drawn.records;
        const std::string& description = drawn.description;
        const int fixture = pick(0, 2);
        const LayoutFiles files = GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
        ASSERT_EQ(JoinLayoutProgram(shop.session, layout, files, shop.dir / "out.tap"), "") << description;
        const std::string program = shop.read(shop.dir / "out.tap");
        std::string joined;
        std::vector<JoinedSpan> spans;
        ASSERT_EQ(JoinLayoutText(shop.session, layout, files, joined, &spans), "");
        ASSERT_EQ(joined, program);
        // The board the batch Run cuts the layout out of.
        const CutStock stock = LayoutStock(shop.session, layout, spans, fixture);
        if (spans.empty())
            continue; // every stringer skipped: nothing to cut
        ASSERT_FALSE(stock.boards.empty()) << description;
        const CheckShop checkShop = SessionCheckShop(shop.session);
        if (!CheckProgram(program, checkShop).ok())
            continue; // a layout the check refuses is refused before it is translated
        EXPECT_EQ(TranslateProgram(program, checkShop, native, &stock).program, program);
        const NativeMoves moves = ReadNativeMoves(program, checkShop);
        for (const ControllerProfile& profile : profiles) {
            const Translation t = TranslateProgram(program, checkShop, profile, &stock);
            EXPECT_TRUE(t.ok) << profile.name << ": " << description << "fixture " << fixture << "\n" << t.problem;
            EXPECT_TRUE(t.simulated) << description;
            translated += t.ok;
            if (!t.ok)
                continue;
            // One pass of the translation left out.
            size_t line = 0;
            const std::string wrong = test::WithOnePassDropped(t.program, profile, checkShop, pick, line);
            ASSERT_FALSE(wrong.empty());
            const TranslationProof proof = ProveTranslation(moves, wrong, profile, checkShop, &stock);
            EXPECT_FALSE(proof.equal) << profile.name << ": " << description << "line " << line << " left out";
            ++dropped;
            byBoards += proof.difference.rfind("The finished boards differ: board ", 0) == 0;
        }
    }
    // The layouts were translated, not passed over.
    EXPECT_GT(translated, 250);
    // Most passes left out leave wood on the finished board; the rest (a pass a deeper one
    // cuts over again) the cuts compared one by one find.
    EXPECT_GT(byBoards * 2, dropped);
}

} // namespace
} // namespace torvelix
