/*
 * Drives the Open page and its configuration dialog the way an operator would, by typing texts,
 * choosing list entries and pressing Run, then looks at the messages, the session and the bytes on
 * disk. The controllers work on one PageSession, so what a dialog changes there can be seen by the
 * page. RecordingOperator stands in for the windows: answers to file dialogs are queued before the
 * call that asks for them, and messages, focus and window actions are recorded. Hooks that fake a
 * held program or a failed commit outlive a call, so they are cleared before the results are
 * asserted.
 */
#include "shared/PageSession.h"
#include "shared/JobList.h"
#include "util/FileCommit.h"
#include "pages/OpenConfigController.h"
#include "pages/OpenPageController.h"
#include "stringers/open/OpenStringer.h"
#include "support/PageShops.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// Base fixture: a filled shop in a temporary folder and a page that has already been activated.
// The Run and configuration fixtures build on it.
class OpenPage : public ::testing::Test {
protected:
    // The shop and the table must be in the session before activate(), which fills the page's
    // fields and computes from them.
    void SetUp() override
    {
        test::FillTestShop(session, dir.path());
        test::UseExampleTable(session);
        page.activate();
        // Whatever activation reported is dropped, so a test can compare the whole message list
        // with what it caused itself.
        op.messages.clear();
    }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    // Members are built in the order they are declared, so the page comes last: it is handed the
    // session and the operator.
    OpenPageController page{session, op};
};

// The lists, the fields and the length: StringerPage.ActivationFillsTheFieldsAndRecomputes.
// Each bad field's message: StringerPage.EachBadFieldGivesItsMessageAndKeepsItsText.

TEST_F(OpenPage, ValidationStopsAtTheFirstBadFieldInPageOrder)
{
    // Top Allowance comes after Bottom Extra Material, which comes after Rough Cut.
    page.fields().setText(FieldId::TopAllowance, "-1");
    page.fields().setText(FieldId::BottomExtra, "x");
    // Three fields are now bad, typed in the reverse of page order, so the order of typing cannot
    // explain which one is reported.
    page.fields().setText(FieldId::RoughCut, "y");
    EXPECT_FALSE(page.ReadAndValidate());
    // Comparing the whole list proves that one message was given, not three.
    EXPECT_EQ(op.messages, std::vector<std::string>{"Rough Cut (run): type inches as 7.375 or 7 3/8."});
    EXPECT_EQ(page.fields().text(FieldId::TopAllowance), "-1");
    page.fields().setText(FieldId::RoughCut, "10"); // mended
    EXPECT_FALSE(page.ReadAndValidate());
    // The first message is still in the list, so the new one is read from the back.
    EXPECT_EQ(op.messages.back(), "Bottom Extra Material: type inches as 7.375 or 7 3/8.");
}

// The accepted ways to write inches. A blank or a hyphen may join whole and fraction, so "7 3/8"
// and "7-3/8" both give 7 + 0.375 = 7.375; "15/2" divides to 7.5, "007" is plain decimal 7, blanks
// at either end are ignored, and an empty text reads as 0.
TEST_F(OpenPage, NumberTextsThatPass)
{
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"", 0.0f},        {"7.5", 7.5f},     {"15/2", 7.5f}, {"007", 7.0f},
                 {"7 3/8", 7.375f}, {"7-3/8", 7.375f}, {" 7 1/2 ", 7.5f}};
    for (const Case& c : cases) {
        page.fields().setText(FieldId::RiseHeight, c.text);
        EXPECT_TRUE(page.ReadAndValidate()) << c.text;
        EXPECT_FLOAT_EQ(page.job().riseHeight, c.value) << c.text;
    }
    // The list is not cleared inside the loop, so this one check covers every case.
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(OpenPage, LeavingAnEditReadsQuietly)
{
    // Read first so that the empty figure further down is known to be a change.
    const std::string before = page.materialLengthText();
    // -3 does not read: no message box and no recompute; the page is invalid, its
    // figure cleared, and the job keeps its last valid rise.
    ASSERT_NE(before, "");
    // Zero serves as a marker: a recompute would put the new stringer's extent here, so a maxY
    // that is still 0 shows that nothing was generated.
    session.writer.maxY = 0.0f;
    page.fields().setText(FieldId::RiseHeight, "-3");
    page.editLeft(FieldId::RiseHeight);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(page.job().riseHeight, 7.375f);
    EXPECT_EQ(session.writer.maxY, 0.0f);
    EXPECT_EQ(page.materialLengthText(), "");
    ASSERT_TRUE(page.invalidField().has_value());
    // The page remembers which field failed even though it shows no message.
    EXPECT_EQ(page.invalidField()->id, FieldId::RiseHeight);
    // An empty number of rises reads as 0, also quietly.
    page.fields().setText(FieldId::RiseHeight, "7");
    page.fields().setText(FieldId::Rises, "");
    page.editLeft(FieldId::Rises);
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(page.job().rises, 0);
    EXPECT_EQ(session.writer.maxY, 0.0f);
    // The next full read shows what is wrong.
    page.fields().setText(FieldId::RiseHeight, "-3");
    // leave() reads the page in full and does speak up: the same -3 that editLeft() took in
    // silence now gives its message and keeps the operator on the page.
    EXPECT_FALSE(page.leave());
    EXPECT_EQ(op.messages, std::vector<std::string>{"Rise Height must be a positive number."});
}

