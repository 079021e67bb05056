// A batch layout of one stringer (or one pair) longer than the table, cut in two settings
// of its board by the batch page's Run: setting 1, the slide, setting 2, each checked
// clean and the two together proven to cut the one-setting board; a layout of several
// stringers with one too long refused with its record named; the labels of each setting.

#include "shared/PageSession.h"
#include "batch/BatchDrawing.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "batch/LayoutStock.h"
#include "batch/PageJobsKept.h"
#include "batch/WindowCalls.h"
#include "batch/LabelSheet.h"
#include "batch/StringerLengths.h"
#include "check/ProgramCheck.h"
#include "drawing/StringerDrawing.h"
#include "check/TwoSettings.h"
#include "check/TwoSettingsProof.h"
#include "pages/BatchPageController.h"
#include "settings/SettingsLifecycle.h"
#include "shared/PageCheck.h"
#include "support/RecordingOperator.h"
#include "support/SettingCuts.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// The example shop: a table from Y 0 to 192, every fixture's stop at Y 2 (so the table
// holds 190 in above it), clearance 2, shop.ini's default dowel 9 in across the board
// at table Y 12.
constexpr double kTableEnd = 192.0;
constexpr double kClearance = 2.0;

const char* const kHeader = "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom Cut,"
                            "Top Cut Length,Bottom Cut Length,Stringer Length,Top Allowance,Bottom Allowance,Run "
                            "Flag,Customer,Lot,SubDiv,Location,Additional Space,Notes 1,Notes 2\n";

// Layout 1: a left-hand miter rise stringer of 18 rises (some 235 in of board); layout 2:
// a miter rise pair of 17 rises; layout 3: a short miter rise stringer, then the long one
// again; layout 4: a box stringer that fits; layout 5: a box stringer of 18 rises.
const char* const kRecords = "LONGMITER,1,R,1,20,LH,7.375,10.25,18,REG,STD,*,*,*,*,*,1,SMITH,A-1,S,X,*,*,*\n"
                             "LONGPAIR,2,R,1,20,PAIR,7.375,10.25,17,REG,STD,*,*,*,*,*,1,SMITH,A-2,S,X,*,*,*\n"
                             "FIRST,3,R,1,20,LH,7.375,10.25,3,REG,STD,*,*,*,*,*,1,SMITH,A-3,S,X,*,*,*\n"
                             "SECOND,3,R,1,20,LH,7.375,10.25,18,REG,STD,*,*,*,*,*,1,SMITH,A-3,S,X,*,*,*\n"
                             "SHORT,4,R,0,12,RH,7.375,10.25,3,POINTS,CSFWN,*,*,*,*,*,1,SMITH,A-4,S,X,*,*,*\n"
                             "LONGBOX,5,R,0,20,RH,7.375,10.25,18,POINTS,CSFWN,*,*,*,*,*,1,SMITH,A-5,S,X,*,*,*\n";

using test::SlideOf;

struct BatchSettings : ::testing::Test {
    TempDir shop;
    PageSession session;
    WindowCalls window;
    RecordingOperator op;

