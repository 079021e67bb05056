/*
 * Exercises the Open Rise configuration dialog: open() turns settings into texts, check() reads
 * the texts back into the session field by field, and save() and load() exchange them with an .ors
 * file. Tread, nose and offset values live in the page's remembered settings, bits in the shared
 * bit settings, and the drill choice in whichever material the page has selected. Reading stops at
 * the first bad field but keeps what was stored before it, so tests with many cases set everything
 * up again for each one.
 */
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "stringers/open/OpenConfig.h"
#include "pages/OpenRiseConfigController.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;
using Field = OpenRiseConfigController::Field;

// Fixture with distinct values for the dialog's settings, so a value that lands in the wrong field
// shows up.
class OpenRiseConfig : public ::testing::Test {
protected:
    // Also called from inside tests to start a case afresh, so it must assign every setting a case
    // may have changed. dialog.open() comes last because it copies the settings into the texts.
    void SetUp() override
    {
        test::FillTestShop(session, dir.path());
        session.stringer.openRisePage.treadThickness = 1.5f;
        session.stringer.openRisePage.cornerRadius = 0.25f;
        session.stringer.openRisePage.noseLength = 1.25f;
        session.stringer.openRisePage.offset = 0.5f;
        session.stringer.bits.openRiseStepRadius = 0.25f;
        session.stringer.bits.openRiseStepTool = 3;
        session.stringer.bits.openRiseCutoffRadius = 0.1875f;
        session.stringer.bits.openRiseCutoffTool = 2;
        // The page's material decides whose drill flag the dialog shows and stores, so the flag is
        // set on material 1 as well.
        session.pages.openRise.material = 1;
        session.stringer.materials[1].drill = 1;
        dialog.open();
    }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    OpenRiseConfigController dialog{session, op};
};

TEST_F(OpenRiseConfig, OpeningShowsTheSettingsAndThePageMaterialsDrillFlag)
{
    EXPECT_EQ(dialog.treadThicknessText, "1.500");
    EXPECT_EQ(dialog.cornerRadiusText, "0.250");
    EXPECT_EQ(dialog.noseLengthText, "1.250");
    EXPECT_EQ(dialog.offsetText, "0.500");
    EXPECT_EQ(dialog.stepDiameterText, "0.500");
    EXPECT_EQ(dialog.stepToolText, "3");
    // Bits are kept as radii and shown as diameters: 0.1875 becomes 0.375.
    EXPECT_EQ(dialog.cutoffDiameterText, "0.375");
    EXPECT_EQ(dialog.cutoffToolText, "2");
    EXPECT_EQ(dialog.drillIndex, 1); // "NO": the page's material is not drilled
    // The choice belongs to the material: another one on the page shows its own.
    session.pages.openRise.material = 0;
    // The drill choice is looked up when the dialog opens, so it takes another open() to follow
    // the page's new material.
    dialog.open();
    EXPECT_EQ(dialog.drillIndex, 0);
}