TEST_F(OpenPage, ChangingAListRecomputesAtOnce)
{
    page.fields().select(FieldId::Material, 1);
    // Typed without leaving the edit, so the list change comes while another field has a fresh
    // text.
    page.fields().setText(FieldId::Rises, "3");
    page.listChanged(FieldId::Material);
    EXPECT_EQ(page.job().material, 1);
    // Kept before the generator runs again, because that run writes its own extent into the same
    // session.writer.
    const float length = session.writer.maxY;
    TempDir out;
    // Generating directly from the page's job must reach the same length as the list change did; a
    // page that had not recomputed would still show the length for the old material.
    GenerateOpenStringer(session, page.job(), {.file = out / "p.tap"});
    EXPECT_EQ(session.writer.maxY, length);
    // The figure on the page is the writer's maxY with three decimals.
    EXPECT_EQ(page.materialLengthText(), CFormat("%.3f", length));
}

// Adds a controller folder for the program, while the job list goes to the temporary folder
// itself.
class OpenRun : public OpenPage {
protected:
    void SetUp() override
    {
        // The base set-up goes first: it activates the page, which fills the fields, and the 4
        // typed below has to come after that.
        OpenPage::SetUp();
        controller = test::UseControllerFolder(session, dir.path());
        page.fields().setText(FieldId::StringersToCut, "4");
    }
    fs::path controller;
};

TEST_F(OpenRun, AutomaticRunWritesTheProgramAndTheJobList)
{
    ASSERT_TRUE(page.run());
    EXPECT_TRUE(op.messages.empty());
    EXPECT_TRUE(op.saveDialogs.empty());
    const std::string program = TempDir::ReadWhole(controller / "stringer.tap");
    // rfind with position 0 can match at the very start and nowhere else, so this tests a prefix.
    EXPECT_EQ(program.rfind("[Open Stringer]\r\n", 0), 0u);
    // T4 is the 4 typed in the fixture's set-up.
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer.tap").string() + "\" T4 C2 S1");
    EXPECT_EQ(op.minimised, 1);
    EXPECT_EQ(op.closed, 0);

    // The Run's program is the generator's for the same job.
    TempDir out;
    // Written to a separate folder so the Run's own file stays as it is; the two are then compared
    // byte for byte.
    GenerateOpenStringer(session, page.job(), {.file = out / "direct.tap"});
    EXPECT_EQ(out.read("direct.tap"), program);
}

TEST_F(OpenRun, LockedProgramGoesToTheSecondFile)
{
    // The controller holds stringer.tap open: the system answers that it is busy.
    SetProgramHeldForTesting([&](const fs::path& file) { return file == controller / "stringer.tap"; });
    // With 0 stringers to cut the job list line ends after the file name, without the T, C and S
    // part.
    page.fields().setText(FieldId::StringersToCut, "0");
    page.fields().select(FieldId::StringerType, 1);
    const bool ran = page.run();
    // The hook is cleared before any assertion. ASSERT_TRUE leaves the test at once on failure,
    // and a hook left behind would reach later tests with a lambda that refers to this finished
    // fixture.
    SetProgramHeldForTesting({});
    ASSERT_TRUE(ran);
    EXPECT_TRUE(fs::exists(controller / "stringer2.tap"));
    EXPECT_FALSE(fs::exists(controller / "stringer.tap"));
    // The list has to name the file that was really written, or the controller would be sent to
    // the program it still holds.
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer2.tap").string() + "\"");
}