    void SetUp() override
    {
        fs::copy_file(TORVELIX_EXAMPLES_DIR "/shop/setup.ini", shop / "setup.ini");
        fs::copy_file(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini", shop / "stringer.ini");
        ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
        session.recorder.keepInMemory();
        session.setup.controllerPath = shop.path().string();
        session.setup.autorunPath = shop.path().string();
        session.setup.printLabels = 1;
        // The lengths the shop computes for the records, as the lengths file gives them.
        shop.write("job.csv", std::string(kHeader) + kRecords);
        ASSERT_TRUE(WriteLengthsFile(session, shop / "job.csv").written);
    }
    // The job file with lengths opened on the page, layout (1-based) selected, fixture 1.
    void open(BatchPageController& page, int layout, int fixture = 1)
    {
        op.openAnswers.push_back(shop / "job_Lengths.csv");
        page.activate();
        page.browse();
        page.fixtureChanged(fixture);
        select(page, layout);
    }
    void select(BatchPageController& page, int layout)
    {
        for (size_t line = 0; line < page.lines().size(); ++line)
            if (page.lines()[line].layoutIndex == layout - 1) {
                page.selectLine(static_cast<int>(line));
                return;
            }
        FAIL() << "no layout " << layout;
    }
    std::vector<int> flags(BatchPageController& page, int layout)
    {
        std::vector<int> out;
        for (const BatchRecord& r : page.batch().store.layout(layout - 1))
            out.push_back(r.runFlag);
        return out;
    }
    // The one-setting program of the layout, as the Run would join it.
    std::string oneSetting(BatchPageController& page, int layout)
    {
        select(page, layout);
        const std::optional<LayoutSettings>& plan = page.planSettings();
        EXPECT_TRUE(plan) << layout;
        return plan ? plan->program : std::string();
    }
};

// Each setting checks clean on the table; setting 1 and setting 2 moved back by the slide
// cut together exactly the one-setting program's cuts; the cut simulation's two-setting
// board equals the one-setting board within 0.002 in.
void ExpectTwoSettingsOf(const PageSession& session, const LayoutSettings& plan, const std::string& one,
                         const std::string& two, const char* name)
{
    test::ExpectSettingsCutTheOneSetting(session, plan.program, one, two, name);
    EXPECT_EQ(SlideOf(one), plan.settings.plan.slide) << name;
    // The one-setting program leaves the table: that is why it is cut in two.
    EXPECT_GT(CheckProgram(plan.program, SessionCheckShop(session)).figures.maxTableY, kTableEnd + 1.0) << name;
    ASSERT_TRUE(plan.settings.proof) << name;
    EXPECT_TRUE(plan.settings.proof->ok) << name << ": " << plan.settings.proof->problem;
    EXPECT_FALSE(plan.settings.proof->differs) << name;
    EXPECT_TRUE(plan.settings.proof->twoSettings.simulated) << name;
}

// A box stringer and a miter rise pair, each the layout's one record: Run writes setting
// 1 (the records still Run, the job file unchanged), the next Run setting 2 (the records
// Finished, the job file saved); each program checks clean and the two cut the one
// setting's board.
TEST_F(BatchSettings, OneStringerAndOnePairAreCutInTwoSettings)
{
    struct Case {
        int layout;
        int fixture;
        const char* name;
        int boards;
    } cases[] = {{1, 0, "miter rise LH 18 rises", 1}, {2, 2, "miter rise pair 17 rises", 2}};
    for (const Case& c : cases) {
        BatchPageController page(session, window, op);
        open(page, c.layout, c.fixture);
        const std::string jobBefore = shop.read("job_Lengths.csv");
        const std::optional<LayoutSettings> plan = page.planSettings();
        ASSERT_TRUE(plan && plan->ok()) << c.name << ": " << (plan ? plan->settings.refusal : "");
        op.messages.clear();
        EXPECT_EQ(page.runLabel(), "Run");
        // Under the layout's preview, the check's cause in board terms, and the offer.
        ASSERT_TRUE(session.layoutCheck);
        EXPECT_EQ(session.layoutCheck->summary,
                  CFormat("This stringer needs %.3f in of board; the table holds 190.000 in above the fixture (Y "
                          "2.000 to 192.000). It can be cut in two settings.",
                          plan->boardLength));
        // The offer, answered Yes: setting 1.
        op.yesNoAnswers = {true};
        ASSERT_TRUE(page.run()) << c.name << (op.messages.empty() ? "" : op.messages.back());
        ASSERT_FALSE(op.messages.empty());
        const std::string offer = op.messages.front();
        EXPECT_EQ(offer.rfind(CFormat("Layout %d, stringer 1 (%s): this stringer needs %.3f in of board; the table "
                                      "holds 190.000 in above the fixture.\nCut it in two settings",
                                      c.layout, c.layout == 1 ? "LONGMITER" : "LONGPAIR", plan->boardLength),
                              0),
                  0u)
            << offer;
        const std::string one = shop.read("stringer.tap");
        EXPECT_EQ(one, plan->settings.plan.programs[0]) << c.name;
        EXPECT_EQ(flags(page, c.layout), std::vector<int>{kRunFlagRun}) << c.name;
        EXPECT_EQ(shop.read("job_Lengths.csv"), jobBefore) << c.name;
        EXPECT_EQ(shop.read("jobs.tap"), "L203 \"" + (shop / "stringer.tap").string() + "\"") << c.name;
        EXPECT_NE(page.runStatus().find(CFormat("layout %d, setting 1 of 2, %d board", c.layout, c.boards)),
                  std::string::npos)
            << page.runStatus();
        EXPECT_NE(page.runStatus().find("Next: Slide the board"), std::string::npos) << page.runStatus();
        EXPECT_EQ(page.runLabel(), "Run Setting 2");
        EXPECT_EQ(page.settingsLine().rfind(CFormat("Setting 2 of 2 of layout %d: slide the board", c.layout), 0), 0u)
            << page.settingsLine();
        EXPECT_EQ(page.layoutsRemainingText(), "5"); // the stringer is still to cut
        // The layout's drawing shows both settings and the slide between them.
        ASSERT_NE(page.settingsOf(c.layout - 1), nullptr);
        EXPECT_EQ(page.settingsOf(3), nullptr);
        DrawingSheet sheet = LayoutDrawingSheet(session, page.batch(), c.layout - 1, c.fixture, "stringer.tap");
        AddTwoSettingsToDrawing(sheet, page.settingsOf(c.layout - 1)->settings);
        EXPECT_NE(sheet.title.find("two settings"), std::string::npos) << sheet.title;
        ASSERT_EQ(sheet.checkFigures.size(), 2u);
        EXPECT_EQ(sheet.checkFigures[0].label, "Setting 1 of 2");
        EXPECT_EQ(sheet.checkFigures[0].value.rfind("Check: OK", 0), 0u) << sheet.checkFigures[0].value;
        // Setting 2: no question, the records Finished and saved.
        const size_t asked = op.messages.size();
        ASSERT_TRUE(page.run()) << c.name;
        EXPECT_EQ(op.messages.size(), asked) << op.messages.back();
        const std::string two = shop.read("stringer.tap");
        EXPECT_EQ(two, plan->settings.plan.programs[1]) << c.name;
        EXPECT_EQ(flags(page, c.layout), std::vector<int>{kRunFlagFinished}) << c.name;
        EXPECT_NE(shop.read("job_Lengths.csv"), jobBefore) << c.name;
        EXPECT_NE(page.runStatus().find(CFormat("setting 2 of 2, %d board", c.boards)), std::string::npos)
            << page.runStatus();
        EXPECT_EQ(page.runLabel(), "Run");
        EXPECT_EQ(page.layoutsRemainingText(), "4");
        ExpectTwoSettingsOf(session, *plan, one, two, c.name);
        // A third Run cuts nothing: the layout is Finished (clearing its mark is asking).
        EXPECT_FALSE(page.run());
        EXPECT_EQ(op.messages.back(), CFormat("Layout %d: every stringer is Finished \u2014 clear their marks to cut "
                                              "them again.",
                                              c.layout));
        EXPECT_EQ(shop.read("stringer.tap"), two);
        // The next case starts from the file as it was.
        shop.write("job_Lengths.csv", jobBefore);
        op.messages.clear();
    }
}

// Setting 2 is never written before setting 1, nor setting 1 twice unasked: a No to the
// offer writes no setting; a layout changed after setting 1 is not given setting 2; another
// layout's Run while setting 2 waits is asked about.
TEST_F(BatchSettings, SettingTwoNeverBeforeSettingOne)
{
    BatchPageController page(session, window, op);
    open(page, 1, 0);
    // No to the offer: the one-setting program's errors are asked about, as before, and
    // No there too writes nothing.
    op.yesNoAnswers = {false, false};
    EXPECT_FALSE(page.run());
    EXPECT_FALSE(fs::exists(shop / "stringer.tap"));
    EXPECT_EQ(page.runLabel(), "Run");
    // Setting 1.
    op.yesNoAnswers = {true};
    ASSERT_TRUE(page.run());
    const std::string one = shop.read("stringer.tap");
    ASSERT_EQ(one.rfind("[Setting 1 of 2.", 0), 0u);
    // Another layout's Run while setting 2 waits: asked, No writes nothing.
    select(page, 4);
    EXPECT_EQ(page.runLabel(), "Run");
    EXPECT_EQ(page.settingsLine(), "");
    op.yesNoAnswers = {false};
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.messages.back(), "Setting 2 of layout 1 is not written yet: its board waits on the table for it.\n"
                                  "Run layout 4 instead? Layout 1 then starts again from setting 1.");
    EXPECT_EQ(shop.read("stringer.tap"), one);
    // Back on layout 1, the Run is setting 2's; but the layout changed (its record's run,
    // as an Edit would change it): setting 2 is refused, nothing written, and the next Run
    // starts from setting 1.
    select(page, 1);
    EXPECT_EQ(page.runLabel(), "Run Setting 2");
    BatchRecord& record = page.batch().store.layout(0)[0];
    record.run = 10.5f;
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.messages.back().rfind("Layout 1 has changed since its setting 1 was written", 0), 0u)
        << op.messages.back();
    EXPECT_EQ(shop.read("stringer.tap"), one);
    EXPECT_EQ(flags(page, 1), std::vector<int>{kRunFlagRun});
    EXPECT_EQ(page.runLabel(), "Run");
    record.run = 10.25f;
    op.yesNoAnswers = {true};
    ASSERT_TRUE(page.run());
    EXPECT_EQ(op.messages.back().rfind("Layout 1, stringer 1 (LONGMITER): this stringer needs", 0), 0u);
    EXPECT_EQ(shop.read("stringer.tap"), one);
    EXPECT_EQ(page.runLabel(), "Run Setting 2");
    // The same job file read again keeps the board's setting 2; another job file has no
    // setting 2 of the old one's layout.
    op.openAnswers.push_back(shop / "job_Lengths.csv");
    page.browse();
    select(page, 1);
    EXPECT_EQ(page.runLabel(), "Run Setting 2");
    fs::copy_file(shop / "job_Lengths.csv", shop / "other.csv");
    op.openAnswers.push_back(shop / "other.csv");
    page.browse();
    select(page, 1);
    EXPECT_EQ(page.runLabel(), "Run");
    EXPECT_EQ(page.settingsOf(0), nullptr);
}

