#include "Session.h"
#include "check/CheckReport.h"
#include "check/CutSimulation.h"
#include "pages/PageCheck.h"
#include "pages/PageStairMeasure.h"
#include "pages/PageStock.h"
#include "stringers/StairDesigns.h"
#include "stringers/box/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterRisePageController.h"
#include "stringers/open/OpenPageController.h"
#include "stringers/open/OpenStringer.h"
#include "stringers/openrise/OpenRisePageController.h"
#include "support/ExampleShop.h"
#include "support/RandomPageJob.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <regex>
#include <sstream>

namespace torvelix {
namespace {

using test::RecordingOperator;
using test::TempDir;

// Random jobs of every page and every list entry (box in each of its cut types), on the
// example shop's fixtures: every finished stair the simulation leaves measures its job
// within 0.002 in, figure by figure, and the measure reports no error.
TEST(StairProperty, RandomJobsOfEveryKindMeasureTheirJob)
{
    TempDir dir;
    std::mt19937 random(2027);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    int measured = 0;
    for (int round = 0; round < 240; ++round) {
        Session session;
        ASSERT_TRUE(test::ReadExampleShop(dir, session));
        std::filesystem::remove(dir / "setup.ini");
        std::filesystem::remove(dir / "stringer.ini");
        session.recorder.setFile(dir / "sdraw.tmp");
        const int kind = round % 4;
        if (kind == 1)
            session.stringer.boxPage.cutType = pick(kCutStep, kCutContinuousCentre);
        RecordingOperator op;
        std::unique_ptr<StairPageController> page = test::MakeStairPage(kind, session, op);
        page->activate();
        const test::RandomPageJob drawn = test::FillRandomPageJob(*page, pick);
        const double rise = drawn.rise;
        const double run = drawn.run;
        PageFields& f = page->fields();
        f.setText(FieldId::BottomAllowance, cformat("%.3f", pick(0, 8) * 0.125));
        f.setText(FieldId::TopAllowance, cformat("%.3f", pick(0, 8) * 0.125));
        page->ReadLengths();
        page->Recompute();
        const StairJob& j = page->job();
        const std::string job = cformat("kind %d cut type %d rises %d rise %.3f run %.3f type %d fixture %d material %d "
                                        "top %d bottom %d allowances %.3f %.3f",
                                        kind, session.stringer.boxPage.cutType, j.rises, rise, run, j.stringerType,
                                        j.fixture, j.material, j.topCut, j.bottomCut, j.bottomAllowance,
                                        j.topAllowance);
        // A page that cut nothing (or whose boards are not known) has no stair to measure;
        // nor has a job the shop cannot cut (a pair whose boards overlap on a fixture of
        // one side, heads that would meet): the simulation's own errors say so.
        if (!session.simulation || !session.simulation->simulated)
            continue;
        const auto isStairFinding = [](const CheckFinding& finding) {
            return finding.message.rfind("Step ", 0) == 0 || finding.message.rfind("The stair", 0) == 0;
        };
        // A pair on a fixture of one side lays its boards over each other (each board then
        // holds the other head's cuts too): no stair of either can be read there.
        const std::vector<FinishedBoard>& boards = session.simulation->boards;
        bool overlap = false;
        for (size_t a = 0; a < boards.size(); ++a)
            for (size_t b = a + 1; b < boards.size(); ++b)
                overlap = overlap
                    || (boards[a].stock.x < boards[b].stock.x + boards[b].stock.width
                        && boards[b].stock.x < boards[a].stock.x + boards[a].stock.width);
        if (overlap)
            continue;
        if (std::any_of(session.simulation->findings.begin(), session.simulation->findings.end(),
                        [&](const CheckFinding& finding) {
                            return finding.severity == CheckSeverity::Error && !isStairFinding(finding);
                        }))
            continue;
        ASSERT_TRUE(session.simulation->stair.has_value()) << job;
        const StairMeasure& stair = *session.simulation->stair;
        EXPECT_EQ(static_cast<int>(stair.steps.size()), j.rises) << job;
        EXPECT_LE(stair.largestDifference, 0.002) << job;
        int figures = 0;
        for (const StairStepMeasure& step : stair.steps) {
            if (!std::isnan(step.rise)) {
                EXPECT_NEAR(step.rise, step.expectedRise, 0.002) << job << " step " << step.step;
                ++figures;
            }
            if (!std::isnan(step.run)) {
                EXPECT_NEAR(step.run, step.expectedRun, 0.002) << job << " step " << step.step;
                ++figures;
            }
        }
        // A stair of two or more rises has lines to measure on every kind.
        if (j.rises >= 2)
            EXPECT_GT(figures, 0) << job;
        for (const CheckFinding& finding : session.simulation->findings)
            EXPECT_FALSE(isStairFinding(finding)) << job << ": " << finding.message;
        ++measured;
    }
    // Many jobs are cut and measured (not those whose boards the page does not know, nor
    // those the shop cannot cut).
    EXPECT_GT(measured, 60) << measured << " measured";
}

// The program of a page's job, the stock it is cut from and the stair it should make.
struct PageProgram {
    std::string program;
    CutStock stock;
    StairDesign design;
    PreviewFrame frame;
    float rise = 0.0f;
    float run = 0.0f;
};

// The listed "[Step]" sections of program (0-based, counting every depth pass), each of
// their motion lines moved by (across, along) in the stringer's work frame: the X and U
// words carry xSign x across, except a pair's U word, the mirror; Y carries along.
std::string shiftSections(const std::string& program, const std::vector<int>& sections, const PreviewFrame& frame,
                          double across, double along)
{
    std::istringstream in(program);
    std::string out;
    std::string line;
    int section = -1;
    bool inside = false;
    while (std::getline(in, line)) {
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr)
            line.pop_back();
        if (line.rfind("[", 0) == 0) {
            if (line == "[Step]")
                ++section;
            inside = line == "[Step]" && std::find(sections.begin(), sections.end(), section) != sections.end();
        } else if (inside && (line.rfind("G0 ", 0) == 0 || line.rfind("G1 ", 0) == 0)) {
            std::istringstream words(line);
            std::string word;
            std::string moved;
            while (words >> word) {
                const char letter = word[0];
                if (letter == 'X' || letter == 'U' || letter == 'Y') {
                    const double value = std::strtod(word.c_str() + 1, nullptr);
                    const double x = frame.xSign * across;
                    const double by = letter == 'Y' ? along : letter == 'U' && frame.stringerType == 0 ? -x : x;
                    word = cformat("%c%.3f", letter, value + by);
                }
                moved += word + " ";
            }
            line = moved;
        }
        out += line + (cr ? "\r\n" : "\n");
    }
    return out;
}

std::vector<std::string> stairMessages(const PageProgram& page, const std::string& program)
{
    Session session; // only the check's shop is needed: the example shop's
    TempDir dir;
    EXPECT_TRUE(test::ReadExampleShop(dir, session));
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
    SimulationResult result = SimulateCut(checked, page.stock);
    const StairMeasureReport report = MeasureSimulatedStair(result, page.design, page.frame, page.rise, page.run, nullptr);
    std::vector<std::string> messages;
    for (const CheckFinding& finding : report.findings)
        messages.push_back(finding.message);
    return messages;
}

// A page's job on the example shop: its preview (for the stock and the frame) and the
// program its Run would write.
PageProgram pageProgram(int kind, int rises, int stringerType, int fixture)
{
    TempDir dir;
    Session session;
    EXPECT_TRUE(test::ReadExampleShop(dir, session));
    session.recorder.setFile(dir / "sdraw.tmp");
    RecordingOperator op;
    std::unique_ptr<StairPageController> page = test::MakeStairPage(kind, session, op);
    page->activate();
    PageFields& f = page->fields();
    f.select(FieldId::StringerType, stringerType);
    page->listChanged(FieldId::StringerType);
    f.select(FieldId::Fixture, fixture);
    page->listChanged(FieldId::Fixture);
    f.setText(FieldId::Rises, std::to_string(rises));
    f.setText(FieldId::RiseHeight, "7.375");
    f.setText(FieldId::RoughCut, "10.250");
    page->ReadLengths();
    page->Recompute();
    PageProgram out;
    out.stock = PageStock(session, session.recorder, page->job().material, page->job().fixture);
    out.frame = *CornerFrame(session.recorder.frames(), 0, session.recorder.count());
    out.design = *StairDesignFor(session.writer.family(), page->job(), session.stringer, session.setup.floorAllowance);
    out.rise = page->job().riseHeight;
    out.run = page->job().run;
    const std::optional<std::string> program = GenerateIntoMemory([&](const std::filesystem::path& file) {
        return kind == 0 ? GenerateOpenStringer(session, page->job(), file)
                         : GenerateBoxSingleStep(session, page->job(), file);
    });
    EXPECT_TRUE(program.has_value());
    out.program = program.value_or("");
    return out;
}

// A box housing's moves shifted 0.1 along the table, and an open stringer's riser line
// moved 0.1 toward the foot: the measure names that step first. The unchanged programs
// measure clean.
TEST(StairProperty, AMutationIsFoundAtItsStep)
{
    {
        // Box, single step, RIGHT on the LEFT SIDE fixture: step 7's housing (the
        // seventh "[Step]" section) 0.1 along the table.
        const PageProgram box = pageProgram(1, 14, 2, 0);
        EXPECT_EQ(stairMessages(box, box.program), std::vector<std::string>{});
        const std::vector<std::string> found = stairMessages(box, shiftSections(box.program, {6}, box.frame, 0.0, 0.1));
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().rfind("Step 7: ", 0), 0u) << found.front();
        for (const std::string& message : found)
            EXPECT_TRUE(message.rfind("Step 7: ", 0) == 0 || message.rfind("Step 8: ", 0) == 0) << message;
    }
    {
        // Open, RIGHT: every depth pass's "[Step]" of step 5 (steps 2..n have one each)
        // moved 0.1 toward the foot in the stair frame: along the table by -0.1 cos and
        // across by 0.1 sin of the pitch.
        const int rises = 12;
        const PageProgram open = pageProgram(0, rises, 2, 0);
        EXPECT_EQ(stairMessages(open, open.program), std::vector<std::string>{});
        const double theta = std::atan2(7.375, 10.25);
        std::vector<int> sections;
        int passes = 0;
        for (size_t at = 0; (at = open.program.find("[Step]", at)) != std::string::npos; ++at)
            ++passes;
        passes /= rises - 1;
        for (int pass = 0; pass < passes; ++pass)
            sections.push_back(pass * (rises - 1) + (5 - 2));
        const std::vector<std::string> found =
            stairMessages(open, shiftSections(open.program, sections, open.frame, 0.1 * std::sin(theta), -0.1 * std::cos(theta)));
        ASSERT_FALSE(found.empty());
        // The program's words are rounded to the thousandth: 0.099 to 0.101.
        EXPECT_TRUE(std::regex_match(found.front(),
                                     std::regex("Step 5: the riser line lies 0\\.(099|100|101) in short of the run of 10\\.250")))
            << ::testing::PrintToString(found);
    }
}