// A program that cannot be written for another reason than being held open is not put
// into stringer2.tap: the Run says which file and why, and writes nothing.
TEST_F(OpenRun, ProgramThatCannotBeWrittenNamesTheReason)
{
    // A directory under the program's name makes opening it for writing fail with "Is a
    // directory", which is a different failure from being busy and so must not lead to the second
    // file.
    fs::create_directory(controller / "stringer.tap");
    // A known text in the old list shows afterwards whether the failed Run touched it.
    dir.write("jobs.tap", "previous list");
    EXPECT_FALSE(page.run());
    ASSERT_FALSE(op.messages.empty());
    const std::string program = (controller / "stringer.tap").string();
    EXPECT_EQ(op.messages.back(), "Cannot Open File - " + program + " for Write.\n File is Probably Currently Open.\n" +
                                      program + ": Is a directory");
    EXPECT_FALSE(fs::exists(controller / "stringer2.tap"));
    EXPECT_EQ(dir.read("jobs.tap"), "previous list");
    EXPECT_EQ(op.minimised + op.closed, 0);
}

// The job list names the program by its absolute path, and a path the line cannot carry
// is refused before anything is written.
TEST_F(OpenRun, JobListNamesTheProgramWholeOrRefusesTheRun)
{
    // The working directory belongs to the whole process, so it is put back right after the Run,
    // before an assertion can end the test.
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    // Relative and with a detour: from the temporary folder it leads to the controller folder, and
    // the job list must still show the plain absolute path.
    session.setup.controllerPath = "controller/../controller";
    const bool ran = page.run();
    fs::current_path(here);
    ASSERT_TRUE(ran) << (op.messages.empty() ? "" : op.messages.back());
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer.tap").string() + "\" T4 C2 S1");

    // The job list puts the path between double quotes, so a quote inside the path would end it
    // early.
    const fs::path quoted = dir / "a\"b";
    fs::create_directory(quoted);
    session.setup.controllerPath = quoted.string();
    op.messages.clear();
    EXPECT_FALSE(page.run());
    // ASSERT, because the next check indexes the list and would read past its end if it were
    // empty.
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_NE(op.messages[0].find((quoted / "stringer.tap").string() + ": its path holds a double quote"),
              std::string::npos)
        << op.messages[0];
    EXPECT_TRUE(fs::is_empty(quoted));
    // Still the line from the first Run: the refusal left the earlier list alone.
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer.tap").string() + "\" T4 C2 S1");
}

TEST_F(OpenRun, RunActionClosesTheApplication)
{
    // With this setting a successful Run closes the application instead of minimising it.
    session.setup.runAction = 1;
    ASSERT_TRUE(page.run());
    EXPECT_EQ(op.closed, 1);
    EXPECT_EQ(op.minimised, 0);
}

TEST_F(OpenRun, ChosenFileGetsNoJobList)
{
    // Without an autorun path a Run asks for a file name, where the automatic Run writes to the
    // controller folder unasked.
    session.setup.autorunPath.clear();
    // The answer has to be queued before run(), which asks for it while it works.
    op.saveAnswers.push_back(dir / "mine.tap");
    ASSERT_TRUE(page.run());
    ASSERT_EQ(op.saveDialogs.size(), 1u);
    const FileDialog& dialog = op.saveDialogs[0];
    EXPECT_EQ(dialog.folder, dir.path());
    EXPECT_EQ(dialog.fileName, "stringer.tap");
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(dialog.filters[0].text, "GCode File(*.tap)");
    EXPECT_EQ(dialog.filters[0].pattern, "*.tap");
    EXPECT_TRUE(dialog.askBeforeReplacing);
    EXPECT_TRUE(fs::exists(dir / "mine.tap"));
    EXPECT_FALSE(fs::exists(dir / "jobs.tap"));
}