// The job file saved by another program between the settings: read again, and its
// layout's setting 2 written when the operator says so and the layout is unchanged. The
// window is closed after setting 2 only.
TEST_F(BatchSettings, AJobFileChangedBetweenTheSettingsKeepsSettingTwo)
{
    // A shop whose Run closes the window: not between the settings, where closing would
    // lose the setting 2 the board waits for.
    session.setup.runAction = 1;
    BatchPageController page(session, window, op);
    open(page, 1, 0);
    op.yesNoAnswers = {true};
    ASSERT_TRUE(page.run());
    EXPECT_EQ(op.closed, 0);
    EXPECT_EQ(op.minimised, 0);
    shop.write("job_Lengths.csv", shop.read("job_Lengths.csv") + "[a note another program added]\n");
    op.messages.clear();
    op.yesNoAnswers = {true};
    ASSERT_TRUE(page.run());
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[1], "The job file has been read again.\nRun layout 1 of it now?");
    EXPECT_EQ(shop.read("stringer.tap").rfind("[Setting 2 of 2: Slide the board ", 0), 0u);
    EXPECT_EQ(flags(page, 1), std::vector<int>{kRunFlagFinished});
    EXPECT_EQ(op.closed, 1);
    // The other program's line stays in the file saved.
    EXPECT_NE(shop.read("job_Lengths.csv").find("[a note another program added]"), std::string::npos);
}

