/*
 * Drives the open rise page as an operator would, by setting field texts, leaving edits and
 * starting runs, and checks the resulting fields, messages and files. The page works on a shared
 * session: settings are changed there directly, and the generator leaves the program's length
 * there in writer.maxY. A recording operator collects the messages and dialogs the page raises.
 * The shop has to be filled before the page is activated, because activation fills the fields from
 * it. The run tests add a controller folder and check both a passing run's output and that a
 * refused run writes nothing.
 */
#include "shared/PageSession.h"
#include "pages/OpenRisePageController.h"
#include "stringers/openrise/OpenRiseStringer.h"
#include "support/PageShops.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::FillOpenRiseShop;
using test::TempDir;

class OpenRisePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shop goes in first, since activate fills the fields from it. The operator's record
        // is cleared last, so that what activation said does not count against a test.
        FillOpenRiseShop(session, dir.path());
        page.activate();
        op.messages.clear();
        op.focused.clear();
    }

    // Counts the "[Step]" section markers, one for each housing in the program. The search resumes
    // one character past the last match, which cannot count a marker twice.
    int housingsIn(const std::string& program)
    {
        int markers = 0;
        for (size_t at = program.find("[Step]"); at != std::string::npos; at = program.find("[Step]", at + 1))
            ++markers;
        return markers;
    }

    // The declaration order matters: page is built from references to session and op, so both must
    // be constructed before it and outlive it.
    TempDir dir;
    PageSession session;
    RecordingOperator op;
    OpenRisePageController page{session, op};
};