// The program a Run checks is generated in memory: with neither the shop folder nor the
// temporary folder there to hold a scratch file, it is checked and written all the same,
// as the generators write it.
TEST_F(OpenRun, AProgramIsCheckedInMemoryWithoutAScratchFile)
{
    session.setup.autorunPath.clear();
    session.startDirectory = dir / "gone";
    const char* tmp = std::getenv("TMPDIR");
    // Copied, because the setenv() below may invalidate the pointer from getenv(). After that, tmp
    // is used just to tell whether the variable was set at all.
    const std::string keptTmp = tmp ? tmp : "";
    setenv("TMPDIR", (dir / "gone-too").c_str(), 1);
    op.saveAnswers.push_back(dir / "mine.tap");
    const bool ran = page.run();
    // A variable that was unset is removed again rather than left empty, so later tests see the
    // environment they started with.
    if (tmp)
        setenv("TMPDIR", keptTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(ran);
    EXPECT_TRUE(op.messages.empty());
    // The Run leaves the result of its check in the session. Testing that it is there comes first,
    // since reading an empty optional is undefined.
    ASSERT_TRUE(session.check.has_value());
    EXPECT_TRUE(session.check->ok());
    // Neither folder may have been created on the way, which would show an attempt to make room
    // for a scratch file.
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_FALSE(fs::exists(dir / "gone-too"));
    GenerateOpenStringer(session, page.job(), {.file = dir / "direct.tap", .pageRun = true});
    EXPECT_EQ(dir.read("mine.tap"), dir.read("direct.tap"));
}

TEST_F(OpenRun, CancelWritesNothingAndTheWindowStays)
{
    session.setup.autorunPath.clear();
    // nullopt stands for an operator who cancels the dialog.
    op.saveAnswers.push_back(std::nullopt);
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.minimised + op.closed, 0);
    EXPECT_TRUE(fs::is_empty(controller));
    EXPECT_FALSE(fs::exists(dir / "jobs.tap"));
}

// The Runs refused: StringerPage.RefusedRunsWriteNothing.

TEST_F(OpenRun, JobListThatCannotBeWrittenIsReportedAndFailsTheRun)
{
    // The program itself could be written here; the list's folder is what is missing. An empty
    // controller folder below shows that the Run wrote neither file.
    session.setup.autorunPath = (dir / "no-such-folder").string();
    // The controller would never hear of the program: the Run writes nothing and says
    // which file and why.
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.messages, std::vector<std::string>{"Please check the path under the configuration tab\n" +
                                                    (dir / "no-such-folder" / "jobs.tap").string() +
                                                    ": No such file or directory"});
    EXPECT_TRUE(fs::is_empty(controller));
    EXPECT_EQ(op.minimised, 0);

    // A job list that cannot be put in place puts the program back as it was.
    session.setup.autorunPath = dir.path().string();
    // An earlier program gives the roll-back something to restore.
    std::ofstream(controller / "stringer.tap", std::ios::binary) << "previous program";
    // The hook returns the error to fake for a target, or 0 to let it through. Failing jobs.tap
    // alone means the program gets past its own commit, so the Run has to undo it.
    SetCommitFaultForTesting([&](const fs::path& target) { return target.filename() == "jobs.tap" ? EACCES : 0; });
    op.messages.clear();
    const bool ran = page.run();
    SetCommitFaultForTesting({});
    EXPECT_FALSE(ran);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0], "Please check the path under the configuration tab\n" + (dir / "jobs.tap").string() +
                                  ": Permission denied\nThe program was not put in place either.");
    EXPECT_EQ(TempDir::ReadWhole(controller / "stringer.tap"), "previous program");
    EXPECT_FALSE(fs::exists(dir / "jobs.tap"));
    // No temporary or backup copy may stay behind in the folder the controller reads.
    for (const auto& entry : fs::directory_iterator(controller))
        EXPECT_EQ(entry.path().filename(), "stringer.tap");
}

// The third argument becomes T and the fourth C; a third argument of 0 drops that whole part. A
// folder ending in a slash does not get a second one.
TEST(JobList, LineForms)
{
    EXPECT_EQ(FormatJobList("/cnc", "stringer.tap", 0, 2), "L203 \"/cnc/stringer.tap\"");
    EXPECT_EQ(FormatJobList("/cnc", "stringer.tap", 4, 2), "L203 \"/cnc/stringer.tap\" T4 C2 S1");
    EXPECT_EQ(FormatJobList("/cnc/", "stringer2.tap", 1, 1), "L203 \"/cnc/stringer2.tap\" T1 C1 S1");
}