// A layout of several stringers, one of them longer than the table by itself: refused,
// naming that record and why; nothing written, nothing marked.
TEST_F(BatchSettings, SeveralStringersWithOneTooLongAreRefused)
{
    BatchPageController page(session, window, op);
    open(page, 3, 0);
    op.yesNoAnswers = {false};
    EXPECT_FALSE(page.run());
    const std::string needs = [&] {
        for (const std::string& m : op.messages)
            if (m.rfind("Layout 3, stringer 2 (SECOND) needs ", 0) == 0)
                return m;
        return std::string();
    }();
    ASSERT_FALSE(needs.empty()) << (op.messages.empty() ? "" : op.messages.front());
    EXPECT_NE(needs.find(" in of board; the table holds 190.000 in above the fixture, and the layout holds 2 "
                         "stringers: a layout cut in two settings must be that one stringer (or one pair). Give this "
                         "stringer a layout of its own."),
              std::string::npos)
        << needs;
    EXPECT_FALSE(fs::exists(shop / "stringer.tap"));
    EXPECT_EQ(flags(page, 3), (std::vector<int>{kRunFlagRun, kRunFlagRun}));
    // Asked for a setting, it is refused the same way; so is a layout that fits.
    op.messages.clear();
    EXPECT_FALSE(page.runSetting(1));
    ASSERT_FALSE(op.messages.empty());
    EXPECT_EQ(op.messages.back(), needs);
    select(page, 4);
    EXPECT_FALSE(page.runSetting(1));
    EXPECT_EQ(op.messages.back(), "Layout 4 fits the table: it is cut in one setting (leave out --setting).");
    EXPECT_FALSE(fs::exists(shop / "stringer.tap"));
}