TEST_F(OpenRiseConfig, OkCheckOrderMessagesAndWhatIsStoredBeforeTheFailure)
{
    // Rows run in the order in which the fields are checked, and those with two bad fields show
    // that the earlier one is reported. A text that does not read, is negative where that is not
    // allowed, or is out of range is replaced by "0". One that reads as zero, such as "" or "00",
    // keeps its text and fails the later demand for a positive number. Nose may be negative, down
    // to -24.
    struct Case {
        std::function<void(OpenRiseConfigController&)> type;
        const char* message;
        Field field;
        const char* textAfter; // of the failed field
    } cases[] = {
        {[](auto& d) { d.treadThicknessText = "abc"; }, "Tread Thickness: type inches as 7.375 or 7 3/8.",
         Field::TreadThickness, "0"},
        {[](auto& d) { d.cornerRadiusText = "-1"; }, "Corner Radius must be a positive number.", Field::CornerRadius, "0"},
        {[](auto& d) { d.noseLengthText = "x"; d.offsetText = "y"; }, "Nose: type inches as 7.375 or 7 3/8.", Field::Nose, "0"},
        {[](auto& d) { d.noseLengthText = "24 1/4"; }, "Nose must be between -24 and 24 inches.", Field::Nose, "0"},
        {[](auto& d) { d.offsetText = "-0.5"; }, "Offset must be a positive number.", Field::Offset, "0"},
        {[](auto& d) { d.stepDiameterText = "0"; d.stepToolText = "0"; }, "Step Bit Diameter Must Be a Positive Number.",
         Field::StepDiameter, "0"},
        {[](auto& d) { d.stepDiameterText = "."; }, "Step Cutting Diameter: type inches as 7.375 or 7 3/8.",
         Field::StepDiameter, "0"},
        {[](auto& d) { d.stepDiameterText = "-1"; }, "Step Cutting Diameter must be a positive number.",
         Field::StepDiameter, "0"},
        {[](auto& d) { d.stepToolText = "0"; }, "Step Bit Tool Number Must Be a Positive Number.", Field::StepTool, "0"},
        {[](auto& d) { d.stepToolText = "3a"; }, "Step Cutting Tool must be a positive number.", Field::StepTool, "0"},
        {[](auto& d) { d.cutoffDiameterText = ""; }, "Cutoff Bit Diameter Must Be a Positive Number.",
         Field::CutoffDiameter, ""},
        {[](auto& d) { d.cutoffDiameterText = "6 1/2"; }, "Cutoff Bit Diameter must be between 0 and 6 inches.",
         Field::CutoffDiameter, "0"},
        {[](auto& d) { d.cutoffToolText = "00"; }, "Cutoff Tool Number Must Be a Positive Number.", Field::CutoffTool, "00"},
        {[](auto& d) { d.cutoffToolText = "-2"; }, "Cutoff Tool must be a positive number.", Field::CutoffTool, "0"},
    };
    // Indexed by Field below, so these pointers must stand in the order of its enumerators. They
    // stay valid through the loop because the dialog is the same object throughout.
    const std::string* texts[] = {&dialog.treadThicknessText, &dialog.cornerRadiusText, &dialog.noseLengthText,
                                  &dialog.offsetText,         &dialog.stepDiameterText, &dialog.stepToolText,
                                  &dialog.cutoffDiameterText, &dialog.cutoffToolText};
    for (const Case& c : cases) {
        SetUp(); // a failed check keeps what it stored: start each case afresh
        op.messages.clear();
        // Fields ahead of the failing one are stored: change one to see it arrive.
        dialog.treadThicknessText = "1.75";
        // The opposite of the stored 1, so a flag that is still 1 afterwards proves the choice was
        // not stored.
        dialog.drillIndex = 0;
        // Applied after the good tread thickness, which lets the first row replace it with its bad
        // text.
        c.type(dialog);
        EXPECT_FALSE(dialog.check()) << c.message;
        EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
        // ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(dialog.failedField());
        EXPECT_EQ(*dialog.failedField(), c.field) << c.message;
        EXPECT_EQ(*texts[static_cast<int>(c.field)], c.textAfter) << c.message;
        // The tread thickness row fails on that very field, so there is no earlier value to look
        // for.
        if (c.field != Field::TreadThickness) {
            EXPECT_EQ(session.stringer.openRisePage.treadThickness, 1.75f) << c.message;
        }
        EXPECT_EQ(session.stringer.materials[1].drill, 1) << c.message; // the drill choice comes last
    }
    // A typed step diameter is stored before a bad step tool number stops the check.
    dialog.open();
    dialog.stepDiameterText = "0.625";
    dialog.stepToolText = "0";
    EXPECT_FALSE(dialog.check());
    // Half of the typed 0.625, stored although check() returned false.
    EXPECT_EQ(session.stringer.bits.openRiseStepRadius, 0.3125f);
}

TEST_F(OpenRiseConfig, PassingCheckStoresEverythingAndTheDrillChoice)
{
    // Each text differs from what the fixture set, so no check below can pass on an old value.
    dialog.treadThicknessText = "1.25";
    dialog.cornerRadiusText = "0.125";
    dialog.noseLengthText = "1";
    dialog.offsetText = "0";
    dialog.stepDiameterText = "0.75";
    dialog.stepToolText = "5";
    dialog.cutoffDiameterText = "0.5";
    dialog.cutoffToolText = "6";
    dialog.drillIndex = 0;
    ASSERT_TRUE(dialog.check());
    EXPECT_TRUE(op.messages.empty());
    const OpenRiseRemembered& config = session.stringer.openRisePage;
    EXPECT_EQ(config.treadThickness, 1.25f);
    EXPECT_EQ(config.cornerRadius, 0.125f);
    EXPECT_EQ(config.noseLength, 1.0f);
    EXPECT_EQ(config.offset, 0.0f);
    const Bits& bits = session.stringer.bits;
    // The typed diameter 0.75 is halved to 0.375.
    EXPECT_EQ(bits.openRiseStepRadius, 0.375f);
    EXPECT_EQ(bits.openRiseStepTool, 5);
    EXPECT_EQ(bits.openRiseCutoffRadius, 0.25f);
    EXPECT_EQ(bits.openRiseCutoffTool, 6);
    EXPECT_EQ(session.stringer.materials[1].drill, 0);
    EXPECT_EQ(session.stringer.materials[0].drill, 0);

    // Without a material on the page the choice has nowhere to go.
    session.pages.openRise.material = -1;
    dialog.open();
    EXPECT_EQ(dialog.drillIndex, 0);
    dialog.drillIndex = 1;
    // A material index of -1 names no entry: the check still passes, and the choice must not be
    // used to index the list.
    EXPECT_TRUE(dialog.check());
}

