/*
 * Checks the controller of the box stringer page: how typed fields become a job, when the length
 * is recomputed, and what a run writes. Tests put text or selections into the page's fields and
 * then report the event themselves, because setting a field alone does not make the page react.
 * The session is shared by page, generators and tests; its longest extent, writer.maxY, is set to
 * 0 before an action so that a larger value afterwards proves a recompute. Programs are compared
 * with ones made by calling the generators directly. The run tests add a controller folder to the
 * same setup.
 */
#include "shared/PageSession.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "support/PageShops.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::FillBoxShop;
using test::TempDir;

// The program the generators write for job, as the page calls them.
std::string DirectProgram(PageSession& session, const StairJob& job, const fs::path& file)
{
    // The fixture's Y is taken from the session at the moment of the call, so a shifted or cleared
    // fixture shows up as a different program.
    const GeneratorRun run{.file = file,
                           .pageRun = true,
                           .fixtureY = PageFixtureY(session.pages.boxFixtureY, session.stringer, job.fixture)};
    // Step mode has a generator of its own; both continuous types share the outline and cutoff
    // pair.
    if (session.stringer.boxPage.cutType == kCutStep) {
        GenerateBoxSingleStep(session, job, run);
    } else {
        // The outline has to come first, since the cutoffs are computed from the cut it returns.
        // Both receive the same run and with it the same file.
        const BoxOutlineProgram outline = GenerateBoxOutline(session, job, run);
        GenerateBoxCutoffs(session, job, outline.cut, run);
    }
    return TempDir::ReadWhole(file);
}

class BoxPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillBoxShop(session, dir.path());
        // Activation fills the fields and recomputes the length. What it reported is cleared
        // afterwards, so a test sees only the messages and focus changes it caused itself.
        page.activate();
        op.messages.clear();
        op.focused.clear();
    }
    PageFields& f() { return page.fields(); }
    std::string shift() { return f().text(FieldId::ShiftDistance); }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    // Declared after the session and the operator it is constructed from.
    BoxPageController page{session, op};
};

// The lists, the fields and the length: StringerPage.ActivationFillsTheFieldsAndRecomputes.
TEST_F(BoxPage, ActivationOffersTheLengthAsTheShift)
{
    EXPECT_EQ(shift(), page.materialLengthText()); // an empty distance reads as 0
    // Bottom REG: the amounts stay hidden, and a REG job cuts without them.
    EXPECT_FALSE(f()[FieldId::OffsetAmount].visible);
    EXPECT_FALSE(f()[FieldId::ShimAmount].enabled);
    EXPECT_EQ(page.job().offsetAmount, 0.0f);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(page.showsButton(PageButton::ReturnStringer));
    EXPECT_TRUE(page.showsButton(PageButton::ShiftStringer));
    EXPECT_TRUE(page.showsButton(PageButton::ClearYPosition));
}

TEST_F(BoxPage, ActivationPutsEveryFixtureBackAtItsOwnY)
{
    // All three fixtures are moved, not just the chosen one, to show that activation resets each
    // of them.
    session.pages.boxFixtureY = {40.0f, 50.0f, 60.0f};
    session.writer.maxY = 0.0f;
    page.activate();
    EXPECT_EQ(session.pages.boxFixtureY, (std::vector<float>{2.0f, 2.0f, 2.0f}));
    // The second activation recomputes too, from a cleared length.
    EXPECT_GT(session.writer.maxY, 100.0f);
}

// Each bad field's message: StringerPage.EachBadFieldGivesItsMessageAndKeepsItsText.
TEST_F(BoxPage, TheFirstBadFieldInPageOrderSpeaksFirst)
{
    // The first bad field in the page's order speaks first: Rough Cut before the
    // allowances, Bottom Allowance before Top Allowance.
    page.activate();
    op.messages.clear();
    // The fields are spoiled in the reverse of the page's order, so the order of the messages
    // cannot come from the order of typing. Each attempt stops at its first bad field and adds one
    // message.
    f().setText(FieldId::TopAllowance, "-1");
    f().setText(FieldId::BottomAllowance, "x");
    f().setText(FieldId::RoughCut, "y");
    // Each refused field is mended before the next try.
    EXPECT_FALSE(page.ReadAndValidate());
    f().setText(FieldId::RoughCut, "10");
    EXPECT_FALSE(page.ReadAndValidate());
    f().setText(FieldId::BottomAllowance, "0");
    EXPECT_FALSE(page.ReadAndValidate());
    EXPECT_EQ(op.messages, (std::vector<std::string>{"Rough Cut (run): type inches as 7.375 or 7 3/8.",
                                                     "Bottom Allowance: type inches as 7.375 or 7 3/8.",
                                                     "Top Allowance must be a positive number."}));
}

