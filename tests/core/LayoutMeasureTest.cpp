#include "batch/BatchGenerate.h"
#include "batch/LayoutMeasure.h"
#include "check/CheckReport.h"
#include "support/BatchShop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvelix {
namespace {

using test::BatchShop;
using test::Box;
using test::Miter;

// Layouts of the batch's example settings (materials 0 "2X12 SYP STRINGER" 1.5 thick, 1
// "5/4X12 POPLAR" 1.0 thick), generated, joined, cut and measured as a Run does it: the
// findings of the measure (and none other) as "error: ..." or "warning: ...", by the Run
// and by the batch page's check of the layout before it.
TEST(LayoutMeasure, EachStringerAgainstItsRecordOnTheLayoutsBoard)
{
    BatchRecord right = Miter(2, 3, 0);
    right.job = "RIGHT";
    BatchRecord porch = Miter(2, 2, 0);
    porch.job = "PORCH";
    BatchRecord deck = Box(100, 1, 2);
    deck.job = "DECK";
    BatchRecord pair = Box(210, 0, 2);
    pair.job = "PAIR";
    pair.rise = 6.625f;
    pair.run = 11.0f;
    pair.topAllowance = 0.125f;
    pair.bottomAllowance = 0.375f;
    struct Case {
        const char* name;
        std::vector<BatchRecord> layout;
        int fixture;
        int boxMaterial;
        int miterMaterial;
        std::vector<std::string> findings;
        int measured; // stringers measured
    } cases[] = {
        // Miter rise stringers alone are cut from the Miter Rise page's material, whatever
        // the Box page's: both measure their records.
        {"miter rise alone", {right, porch}, 2, 0, 1, {}, 2},
        // A box stringer first lays the board of the Box page's material: the miter rise
        // stringer cut for another is not measured, and the warning says why.
        {"mixed materials",
         {deck, porch},
         2,
         0,
         1,
         {"warning: Layout 1, stringer 2 (PORCH): it is cut for \"5/4X12 POPLAR\", but the layout's board is "
          "\"2X12 SYP STRINGER\": its stair is not measured."},
         1},
        // A pair on a fixture of one side lays its two boards over each other (a fault of
        // the pair's placement, left as the program is written): the measure finds the
        // first step's riser housing cut away on both.
        {"pair on one side",
         {pair},
         0,
         0,
         0,
         {"error: Layout 1, stringer 1 (PAIR): Step 1: no riser housing's face where the stair has it.",
          "error: Layout 1, stringer 1 (PAIR): Step 1: no riser housing's face where the stair has it."},
         2},
    };
    for (const Case& c : cases) {
        BatchShop shop;
        for (Fixture& f : shop.session.stringer.fixtures)
            f.y = 6.0f;
        shop.session.pages.box.material = c.boxMaterial;
        shop.session.pages.miterRise.material = c.miterMaterial;
        shop.session.pages.box.fixture = shop.session.pages.miterRise.fixture = c.fixture;
        std::vector<BatchRecord> layout = c.layout;
        for (BatchRecord& record : layout) {
            record.boardLength = 16.0f;
            record.stringerLength = ComputeStringerLength(shop.session, record);
        }
        const LayoutFiles files = GenerateLayout(shop.session, layout, c.fixture, shop.dir.path(), nullptr);
        std::string program;
        std::vector<JoinedSpan> spans;
        ASSERT_EQ(JoinLayoutText(shop.session, layout, files, program, &spans), "") << c.name;
        const CheckResult& check = SimulateLayoutProgram(shop.session, layout, files, program, spans, c.fixture);
        ASSERT_TRUE(shop.session.simulation && shop.session.simulation->simulated) << c.name;
        auto measureFindings = [](const CheckResult& result) {
            std::vector<std::string> found;
            for (const CheckFinding& finding : result.findings)
                if (finding.message.rfind("Layout ", 0) == 0)
                    found.push_back((finding.severity == CheckSeverity::Error ? "error: " : "warning: ")
                                    + finding.message);
            return found;
        };
        EXPECT_EQ(measureFindings(check), c.findings) << c.name;
        // The batch page's check under the layout's preview says the same before the Run.
        const std::optional<CheckResult> preview = CheckLayoutProgram(shop.session, layout, c.fixture);
        ASSERT_TRUE(preview) << c.name;
        EXPECT_EQ(measureFindings(*preview), c.findings) << c.name;
        const SimulationResult& simulation = *shop.session.simulation;
        EXPECT_EQ(static_cast<int>(simulation.stringerStairs.size()), c.measured) << c.name;
        for (const StringerStair& stair : simulation.stringerStairs)
            if (c.findings.empty())
                EXPECT_LE(stair.measure.largestDifference, 0.002) << c.name;
    }
}

} // namespace
} // namespace torvelix