TEST_F(OpenRiseConfig, SaveWritesTheFieldsAsTheyStand)
{
    dialog.treadThicknessText = "1.000";
    dialog.noseLengthText = "1.250";
    dialog.offsetText = "0.000";
    dialog.stepDiameterText = "0.500";
    dialog.stepToolText = "3";
    dialog.cutoffDiameterText = "0.500";
    dialog.cutoffToolText = "2";
    dialog.drillIndex = 0;
    // A full copy of the settings. The texts above differ from them, for example a tread of 1.000
    // against 1.5, so any reading into the settings would break the comparison below.
    const StringerSettings before = session.stringer;
    op.saveAnswers.push_back(dir / "myjob.ORS");
    dialog.save();

    ASSERT_EQ(op.saveDialogs.size(), 1u);
    const FileDialog& shown = op.saveDialogs[0];
    EXPECT_EQ(shown.folder, dir.path());
    ASSERT_EQ(shown.filters.size(), 2u);
    EXPECT_EQ(shown.filters[0].text, "Cnc Files (*.ors)");
    EXPECT_EQ(shown.filters[0].pattern, "*.ORS");
    EXPECT_EQ(shown.filters[1].text, "All Files (*.*)");
    EXPECT_TRUE(shown.askBeforeReplacing);
    // The corner radius has no line in the file, and drill index 0 is written as YES.
    EXPECT_EQ(dir.read("MYJOB.ors"), "SCREEN=OPENRISE\r\n\r\nTREADTHICKNESS=1.000\r\nOFFSET=0.000\r\nNOSE=1.250\r\n"
                                     "TOOLDIAMETER=0.500\r\nTOOLNUMBER=3\r\nCTOOLDIAMETER=0.500\r\nCTOOLNUMBER=2\r\n"
                                     "DRILL=YES\r\n");
    EXPECT_EQ(session.pages.openRise.configurationFile, "MYJOB.ORS");
    EXPECT_EQ(session.stringer, before); // nothing is read into the settings

    // A field cannot carry a line of its own into the file.
    dialog.stepToolText = "3\nCTOOLNUMBER=9";
    // A name without an extension: the file becomes TWO.ors.
    op.saveAnswers.push_back(dir / "two");
    dialog.save();
    // The text is cut at its line break, so the tool line is followed directly by the cutoff
    // diameter and the typed CTOOLNUMBER=9 never becomes a line.
    EXPECT_NE(dir.read("TWO.ors").find("TOOLNUMBER=3\r\nCTOOLDIAMETER"), std::string::npos);
    EXPECT_EQ(session.pages.lastConfigFolder[kOpenRisePage], dir.path());
}

TEST_F(OpenRiseConfig, LoadBringsBackWhatSaveWrote)
{
    dialog.stepDiameterText = "0.625";
    dialog.cutoffDiameterText = "0.375";
    dialog.treadThicknessText = "1.125";
    dialog.drillIndex = 0;
    op.saveAnswers.push_back(dir / "stair.ors");
    dialog.save();
    // Bits and tread thickness are cleared so that the texts after the load cannot be leftovers
    // from the session.
    session.stringer.bits = Bits{};
    session.stringer.openRisePage.treadThickness = 0.0f;
    op.openAnswers.push_back(dir / "STAIR.ors");
    dialog.load();
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(dialog.stepDiameterText, "0.625");
    EXPECT_EQ(dialog.cutoffDiameterText, "0.375");
    EXPECT_EQ(dialog.treadThicknessText, "1.125");
    // The step tool was not typed in this test; its 3 went from the fixture into the file and
    // back.
    EXPECT_EQ(dialog.stepToolText, "3");
    EXPECT_EQ(dialog.drillIndex, 0);
    EXPECT_EQ(session.stringer.materials[1].drill, 0); // loaded at once, before OK
    EXPECT_EQ(session.pages.openRise.configurationFile, "STAIR.ORS");
}