// Box stringers, which the batch cuts in outline-cutout mode: the outline's return pass
// at depth along the riser housings runs from the far end back to the foot in one cut, and
// is parted where the steps' own cuts part, the part on the table in the board's first
// position cut by setting 1. A right stringer of 18 rises (222.958 in of board from the
// fixture's stop at Y 2) and a pair of 17 (210.331 in) are each cut in two settings that
// check clean, cut together the one setting's cuts and are proven.
TEST_F(BatchSettings, BoxStringerAndBoxPairAreCutInTwoSettings)
{
    shop.write("job.csv", std::string(kHeader)
                              + "BOXONE,1,R,0,20,RH,7.375,10.25,18,POINTS,CSFWN,*,*,*,*,*,1,SMITH,B-1,S,X,*,*,*\n"
                                "BOXPAIR,2,R,0,20,PAIR,7.375,10.25,17,POINTS,CSFWN,*,*,*,*,*,1,SMITH,B-2,S,X,*,*,*\n");
    ASSERT_TRUE(WriteLengthsFile(session, shop / "job.csv").written);
    struct Case {
        int layout;
        int fixture;
        const char* name;
    } cases[] = {{1, 0, "box RH 18 rises"}, {2, 2, "box pair 17 rises"}};
    for (const Case& c : cases) {
        BatchPageController page(session, window, op);
        open(page, c.layout, c.fixture);
        const std::optional<LayoutSettings> plan = page.planSettings();
        ASSERT_TRUE(plan && plan->ok()) << c.name << ": " << (plan ? plan->settings.refusal : "");
        {
            // The board slid 1/16 in too far: the simulation sees the outline step where
            // setting 2 takes over, on the layout's own boards.
            const std::vector<BatchRecord>& layout = page.batch().store.layout(c.layout - 1);
            const PageJobsKept kept(session);
            fs::create_directories(shop / "aside");
            const LayoutFiles files = GenerateLayout(session, layout, c.fixture, shop / "aside", nullptr);
            std::string program;
            std::vector<JoinedSpan> spans;
            ASSERT_EQ(JoinLayoutText(session, layout, files, program, &spans), "") << c.name;
            ASSERT_TRUE(program == plan->program) << c.name;
            TwoSettingsPlan tooFar = plan->settings.plan;
            tooFar.slide += 0.0625;
            const TwoSettingsProof wrong =
                ProveTwoSettings(program, tooFar, SessionCheckShop(session),
                                 WithBoardHeads(LayoutStock(session, layout, spans, c.fixture)), 0.25);
            EXPECT_FALSE(wrong.ok) << c.name;
            EXPECT_TRUE(wrong.differs) << c.name;
            EXPECT_NEAR(wrong.differenceLo, plan->settings.plan.splitY, 1.0)
                << c.name << ": " << wrong.differenceLo << " to " << wrong.differenceHi;
        }
        op.yesNoAnswers = {true};
        ASSERT_TRUE(page.run()) << c.name << (op.messages.empty() ? "" : op.messages.back());
        const std::string one = shop.read("stringer.tap");
        ASSERT_TRUE(page.run()) << c.name;
        const std::string two = shop.read("stringer.tap");
        EXPECT_EQ(flags(page, c.layout), std::vector<int>{kRunFlagFinished}) << c.name;
        ExpectTwoSettingsOf(session, *plan, one, two, c.name);
        // The return pass is cut by both settings: setting 2 its moves from the far end
        // down to a corner on the table, setting 1 the rest from that corner down to the
        // foot, entered there at the pass's depth.
        const std::vector<TableMove> first = CuttingMoves(one, kClearance, 0.0);
        const std::vector<TableMove> second = CuttingMoves(two, kClearance, plan->settings.plan.slide);
        bool met = false;
        for (const TableMove& late : second)
            for (const TableMove& early : first)
                met = met
                    || (late.to[2] < kTableEnd && late.to[2] < late.from[2] && early.to[2] < early.from[2]
                        && std::equal(std::begin(late.to), std::end(late.to), std::begin(early.from),
                                      [](double a, double b) { return std::abs(a - b) < 1e-6; }));
        EXPECT_TRUE(met) << c.name;
    }
}