TEST_F(BoxPage, OpenBottomShowsTheAmountsAndOthersHideAndZeroThem)
{
    // A remembered OPEN job shows its amounts from the start.
    session.stringer.boxPage.bottomCut = kBoxBottomOpen;
    // Carries the changed bottom cut into the page's jobs. It has to run before the activation,
    // which fills the fields from there.
    LoadPageJobs(session.pages, session.stringer);
    page.activate();
    EXPECT_EQ(f().text(FieldId::OffsetAmount), "1.500");
    EXPECT_EQ(f().text(FieldId::ShimAmount), "0.250");
    EXPECT_TRUE(f()[FieldId::OffsetAmount].visible);
    EXPECT_TRUE(f()[FieldId::ShimAmount].enabled);
    EXPECT_EQ(page.job().offsetAmount, 1.5f);
    EXPECT_EQ(page.job().shimAmount, 0.25f);

    // A new offset moves the floor cut: the program changes.
    TempDir out;
    // Made before the edit, while the job still has the offset of 1.5, to be compared with the
    // program for 2.
    const std::string before = DirectProgram(session, page.job(), out / "before.tap");
    f().setText(FieldId::OffsetAmount, "2");
    f().setText(FieldId::ShimAmount, "junk"); // not a number: 0, and no message
    // Leaving one field reads both amounts: the shim's text is taken as 0 although only the offset
    // field was left.
    page.editLeft(FieldId::OffsetAmount);
    EXPECT_EQ(page.job().offsetAmount, 2.0f);
    EXPECT_EQ(page.job().shimAmount, 0.0f);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_NE(DirectProgram(session, page.job(), out / "after.tap"), before);

    f().select(FieldId::BottomCut, kBoxBottomReg);
    // A bottom other than OPEN sets both amounts to 0 in the job as well as hiding them, so a
    // hidden value cannot influence the cut.
    page.listChanged(FieldId::BottomCut);
    EXPECT_FALSE(f()[FieldId::OffsetAmount].visible);
    EXPECT_FALSE(f()[FieldId::ShimAmount].enabled);
    EXPECT_EQ(page.job().offsetAmount, 0.0f);
    EXPECT_EQ(page.job().shimAmount, 0.0f);

    // Back to OPEN: the amounts were given up with the other bottom.
    f().select(FieldId::BottomCut, kBoxBottomOpen);
    page.listChanged(FieldId::BottomCut);
    EXPECT_EQ(f().text(FieldId::OffsetAmount), "0.000");
    EXPECT_TRUE(f()[FieldId::OffsetAmount].visible);
}

TEST_F(BoxPage, TypedAmountSurvivesAListChangeBeforeItIsRead)
{
    f().select(FieldId::BottomCut, kBoxBottomOpen);
    page.listChanged(FieldId::BottomCut);
    // No recompute while the number of rises is empty, so the amount is not read yet.
    f().setText(FieldId::Rises, "");
    // The empty number of rises holds back every recompute from here until it is filled in again.
    page.editLeft(FieldId::Rises);
    f().setText(FieldId::OffsetAmount, "2.5");
    page.editLeft(FieldId::OffsetAmount);
    f().select(FieldId::Material, 1);
    // This change refreshes the page while the offset has been typed but not yet read. Writing the
    // job's amount back into the field would lose the 2.5.
    page.listChanged(FieldId::Material);
    EXPECT_EQ(f().text(FieldId::OffsetAmount), "2.5");
    f().setText(FieldId::Rises, "5");
    // With the rises filled in, the recompute goes ahead and finally reads the waiting 2.5 into
    // the job.
    page.editLeft(FieldId::Rises);
    EXPECT_EQ(page.job().offsetAmount, 2.5f);
}

TEST_F(BoxPage, FixtureChangePutsTheOtherTwoBack)
{
    // A fourth fixture allows a selection beyond the three that are put back. The activation below
    // lets the page take it in.
    session.stringer.fixtures.push_back({"EXTRA", 2.0f, 14.0f, 5.0f, 0.0f, 0.0f, 0, 0});
    page.activate();
    struct Case {
        int from;
        int to;
        std::vector<float> after;
    } cases[] = {
        {2, 0, {10.0f, 2.0f, 2.0f, 40.0f}},
        {0, 1, {2.0f, 20.0f, 2.0f, 40.0f}},
        {1, 2, {2.0f, 2.0f, 30.0f, 40.0f}},
        {2, 3, {10.0f, 20.0f, 30.0f, 40.0f}}, // beyond the first three: nothing put back
        {3, 3, {10.0f, 20.0f, 30.0f, 40.0f}}, // another list changed: the fixture did not
    };
    for (const Case& c : cases) {
        f().select(FieldId::Fixture, c.from);
        page.listChanged(FieldId::Fixture);
        // Set after the first selection, which may itself have put fixtures back, so only the
        // second change is measured. From 2 to 0, the new fixture keeps its 10, the other two of
        // the first three return to their own 2, and the fourth stays at 40.
        session.pages.boxFixtureY = {10.0f, 20.0f, 30.0f, 40.0f};
        f().select(FieldId::Fixture, c.to);
        // Where both numbers are equal, the event is sent for the material list, so the page sees
        // a list change without a change of fixture.
        page.listChanged(c.from == c.to ? FieldId::Material : FieldId::Fixture);
        EXPECT_EQ(session.pages.boxFixtureY, c.after) << c.from << " to " << c.to;
    }
}