TEST_F(OpenRiseConfig, LoadHeaderAndBodyLines)
{
    // The header is matched by its beginning, so OPENRISE2 passes while OPEN is too short. It must
    // be the first line with a key, but may have a tab in front, which a body line may not. Tool
    // numbers follow C notation: 0x10 is 16 and 010 is octal 8. For the drill flag "yes" and
    // "YEAH" give 0, while a lone "Y" ends at 1.
    struct Case {
        const char* content;
        bool ours;
        int stepTool;
        int drill;
    } cases[] = {
        {"SCREEN=OPENRISE2\nTOOLNUMBER=7\nDRILL=yes\n", true, 7, 0},
        {"\n  no key here\n\tscreen=openrise\r\nTOOLNUMBER=0x10\r\nDRILL=Y\r\n", true, 16, 1},
        {"SCREEN=OPENRISE\nTOOLNUMBER=010 [octal]\nDRILL=YEAH\n", true, 8, 0},
        {"SCREEN=OPENRISE\n\tTOOLNUMBER=9\n", true, 3, 1}, // a tab before the key hides it
        {"SCREEN=OPEN\nTOOLNUMBER=7\nDRILL=YES\n", false, 3, 1},
        {"TOOLNUMBER=7\nSCREEN=OPENRISE\n", false, 3, 1},
        {"", false, 3, 1},
    };
    for (const Case& c : cases) {
        // Brings back tool 3 and drill flag 1, the values expected in the rows whose file is
        // refused or whose key is hidden.
        SetUp();
        op.messages.clear();
        dir.write("in.ors", c.content);
        op.openAnswers.push_back(dir / "in.ors");
        dialog.load();
        EXPECT_EQ(op.messages.empty(), c.ours) << c.content;
        if (!c.ours) {
            EXPECT_EQ(op.messages, std::vector<std::string>{kNotOurFileMessage});
        }
        EXPECT_EQ(session.stringer.bits.openRiseStepTool, c.stepTool) << c.content;
        EXPECT_EQ(session.stringer.materials[1].drill, c.drill) << c.content;
    }
    // Every key of the body.
    dir.write("all.ors", "SCREEN=OPENRISE\n\nTREADTHICKNESS=1.1\nOFFSET=0.3\nNOSE=1.4\nTOOLDIAMETER=0.5\n"
                         "TOOLNUMBER=4\nCTOOLDIAMETER=0.25\nCTOOLNUMBER=6\nDRILL=NO\n");
    op.openAnswers.push_back(dir / "all.ors");
    dialog.load();
    const OpenRiseRemembered& config = session.stringer.openRisePage;
    EXPECT_EQ(config.treadThickness, 1.1f);
    EXPECT_EQ(config.offset, 0.3f);
    EXPECT_EQ(config.noseLength, 1.4f);
    EXPECT_EQ(config.cornerRadius, 0.25f); // not in the file
    // Diameter 0.5 in the file, radius 0.25 in the settings; the cutoff bit below goes from 0.25
    // to 0.125 likewise.
    EXPECT_EQ(session.stringer.bits.openRiseStepRadius, 0.25f);
    EXPECT_EQ(session.stringer.bits.openRiseStepTool, 4);
    EXPECT_EQ(session.stringer.bits.openRiseCutoffRadius, 0.125f);
    EXPECT_EQ(session.stringer.bits.openRiseCutoffTool, 6);
    EXPECT_EQ(dialog.noseLengthText, "1.400");

    // Cancel and a missing file change nothing.
    op.openAnswers.push_back(std::nullopt);
    dialog.load();
    op.openAnswers.push_back(dir / "gone.ors");
    // Cleared after the cancelled load, so the single message counted below belongs to the missing
    // file.
    op.messages.clear();
    dialog.load();
    EXPECT_EQ(op.messages.size(), 1u);
    // Still the 4 from all.ors: neither the cancel nor the missing file reached the settings.
    EXPECT_EQ(session.stringer.bits.openRiseStepTool, 4);
}

} // namespace
} // namespace torvelix