// Each setting's labels name it and the slide; the labels of a layout that fits are the
// 33 lines they always were.
TEST_F(BatchSettings, LabelsNameTheSetting)
{
    BatchPageController page(session, window, op);
    open(page, 2, 2);
    const std::optional<LayoutSettings> plan = page.planSettings();
    ASSERT_TRUE(plan && plan->ok()) << (plan ? plan->settings.refusal : "");
    const std::string slide = CFormat("3180,10,SLIDE: %.3f IN", plan->settings.plan.slide);
    for (int setting = 1; setting <= 2; ++setting) {
        ASSERT_TRUE(page.run()) << setting;
        const std::vector<Label> labels = ParseLabels(shop.read("output.pnt"));
        ASSERT_EQ(labels.size(), 1u) << setting; // one record: a pair's label is printed twice
        std::vector<std::string> lines;
        for (std::string line; const char c : shop.read("output.pnt"))
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        ASSERT_EQ(lines.size(), 36u) << setting;
        EXPECT_EQ(lines[1], "800,20,LONGPAIR");
        EXPECT_EQ(lines[31], "#");
        EXPECT_EQ(lines[32], CFormat("300,10,SETTING: %d OF 2", setting));
        EXPECT_EQ(lines[33], slide);
        EXPECT_EQ(lines[34], "#");
        EXPECT_EQ(lines[35], "$");
    }
    select(page, 4);
    ASSERT_TRUE(page.run());
    const std::string fits = shop.read("output.pnt");
    EXPECT_EQ(std::count(fits.begin(), fits.end(), '\n'), 33);
    EXPECT_EQ(fits.find("SETTING"), std::string::npos);
}

} // namespace
} // namespace torvelix