TEST_F(BoxPage, ShiftMovesTheFixtureAlongAndClearPutsItBack)
{
    f().setText(FieldId::ShiftDistance, "24");
    session.writer.maxY = 0.0f;
    page.buttonClicked(PageButton::ShiftStringer);
    // Fixture 2 is the selected one. Shifts add up: 2 + 24 = 26, and after the second click 26 +
    // 24 = 50.
    EXPECT_FLOAT_EQ(session.pages.boxFixtureY[2], 26.0f);
    EXPECT_GT(session.writer.maxY, 0.0f); // recomputed
    EXPECT_EQ(shift(), "24");             // a distance that is not 0 stays
    page.buttonClicked(PageButton::ShiftStringer);
    EXPECT_FLOAT_EQ(session.pages.boxFixtureY[2], 50.0f);
    // The shifted start reaches the program's work offset.
    TempDir out;
    // Generated while the fixture stands at 50, to be compared with the program after the clear.
    const std::string shifted = DirectProgram(session, page.job(), out / "shifted.tap");

    page.buttonClicked(PageButton::ClearYPosition);
    EXPECT_FLOAT_EQ(session.pages.boxFixtureY[2], 2.0f);
    // The clear wrote "0", and the recompute that follows offers the length again.
    EXPECT_EQ(shift(), page.materialLengthText());
    EXPECT_NE(DirectProgram(session, page.job(), out / "cleared.tap"), shifted);

    // Without a recompute the "0" stays.
    f().setText(FieldId::Rises, "");
    // The empty number of rises prevents the recompute, so nothing replaces the "0" with the
    // length.
    page.buttonClicked(PageButton::ClearYPosition);
    EXPECT_EQ(shift(), "0");
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(BoxPage, ConfigurationRefillsAndRecomputesEvenWhenCancelled)
{
    // The dialog is cancelled after Load changed the configuration and named its file.
    op.onConfiguration = [this] {
        session.stringer.box.noseOverhang = 2.0f;
        session.pages.box.configurationFile = "STAIR1.BOX";
    };
    f().setText(FieldId::RiseHeight, "scribble");
    session.writer.maxY = 0.0f;
    page.configure();
    EXPECT_EQ(op.configurationDialogs, 1);
    // The typed text is dropped: the page is filled again from its job once the dialog closes.
    EXPECT_EQ(f().text(FieldId::RiseHeight), "7.375");
    EXPECT_EQ(f().text(FieldId::ConfigurationFile), "STAIR1.BOX");
    EXPECT_GT(session.writer.maxY, 0.0f);
    EXPECT_EQ(page.materialLengthText(), CFormat("%.3f", session.writer.maxY));
    TempDir out;
    // The job is copied so that both programs are made from the same one. Only the nose overhang
    // in the session differs, which shows that the generators read it from there.
    StairJob job = page.job();
    const std::string now = DirectProgram(session, job, out / "now.tap");
    session.stringer.box.noseOverhang = 1.125f;
    EXPECT_NE(DirectProgram(session, job, out / "before.tap"), now);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(BoxPage, LeavingValidatesAndClearsTheOffsetLine)
{
    // Values other than 0, so that the clearing by a successful leave can be told from a refused
    // one that touches nothing.
    session.writer.g92X = 5.0f;
    session.writer.g92U = 6.0f;
    session.writer.g92Y = 7.0f;
    f().setText(FieldId::TopAllowance, "-1");
    EXPECT_FALSE(page.leave());
    // The first focus change goes to the number of stringers, although the bad field is the top
    // allowance.
    EXPECT_EQ(op.focused.front(), FieldId::StringersToCut);
    EXPECT_EQ(op.messages, std::vector<std::string>{"Top Allowance must be a positive number."});
    EXPECT_EQ(session.writer.g92X, 5.0f);

    f().setText(FieldId::TopAllowance, "0"); // mended
    // No list event is sent; leave() itself picks up the selected material and passes it on as the
    // setup material.
    f().select(FieldId::Material, 1);
    EXPECT_TRUE(page.leave());
    EXPECT_EQ(session.writer.g92X, 0.0f);
    EXPECT_EQ(session.writer.g92U, 0.0f);
    EXPECT_EQ(session.writer.g92Y, 0.0f);
    EXPECT_EQ(session.pages.setupMaterial, 1);
}

TEST_F(BoxPage, SetupActivatesThePageAgain)
{
    // Moved away from its own Y of 2, so its return shows that the page was activated again after
    // the setup dialog.
    session.pages.boxFixtureY[2] = 90.0f;
    op.onConfiguration = nullptr;
    page.setup();
    EXPECT_EQ(op.setupDialogs, 1);
    EXPECT_EQ(session.pages.boxFixtureY[2], 2.0f);
}

class BoxRun : public BoxPage {
protected:
    void SetUp() override
    {
        // The base has to run first: it fills the session that the controller folder is then
        // entered into, and activates the page before the stringer count is typed.
        BoxPage::SetUp();
        controller = test::UseControllerFolder(session, dir.path());
        f().setText(FieldId::StringersToCut, "3");
    }
    fs::path controller;
};

TEST_F(BoxRun, CutTypeChoosesTheGenerators)
{
    struct Case {
        int cutType;
        int centreCut;
        const char* head;
    } cases[] = {
        {kCutStep, 0, "[Box Stringer - Single Step Mode]\r\n"},
        {kCutContinuous, 0, "[Box Stringer - Outline Cutout]\r\n"},
        {kCutContinuousCentre, 1, "[Box Stringer - Outline Cutout]\r\n"},
    };
    std::string previous;
    for (const Case& c : cases) {
        session.stringer.boxPage.cutType = c.cutType;
        session.stringer.boxPage.centreCut = c.centreCut;
        page.activate();
        // Typed again because the activation, needed to take up the new cut type, refills the
        // fields.
        f().setText(FieldId::StringersToCut, "3");
        // The length after the activation's recompute. The run has to leave the same figure on the
        // page.
        const float previewLength = session.writer.maxY;
        ASSERT_TRUE(page.run()) << c.cutType;
        const std::string program = TempDir::ReadWhole(controller / "stringer.tap");
        EXPECT_NE(program.find(c.head), std::string::npos) << c.cutType;
        EXPECT_NE(program, previous);
        previous = program;
        EXPECT_EQ(page.materialLengthText(), CFormat("%.3f", previewLength)) << c.cutType;
        TempDir out;
        // The direct call uses the job and fixture position as they are after the run, so equality
        // also shows that the run did not change either in a way that affects the program.
        EXPECT_EQ(DirectProgram(session, page.job(), out / "direct.tap"), program) << c.cutType;
    }
    // Three runs were made, yet a single entry is expected.
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer.tap").string() + "\" T3 C2 S1");
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(BoxRun, DistanceToShiftAfterARun)
{
    f().setText(FieldId::ShiftDistance, "10");
    ASSERT_TRUE(page.run());
    // A run replaces even a distance that is not 0 with the material length, whereas a plain
    // recompute leaves a typed distance alone.
    EXPECT_EQ(shift(), CFormat("%.3f", session.writer.maxY));
    EXPECT_EQ(shift(), page.materialLengthText());
    EXPECT_EQ(op.minimised, 1);
}

// The Runs refused: StringerPage.RefusedRunsWriteNothing.

TEST_F(BoxRun, ChosenFileAndItsDialog)
{
    // With no autorun path the page asks where to write, offering "stringer.tap" as the name. The
    // program then goes to the chosen file, and no jobs.tap is written.
    session.setup.autorunPath.clear();
    session.stringer.boxPage.cutType = kCutContinuous;
    op.saveAnswers.push_back(dir / "mine.tap");
    ASSERT_TRUE(page.run());
    ASSERT_EQ(op.saveDialogs.size(), 1u);
    EXPECT_EQ(op.saveDialogs[0].fileName, "stringer.tap");
    EXPECT_EQ(op.saveDialogs[0].filters[0].text, "GCode File(*.tap)");
    TempDir out;
    EXPECT_EQ(dir.read("mine.tap"), DirectProgram(session, page.job(), out / "direct.tap"));
    EXPECT_FALSE(fs::exists(dir / "jobs.tap"));
}

TEST_F(BoxPage, ReturnStringerIsShownForABatchJobOnly)
{
    session.pages.box.fromBatch = true;
    // The button follows the flag directly; no new activation is needed after it changes.
    EXPECT_TRUE(page.showsButton(PageButton::ReturnStringer));
}

} // namespace
} // namespace torvelix