TEST_F(OpenPage, SetupAsksForAStoredPasswordFirst)
{
    // The password is asked for when the flag is set and a password is stored; either one missing
    // opens the setup directly. Those last two rows queue Refused on purpose: had the question
    // been asked, the dialog would not have opened. A refusal gives a warning, a cancel stays
    // silent.
    struct Case {
        int usePassword;
        std::string password;
        PasswordAnswer answer;
        int asked;
        int setupDialogs;
        std::vector<std::string> messages;
    } cases[] = {
        {1, "$A2$stored", PasswordAnswer::Refused, 1, 0, {"Incorrect Password."}},
        {1, "$A2$stored", PasswordAnswer::Cancelled, 1, 0, {}},
        {1, "$A2$stored", PasswordAnswer::Accepted, 1, 1, {}},
        {1, "", PasswordAnswer::Refused, 0, 1, {}},
        {0, "$A2$stored", PasswordAnswer::Refused, 0, 1, {}},
    };
    for (const Case& c : cases) {
        // A new operator per case starts the counters and messages from nothing, while the session
        // is shared and gets its password settings anew.
        RecordingOperator fresh;
        OpenPageController other(session, fresh);
        session.setup.usePassword = c.usePassword;
        session.setup.password = c.password;
        fresh.passwordAnswer = c.answer;
        other.setup();
        EXPECT_EQ(fresh.passwordAsked, c.asked);
        EXPECT_EQ(fresh.setupDialogs, c.setupDialogs);
        EXPECT_EQ(fresh.messages, c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(fresh.icons.back(), Icon::Warning);
        }
    }
}

TEST_F(OpenPage, SetupRefreshesTheMaterialAndFixtureLists)
{
    // Runs while the setup dialog is up and changes the shop as an operator would. The insertion
    // at the front moves the old materials down one place, and pop_back() removes the fixture at
    // index 2, the one the job uses.
    op.onSetup = [this] {
        session.stringer.materials.insert(session.stringer.materials.begin(), Material{"NEW", 9.25f, 1.5f});
        session.stringer.fixtures.pop_back();
    };
    // No password question, so setup() goes straight to the dialog.
    session.setup.usePassword = 0;
    page.setup();
    EXPECT_EQ(page.fields()[FieldId::Material].items, (std::vector<std::string>{"NEW", "2X12", "5/4"}));
    EXPECT_EQ(page.fields()[FieldId::Fixture].items, (std::vector<std::string>{"LEFT", "RIGHT"}));
    // The job's fixture (2) no longer names an entry: nothing is selected or generated.
    EXPECT_EQ(page.job().fixture, -1);
    EXPECT_EQ(page.materialLengthText(), "");
}

TEST_F(OpenPage, LeavingCarriesTheOpenBitToTheMiterLine)
{
    // Changed in the session alone, not through a field, so the miter radius below can have come
    // from leave() copying it.
    session.stringer.openPage.bitRadius = 0.375f;
    EXPECT_TRUE(page.leave());
    EXPECT_EQ(session.stringer.bits.miterRadius, 0.375f);
    EXPECT_EQ(op.focused.back(), FieldId::Material);
}

TEST_F(OpenPage, ConfigurationRefreshesTheFields)
{
    // The dialog's effect is played by this callback, which widens the bit while configure() waits
    // for it to return.
    op.onConfiguration = [this] { session.stringer.openPage.bitRadius = 0.5f; };
    const float before = session.writer.maxY;
    page.configure();
    EXPECT_EQ(op.configurationDialogs, 1);
    EXPECT_NE(session.writer.maxY, before); // a wider bit moves the stringer
    EXPECT_EQ(page.materialLengthText(), CFormat("%.3f", session.writer.maxY));
}

// --------------------------------------------------------------------- .OPN files

class OpenConfig : public OpenPage {
protected:
    // Shares the session and the operator with the page, so file answers and messages for both go
    // through the same op.
    OpenConfigController dialog{session, op};
};

TEST_F(OpenConfig, SaveWritesTheFileAndLoadReadsItBack)
{
    dialog.open();
    // The dialog shows a diameter while the settings hold a radius: 0.500 here is twice 0.25.
    EXPECT_EQ(dialog.diameterText, "0.500");
    EXPECT_EQ(dialog.toolNumberText, "1");
    dialog.diameterText = "0.5";
    dialog.toolNumberText = "3";
    op.saveAnswers.push_back(dir / "myjob.OPN");
    dialog.save();
    // The chosen myjob.OPN ends up as MYJOB.opn on disk, name in capitals and extension in small
    // letters, and the typed 0.5 is written with three decimals.
    EXPECT_EQ(dir.read("MYJOB.opn"), "SCREEN=OPEN\r\n\r\nTOOLDIAMETER=0.500\r\nTOOLNUMBER=3\r\n");
    EXPECT_EQ(session.pages.open.configurationFile, "MYJOB.OPN");
    EXPECT_EQ(op.saveDialogs[0].filters[0].text, "Cnc Files (*.opn)");
    EXPECT_EQ(op.saveDialogs[0].filters[0].pattern, "*.OPN");
    EXPECT_EQ(op.saveDialogs[0].filters[1].text, "All Files (*.*)");

    // The settings are wiped, so the values checked after the load must have come from the file.
    session.stringer.openPage = {};
    op.openAnswers.push_back(dir / "MYJOB.opn");
    dialog.load();
    // The file's diameter of 0.500 is halved into a radius on the way in.
    EXPECT_EQ(session.stringer.openPage.bitRadius, 0.25f);
    EXPECT_EQ(session.stringer.openPage.tool, 3);
    EXPECT_EQ(dialog.diameterText, "0.500");
    EXPECT_EQ(op.openDialogs[0].folder, dir.path()); // the folder of the last .OPN
}

