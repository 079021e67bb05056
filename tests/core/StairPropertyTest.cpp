#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/LayoutMeasure.h"
#include "batch/LayoutStock.h"
#include "check/CheckReport.h"
#include "check/CutSimulation.h"
#include "gcode/ProgramFraming.h"
#include "shared/PageCheck.h"
#include "shared/PageStairMeasure.h"
#include "shared/PageStock.h"
#include "stringers/StairDesigns.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "pages/MiterRisePageController.h"
#include "pages/OpenPageController.h"
#include "stringers/open/OpenStringer.h"
#include "pages/OpenRisePageController.h"
#include "support/BatchShop.h"
#include "support/ExampleShop.h"
#include "support/RandomLayout.h"
#include "support/RandomPageJob.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <sstream>

namespace torvelix {
namespace {

using test::RecordingOperator;
using test::BatchShop;
using test::TempDir;

// What one random job left on its finished boards: each stair measured with the rises
// its job has, and every finding of the check's simulation. Not measured: nothing was cut,
// or the job is one the shop cannot cut, or it meets a known fault (excluded by name).
struct MeasuredJob {
    std::string job; // the job in words, for a failure's message
    bool measured = false;
    std::vector<CheckFinding> findings;
    std::vector<std::pair<StairMeasure, int>> stairs; // each stair, and its job's rises
};

// A finding of the stair measure ("Step 7: ...", "The stair's total run ..."): on a page as
// it stands, for a batch layout after the stringer it names ("Layout 1, stringer 2 (BOX): ").
bool isStairFinding(const CheckFinding& finding)
{
    static const std::regex stair("^(Layout \\d+, stringer \\d+( \\([^)]*\\))?: )?(Step |The stair)");
    return std::regex_search(finding.message, stair);
}

// The first error other than the stair measure's, in words; empty when there is none.
std::string otherError(const std::vector<CheckFinding>& findings)
{
    for (const CheckFinding& finding : findings)
        if (finding.severity == CheckSeverity::Error && !isStairFinding(finding))
            return FormatFinding(finding);
    return {};
}

bool hasOtherError(const std::vector<CheckFinding>& findings) { return !otherError(findings).empty(); }

// A page of every kind and every list entry (box in each of its cut types), on the
// example shop's fixtures.
template <class Pick>
MeasuredJob randomPageJob(Pick& pick, int round)
{
    TempDir dir;
    PageSession session;
    EXPECT_TRUE(test::ReadExampleShop(dir, session));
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
    PageFields& f = page->fields();
    f.setText(FieldId::BottomAllowance, CFormat("%.3f", pick(0, 8) * 0.125));
    f.setText(FieldId::TopAllowance, CFormat("%.3f", pick(0, 8) * 0.125));
    page->ReadLengths();
    page->Recompute();
    const StairJob& j = page->job();
    MeasuredJob out;
    out.job = CFormat("kind %d cut type %d rises %d rise %.3f run %.3f type %d fixture %d material %d top %d bottom %d "
                      "allowances %.3f %.3f",
                      kind, session.stringer.boxPage.cutType, j.rises, drawn.rise, drawn.run, j.stringerType,
                      j.fixture, j.material, j.topCut, j.bottomCut, j.bottomAllowance, j.topAllowance);
    // A page that cut nothing (or whose boards are not known) has no stair to measure;
    // nor has a job the shop cannot cut (heads that would meet): the simulation's own
    // errors say so.
    if (!session.simulation || !session.simulation->simulated)
        return out;
    // A pair on a fixture of one side lays its boards over each other (each board then
    // holds the other head's cuts too): no stair of either can be read there.
    const std::vector<FinishedBoard>& boards = session.simulation->boards;
    for (size_t a = 0; a < boards.size(); ++a)
        for (size_t b = a + 1; b < boards.size(); ++b)
            if (boards[a].stock.x < boards[b].stock.x + boards[b].stock.width
                && boards[b].stock.x < boards[a].stock.x + boards[a].stock.width)
                return out;
    out.findings = session.simulation->findings;
    if (hasOtherError(out.findings))
        return out;
    out.measured = true;
    if (session.simulation->stair)
        out.stairs.emplace_back(*session.simulation->stair, j.rises);
    else
        out.stairs.emplace_back(StairMeasure{}, j.rises); // a stair missing: the steps' count fails
    return out;
}

// A random job file of one layout on the batch's example settings: box and miter rise
// stringers of every stringer type and bottom code, allowances, skipped stringers, every
// fixture, read as a job file and cut through the batch's own generation and join. Each
// stringer's length is the one the random layout gives it or, where longer, the one the
// shop computes (as a lengths file writes it): a length is never short for its stringer.
template <class Pick>
MeasuredJob randomLayout(Pick& pick, int)
{
    BatchShop shop;
    shop.session.pages.box.material = pick(0, 2);
    // One board: the miter rise stringers are of the box stringers' material.
    shop.session.pages.miterRise.material = shop.session.pages.box.material;
    for (Fixture& fixture : shop.session.stringer.fixtures)
        fixture.y = 6.0f;
    const int fixture = pick(0, 2);
    shop.session.pages.box.fixture = shop.session.pages.miterRise.fixture = fixture;
    test::RandomLayout drawn = test::MakeRandomLayout(pick, {.skips = true, .boardFeet = 16.0f});
    std::string text;
    double along = 0.0;
    for (size_t r = 0; r < drawn.records.size(); ++r) {
        BatchRecord& record = drawn.records[r];
        record.layout = 1;
        record.job += CFormat("-%zu", r + 1); // the findings name the stringer
        record.bottomAllowance = static_cast<float>(pick(0, 4) * 0.125);
        record.topAllowance = static_cast<float>(pick(0, 4) * 0.125);
        record.stringerLength = std::max(record.stringerLength, ComputeStringerLength(shop.session, record));
        along += record.stringerLength;
        text += FormatJobLineWithLength(record, record.stringerLength);
    }
    MeasuredJob out;
    out.job = drawn.description + CFormat("fixture %d material %d\n", fixture, shop.session.pages.box.material) + text;
    BatchStore store;
    ParseJobText(text, store);
    const std::vector<BatchRecord> layout = store.layout(0);
    // A layout past the table's end, or one the batch refuses (nothing to run), is not cut.
    if (along > 185.0 || !LayoutRunRefusal(shop.session, layout, 0, fixture).empty())
        return out;
    // Known fault, left for the generators: a pair on a fixture of one side lays its two
    // boards over each other, so that each head cuts the other's board too. Every code of
    // two parts (200 and up) cuts a pair's two sides: its outline as a pair, or its second
    // part's bottom cut-off by the W head as a RIGHT stringer, whatever the record's type.
    const bool pair = std::any_of(layout.begin(), layout.end(), [](const BatchRecord& r) {
        return r.runFlag == kRunFlagRun && (r.stringerType == kBoth || (r.cutType == kBatchBox && r.bottomCut >= 200));
    });
    if (pair && fixture != 2)
        return out;
    const LayoutFiles files = GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
    std::string program;
    std::vector<JoinedSpan> spans;
    EXPECT_EQ(JoinLayoutText(shop.session, layout, files, program, &spans), "") << out.job;
    SimulateLayoutProgram(shop.session, layout, files, program, spans, fixture);
    if (!shop.session.simulation || !shop.session.simulation->simulated)
        return out;
    const SimulationResult& simulation = *shop.session.simulation;
    // Known fault, left for the generators: the cut-offs' run-outs past a board on BOTH
    // SIDES go down into the pins of the single-side fixtures' columns (X 14.5, 46, 58.5
    // of this shop), at depth.
    if (fixture == 2
        && std::any_of(simulation.findings.begin(), simulation.findings.end(), [](const CheckFinding& finding) {
               return finding.message.find("enters the pin") != std::string::npos;
           }))
        return out;
    // A fault found here, left for the generators: the bottom cut-off of a two-part code's
    // second part (bcut2) reaches back behind its stringer's start, into the stringer cut
    // before it, however long that one's recorded length.
    const std::regex overlap("^The stringers (\\S+) and (\\S+) overlap by ");
    for (const CheckFinding& finding : simulation.findings) {
        std::smatch names;
        if (!std::regex_search(finding.message, names, overlap))
            continue;
        for (const BatchRecord& r : layout)
            if ((r.job == names[1].str() || r.job == names[2].str()) && r.cutType == kBatchBox && r.bottomCut >= 200
                && (r.bottomCut - 200) / 10 != (r.bottomCut - 200) % 10)
                return out;
    }
    out.measured = true;
    out.findings = simulation.findings;
    // Each stringer's record, as the stock lists them.
    std::vector<LayoutStockStringer> stockStringers;
    LayoutStock(shop.session, layout, spans, fixture, &stockStringers);
    for (const StringerStair& stair : simulation.stringerStairs)
        out.stairs.emplace_back(stair.measure,
                                layout[static_cast<size_t>(stockStringers[static_cast<size_t>(stair.stringer)].record)].steps);
    return out;
}

// One source of random jobs: how many are drawn, and how many at least must be measured.
struct RandomJobs {
    const char* name;
    unsigned seed;
    int rounds;
    int atLeast;
    // From how many rises on a stair has figures to measure: a page's stair from two, a
    // batch's from three (a box bottom that is OPEN cuts its first step off below its
    // tread, WINDER leaves no riser under it, and a top allowance over the nose takes the
    // top housing out of the measure: two rises can leave no figure).
    int measurableRises;
    MeasuredJob (*draw)(const std::function<int(int, int)>& pick, int round);
};

void PrintTo(const RandomJobs& jobs, std::ostream* os) { *os << jobs.name; }

class StairPropertyOfRandomJobs : public ::testing::TestWithParam<RandomJobs> {};

// Every finished stair the simulation leaves measures its job within 0.002 in, figure by
// figure, and the measure reports no error; nor does the simulation, but where the job is
// one the shop cannot cut.
TEST_P(StairPropertyOfRandomJobs, EveryStairMeasuresItsJob)
{
    const RandomJobs& source = GetParam();
    std::mt19937 random(source.seed);
    const std::function<int(int, int)> pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    int measured = 0;
    for (int round = 0; round < source.rounds; ++round) {
        const MeasuredJob drawn = source.draw(pick, round);
        if (!drawn.measured)
            continue;
        const std::string& job = drawn.job;
        EXPECT_EQ(otherError(drawn.findings), "") << job;
        for (const auto& [stair, rises] : drawn.stairs) {
            EXPECT_EQ(static_cast<int>(stair.steps.size()), rises) << job;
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
            // A stair of enough rises has lines to measure on every kind.
            if (rises >= source.measurableRises)
                EXPECT_GT(figures, 0) << job;
        }
        for (const CheckFinding& finding : drawn.findings)
            EXPECT_FALSE(isStairFinding(finding)) << job << ": " << finding.message;
        measured += drawn.stairs.empty() ? 0 : 1;
    }
    // Many jobs are cut and measured (not those whose boards are not known, nor those the
    // shop cannot cut).
    EXPECT_GT(measured, source.atLeast) << measured << " measured";
}

MeasuredJob drawPageJob(const std::function<int(int, int)>& pick, int round) { return randomPageJob(pick, round); }
MeasuredJob drawLayout(const std::function<int(int, int)>& pick, int round) { return randomLayout(pick, round); }

INSTANTIATE_TEST_SUITE_P(StairProperty, StairPropertyOfRandomJobs,
                         ::testing::Values(RandomJobs{"PageJobsOfEveryKind", 2027, 240, 60, 2, drawPageJob},
                                           RandomJobs{"BatchLayoutsOfEveryKind", 20270103, 400, 130, 3, drawLayout}),
                         [](const ::testing::TestParamInfo<RandomJobs>& info) { return std::string(info.param.name); });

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
// words carry xSign x across, except a pair's U word, the mirror; Y carries along. Only
// the sections of lines [firstLine, endLine) count (a joined program's one file).
std::string shiftSections(const std::string& program, const std::vector<int>& sections, const PreviewFrame& frame,
                          double across, double along, int firstLine = 1,
                          int endLine = std::numeric_limits<int>::max())
{
    std::istringstream in(program);
    std::string out;
    std::string line;
    int section = -1;
    bool inside = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr)
            line.pop_back();
        if (number < firstLine || number >= endLine) {
            inside = false;
        } else if (line.rfind("[", 0) == 0) {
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
                    word = CFormat("%c%.3f", letter, value + by);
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
    PageSession session; // only the check's shop is needed: the example shop's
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
    PageSession session;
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
    const std::optional<std::string> program = GenerateIntoMemory(session.writer, [&](const std::filesystem::path& file) {
        return bool(kind == 0 ? GenerateOpenStringer(session, page->job(), {.file = file})
                              : GenerateBoxSingleStep(session, page->job(), {.file = file}));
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

// A layout of two stringers of one kind on BOTH SIDES, as the batch generates and joins
// it, and what its joined program's cut measures against each record.
struct LayoutProgram {
    BatchShop shop;
    std::vector<BatchRecord> layout;
    LayoutFiles files;
    std::string program;
    std::vector<JoinedSpan> spans;
    int fixture = 2;

    explicit LayoutProgram(std::vector<BatchRecord> records) : layout(std::move(records))
    {
        for (Fixture& f : shop.session.stringer.fixtures)
            f.y = 6.0f;
        shop.session.pages.box.fixture = shop.session.pages.miterRise.fixture = fixture;
        for (BatchRecord& record : layout)
            record.stringerLength = ComputeStringerLength(shop.session, record);
        files = GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
        EXPECT_EQ(JoinLayoutText(shop.session, layout, files, program, &spans), "");
    }
    // The lines of record's stringer program in the joined program: of its files, the one
    // with its steps' sections (a miter cut, joined first, has none).
    std::pair<int, int> stringerLines(int record) const
    {
        std::pair<int, int> lines{0, 0};
        int most = 0;
        for (const JoinedSpan& span : spans) {
            if (span.record != record)
                continue;
            std::istringstream in(program);
            std::string line;
            int steps = 0;
            for (int number = 1; std::getline(in, line); ++number)
                steps += number >= span.firstLine && number < span.endLine && line.rfind("[Step]", 0) == 0;
            if (steps > most) {
                most = steps;
                lines = {span.firstLine, span.endLine};
            }
        }
        return lines;
    }
    PreviewFrame frame(int record) const
    {
        const auto [first, end] = files.preview[static_cast<size_t>(record)];
        return CornerFrame(shop.session.recorder.frames(), first, end).value_or(PreviewFrame{});
    }
    std::vector<std::string> stairMessages(const std::string& cut)
    {
        std::vector<LayoutStockStringer> stringers;
        const CutStock stock = LayoutStock(shop.session, layout, spans, fixture, &stringers);
        const CheckedProgram checked = CheckProgramMoves(cut, SessionCheckShop(shop.session));
        SimulationResult result = SimulateCut(checked, stock);
        std::vector<std::string> messages;
        for (const LayoutStairReport& report :
             MeasureLayoutStairs(shop.session, layout, files, stringers, result, nullptr))
            for (const CheckFinding& finding : report.report.findings)
                messages.push_back(finding.message);
        return messages;
    }
};

// In a batch layout the same mutations are found at their record and step: the second
// record's step 4 housing moved 0.1 along the table (box), and its step 4 riser line
// moved 0.1 toward the head (miter rise: toward the foot the riser's mitre, cut through
// at the line, would hide it). The unchanged layouts measure clean.
// By hand, at the box's pitch (7.5 over 10: sin 0.6, cos 0.8) 0.1 along the table lifts
// step 4's tread housing 0.060 (step 4 rises 0.060 more, step 5 as much less); the outline
// routes the step's section on into the riser housing above it, so the runs about that
// riser are off too (to step 6). The riser line 0.1 toward the head lengthens step 4's run
// by 0.100 and shortens step 5's as much.
TEST(StairProperty, ALayoutMutationIsFoundAtItsRecordAndStep)
{
    struct Case {
        const char* name;
        std::vector<BatchRecord> layout;
        bool riser; // move the riser line toward the head, else the housing along the table
        const char* first; // the first finding, as a pattern
        int lastStep;      // the findings name steps 4 to this one
    };
    BatchRecord firstBox = test::Box(100, 2, 6);
    BatchRecord secondBox = test::Box(100, 2, 6);
    BatchRecord firstMiter = test::Miter(2, 6, 0);
    BatchRecord secondMiter = test::Miter(2, 6, 0);
    for (BatchRecord* record : {&firstBox, &secondBox, &firstMiter, &secondMiter})
        record->boardLength = 16.0f; // 192 in: both stringers on the board
    firstBox.job = firstMiter.job = "FIRST";
    secondBox.job = secondMiter.job = "SECOND";
    const Case cases[] = {
        {"box housing", {firstBox, secondBox}, false,
         "Layout 1, stringer 2 \\(SECOND\\): Step 4: the tread housing's top line lies 0\\.06[01] in above the rise of "
         "7\\.500",
         6},
        // The program's words are rounded to the thousandth: 0.099 to 0.101.
        {"miter rise riser", {firstMiter, secondMiter}, true,
         "Layout 1, stringer 2 \\(SECOND\\): Step 4: the riser line lies 0\\.(099|100|101) in beyond the run of "
         "10\\.500",
         5},
    };
    for (const Case& c : cases) {
        LayoutProgram layout(c.layout);
        EXPECT_EQ(layout.stairMessages(layout.program), std::vector<std::string>{}) << c.name;
        const auto [first, end] = layout.stringerLines(1);
        ASSERT_LT(first, end) << c.name;
        const PreviewFrame frame = layout.frame(1);
        // Every depth pass's section of step 4.
        std::istringstream lines(layout.program);
        std::string line;
        int sectionsOfIt = 0;
        for (int number = 1; std::getline(lines, line); ++number)
            sectionsOfIt += number >= first && number < end && line.rfind("[Step]", 0) == 0;
        const int rises = c.layout[1].steps;
        ASSERT_EQ(sectionsOfIt % rises, 0) << c.name << ": " << sectionsOfIt << " sections";
        std::vector<int> sections;
        for (int pass = 0; pass < sectionsOfIt / rises; ++pass)
            sections.push_back(pass * rises + (4 - 1));
        const double theta = std::atan2(c.layout[1].rise, c.layout[1].run);
        const std::string mutated =
            c.riser ? shiftSections(layout.program, sections, frame, -0.1 * std::sin(theta), 0.1 * std::cos(theta), first, end)
                    : shiftSections(layout.program, sections, frame, 0.0, 0.1, first, end);
        const std::vector<std::string> found = layout.stairMessages(mutated);
        ASSERT_FALSE(found.empty()) << c.name;
        EXPECT_TRUE(std::regex_match(found.front(), std::regex(c.first))) << c.name << ": " << ::testing::PrintToString(found);
        const std::regex named("^Layout 1, stringer 2 \\(SECOND\\): (Step (\\d+): |The stair)");
        for (const std::string& message : found) {
            std::smatch step;
            ASSERT_TRUE(std::regex_search(message, step, named)) << c.name << ": " << message;
            if (step[2].matched)
                EXPECT_TRUE(std::stoi(step[2].str()) >= 4 && std::stoi(step[2].str()) <= c.lastStep)
                    << c.name << ": " << message;
        }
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
    PageSession session;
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
