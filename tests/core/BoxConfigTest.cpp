#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "pages/BoxConfigController.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/open/OpenConfig.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// The dialog is built from the session and the operator, so it has to stay declared after both:
// members are initialised in the order of their declaration.
class BoxConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::FillTestShop(session, dir.path());
        // Filled by position, so the order must follow the members of the struct. The two riser
        // thicknesses differ, 0.5 for ply and 0.75 for solid, which lets the opening test catch
        // the two being swapped.
        session.stringer.box = {1.0f, 0.063f, 0.125f, 0.5f, 0.75f, 0.25f, 0.5f, 1.125f, 7.0f, 0, 0, 6.5f, 0.0625f};
        Bits& bits = session.stringer.bits;
        // The session keeps radii while the dialog shows diameters: 0.25 here appears as "0.500",
        // and the cutoff radius 0.1875 below as "0.375".
        bits.boxRouteRadius = 0.25f;
        bits.boxRouteTool = 1;
        bits.boxRouteAngle = 3.0f;
        bits.cutoffRadius = 0.1875f;
        bits.cutoffTool = 2;
        bits.drillDepth = 0.75f;
        session.stringer.boxPage.cutType = kCutContinuous;
        session.pages.box.material = 1;
        // The flag works in reverse: 1 means the material is not drilled and 0 that it is, so this
        // one shows as "NO".
        session.stringer.materials[1].drill = 1;
        // Opening copies the settings into text. A test that changes the session afterwards has to
        // open the dialog again to see the change.
        dialog.open();
    }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    BoxConfigController dialog{session, op};
};

