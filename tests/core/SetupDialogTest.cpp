/*
 * Drives the setup dialog's controller by setting field texts, list selections and check boxes,
 * then checks what reached the PageSession and what the operator was told. Each test starts with a
 * filled shop and an open dialog; tests that run a table of cases build a new session, recorder
 * and controller for each row, since a refused save can still store part of the fields. Typed
 * values stay in the fields until OK, a selection change or an add takes them, while some check
 * boxes write to the session at once. A test that changes the session directly must open or fill
 * the dialog again before the fields show it.
 */
#include "shared/PageSession.h"
#include "settings/Password.h"
#include "pages/SetupDialogController.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvelix {
namespace {

using test::RecordingOperator;
using test::TempDir;
using F = SetupField;

// The test shop, parking the idle head at X 0: the default home X (-15) is one the
// dialog refuses (see the edge cases).
void FillShop(PageSession& session, const TempDir& dir)
{
    test::FillTestShop(session, dir.path());
    session.setup.homeX = 0.0f;
}

class SetupDialog : public ::testing::Test {
protected:
    // The shop is filled before open(), because opening copies the settings into the fields.
    void SetUp() override
    {
        FillShop(session, dir);
        dialog.open();
    }

    // Sets only the text. For a list the selection stays where it was, so a test that stands for a
    // name typed by hand also sets the selection to -1.
    void type(SetupField id, std::string text) { dialog.field(id).text = std::move(text); }
    // The operator picks entry index of a list.
    void pick(SetupField list, int index)
    {
        // Text and selection change together, as in a real list, and index -1 keeps the text. The
        // controller is not told: a test must call selectionChanged() itself where the change
        // should act.
        FieldState& f = dialog.field(list);
        f.selection = index;
        f.text = index >= 0 ? f.items[static_cast<size_t>(index)] : f.text;
    }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    // Declared last because it is built from session and op: members are constructed in the order
    // of their declaration and destroyed in reverse.
    SetupDialogController dialog{session, op};
};

TEST_F(SetupDialog, OpeningFillsEveryGroupFromTheSettings)
{
    EXPECT_EQ(dialog.field(F::MaterialName).items, (std::vector<std::string>{"2X12", "5/4"}));
    EXPECT_EQ(dialog.field(F::MaterialName).selection, 0);
    EXPECT_EQ(dialog.field(F::MaterialName).text, "2X12");
    // Lengths are shown with three decimals and feeds as whole numbers.
    EXPECT_EQ(dialog.field(F::MaterialWidth).text, "11.250");
    EXPECT_EQ(dialog.field(F::RoutingFeed).text, "250");
    EXPECT_EQ(dialog.field(F::Drill).items, (std::vector<std::string>{"YES", "NO"}));
    EXPECT_EQ(dialog.field(F::Drill).text, "YES");
    EXPECT_EQ(dialog.field(F::FixtureName).items, (std::vector<std::string>{"LEFT", "RIGHT", "BOTH"}));
    EXPECT_EQ(dialog.field(F::FixtureName).selection, 0);
    EXPECT_EQ(dialog.field(F::FixtureU).text, "14.000");
    EXPECT_EQ(dialog.field(F::LeftSpindle).text, "W"); // LEFT has l1 r1
    EXPECT_EQ(dialog.field(F::RightSpindle).text, "W");
    EXPECT_EQ(dialog.field(F::TableWidth).text, "50.000");
    EXPECT_EQ(dialog.field(F::HomeX).text, "0.000");
    EXPECT_EQ(dialog.field(F::SafeDistance).text, "1.500");
    EXPECT_EQ(dialog.field(F::Clearance).text, "2.000");
    EXPECT_EQ(dialog.field(F::InstallPath).text, dir.path().string());
    // End Y is filled while hidden, so a save does not store 0 for it.
    EXPECT_FALSE(dialog.field(F::EndY).visible);
    EXPECT_EQ(dialog.field(F::EndY).text, "180.000");
    EXPECT_FALSE(dialog.field(F::MachineType).visible);
    EXPECT_EQ(dialog.field(F::MachineType).items, (std::vector<std::string>{"Type 1", "Type 2", "Type 3"}));
    EXPECT_EQ(dialog.field(F::MachineType).selection, 0);
    EXPECT_FALSE(dialog.checked(SetupCheck::CloseOnRun));
    EXPECT_EQ(dialog.field(F::Password).text, "");
    EXPECT_EQ(dialog.field(F::PasswordStatus).text, "No password is stored.");
    EXPECT_FALSE(dialog.canClearPassword());

    // OK on an unchanged dialog changes nothing.
    const StringerSettings before = session.stringer;
    // Both copies are taken before OK, and all compared settings must survive the trip through
    // text: 11.25 is shown as "11.250" and has to be read back as 11.25.
    const MachineSetup setupBefore = session.setup;
    EXPECT_TRUE(dialog.ok());
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(session.stringer, before);
    EXPECT_EQ(session.setup, setupBefore);
}

TEST_F(SetupDialog, SaveChecksTheFieldsInItsOrderAndStopsAtTheFirstBadOne)
{
    // Every number field bad at once: each OK stops at the next one, which keeps what
    // was typed until the operator mends it (here with "0"), so the messages come in the
    // save order. Positions of the machine take either sign and pass.
    const SetupField positive[] = {F::MaterialWidth, F::MaterialThickness, F::RoutingFeed, F::CutoffFeed,
                                   F::MitreFeed, F::NoseFeed, F::VerticalFeed, F::CutoffPasses,
                                   F::MitrePasses, F::OffsetPasses, F::DrillPecks, F::FinishedThickness,
                                   F::Skin, F::TableXStart, F::TableYStart, F::TableWidth, F::TableHeight,
                                   F::HomeX, F::HomeU, F::EndX, F::EndY, F::EndU, F::TableBorder,
                                   F::PinFirst, F::PinSecond, F::PinSpacing, F::Clearance};
    // Of these 27 fields, the table starts and the home and end positions accept -1, so 20 of them
    // are refused.
    for (SetupField id : positive)
        type(id, "-1");
    // "1-x" begins with a digit, so a reader that stopped at the first bad character would accept
    // it. Fixture positions must be numbers as a whole, unlike the integer fields, which read
    // their leading digits.
    for (SetupField id : {F::FixtureX, F::FixtureY, F::FixtureZ, F::FixtureW, F::FixtureU})
        type(id, "1-x");
    type(F::InstallPath, (dir / "gone").string());
    type(F::AutorunPath, (dir / "gone").string());
    type(F::ControllerPath, (dir / "gone").string());
    type(F::SafeDistance, "0.25");

    std::vector<std::string> order;
    // 29 refusals are expected: 20 positive fields, 5 fixture positions, 3 folders and the safe
    // distance. The 30th OK succeeds, and the limit of 60 only ends the loop if a mended field
    // keeps being refused.
    for (int attempt = 0; attempt < 60 && !dialog.ok(); ++attempt) {
        ASSERT_FALSE(op.messages.empty());
        const std::string& said = op.messages.back();
        order.push_back(said);
        // The folder and safe-distance messages keep the field: the operator mends it.
        const auto focus = dialog.takeFocus();
        ASSERT_TRUE(focus.has_value()) << said;
        // Searching backwards from position 0 matches only at the start of the message. A folder
        // field is mended with a folder that exists and the safe distance with its minimum, as "0"
        // would be refused in either.
        if (said.rfind("Incorrect filepath", 0) == 0)
            type(*focus, dir.path().string());
        else if (*focus == F::SafeDistance)
            type(F::SafeDistance, "1");
        else {
            // If a refusal reset the field to zero, the operator would lose what was typed; "0"
            // must appear only through the mending below.
            EXPECT_NE(dialog.field(*focus).text, "0") << said;
            type(*focus, "0");
        }
    }
    const std::vector<std::string> expected = {
        "Material Width must be a positive number.", "Material Thickness must be a positive number.",
        "Routing Feed Rate must be a positive number.", "Cut Off Feed Rate must be a positive number.",
        "Miter Feed Rate must be a positive number.", "Nose Feed Rate must be a positive number.",
        "Vertical Axes Feedrate must be a positive number.", "Cut Off Passes must be a positive number.",
        "Miter Rise Passes must be a positive number.", "Offset Passes must be a positive number.",
        "Drill Peck Passes must be a positive number.", "Material to Leave must be a positive number.",
        "Skin to Leave must be a positive number.", "Fixture X must be a number.", "Fixture Y must be a number.",
        "Fixture Z must be a number.", "Fixture W must be a number.", "Fixture U must be a number.",
        "Width must be a positive number.", "Height must be a positive number.",
        "Border must be a positive number.",
        "Incorrect filepath in Install Path", "Incorrect filepath in Autorun Path",
        "Incorrect filepath in Controller Path", "First Pin must be a positive number.",
        "Second Pin must be a positive number.", "Pin Spacing must be a positive number.",
        "Minimum distance to pin is 1 inch", "Clearance must be a positive number.",
    };
    EXPECT_EQ(order, expected);
    // What is stored is the mended text and not the refused one: the table width went from "-1" to
    // "0", the safe distance from "0.25" to "1".
    EXPECT_EQ(session.setup.tableW, 0.0f);
    EXPECT_EQ(session.stringer.materials[0].routingFeed, 0);
    EXPECT_EQ(session.stringer.pins.safeDistance, 1.0f);
}

TEST_F(SetupDialog, EdgeCasesOfSave)
{
    // One field changed in an otherwise good dialog. The check runs on the session after OK, also
    // when the save was refused, to show how much was stored by then.
    struct Case {
        const char* what;
        SetupField field;
        std::string text;
        bool saved;
        std::string message; // "" for none
        std::function<void(const PageSession&)> check;
    };
    const std::string gone = (dir / "gone").string();
    // Empty or unreadable text is not treated alike. An empty table width is stored as 0 and an
    // empty autorun path as it is, but an empty controller path is refused. "x" as safe distance
    // passes and leaves 1.5 in place, while "abc" as fixture Y is refused.
    const Case cases[] = {
        {"-2 in Routing", F::RoutingFeed, "-2", false, "Routing Feed Rate must be a positive number.",
         [](const PageSession& s) {
             EXPECT_EQ(s.stringer.materials[0].routingFeed, 250); // the last good value stays
             EXPECT_EQ(s.stringer.materials[0].width, 9.0f); // stored before the bad field
             EXPECT_EQ(s.setup.tableW, 50.0f);               // after it: not stored
         }},
        {"-2 for fixture X", F::FixtureX, "-2", true, "",
         [](const PageSession& s) { EXPECT_EQ(s.stringer.fixtures[0].x, -2.0f); }},
        {"abc in fixture Y", F::FixtureY, "abc", false, "Fixture Y must be a number.",
         [](const PageSession& s) {
             EXPECT_EQ(s.stringer.fixtures[0].y, 2.0f);
             EXPECT_EQ(s.stringer.fixtures[0].x, 2.0f);
         }},
        {"-15 home X: a machine coordinate", F::HomeX, "-15", true, "",
         [](const PageSession& s) { EXPECT_EQ(s.setup.homeX, -15.0f); }},
        {"1e308 fixture Y", F::FixtureY, "100000", false, "Fixture Y must be between -1000 and 1000 inches.",
         [](const PageSession& s) { EXPECT_EQ(s.stringer.fixtures[0].y, 2.0f); }},
        {"a feed past the writer's largest number", F::CutoffFeed, "20000", false,
         "Cut Off Feed Rate must be between 0 and 10000 inches per minute.",
         [](const PageSession& s) { EXPECT_EQ(s.stringer.materials[0].cutoffFeed, 200); }},
        {"empty width", F::TableWidth, "", true, "", [](const PageSession& s) { EXPECT_EQ(s.setup.tableW, 0.0f); }},
        {"integer field reads its leading digits", F::NoseFeed, "95.7", true, "",
         [](const PageSession& s) { EXPECT_EQ(s.stringer.materials[0].noseFeed, 95); }},
        {"safe distance 0.5", F::SafeDistance, "0.5", false, "Minimum distance to pin is 1 inch",
         [](const PageSession& s) {
             EXPECT_EQ(s.stringer.pins.safeDistance, 1.5f); // refused, not stored
             EXPECT_EQ(s.stringer.pins.spacing, 24.0f);
             EXPECT_EQ(s.stringer.clearance, 2.0f);
         }},
        {"safe distance x", F::SafeDistance, "x", true, "",
         [](const PageSession& s) { EXPECT_EQ(s.stringer.pins.safeDistance, 1.5f); }},
        {"safe distance 1", F::SafeDistance, "1", true, "",
         [](const PageSession& s) { EXPECT_EQ(s.stringer.pins.safeDistance, 1.0f); }},
        {"install path not a folder", F::InstallPath, gone, false, "Incorrect filepath in Install Path",
         [gone](const PageSession& s) {
             EXPECT_EQ(s.setup.installPath, gone); // kept although refused
             // The pins come after the paths in the save order, so they are not reached.
             EXPECT_EQ(s.stringer.pins.first, 6.0f);
         }},
        {"empty autorun path asks for the file at Run", F::AutorunPath, "", true, "",
         [](const PageSession& s) { EXPECT_EQ(s.setup.autorunPath, ""); }},
        {"empty controller path", F::ControllerPath, "", false, "Incorrect filepath in Controller Path",
         [](const PageSession&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each row, since a save that stops halfway has already changed the
        // session.
        PageSession fresh;
        FillShop(fresh, dir);
        RecordingOperator recorder;
        SetupDialogController controller(fresh, recorder);
        controller.open();
        // Two good values that show how far the save came: the material width is stored at the
        // very start, the table width only after the material and fixture fields.
        controller.field(F::MaterialWidth).text = "9";
        controller.field(F::TableWidth).text = "70";
        // Set last so that the row's own text wins: the empty width row replaces the 70 typed just
        // above.
        controller.field(c.field).text = c.text;
        EXPECT_EQ(controller.ok(), c.saved);
        EXPECT_EQ(recorder.messages, c.message.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.message});
        // Only the messages about number fields contain "must be"; the messages about folders and
        // the pin distance are left out of this check.
        if (!c.message.empty() && c.message.find("must be") != std::string::npos) {
            EXPECT_EQ(controller.field(c.field).text, c.text); // kept for the operator to mend
        }
        if (!c.saved) {
            // The focus goes to the refused field; an empty result would not compare equal either.
            EXPECT_EQ(controller.takeFocus(), c.field);
        }
        // Only a completed save makes a preview due. A refused one does not, even where it stored
        // the width of 9.
        EXPECT_EQ(controller.previewDue(), c.saved);
        c.check(fresh);
    }
}

TEST_F(SetupDialog, SelectionChangeStoresFirstAndCancelKeepsWhatWasStored)
{
    type(F::MaterialWidth, "9.5");
    type(F::TableWidth, "72");
    // From here the list already points at entry 1 while the fields still hold the values of entry
    // 0. The controller must store them under its own current index: going by the list's selection
    // would write 9.5 into the wrong material.
    pick(F::MaterialName, 1);
    dialog.selectionChanged(F::MaterialName);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(session.stringer.materials[0].width, 9.5f);
    // The change of material saves the other groups too, not just the material fields.
    EXPECT_EQ(session.setup.tableW, 72.0f);
    EXPECT_EQ(dialog.currentMaterial(), 1);
    EXPECT_EQ(dialog.field(F::MaterialThickness).text, "1.000"); // now 5/4 is shown
    EXPECT_EQ(dialog.field(F::Skin).text, "0.100");

    pick(F::FixtureName, 2);
    type(F::FixtureX, "-3");
    dialog.selectionChanged(F::FixtureName);
    // Again the typed value belongs to the fixture that was shown, entry 0, although the list
    // already stands at entry 2.
    EXPECT_EQ(session.stringer.fixtures[0].x, -3.0f);
    EXPECT_EQ(dialog.currentFixture(), 2);
    EXPECT_EQ(dialog.field(F::FixtureX).text, "46.000");

    // Cancel: the dialog closes without the last save.
    type(F::MaterialWidth, "3");
    type(F::TableWidth, "10");
    // Cancel needs no call to the controller: the texts "3" and "10" stay in the fields, and the
    // session keeps 11.25 and 72 from before.
    EXPECT_EQ(session.stringer.materials[1].width, 11.25f);
    EXPECT_EQ(session.setup.tableW, 72.0f);

    // The next opening shows the same material again, and the first fixture.
    SetupDialogController again(session, op);
    again.open();
    EXPECT_EQ(again.field(F::MaterialName).selection, 1);
    EXPECT_EQ(again.field(F::FixtureName).selection, 0);
}

TEST_F(SetupDialog, ANameTypedByHandKeepsTheCurrentEntry)
{
    pick(F::MaterialName, 1);
    dialog.selectionChanged(F::MaterialName);
    type(F::MaterialName, "WALNUT");
    // With no selection, OK falls back on the current entry: the width of 5 goes to entry 1, and
    // the typed name neither renames it nor adds a new one.
    dialog.field(F::MaterialName).selection = -1;
    type(F::MaterialWidth, "5");
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(dialog.currentMaterial(), 1);
    EXPECT_EQ(session.stringer.materials[1].width, 5.0f);
    EXPECT_EQ(session.stringer.materials[1].name, "5/4");
}

TEST_F(SetupDialog, AddTakesTheTypedNameAndTheValuesOnScreen)
{
    type(F::MaterialName, "White Oak");
    dialog.field(F::MaterialName).selection = -1;
    type(F::MaterialWidth, "7.25");
    type(F::RoutingFeed, "180");
    // The lists store the index of their entry: NO is entry 1 of YES and NO, so drill becomes 1.
    pick(F::Drill, 1);
    dialog.addMaterial();
    ASSERT_EQ(session.stringer.materials.size(), 3u);
    const Material& added = session.stringer.materials[2];
    EXPECT_EQ(added.name, "White Oak");
    EXPECT_EQ(added.width, 7.25f);
    EXPECT_EQ(added.routingFeed, 180);
    EXPECT_EQ(added.drill, 1);
    // Unlike a selection change, adding does not first save the fields to the entry that was
    // shown. Otherwise the 7.25 meant for the new material would also overwrite the old one.
    EXPECT_EQ(session.stringer.materials[0].width, 11.25f); // the shown material is untouched
    EXPECT_EQ(dialog.currentMaterial(), 2);
    EXPECT_EQ(dialog.field(F::MaterialName).selection, 2);
    EXPECT_EQ(dialog.field(F::MaterialName).items.back(), "White Oak");

    type(F::FixtureName, "MIDDLE");
    dialog.field(F::FixtureName).selection = -1;
    type(F::FixtureY, "-4");
    // Entry 0 of the spindle list is stored as 0 in the new fixture. The shop began with three
    // fixtures, so the new one gets index 3 and becomes the current one.
    pick(F::LeftSpindle, 0);
    dialog.addFixture();
    ASSERT_EQ(session.stringer.fixtures.size(), 4u);
    EXPECT_EQ(session.stringer.fixtures[3].name, "MIDDLE");
    EXPECT_EQ(session.stringer.fixtures[3].y, -4.0f);
    EXPECT_EQ(session.stringer.fixtures[3].leftSpindle, 0);
    EXPECT_EQ(dialog.currentFixture(), 3);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(SetupDialog, AddRefusesWhatStringerIniCouldNotReadBack)
{
    // The rows stand on both sides of each limit: 27 characters pass and 28 do not; the twentieth
    // material is accepted and the twenty-first refused. The entries field is the count before the
    // add.
    struct Case {
        size_t entries;
        std::string name;
        std::string message; // "" when accepted
    } cases[] = {
        {2, std::string(27, 'A'), ""},
        {19, "TWENTIETH", ""},
        {20, "TWENTY-FIRST", "No more than 20 materials can be kept. Delete one before adding another."},
        {2, std::string(28, 'A'), "A material name may have at most 27 characters."},
        {2, "", "Type the name of the new material first."},
        {2, "2X\"12", "A material name may not contain \" or [."},
        {2, "OAK [RED]", "A material name may not contain \" or [."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSession fresh;
        FillShop(fresh, dir);
        const Material board = fresh.stringer.materials[0];
        // Fills the list up with copies of the first material: 2 leaves the shop's own list as it
        // is, 19 adds 17 copies.
        fresh.stringer.materials.resize(c.entries, board);
        RecordingOperator recorder;
        SetupDialogController controller(fresh, recorder);
        controller.open();
        controller.field(F::MaterialName).text = c.name;
        controller.field(F::MaterialName).selection = -1;
        controller.addMaterial();
        // A refused name must leave the count as it was; an accepted one adds exactly one entry.
        EXPECT_EQ(fresh.stringer.materials.size(), c.entries + (c.message.empty() ? 1 : 0));
        EXPECT_EQ(recorder.messages, c.message.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.message});
    }

    // Fixtures have their own limit and words.
    session.stringer.fixtures.resize(20);
    // The list was enlarged behind the dialog's back, so the fields are filled again before the
    // name is typed.
    dialog.fill();
    type(F::FixtureName, "ONE MORE");
    dialog.addFixture();
    EXPECT_EQ(session.stringer.fixtures.size(), 20u);
    EXPECT_EQ(op.messages, std::vector<std::string>{
                               "No more than 20 fixtures can be kept. Delete one before adding another."});
}

TEST_F(SetupDialog, DeleteAsksAndRemovesTheSelectedEntry)
{
    // Materials and fixtures go through the same steps, so each row carries what differs: the list
    // field, the delete method as a member pointer, a function that reads the names from the
    // session, and the three messages.
    struct List {
        SetupField names;
        void (SetupDialogController::*remove)();
        std::function<std::vector<std::string>(const PageSession&)> entries;
        const char* none;
        const char* question;
        const char* unselected;
    } lists[] = {
        {F::MaterialName, &SetupDialogController::deleteMaterial,
         [](const PageSession& s) {
             std::vector<std::string> names;
             for (const Material& m : s.stringer.materials)
                 names.push_back(m.name);
             return names;
         },
         kNoMaterialsMessage, kDeleteMaterialQuestion,
         "No material is selected. Choose the material to delete from the Name list."},
        {F::FixtureName, &SetupDialogController::deleteFixture,
         [](const PageSession& s) {
             std::vector<std::string> names;
             for (const Fixture& f : s.stringer.fixtures)
                 names.push_back(f.name);
             return names;
         },
         kNoFixturesMessage, kDeleteFixtureQuestion,
         "No fixture is selected. Choose the fixture to delete from the Positions list."},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.question);
        PageSession fresh;
        FillShop(fresh, dir);
        // Cuts the fixtures from three to two, the number of materials in the shop. The steps
        // below delete twice and expect an empty list after that.
        fresh.stringer.fixtures.resize(2);
        RecordingOperator recorder;
        SetupDialogController controller(fresh, recorder);
        controller.open();
        const std::vector<std::string> before = list.entries(fresh);

        // No: nothing happens.
        recorder.yesNoAnswers = {false};
        (controller.*list.remove)();
        // The single queued answer is used up here. The later questions find none queued, and the
        // entries do go, so the recorder then answers yes.
        EXPECT_EQ(recorder.messages, std::vector<std::string>{list.question});
        EXPECT_EQ(list.entries(fresh), before);

        // A name typed by hand selects nothing: nothing is deleted, without a question.
        recorder.messages.clear();
        controller.field(list.names).text = "TYPED";
        controller.field(list.names).selection = -1;
        (controller.*list.remove)();
        EXPECT_EQ(recorder.messages, std::vector<std::string>{list.unselected});
        EXPECT_EQ(list.entries(fresh), before);

        // Yes: the selected entry goes and the later one moves up.
        recorder.messages.clear();
        // Selected by index alone; the text may still be the typed name, as the selection decides
        // what is deleted.
        controller.field(list.names).selection = 0;
        (controller.*list.remove)();
        EXPECT_EQ(recorder.messages, std::vector<std::string>{list.question});
        EXPECT_EQ(list.entries(fresh), std::vector<std::string>{before[1]});
        EXPECT_EQ(controller.field(list.names).items, std::vector<std::string>{before[1]});
        // The entry that moved up is selected at once, so the next delete takes it without a new
        // choice.
        EXPECT_EQ(controller.field(list.names).selection, 0);

        (controller.*list.remove)();
        EXPECT_TRUE(list.entries(fresh).empty());
        EXPECT_EQ(controller.field(list.names).selection, -1);
        recorder.messages.clear();
        (controller.*list.remove)();
        // The selection is -1 here as well, but the message is the one for an empty list: that
        // case must be tested before the one for nothing selected.
        EXPECT_EQ(recorder.messages, std::vector<std::string>{list.none});
    }
}

TEST_F(SetupDialog, WithNoMaterialOrFixtureTheFieldsAreCheckedAndAddStoresThem)
{
    session.stringer.materials.clear();
    session.stringer.fixtures.clear();
    // SetUp opened the dialog on a full shop, so it is opened again to show the emptied lists.
    dialog.open();
    EXPECT_EQ(dialog.field(F::MaterialName).selection, -1);
    EXPECT_EQ(dialog.field(F::MaterialWidth).text, "0.000");
    // The fields are checked even though there is no entry to store them in.
    type(F::MaterialWidth, "-1");
    EXPECT_FALSE(dialog.ok());
    EXPECT_EQ(op.messages, std::vector<std::string>{"Material Width must be a positive number."});
    type(F::MaterialWidth, "11.5");
    // OK has no material to write to and still succeeds. The 11.5 stays on screen, which is where
    // the add below takes it from.
    EXPECT_TRUE(dialog.ok());
    type(F::MaterialName, "PINE");
    dialog.addMaterial();
    ASSERT_EQ(session.stringer.materials.size(), 1u);
    EXPECT_EQ(session.stringer.materials[0].width, 11.5f);
}

TEST_F(SetupDialog, CheckBoxesThatActAtOnce)
{
    // No OK is pressed in this part: each click handler writes its setting to the session by
    // itself.
    dialog.useEndYClicked(true);
    EXPECT_EQ(session.setup.useYPos, 1);
    EXPECT_TRUE(dialog.field(F::EndY).visible);
    // Showing the field writes its text anew with four decimals; while hidden it was filled with
    // three, as "180.000".
    EXPECT_EQ(dialog.field(F::EndY).text, "180.0000");
    dialog.useEndYClicked(false);
    EXPECT_EQ(session.setup.useYPos, 0);
    EXPECT_FALSE(dialog.field(F::EndY).visible);

    dialog.printLabelsClicked(true);
    EXPECT_EQ(session.setup.printLabels, 1);
    EXPECT_TRUE(dialog.vacuumZonesClicked(true)); // opens the vacuum-zone commands
    EXPECT_EQ(session.setup.vac, 1);
    EXPECT_FALSE(dialog.vacuumZonesClicked(false));
    EXPECT_EQ(session.setup.vac, 0);

    // Use End Y set when the dialog opens: the field shows four decimals.
    session.setup.useYPos = 1;
    session.setup.endY = 96.5f;
    dialog.open();
    EXPECT_TRUE(dialog.field(F::EndY).visible);
    EXPECT_EQ(dialog.field(F::EndY).text, "96.5000");

    // Run action, machine type and the password switch are stored at OK.
    dialog.setChecked(SetupCheck::CloseOnRun, true);
    dialog.setChecked(SetupCheck::UsePassword, true);
    // The index is stored, not the number in the name: "Type 3" is entry 2.
    pick(F::MachineType, 2);
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(session.setup.runAction, 1);
    EXPECT_EQ(session.setup.usePassword, 1);
    EXPECT_EQ(session.setup.machineType, 2);

    // A machine type the list cannot show is kept.
    session.setup.machineType = 7;
    dialog.open();
    // Only indexes 0 to 2 have an entry, so 7 gives no selection. OK must take -1 as no choice
    // made; storing it would lose the 7.
    EXPECT_EQ(dialog.field(F::MachineType).selection, -1);
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(session.setup.machineType, 7);
}

TEST_F(SetupDialog, ThePasswordIsTypedNewKeptOrClearedButNeverShown)
{
    type(F::Password, "oak");
    ASSERT_TRUE(dialog.ok());
    const std::string stored = session.setup.password;
    EXPECT_TRUE(IsPasswordDigest(stored));
    // Typed in lower case and checked in upper case, so the digest must not depend on the letter
    // case of the entry.
    EXPECT_TRUE(CheckPassword("OAK", stored));

    dialog.open();
    EXPECT_EQ(dialog.field(F::Password).text, ""); // the digest is never shown
    EXPECT_EQ(dialog.field(F::PasswordStatus).text, "A password is stored. Leave the entry empty to keep it.");
    ASSERT_TRUE(dialog.ok());
    // Compared as stored text: an empty entry must leave the digest alone and not replace it with
    // one made from an empty password.
    EXPECT_EQ(session.setup.password, stored); // empty entry keeps it

    // Clear Password, then Cancel: the password stays.
    ASSERT_TRUE(dialog.canClearPassword());
    // The click only marks the password for removal; the session still holds it until OK, which is
    // what lets Cancel keep it.
    dialog.clearPasswordClicked();
    EXPECT_EQ(dialog.field(F::PasswordStatus).text, "The stored password is removed when you press OK.");
    EXPECT_FALSE(dialog.canClearPassword());
    EXPECT_EQ(session.setup.password, stored);

    // Opened again: Clear Password and OK remove it.
    dialog.open();
    dialog.clearPasswordClicked();
    ASSERT_TRUE(dialog.ok());
    EXPECT_EQ(session.setup.password, "");
    // OK itself brings the status text up to date, without the dialog being opened again.
    EXPECT_EQ(dialog.field(F::PasswordStatus).text, "No password is stored.");

    // A password typed after Clear Password is the new one.
    session.setup.password = stored;
    dialog.open();
    dialog.clearPasswordClicked();
    // Both requests are now pending, and the typed password has to win over the removal.
    type(F::Password, "ash");
    ASSERT_TRUE(dialog.ok());
    EXPECT_TRUE(CheckPassword("ASH", session.setup.password));
}

} // namespace
} // namespace torvelix