// The open rise housings are laid out with the cut-off bit's radius but routed with the
// step bit: on the example shop (step bit radius 0.250, cut-off bit radius 0.188) every
// housing's top stands 0.062 higher than the floor line asks. The measure looks for the
// lines where the program puts them and warns once; the first rise measures 7.250 + 0.062
// (0.250 - 0.188).
TEST(StairProperty, TheOpenRiseStepBitLargerThanItsLayoutIsAWarning)
{
    TempDir dir;
    Session session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    session.recorder.setFile(dir / "sdraw.tmp");
    RecordingOperator op;
    std::unique_ptr<StairPageController> page = test::MakeStairPage(3, session, op);
    page->activate();
    PageFields& f = page->fields();
    f.select(FieldId::StringerType, 2);
    page->listChanged(FieldId::StringerType);
    f.select(FieldId::Fixture, 0);
    page->listChanged(FieldId::Fixture);
    f.setText(FieldId::Rises, "6");
    f.setText(FieldId::RiseHeight, "7.250");
    f.setText(FieldId::RoughCut, "10.500");
    f.setText(FieldId::BottomAllowance, "0.000");
    page->ReadLengths();
    page->Recompute();
    ASSERT_TRUE(session.simulation && session.simulation->stair);
    std::vector<std::string> stairFindings;
    for (const CheckFinding& finding : session.simulation->findings)
        if (finding.head != CheckHead::None || finding.line == 0)
            stairFindings.push_back((finding.severity == CheckSeverity::Error ? "error: " : "warning: ") + finding.message);
    EXPECT_EQ(stairFindings,
              std::vector<std::string>{"warning: The tread housings are routed 0.062 in larger all round than laid out "
                                       "(step bit radius 0.250, layout 0.188): the first rise measures 0.062 in taller "
                                       "than the job."});
    const StairStepMeasure& first = session.simulation->stair->steps.front();
    // The example's cut-off bit is 0.375 across (a layout radius of 0.1875), its step bit
    // 0.500: the housing's top lies 0.0625 higher than laid out.
    EXPECT_NEAR(first.rise, 7.25 + 0.0625, 0.002);
    EXPECT_NEAR(first.expectedRise, 7.25 + 0.0625, 1e-5);
}

} // namespace
} // namespace torvelix