TEST_F(BoxConfig, OpeningShowsTheSettings)
{
    struct Shown {
        BoxField field;
        const char* text;
    } shown[] = {
        {BoxField::TreadThickness, "1.000"}, {BoxField::TreadGap, "0.063"},  {BoxField::RiserGap, "0.125"},
        {BoxField::SolidRiserThickness, "0.750"}, {BoxField::PlyRiserThickness, "0.500"},
        {BoxField::Relief, "0.250"},       {BoxField::Offset, "0.500"},     {BoxField::NoseOverhang, "1.125"},
        {BoxField::WedgeAngle, "7.000"},   {BoxField::RouteDiameter, "0.500"}, {BoxField::RouteAngle, "3.000"},
        {BoxField::RouteTool, "1"},        {BoxField::CutoffDiameter, "0.375"}, {BoxField::CutoffTool, "2"},
        {BoxField::DrillDepth, "0.750"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(dialog.text(s.field), s.text) << static_cast<int>(s.field);
    EXPECT_EQ(dialog.drillItems, (std::vector<std::string>{"NO", "YES"}));
    EXPECT_EQ(dialog.drillText, "NO"); // the Box page's material does not drill
    EXPECT_EQ(dialog.cutTypeItems,
              (std::vector<std::string>{"STEP", "CONTINUOUS", "CONTINUOUS WITH CENTERCUT"}));
    EXPECT_EQ(dialog.cutType, kCutContinuous);
    EXPECT_FALSE(dialog.useShortRise);

    // A tool number 0 shows as an empty field; a drilling material as YES.
    session.stringer.bits.boxRouteTool = 0;
    // Material 0 keeps the drill flag it got from the test shop. Only the selection changes here,
    // which shows that the answer follows the page's material.
    session.pages.box.material = 0;
    session.stringer.box.useShortRiseCorrection = 1;
    dialog.open();
    EXPECT_EQ(dialog.text(BoxField::RouteTool), "");
    EXPECT_EQ(dialog.drillText, "YES");
    EXPECT_TRUE(dialog.useShortRise);
    // The short rise fields are formatted with four decimals, the other inch fields with three;
    // 0.0625 would lose its last digit otherwise.
    EXPECT_EQ(dialog.text(BoxField::ShortRiseLimit), "6.5000");
    EXPECT_EQ(dialog.text(BoxField::ShortRiseAmount), "0.0625");
}

TEST_F(BoxConfig, EmptyToolNumberIsRefusedAndStoredAsZero)
{
    session.stringer.bits.boxRouteTool = 0;
    dialog.open();
    // Nothing was typed: the stored 0 came up as an empty field, and an empty field does not pass.
    // Such a configuration cannot be accepted until a number is entered.
    EXPECT_FALSE(dialog.ok());
    EXPECT_EQ(op.messages, std::vector<std::string>{"Tool Number must be positive."});
    EXPECT_EQ(session.stringer.bits.boxRouteTool, 0);
    EXPECT_EQ(dialog.focused, BoxField::RouteTool);
}

TEST_F(BoxConfig, EveryFieldsCheckAndMessage)
{
    // Each row changes one field of an otherwise acceptable dialog. Zero passes for the gaps, the
    // relief, both angles and the drill depth, but not for thicknesses, offset, nose, bit
    // diameters or tool numbers. Inches may be typed as a decimal or a fraction. The notations
    // "1e1", "0x3" and "inf" are refused although C's own number parsing would read them.
    struct Case {
        BoxField field;
        const char* text;
        const char* message; // nullptr: accepted
    } cases[] = {
        {BoxField::TreadThickness, "0", "Tread Thickness must be positive."},
        {BoxField::TreadThickness, "x", "Tread Thickness: type inches as 7.375 or 7 3/8."},
        {BoxField::TreadThickness, "1 1/2", nullptr},
        {BoxField::TreadGap, "0", nullptr},
        {BoxField::TreadGap, "-1", "Tread Wedge Gap must be positive."},
        {BoxField::RiserGap, "0", nullptr},
        {BoxField::RiserGap, "a", "Riser Wedge Gap: type inches as 7.375 or 7 3/8."},
        {BoxField::SolidRiserThickness, "0", "Solid Riser Thickness must be positive."},
        {BoxField::PlyRiserThickness, "0.0", "Ply Riser Thickness must be positive."},
        {BoxField::Relief, "0", nullptr},
        {BoxField::Relief, "-0.1", "Relief must be positive."},
        {BoxField::Relief, "12 1/8", "Relief must be between 0 and 12 inches."},
        {BoxField::Offset, "0", "Offset must be positive."},
        {BoxField::NoseOverhang, "0", "Nose must be positive."},
        {BoxField::WedgeAngle, "0", nullptr},
        {BoxField::WedgeAngle, "1e1", "Wedge Angle must be positive."},
        {BoxField::RouteDiameter, "0", "Box Route Bit Diameter must be positive."},
        {BoxField::RouteDiameter, "half", "Box Route Bit Diameter: type inches as 7.375 or 7 3/8."},
        {BoxField::RouteDiameter, "3/8", nullptr},
        {BoxField::RouteAngle, "0", nullptr},
        {BoxField::RouteAngle, "-5", "Angle must be positive."},
        {BoxField::RouteTool, "0", "Tool Number must be positive."},
        {BoxField::RouteTool, "0x3", "Tool Number must be positive."},
        {BoxField::CutoffDiameter, "0", "Cutoff Bit Diameter must be positive."},
        {BoxField::CutoffDiameter, "x", "Cutoff Bit Diameter: type inches as 7.375 or 7 3/8."},
        {BoxField::CutoffDiameter, "inf", "Cutoff Bit Diameter: type inches as 7.375 or 7 3/8."},
        {BoxField::CutoffTool, "", "Cutoff Tool Number must be positive."},
        {BoxField::DrillDepth, "0", nullptr},
        {BoxField::DrillDepth, "deep", "Drill Depth: type inches as 7.375 or 7 3/8."},
    };
    // Kept because ok() writes to the session even when it refuses, leaving 0 in the refused
    // field. Without the restore below, one case would spoil the next.
    const StringerSettings configured = session.stringer;
    for (const Case& c : cases) {
        session.stringer = configured;
        // Has to follow the restore: it refills the fields, which still hold the previous case's
        // text or the blank left by a refusal.
        dialog.open();
        op.messages.clear();
        dialog.text(c.field) = c.text;
        const bool accepted = dialog.ok();
        EXPECT_EQ(accepted, c.message == nullptr) << c.text;
        if (c.message) {
            EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
            // A refusal blanks the field and moves the focus there, so the bad text cannot be
            // submitted a second time.
            EXPECT_EQ(dialog.text(c.field), "") << c.message;
            EXPECT_EQ(dialog.focused, c.field) << c.message;
        } else {
            EXPECT_TRUE(op.messages.empty()) << c.text;
        }
    }
    // A refused field's setting becomes 0.
    dialog.open();
    // The last case left the drill depth at 0, which is an accepted value, so the cutoff diameter
    // is the only field that can be refused here.
    dialog.text(BoxField::CutoffDiameter) = "x";
    EXPECT_FALSE(dialog.ok());
    EXPECT_EQ(session.stringer.bits.cutoffRadius, 0.0f);
}

TEST_F(BoxConfig, CheckStopsAtTheFirstRefusedFieldWithTheFieldsBeforeItStored)
{
    // Two fields are bad, the offset and the cutoff tool. The good route diameter lies between
    // them in the order of checking, and shows where the first attempt stopped.
    dialog.text(BoxField::TreadThickness) = "1.25";
    dialog.text(BoxField::RouteDiameter) = "0.75";
    dialog.text(BoxField::Offset) = "0";
    dialog.text(BoxField::CutoffTool) = "0";
    dialog.drillText = "YES";
    dialog.cutType = kCutContinuousCentre;
    EXPECT_FALSE(dialog.ok());
    EXPECT_EQ(op.messages, std::vector<std::string>{"Offset must be positive."});
    EXPECT_EQ(session.stringer.box.treadThickness, 1.25f); // before: stored
    EXPECT_EQ(session.stringer.box.offset, 0.0f);          // the refused one: 0
    EXPECT_EQ(session.stringer.bits.boxRouteRadius, 0.25f); // after: untouched
    // The cut type and the drill answer are stored only once every field has passed, so both keep
    // their old values although they were changed above.
    EXPECT_EQ(session.stringer.boxPage.cutType, kCutContinuous);
    EXPECT_EQ(session.stringer.materials[1].drill, 1);

    // Only the offset is typed again. The other edits are still in their fields, and the next
    // attempt gets as far as the cutoff tool.
    dialog.text(BoxField::Offset) = "0.5";
    EXPECT_FALSE(dialog.ok());
    EXPECT_EQ(op.messages.back(), "Cutoff Tool Number must be positive.");
    // "0.75" was typed as a diameter, and half of it is stored.
    EXPECT_EQ(session.stringer.bits.boxRouteRadius, 0.375f); // the diameter halved

    dialog.text(BoxField::CutoffTool) = "4";
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(session.stringer.bits.cutoffTool, 4);
    // "YES" is stored as 0, the value that stands for drilling.
    EXPECT_EQ(session.stringer.materials[1].drill, 0);
    EXPECT_EQ(session.stringer.boxPage.cutType, kCutContinuousCentre);
    // The centre cut flag is kept beside the cut type and is set from it, so the two change
    // together.
    EXPECT_EQ(session.stringer.boxPage.centreCut, 1);

    dialog.drillText = "yes"; // only "YES" drills
    dialog.cutType = kCutStep;
    EXPECT_TRUE(dialog.ok());
    // The comparison is case-sensitive: "yes" counts as no drilling and stores 1.
    EXPECT_EQ(session.stringer.materials[1].drill, 1);
    EXPECT_EQ(session.stringer.boxPage.centreCut, 0);
}

TEST_F(BoxConfig, CutTypeChangeChecksTheWholeDialogAtOnce)
{
    dialog.text(BoxField::NoseOverhang) = "";
    // Choosing another cut type runs the same field check as OK. If a field is refused, the new
    // type is not stored and the call returns false.
    EXPECT_FALSE(dialog.cutTypeChanged(kCutContinuousCentre));
    EXPECT_EQ(op.messages, std::vector<std::string>{"Nose must be positive."});
    EXPECT_EQ(session.stringer.boxPage.cutType, kCutContinuous);

    dialog.text(BoxField::NoseOverhang) = "1";
    EXPECT_TRUE(dialog.cutTypeChanged(kCutContinuousCentre));
    // Stored straight away; no ok() is needed after an accepted change.
    EXPECT_EQ(session.stringer.boxPage.cutType, kCutContinuousCentre);
    EXPECT_EQ(session.stringer.boxPage.centreCut, 1);
}

TEST_F(BoxConfig, ShortRiseFieldsAreStoredOnlyWhileUsed)
{
    // The correction is switched off at this point, so the typed 5 is passed over and the stored
    // 6.5 stays, although ok() succeeds.
    dialog.text(BoxField::ShortRiseLimit) = "5";
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(session.stringer.box.shortRiseBelow, 6.5f);

    // Switching the correction writes the flag at once, without an OK, and fills the fields from
    // the session. That is why the "5" typed earlier gives way to "6.5000" below.
    dialog.setShortRise(true);
    EXPECT_EQ(session.stringer.box.useShortRiseCorrection, 1);
    EXPECT_EQ(dialog.text(BoxField::ShortRiseLimit), "6.5000");
    dialog.text(BoxField::ShortRiseLimit) = "5.25";
    dialog.text(BoxField::ShortRiseAmount) = "junk"; // unchecked: read as a real
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(session.stringer.box.shortRiseBelow, 5.25f);
    // Text that is no number becomes 0 without a message, and ok() still succeeds, unlike the inch
    // fields that are checked.
    EXPECT_EQ(session.stringer.box.shortRiseAmount, 0.0f);

    dialog.setShortRise(false);
    EXPECT_EQ(session.stringer.box.useShortRiseCorrection, 0);
}

// ------------------------------------------------------------------------ .BOX files

TEST_F(BoxConfig, SaveWritesTheFieldsAsShown)
{
    dialog.text(BoxField::TreadThickness) = "1";     // as typed, not reformatted
    dialog.text(BoxField::WedgeAngle) = "7.5";       // angles as reals, three decimals
    dialog.text(BoxField::RouteAngle) = "abc";
    dialog.text(BoxField::RouteTool) = "bad";        // not checked
    dialog.drillText = "MAYBE";                      // the OK would not drill: "NO"
    // The answer is queued first, since save() asks for the file name while it runs.
    op.saveAnswers.push_back(dir / "stair1");
    dialog.save();
    EXPECT_TRUE(op.messages.empty());
    // Three values are converted on the way out: the wedge angle 7.5 becomes 7.500, the route
    // angle "abc" becomes 0.000 and "MAYBE" becomes NO. The rest is written as it stands in the
    // fields, which is why "1" has no decimals and "bad" reaches the file. Bit sizes are diameters
    // here, as on the screen. Lines end in CR LF, with a blank one after the kind line.
    EXPECT_EQ(dir.read("STAIR1.box"),
              "SCREEN=BOX\r\n\r\n"
              "TREADTHICKNESS=1\r\n"
              "TREADWEDGEGAP=0.063\r\n"
              "RISERGAP=0.125\r\n"
              "SOLIDRISERTHICKNESS=0.750\r\n"
              "PLYRISERTHICKNESS=0.500\r\n"
              "RELIEF=0.250\r\n"
              "OFFSET=0.500\r\n"
              "NOSE=1.125\r\n"
              "WEDGEANGLE=7.500\r\n"
              "BOXROUTEBITDIAMETER=0.500\r\n"
              "BOXROUTEANGLE=0.000\r\n"
              "BOXROUTETOOLNUMBER=bad\r\n"
              "CUTOFFBITDIAMETER=0.375\r\n"
              "CUTOFFTOOLNUMBER=2\r\n"
              "DRILLDEPTH=0.750\r\n"
              "DRILL=NO\r\n");
    // Taking the angles for the file stored them; nothing else was.
    EXPECT_EQ(session.stringer.box.wedgeAngle, 7.5f);
    EXPECT_EQ(session.stringer.bits.boxRouteAngle, 0.0f);
    EXPECT_EQ(session.stringer.box.treadThickness, 1.0f);
    // The tool number in the session is still 1 although the file now says "bad": saving does not
    // run the check that OK does.
    EXPECT_EQ(session.stringer.bits.boxRouteTool, 1);
    EXPECT_EQ(session.pages.box.configurationFile, "STAIR1");
    ASSERT_EQ(op.saveDialogs.size(), 1u);
    EXPECT_EQ(op.saveDialogs[0].folder, dir.path()); // the start folder the first time
    EXPECT_EQ(op.saveDialogs[0].filters[0].text, "Cnc Files (*.box)");
    EXPECT_EQ(op.saveDialogs[0].filters[0].pattern, "*.BOX");
    EXPECT_EQ(op.saveDialogs[0].filters[1].text, "All Files (*.*)");
    EXPECT_EQ(op.saveDialogs[0].filters[1].pattern, "*.*");
    EXPECT_TRUE(op.saveDialogs[0].askBeforeReplacing);
}

TEST_F(BoxConfig, SaveNamesTheFile)
{
    fs::create_directory(dir / "styles");
    // The chosen name is put in upper case and gets the ending ".box". An ending of .box in any of
    // the spellings tried here is replaced, but another one is kept as part of the name, so
    // "stair1.txt" becomes "STAIR1.TXT.box". The page shows the chosen name in upper case, without
    // the ending that was added.
    struct Case {
        const char* chosen;
        const char* written;
        const char* shown;
    } cases[] = {
        {"stair1", "STAIR1.box", "STAIR1"},
        {"stair1.box", "STAIR1.box", "STAIR1.BOX"},
        {"Stair1.BOX", "STAIR1.box", "STAIR1.BOX"},
        {"stair1.txt", "STAIR1.TXT.box", "STAIR1.TXT"},
    };
    for (const Case& c : cases) {
        // Three of the cases write the same STAIR1.box, so the folder is emptied each time; a file
        // left by an earlier case would otherwise satisfy the check.
        fs::remove_all(dir / "styles");
        fs::create_directory(dir / "styles");
        op.saveAnswers.push_back(dir / "styles" / c.chosen);
        dialog.save();
        EXPECT_TRUE(fs::exists(dir / "styles" / c.written)) << c.chosen;
        // Exactly one file may appear, which rules out a second copy under another spelling.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "styles"), fs::directory_iterator()), 1) << c.chosen;
        EXPECT_EQ(session.pages.box.configurationFile, c.shown);
        // The last folder is remembered per page, under the page's index.
        EXPECT_EQ(session.pages.lastConfigFolder[kBoxPage], dir / "styles");
    }
    // The next dialog opens in the remembered folder.
    op.openAnswers.push_back(std::nullopt);
    // The empty answer cancels the dialog, but the request is still recorded, and its start folder
    // is all that matters here.
    dialog.load();
    EXPECT_EQ(op.openDialogs.back().folder, dir / "styles");
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(BoxConfig, SaveThatCannotCreateTheFileSaysSo)
{
    // The folder does not exist, and saving does not create it. The message gives the final
    // upper-case name, first in the heading and again with the system's reason.
    op.saveAnswers.push_back(dir / "missing" / "stair1");
    dialog.save();
    const std::string file = (dir / "missing" / "STAIR1.box").string();
    EXPECT_EQ(op.messages, std::vector<std::string>{"Cannot Open File - " + file + " for Write.\n" + file
                                                    + ": No such file or directory"});
}

TEST_F(BoxConfig, SaveThenLoadBringsTheValuesBack)
{
    dialog.text(BoxField::RiserGap) = "0.2";
    dialog.text(BoxField::CutoffDiameter) = "0.5";
    dialog.text(BoxField::CutoffTool) = "7";
    dialog.drillText = "YES";
    op.saveAnswers.push_back(dir / "style.box");
    dialog.save();
    // Taken after the save, which stored only the angles. It therefore still holds the old gap and
    // cutoff values, and those are compared with plain numbers further down.
    const StringerSettings saved = session.stringer;
    session.stringer.box = {};
    session.stringer.bits = {};
    // The flag is set to the opposite of what the file says, so the 0 expected below can only come
    // from DRILL=YES in the file.
    session.stringer.materials[1].drill = 1;
    // Opened under the spelling that saving produced, since "style.box" would not be found where
    // file names are case-sensitive.
    op.openAnswers.push_back(dir / "STYLE.box");
    dialog.load();
    EXPECT_EQ(session.stringer.box.riserGap, 0.2f);
    EXPECT_EQ(session.stringer.bits.cutoffRadius, 0.25f);
    EXPECT_EQ(session.stringer.bits.cutoffTool, 7);
    EXPECT_EQ(session.stringer.materials[1].drill, 0);
    EXPECT_EQ(session.stringer.box.treadThickness, saved.box.treadThickness);
    EXPECT_EQ(session.stringer.box.wedgeAngle, saved.box.wedgeAngle);
    EXPECT_EQ(session.stringer.bits.boxRouteRadius, saved.bits.boxRouteRadius);
    EXPECT_EQ(session.stringer.bits.drillDepth, saved.bits.drillDepth);
    // The typed "0.5" now reads "0.500": loading replaced the text with the stored values,
    // formatted again.
    EXPECT_EQ(dialog.text(BoxField::CutoffDiameter), "0.500"); // the dialog is filled again
    EXPECT_EQ(session.pages.box.configurationFile, "STYLE.BOX");
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(BoxConfig, LoadReadsKeysAsTheFileSpellsThem)
{
    // The last four members are the settings expected after the load. Where they equal 0.25, 1, 1
    // and 0.25, the values set before each load, the setting is expected to be unchanged. A tool
    // number may be written in hexadecimal in a file, 0x10 giving 16, although the dialog refuses
    // that notation. Ten characters of the kind line are compared, exactly the length of
    // "SCREEN=BOX", so "SCREEN=BOXES" passes.
    struct Case {
        const char* name;
        std::string content;
        bool notOurs;
        float routeRadius;
        int routeTool;
        int drill;
        float relief;
    } cases[] = {
        {"lower-case kind line", "screen=box\nboxroutebitdiameter=0.75\n", false, 0.375f, 1, 1, 0.25f},
        {"kind of another dialog", "SCREEN=OPN\r\nBOXROUTEBITDIAMETER=0.75\r\n", true, 0.25f, 1, 1, 0.25f},
        {"blank before the equals sign", "SCREEN=BOX\r\nBoxRouteBitDiameter = 0.5\r\n", false, 0.25f, 1, 1, 0.25f},
        {"diameter halved", "SCREEN=BOX\r\nBOXROUTEBITDIAMETER=0.5\r\n", false, 0.25f, 1, 1, 0.25f},
        {"DRILL=NONE does not drill", "SCREEN=BOX\r\nDRILL=NONE\r\n", false, 0.25f, 1, 1, 0.25f},
        {"DRILL=YES drills", "SCREEN=BOX\r\nDRILL=YES\r\n", false, 0.25f, 1, 0, 0.25f},
        {"anything else drills", "SCREEN=BOX\r\nDRILL=1\r\n", false, 0.25f, 1, 0, 0.25f},
        {"tool number base from its text", "SCREEN=BOX\r\nBOXROUTETOOLNUMBER=0x10\r\n", false, 0.25f, 16, 1, 0.25f},
        {"blank and comment lines before the kind line",
         "\r\n   \r\n[style]\r\n\t SCREEN=BOX  \r\nRELIEF=0.375 [inches]\r\n", false, 0.25f, 1, 1, 0.375f},
        {"kind line compared on its first ten characters", "SCREEN=BOXES\r\nRELIEF=0.5\r\n", false, 0.25f, 1, 1,
         0.5f},
        {"no kind line at all", "RELIEF=0.5\r\n", true, 0.25f, 1, 1, 0.25f},
        {"no line with an equals sign: nothing to read", "just words\r\n", false, 0.25f, 1, 1, 0.25f},
        {"empty file", "", false, 0.25f, 1, 1, 0.25f},
        {"a leading tab hides a key", "SCREEN=BOX\r\n\tRELIEF=0.5\r\n", false, 0.25f, 1, 1, 0.25f},
        {"unknown keys are passed over", "SCREEN=BOX\r\nCOLOUR=RED\r\nRELIEF=0.125\r\n", false, 0.25f, 1, 1,
         0.125f},
        {"a value that is no number reads as 0", "SCREEN=BOX\r\nRELIEF=deep\r\n", false, 0.25f, 1, 1, 0.0f},
    };
    for (const Case& c : cases) {
        // A load changes only the settings whose keys it finds, so the values have to be put back
        // before each case.
        session.stringer.bits.boxRouteRadius = 0.25f;
        session.stringer.bits.boxRouteTool = 1;
        session.stringer.box.relief = 0.25f;
        session.stringer.materials[1].drill = 1;
        op.messages.clear();
        dir.write("case.box", c.content);
        op.openAnswers.push_back(dir / "case.box");
        dialog.load();
        if (c.notOurs) {
            EXPECT_EQ(op.messages, std::vector<std::string>{kNotOurFileMessage}) << c.name;
        } else {
            EXPECT_TRUE(op.messages.empty()) << c.name;
        }
        EXPECT_EQ(session.stringer.bits.boxRouteRadius, c.routeRadius) << c.name;
        EXPECT_EQ(session.stringer.bits.boxRouteTool, c.routeTool) << c.name;
        EXPECT_EQ(session.stringer.materials[1].drill, c.drill) << c.name;
        EXPECT_EQ(session.stringer.box.relief, c.relief) << c.name;
        // The name is taken over in every case, even when the file is refused as not ours and the
        // settings stay as they were.
        EXPECT_EQ(session.pages.box.configurationFile, "CASE.BOX") << c.name;
    }
    // The dialog shows what was loaded.
    dir.write("case.box", "SCREEN=BOX\r\nBOXROUTEBITDIAMETER=0.5\r\n");
    op.openAnswers.push_back(dir / "case.box");
    dialog.load();
    EXPECT_EQ(dialog.text(BoxField::RouteDiameter), "0.500");
}

TEST_F(BoxConfig, LoadCancelledOrUnreadable)
{
    op.openAnswers.push_back(std::nullopt);
    dialog.load();
    // Cancelling is silent and leaves the remembered file name empty.
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(session.pages.box.configurationFile, "");

    fs::create_directory(dir / "folder.box"); // chosen, but no file to read
    op.openAnswers.push_back(dir / "folder.box");
    dialog.load();
    const std::string folder = (dir / "folder.box").string();
    EXPECT_EQ(op.messages, std::vector<std::string>{"Cannot Open File - " + folder + " for Read.\n" + folder
                                                    + ": a folder, not a regular file"});
    // A failed read leaves the settings alone.
    EXPECT_EQ(session.stringer.box.relief, 0.25f);
}

} // namespace
} // namespace torvelix