TEST_F(OpenConfig, LoadChecksTheHeaderOnElevenCharacters)
{
    // "SCREEN=OPEN" is exactly eleven characters, so SCREEN=OPENRISE passes as well and its 0.75
    // gives radius 0.375. Blank and bracketed lines may come before the header, capitals do not
    // matter, and 0x10 is read as hexadecimal 16. A tab in front of a key in the body makes the
    // line count for nothing.
    struct Case {
        const char* name;
        std::string content;
        bool loads;
        float radius;
        int tool;
    } cases[] = {
        {"box file", "SCREEN=BOX\r\nTOOLDIAMETER=0.75\r\n", false, 0.125f, 2},
        {"open rise file", "SCREEN=OPENRISE\r\nTOOLDIAMETER=0.75\r\nTOOLNUMBER=4\r\n", true, 0.375f, 4},
        {"hex tool number", "\r\n[comment]\r\nscreen=open\r\ntoolnumber=0x10\r\n", true, 0.125f, 16},
        {"no header", "TOOLDIAMETER=1\r\n", false, 0.125f, 2},
        {"empty", "", false, 0.125f, 2},
        {"comment and tab", "SCREEN=OPEN\r\nTOOLDIAMETER=1.0\t[inch]\r\n", true, 0.5f, 2},
        {"leading tab hides the key", "SCREEN=OPEN\r\n\tTOOLDIAMETER=1.0\r\n", true, 0.125f, 2},
    };
    for (const Case& c : cases) {
        // Known start values: a row that expects 0.125 and 2 says that the file changed neither.
        session.stringer.openPage.bitRadius = 0.125f;
        session.stringer.openPage.tool = 2;
        op.messages.clear();
        dir.write("case.opn", c.content);
        op.openAnswers.push_back(dir / "case.opn");
        dialog.load();
        // Loading and staying silent go together: a refused file gives a message, an accepted one
        // none.
        EXPECT_EQ(op.messages.empty(), c.loads) << c.name;
        if (!c.loads) {
            EXPECT_EQ(op.messages, std::vector<std::string>{kNotOurFileMessage}) << c.name;
        }
        EXPECT_EQ(session.stringer.openPage.bitRadius, c.radius) << c.name;
        EXPECT_EQ(session.stringer.openPage.tool, c.tool) << c.name;
    }
}

TEST_F(OpenConfig, OkTakesOnlyADiameterInInchesWithinABitsRange)
{
    dialog.open();
    dialog.diameterText = "0.75";
    dialog.toolNumberText = "abc";
    dialog.ok();
    EXPECT_EQ(session.stringer.openPage.bitRadius, 0.375f);
    // "abc" is no number; the tool stays 1 and no message appears.
    EXPECT_EQ(session.stringer.openPage.tool, 1);
    EXPECT_TRUE(op.messages.empty());
    // A diameter that is not a bit's is not taken, and the operator is told why.
    dialog.diameterText = "-1";
    dialog.toolNumberText = "7";
    dialog.ok();
    EXPECT_EQ(session.stringer.openPage.bitRadius, 0.375f);
    // The two fields are judged apart: the refused diameter keeps the old radius, yet tool 7 is
    // stored.
    EXPECT_EQ(session.stringer.openPage.tool, 7);
    EXPECT_EQ(op.messages, std::vector<std::string>{"Tool Diameter must be between 0 and 6 inches."});
    op.messages.clear();
    dialog.diameterText = "1/2";
    dialog.ok();
    // A fraction is accepted here too: 1/2 inch gives a radius of 0.25.
    EXPECT_EQ(session.stringer.openPage.bitRadius, 0.25f);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(OpenConfig, SaveThatCannotWriteSaysSo)
{
    // The folder in this path does not exist, so the file cannot be created.
    op.saveAnswers.push_back(dir / "missing" / "x.opn");
    dialog.open();
    dialog.save();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_NE(op.messages[0].find("Cannot Open File"), std::string::npos);
}

} // namespace
} // namespace torvelix