// The lists, the fields and the length: StringerPage.ActivationFillsTheFieldsAndRecomputes.
TEST_F(OpenRisePage, ActivationFillsTheLanderAndTheClearance)
{
    PageFields& f = page.fields();
    EXPECT_EQ(f.selection(FieldId::Lander), 0); // YES at every start
    // sin(theta) (W / sin(theta) - (U + Nl)) / 2 with W 11.25, U 10.5, Nl 1.25, theta
    // atan2(7.25, 10.5): (11.25 - 0.568191 * 11.75) / 2.
    EXPECT_EQ(f.text(FieldId::Clearance), "2.287");
    EXPECT_FALSE(session.pages.editCheck);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(OpenRisePage, ClearanceFollowsTheRunAndNeedsANoseLength)
{
    // With U 12 the angle is atan2(7.25, 12) and its sine 0.517116, so the clearance is (11.25 -
    // 0.517116 * 13.25) / 2 = 2.199.
    page.fields().setText(FieldId::RoughCut, "12");
    page.editLeft(FieldId::RoughCut);
    EXPECT_EQ(page.fields().text(FieldId::Clearance), "2.199"); // a longer housing, less to spare
    // Set behind the page's back, so the next edit left meets a nose length of zero. The formula
    // would then give (11.25 - 0.627329 * 9) / 2 = 2.802; the old 2.199 shows that no clearance
    // was computed.
    session.stringer.openRisePage.noseLength = 0.0f;
    page.fields().setText(FieldId::RoughCut, "9");
    page.editLeft(FieldId::RoughCut);
    EXPECT_EQ(page.fields().text(FieldId::Clearance), "2.199"); // kept as it was
    // ... and the edits are not filled again then.
    EXPECT_EQ(page.fields().text(FieldId::RoughCut), "9");
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(OpenRisePage, LeavingAnEditValidatesAndFillsTheEditsAgain)
{
    page.fields().setText(FieldId::RiseHeight, "7.5");
    page.editLeft(FieldId::RiseHeight);
    EXPECT_EQ(page.fields().text(FieldId::RiseHeight), "7.500");
    // 7.5 is exact in a float, so plain equality is enough here.
    EXPECT_EQ(page.job().riseHeight, 7.5f);
    EXPECT_TRUE(op.messages.empty());

    // A bad text is refused at once: this page validates when an edit is left.
    page.fields().setText(FieldId::TopAllowance, "-1");
    page.editLeft(FieldId::TopAllowance);
    EXPECT_EQ(op.messages, std::vector<std::string>{"Top Allowance must be positive."});
    EXPECT_EQ(page.fields().text(FieldId::TopAllowance), "-1"); // kept for the operator to mend
    page.fields().setText(FieldId::TopAllowance, "0");

    // Leaving Stringers To Cut reads nothing; the next validation takes it quietly.
    op.messages.clear();
    page.fields().setText(FieldId::StringersToCut, "two");
    page.editLeft(FieldId::StringersToCut);
    EXPECT_EQ(page.fields().text(FieldId::StringersToCut), "two");
    // A text that is no number is read as 0 here instead of being refused, and the field is
    // rewritten to show it.
    EXPECT_TRUE(page.ReadAndValidate());
    EXPECT_EQ(page.fields().text(FieldId::StringersToCut), "0");
    EXPECT_EQ(session.pages.stringersToCut, 0);
    EXPECT_TRUE(op.messages.empty());
}

// Each bad field's message: StringerPage.EachBadFieldGivesItsMessageAndKeepsItsText.
TEST_F(OpenRisePage, TheFirstBadFieldInPageOrderSpeaksFirst)
{
    // The order: Rough Cut, then Bottom Extra Material, then Top Allowance.
    page.activate();
    op.messages.clear();
    page.fields().setText(FieldId::TopAllowance, "-1");
    page.fields().setText(FieldId::BottomExtra, "x");
    page.fields().setText(FieldId::RoughCut, "y");
    // The rows must stand in the page's own checking order, because each one mends its field
    // before the next message is expected.
    const struct {
        const char* message;
        FieldId mended;
        const char* mend;
    } order[] = {{"Rough Cut: type inches as 7.375 or 7 3/8.", FieldId::RoughCut, "10"},
                 {"Bottom Extra Material: type inches as 7.375 or 7 3/8.", FieldId::BottomExtra, "0"},
                 {"Top Allowance must be positive.", FieldId::TopAllowance, "0"}};
    // All three fields start out bad. Mending just the one that spoke lets the next validation get
    // as far as the following bad field; after the third mend nothing is left to refuse.
    for (const auto& step : order) {
        EXPECT_FALSE(page.ReadAndValidate());
        EXPECT_EQ(op.messages.back(), step.message);
        page.fields().setText(step.mended, step.mend);
    }
    EXPECT_TRUE(page.ReadAndValidate());
}

// A recompute sets the shared edit-check flag and a passing validation clears it; while
// it is set a zero number of rises, rise or run is refused.
TEST_F(OpenRisePage, EditCheckFlagRefusesZeroLengths)
{
    // Zero rises pass while the flag is clear (no recompute follows).
    page.fields().setText(FieldId::Rises, "0");
    page.editLeft(FieldId::Rises);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(session.pages.editCheck);

    struct Case {
        FieldId field;
        const char* message;
    } cases[] = {
        {FieldId::Rises, "Number of Rises must be positive."},
        {FieldId::RiseHeight, "Rise Height must be positive."},
        {FieldId::RoughCut, "Rough Cut must be positive."},
    };
    for (const Case& c : cases) {
        FillOpenRiseShop(session, dir.path()); // the refused field left 0 in the job
        page.activate();
        op.messages.clear();
        // Must come after activate, whose passing validation would clear the flag again.
        session.pages.editCheck = true; // left set by a recompute that failed
        page.fields().setText(c.field, "0");
        page.editLeft(c.field);
        EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(page.fields().text(c.field), "0");
        // A refused validation leaves the flag set, so a zero is still refused the next time.
        EXPECT_TRUE(session.pages.editCheck);
    }
    // A recompute that passes clears it.
    FillOpenRiseShop(session, dir.path());
    page.activate();
    EXPECT_FALSE(session.pages.editCheck);
}

// Follows a list choice through to the written program. There is one housing per tread and one
// more for the landing: 12 rises make 11 treads, hence 12 markers with the lander and 11 without.
TEST_F(OpenRisePage, RouteForLanderReachesTheProgram)
{
    TempDir out;
    GenerateOpenRiseStringer(session, page.job(), {.file = out / "yes.tap"});
    page.fields().select(FieldId::Lander, 1);
    page.listChanged(FieldId::Lander);
    EXPECT_EQ(page.job().lander, kLanderNo);
    GenerateOpenRiseStringer(session, page.job(), {.file = out / "no.tap"});
    EXPECT_EQ(housingsIn(out.read("yes.tap")), 12);
    EXPECT_EQ(housingsIn(out.read("no.tap")), 11);
    // writer.maxY now holds the length of the program just written without the lander, so the
    // page's displayed length must already have followed the list change.
    EXPECT_EQ(page.materialLengthText(), CFormat("%.3f", session.writer.maxY));
}

// Adds what a run needs on top of a filled and activated page: a controller folder and a number of
// stringers to cut. That number is set as text without leaving the edit, because the run's own
// validation reads it.
class OpenRiseRun : public OpenRisePage {
protected:
    void SetUp() override
    {
        OpenRisePage::SetUp();
        controller = test::UseControllerFolder(session, dir.path());
        page.fields().setText(FieldId::StringersToCut, "4");
    }
    fs::path controller;
};

TEST_F(OpenRiseRun, AutomaticRunWritesTheProgramAndTheJobList)
{
    ASSERT_TRUE(page.run());
    EXPECT_TRUE(op.messages.empty());
    const std::string program = TempDir::ReadWhole(controller / "stringer.tap");
    // rfind with position 0 can match only at the very start, so this checks that the program
    // begins with the heading.
    EXPECT_EQ(program.rfind("[Open Rise Stringer]\r\n", 0), 0u);
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer.tap").string() + "\" T4 C2 S1");
    EXPECT_EQ(op.minimised, 1);

    // Generating the same job directly with pageRun set must give identical bytes, which shows
    // that the page passes on its job unaltered.
    TempDir out;
    GenerateOpenRiseStringer(session, page.job(), {.file = out / "direct.tap", .pageRun = true});
    EXPECT_EQ(out.read("direct.tap"), program);
}

// The bits are checked in this order, before the output is chosen or any file touched.
TEST_F(OpenRiseRun, ToolCheckOrderAndNothingTouched)
{
    // Some rows break two things at once to pin the order. With cut-off radius 0 and step tool 0,
    // the cut-off diameter speaks and the step bit is not mentioned.
    struct Case {
        std::function<void(Bits&)> change;
        const char* message;
    } cases[] = {
        {[](Bits& b) { b = Bits{}; }, "No Cutoff Tool Selected, Check Configuration Tab."},
        {[](Bits& b) { b.openRiseCutoffTool = -1; }, "No Cutoff Tool Selected, Check Configuration Tab."},
        {[](Bits& b) { b.openRiseCutoffRadius = 0.0f; b.openRiseStepTool = 0; },
         "Cutoff Tool Must Have a Positive Diameter, Check Configuration Tab."},
        {[](Bits& b) { b.openRiseStepTool = 0; b.openRiseStepRadius = 0.0f; },
         "No Step Bit Selected, Check Configuration Tab."},
        {[](Bits& b) { b.openRiseStepRadius = 0.0f; }, "Step Bit Must Have a Positive Diameter, Check Configuration Tab."},
        {[](Bits& b) { b.openRiseStepRadius = -0.25f; }, "Step Bit Must Have a Positive Diameter, Check Configuration Tab."},
    };
    // Covers both ways of choosing the output: a set autorunPath for the automatic run, and an
    // empty one for a file picked in the save dialog.
    for (bool chosenFile : {false, true}) {
        for (const Case& c : cases) {
            FillOpenRiseShop(session, dir.path());
            session.setup.controllerPath = controller.string();
            session.setup.autorunPath = chosenFile ? "" : dir.path().string();
            page.activate();
            // Assigning a fresh value keeps the same object, so the page's reference to op stays
            // valid while the messages and counters of the previous case go.
            op = RecordingOperator{};
            // An answer is ready in case the dialog opens, so a check made too late would show up
            // as a recorded dialog or a written file.
            op.saveAnswers.push_back(dir / "mine.tap");
            // The bits are altered after activation, so it is run itself that has to notice them.
            c.change(session.stringer.bits);
            EXPECT_FALSE(page.run()) << c.message;
            EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(op.saveDialogs.empty()) << c.message;
            EXPECT_TRUE(fs::is_empty(controller)) << c.message;
            EXPECT_FALSE(fs::exists(dir / "mine.tap")) << c.message;
            EXPECT_FALSE(fs::exists(dir / "jobs.tap")) << c.message;
            EXPECT_EQ(op.minimised + op.closed, 0) << c.message;
        }
    }
}

// Activation leaves the edit-check flag clear, and leaving an edit would then let zero rises pass.
// A run must refuse the zero all the same, before it writes a program or a job list.
TEST_F(OpenRiseRun, ZeroLengthsAreRefusedWithThePagesMessages)
{
    struct Case {
        FieldId field;
        const char* message;
    } cases[] = {
        {FieldId::Rises, "Number of Rises must be positive."},
        {FieldId::RiseHeight, "Rise Height must be positive."},
        {FieldId::RoughCut, "Rough Cut must be positive."},
    };
    for (const Case& c : cases) {
        FillOpenRiseShop(session, dir.path());
        // Refilling the shop resets the session's settings, so the output paths are set again
        // before each run.
        session.setup.controllerPath = controller.string();
        session.setup.autorunPath = dir.path().string();
        page.activate();
        op.messages.clear();
        page.fields().setText(c.field, "0");
        EXPECT_FALSE(page.run());
        EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(fs::is_empty(controller));
        EXPECT_FALSE(fs::exists(dir / "jobs.tap"));
        EXPECT_FALSE(session.pages.editCheck); // the Run does not leave the flag set
    }
}

// With an empty material list the page still activates and shows a blank length, and the refusal
// comes from run. Only the last message is compared, so an earlier one from activation does not
// matter.
TEST_F(OpenRiseRun, NoMaterialsRefusesTheRun)
{
    session.stringer.materials.clear();
    page.activate();
    EXPECT_EQ(page.fields().text(FieldId::MaterialLength), "");
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.messages.back(), "Add a material in Setup first.");
    EXPECT_TRUE(fs::is_empty(controller));
}

} // namespace
} // namespace torvelix
