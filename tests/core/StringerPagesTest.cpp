// What the four stringer pages do alike, each with its own fields, words and messages:
// one test over the pages.

#include "shared/PageSession.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "pages/MiterRisePageController.h"
#include "pages/OpenPageController.h"
#include "pages/OpenRisePageController.h"
#include "support/PageShops.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// A field's text the page refuses, and what the operator is told.
struct BadField {
    // The same field may stand in more than one row: the Open page refuses Rises both as "x" and
    // as "-3".
    FieldId field;
    // Typed as it stands, so a row picks its text for the way it fails: "10,5" has a comma, "1/0"
    // divides by zero, "3/8/2" has a second slash, and "1e2" must be refused though strtod would
    // read it as 100.
    const char* text;
    // Compared whole, so the pages' wordings must be kept apart: Box and Open say "must be a
    // positive number." where MiterRise and OpenRise say "must be positive."
    const char* message;
};

// A change to the shop or the fields after which a Run writes nothing.
struct RefusedRun {
    // Printed when a check fails, since the cases of a page share one loop and the test's own name
    // can't tell them apart.
    const char* name;
    // Called after activation and just before run(), so a change to the fields is not overwritten
    // by the remembered job, and a change to the session reaches a page that has already filled
    // its lists.
    std::function<void(PageSession&, PageFields&)> change;
    const char* message; // %CTRL% stands for the controller's folder
};

using Words = std::vector<std::string>;

// One row of kPages. The tests take whatever differs between pages from here, so a new page needs
// a row and a case in MakePage, not a new test.
struct PageCase {
    const char* name;
    PageIndex page;
    void (*fill)(PageSession&, const fs::path&);
    const char* stringersToCut; // typed before a Run
    // When true, the refused runs type "10" as the distance and expect "10" afterwards. When
    // false, the distance is neither typed nor checked.
    bool keepsShift;            // the page has a distance to shift that a Run moves on
    std::vector<BadField> badFields;
    std::vector<RefusedRun> refusedRuns;
    // After activation: the page's own lists' entries, and edits' texts from its job.
    std::vector<std::pair<FieldId, Words>> lists;
    // Compared as exact text, decimals included: "10.250" and "10.25" would differ.
    std::vector<std::pair<FieldId, std::string>> texts;
    // The edits whose leaving starts no recompute: they are read when used.
    std::vector<FieldId> quiet = {};
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it a
// failure would show the struct as raw bytes, so it must stay in the namespace of PageCase.
void PrintTo(const PageCase& page, std::ostream* out)
{
    *out << page.name;
}

std::unique_ptr<StairPageController> MakePage(PageIndex page, PageSession& session, Operator& op)
{
    // The default case takes kOpenRisePage and whatever value has no case of its own. A new page
    // index left out here would quietly be tested as OpenRise.
    switch (page) {
    case kBoxPage: return std::make_unique<BoxPageController>(session, op);
    case kOpenPage: return std::make_unique<OpenPageController>(session, op);
    case kMiterRisePage: return std::make_unique<MiterRisePageController>(session, op);
    default: return std::make_unique<OpenRisePageController>(session, op);
    }
}

// Must stay above kPages, which stores its c_str(): constants in one source file are initialised
// in order, so the pointer would otherwise be taken from a string not yet built. The marker stands
// in it twice, and the last line is the system's text for a missing folder.
const std::string kUnwritable = "Cannot Open File - %CTRL%/gone/stringer.tap for Write.\n File is Probably Currently "
                                "Open.\n%CTRL%/gone/stringer.tap: No such file or directory";

// "0" is a readable number, so this reaches the rule that the count be above zero, unlike the "x"
// rows, which fail as text.
void NoRises(PageSession&, PageFields& f) { f.setText(FieldId::Rises, "0"); }
void NoMaterials(PageSession& s, PageFields&) { s.stringer.materials.clear(); }
// Adds to the path the loop has just set, so that path must be set afresh for the next case. The
// test does not make the "gone" folder, which is why opening the program file fails.
void ControllerGone(PageSession& s, PageFields&) { s.setup.controllerPath += "/gone"; }

// The values go by position, in the order of PageCase's members, so a member added in the middle
// shifts the rest. The Open row leaves out the last one and gets the empty quiet list.
const PageCase kPages[] = {
    {"Box",
     kBoxPage,
     test::FillBoxShop,
     "3",
     true,
     {
         {FieldId::Rises, "x", "Number of Rises must be a positive number."},
         {FieldId::RiseHeight, "-3", "Rise Height must be a positive number."},
         {FieldId::RoughCut, "10,5", "Rough Cut (run): type inches as 7.375 or 7 3/8."},
         {FieldId::BottomAllowance, "1/0", "Bottom Allowance: type inches as 7.375 or 7 3/8."},
         {FieldId::TopAllowance, "3/8/2", "Top Allowance: type inches as 7.375 or 7 3/8."},
         {FieldId::StringersToCut, "two", "Stringers to Cut must be a positive number."},
     },
     {
         {"bad allowance", [](PageSession&, PageFields& f) { f.setText(FieldId::TopAllowance, "x"); },
          "Top Allowance: type inches as 7.375 or 7 3/8."},
         {"no rises", NoRises, "Number of Rises must be a positive number."},
         {"no materials", NoMaterials, "Add a material in Setup first."},
         {"remembered bottom cut past the list",
          [](PageSession&, PageFields& f) { f[FieldId::BottomCut].selection = -1; }, "Select a bottom cut first."},
         {"step program cannot be written", ControllerGone, kUnwritable.c_str()},
         {"outline program cannot be written",
          [](PageSession& s, PageFields&) {
              // Both changes are needed: the bad folder makes the write fail, and kCutContinuous
              // sends the run to the outline program instead of the step program of the case
              // above.
              s.setup.controllerPath += "/gone";
              s.stringer.boxPage.cutType = kCutContinuous;
          },
          kUnwritable.c_str()},
     },
     {{FieldId::RiserMaterial, {"SOLID", "PLY"}},
      {FieldId::TopCut, {"REG", "WINDER", "NOSE", "NO NOSE", "NONE"}},
      {FieldId::BottomCut, {"REG", "CSFWN", "STD", "WINDER", "OPEN", "NONE"}}},
     {{FieldId::Rises, "12"}, {FieldId::RoughCut, "10.250"}, {FieldId::StringersToCut, "0"}},
     {FieldId::ShiftDistance, FieldId::StringersToCut}},
    {"Open",
     kOpenPage,
     test::FillOpenShop,
     "4",
     false,
     {
         {FieldId::Rises, "x", "Number of Rises must be a positive number."},
         {FieldId::Rises, "-3", "Number of Rises must be a positive number."},
         {FieldId::RiseHeight, "-3", "Rise Height must be a positive number."},
         {FieldId::RoughCut, "10,5", "Rough Cut (run): type inches as 7.375 or 7 3/8."},
         {FieldId::BottomExtra, "1e2", "Bottom Extra Material: type inches as 7.375 or 7 3/8."},
         {FieldId::TopExtra, "-1", "Top Extra Material must be a positive number."},
         {FieldId::BottomAllowance, "1/0", "Bottom Allowance: type inches as 7.375 or 7 3/8."},
         {FieldId::TopAllowance, "3/8/2", "Top Allowance: type inches as 7.375 or 7 3/8."},
         {FieldId::StringersToCut, "two", "Stringers to Cut must be a positive number."},
     },
     {
         {"no rises", NoRises, "Number of Rises must be a positive number."},
         {"no rise", [](PageSession&, PageFields& f) { f.setText(FieldId::RiseHeight, ""); },
          "Rise Height must be a positive number."},
         {"bad run", [](PageSession&, PageFields& f) { f.setText(FieldId::RoughCut, "ten"); },
          "Rough Cut (run): type inches as 7.375 or 7 3/8."},
         {"no materials", NoMaterials, "Add a material in Setup first."},
         {"no fixtures", [](PageSession& s, PageFields&) { s.stringer.fixtures.clear(); },
          "Add a fixture in Setup first."},
         {"none selected", [](PageSession&, PageFields& f) { f.select(FieldId::Material, -1); },
          "Select a material first."},
         {"controller folder missing", ControllerGone, kUnwritable.c_str()},
     },
     {{FieldId::TopCut, {"REG", "NONE"}}, {FieldId::BottomCut, {"REG", "BULLNOSE", "NONE"}}},
     {{FieldId::Rises, "12"}, {FieldId::RiseHeight, "7.375"}, {FieldId::TopAllowance, "0.000"},
      {FieldId::StringersToCut, ""}}},
    {"MiterRise",
     kMiterRisePage,
     test::FillMiterShop,
     "4",
     true,
     {
         {FieldId::Rises, "x", "Number of Rises must be positive."},
         {FieldId::RiseHeight, "-3", "Rise Height must be positive."},
         {FieldId::RoughCut, "10,5", "Rough Cut: type inches as 7.375 or 7 3/8."},
         {FieldId::BottomExtra, "1e2", "Bottom Extra Material: type inches as 7.375 or 7 3/8."},
         {FieldId::TopExtra, "-1", "Top Extra Material must be positive."},
         {FieldId::BottomAllowance, "1/0", "Bottom Allowance: type inches as 7.375 or 7 3/8."},
         {FieldId::TopAllowance, "3/8/2", "Top Allowance: type inches as 7.375 or 7 3/8."},
     },
     {
         {"no rises", NoRises, "Number of Rises must be positive."},
         {"no rise", [](PageSession&, PageFields& f) { f.setText(FieldId::RiseHeight, ""); },
          "Rise Height must be positive."},
         {"no run", [](PageSession&, PageFields& f) { f.setText(FieldId::RoughCut, "0.000"); },
          "Rough Cut must be positive."},
         {"no materials", NoMaterials, "Add a material in Setup first."},
         {"none selected", [](PageSession&, PageFields& f) { f.select(FieldId::Fixture, -1); },
          "Select a fixture position first."},
         {"controller folder missing", ControllerGone, kUnwritable.c_str()},
     },
     {{FieldId::TopCut, {"REG", "NONE", "WRAP", "CUT"}}, {FieldId::BottomCut, {"REG", "BULLNOSE", "NONE", "LONGCUT"}}},
     {{FieldId::Rises, "12"}, {FieldId::RoughCut, "10.250"}, {FieldId::StringersToCut, "0"}},
     {FieldId::ShiftDistance}},
    {"OpenRise",
     kOpenRisePage,
     test::FillOpenRiseShop,
     "4",
     false,
     {
         {FieldId::Rises, "x", "Number of Rises must be positive."},
         {FieldId::RiseHeight, "-3", "Rise Height must be positive."},
         {FieldId::RoughCut, "10,5", "Rough Cut: type inches as 7.375 or 7 3/8."},
         {FieldId::BottomExtra, "1e2", "Bottom Extra Material: type inches as 7.375 or 7 3/8."},
         {FieldId::TopExtra, "-1", "Top Extra Material must be positive."},
         {FieldId::BottomAllowance, "1/0", "Bottom Allowance: type inches as 7.375 or 7 3/8."},
         {FieldId::TopAllowance, "3/8/2", "Top Allowance: type inches as 7.375 or 7 3/8."},
     },
     {
         {"no rises", NoRises, "Number of Rises must be positive."},
         {"no materials", NoMaterials, "Add a material in Setup first."},
     },
     {{FieldId::TopCut, {"REG", "NONE"}}, {FieldId::BottomCut, {"REG", "VERT", "NONE"}},
      {FieldId::Lander, {"YES", "NO"}}},
     {{FieldId::Rises, "12"}, {FieldId::RoughCut, "10.500"}},
     {FieldId::StringersToCut}},
};

// GoogleTest builds a new fixture for each test and page, so nothing typed or written in one test
// reaches the next.
class StringerPage : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override
    {
        // The session is filled before the page is made and activated, because activation takes
        // the lists and the remembered job from it.
        GetParam().fill(session, dir.path());
        page = MakePage(GetParam().page, session, op);
        page->activate();
        // Drops what activation reported, so the tests see just the messages and focus changes
        // they cause themselves.
        op.messages.clear();
        op.focused.clear();
    }
    // Returns a reference, so a text set through it is typed into the page itself and not into a
    // copy.
    PageFields& f() { return page->fields(); }

    // Members are destroyed in reverse order: the page goes first, then the operator and session
    // it was given, and the folder last. Keep the page declared below the others.
    TempDir dir;
    PageSession session;
    RecordingOperator op;
    std::unique_ptr<StairPageController> page;
};

TEST_P(StringerPage, ActivationFillsTheFieldsAndRecomputes)
{
    // Activation must also record the page in the setup as the last one used.
    EXPECT_EQ(session.setup.lastPage, GetParam().page);
    EXPECT_EQ(f()[FieldId::StringerType].items, (Words{"BOTH", "LEFT", "RIGHT"}));
    EXPECT_EQ(f()[FieldId::Material].items, (Words{"2X12", "5/4"}));
    // The field is printed as its number on failure, because the loop runs over several lists.
    for (const auto& [list, words] : GetParam().lists)
        EXPECT_EQ(f()[list].items, words) << static_cast<int>(list);
    // The remembered job: BOTH on the third fixture, 12 rises.
    EXPECT_EQ(f().selection(FieldId::StringerType), 0);
    // Selections count from zero, so the third fixture is 2.
    EXPECT_EQ(f().selection(FieldId::Fixture), 2);
    for (const auto& [field, text] : GetParam().texts)
        EXPECT_EQ(f().text(field), text) << static_cast<int>(field);
    // The recompute shows the board length the program reaches.
    EXPECT_EQ(page->materialLengthText(), CFormat("%.3f", session.writer.maxY));
    // Guards the comparison above, which would also hold if nothing had been computed and both
    // sides read "0.000".
    EXPECT_GT(session.writer.maxY, 100.0f);
    EXPECT_TRUE(op.messages.empty());
}

TEST_P(StringerPage, EachBadFieldGivesItsMessageAndKeepsItsText)
{
    for (const BadField& c : GetParam().badFields) {
        // Activating again brings the remembered job back. Without that, an "x" left in Rises by
        // one case would still be refused in the next, and the message would belong to the wrong
        // field.
        page->activate();
        op.messages.clear();
        f().setText(c.field, c.text);
        EXPECT_FALSE(page->ReadAndValidate()) << c.text;
        // Compares the whole list, so a second message for the same bad field fails as well.
        EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
        // The text stays for the operator to mend; the page is invalid until it reads.
        EXPECT_EQ(f().text(c.field), c.text);
        // Asserted, not just expected, because the next line reads through the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(page->invalidField().has_value()) << c.text;
        EXPECT_EQ(page->invalidField()->id, c.field);
        // The last focus is taken because the list is not cleared between cases and still holds
        // the fields of earlier ones.
        EXPECT_EQ(op.focused.back(), c.field);
    }
}

TEST_P(StringerPage, AMendedFieldLetsThePageRunAgain)
{
    // Refused as the operator leaves it, then mended: the message goes with the next
    // recompute, and the page has its length back.
    const std::string length = page->materialLengthText();
    // An empty length would make the last check of the loop pass without a recompute, so the test
    // stops here.
    ASSERT_FALSE(length.empty());
    // Three fields that are read on all four pages, none of them in a quiet list.
    for (FieldId field : {FieldId::TopAllowance, FieldId::BottomAllowance, FieldId::RiseHeight}) {
        const std::string text = f().text(field);
        f().setText(field, "x");
        // Setting the text alone starts nothing; leaving the edit is what makes the page read its
        // fields and recompute.
        page->editLeft(field);
        ASSERT_TRUE(page->invalidField().has_value()) << static_cast<int>(field);
        // While a field is invalid the old length must not stay on show, as it would belong to
        // other values.
        EXPECT_EQ(page->materialLengthText(), "");
        f().setText(field, text);
        page->editLeft(field);
        EXPECT_FALSE(page->invalidField().has_value()) << static_cast<int>(field);
        EXPECT_EQ(page->materialLengthText(), length);
    }
}

TEST_P(StringerPage, LeavingAQuietEditRecomputesNothing)
{
    // A text a recompute would refuse (the stringers) or replace (an unread distance
    // takes the length): left, it stays as typed, and nothing is said.
    for (FieldId field : GetParam().quiet) {
        f().setText(field, "x");
        page->editLeft(field);
        EXPECT_EQ(f().text(field), "x") << static_cast<int>(field);
        EXPECT_TRUE(op.messages.empty()) << static_cast<int>(field);
        EXPECT_FALSE(page->invalidField().has_value()) << static_cast<int>(field);
        // Puts a readable value back, so that the recompute below finds nothing to refuse but the
        // top allowance, whose message must be the only one.
        f().setText(field, "0");
    }
    // Every other edit is read as it is left.
    f().setText(FieldId::TopAllowance, "x");
    page->editLeft(FieldId::TopAllowance);
    EXPECT_EQ(op.messages, std::vector<std::string>{"Top Allowance: type inches as 7.375 or 7 3/8."});
}

TEST_P(StringerPage, RefusedRunsWriteNothing)
{
    const fs::path controller = test::UseControllerFolder(session, dir.path());
    f().setText(FieldId::StringersToCut, GetParam().stringersToCut);
    for (const RefusedRun& c : GetParam().refusedRuns) {
        // The changes spoil the session as well as the fields: one clears the materials, another
        // sets the cut type. Filling it again keeps a case from failing for the reason of the case
        // before.
        GetParam().fill(session, dir.path());
        // Set after the fill and before the change, so that "/gone" is added once to the real
        // folder and does not pile up from case to case.
        session.setup.controllerPath = controller.string();
        // Points the autorun output at the test's own folder, where jobs.tap is looked for below.
        session.setup.autorunPath = dir.path().string();
        page->activate();
        op.messages.clear();
        if (GetParam().keepsShift)
            f().setText(FieldId::ShiftDistance, "10");
        // Comes after activation, which would otherwise set the fields again from the job and undo
        // a change such as zero rises.
        c.change(session, f());
        EXPECT_FALSE(page->run()) << c.name;
        std::string expected = c.message;
        // Runs until no marker is left, as the unwritable message holds it twice. The 6 is the
        // length of "%CTRL%" and must change with it.
        for (size_t at; (at = expected.find("%CTRL%")) != std::string::npos;)
            expected.replace(at, 6, controller.string());
        // Asserted because back() on an empty list is undefined.
        ASSERT_FALSE(op.messages.empty()) << c.name;
        // Compares the last message alone, so a run may report something earlier and still pass.
        EXPECT_EQ(op.messages.back(), expected) << c.name;
        // Nothing was cut, so the next stringer does not move on.
        if (GetParam().keepsShift) {
            EXPECT_EQ(f().text(FieldId::ShiftDistance), "10") << c.name;
        }
        // The folder is the real one even in the "gone" cases, so a run that made the missing
        // folder inside it would fail here too.
        EXPECT_TRUE(fs::is_empty(controller)) << c.name;
        EXPECT_FALSE(fs::exists(dir / "jobs.tap")) << c.name;
        // The program must neither step aside nor close after a refused run; one sum covers both
        // counts.
        EXPECT_EQ(op.minimised + op.closed, 0) << c.name;
    }
}

// The row's name becomes the end of the test's name, as in
// Pages/StringerPage.RefusedRunsWriteNothing/Box. GoogleTest needs these names unique and made of
// letters, digits or underscores, so a row can't be called "Miter Rise".
INSTANTIATE_TEST_SUITE_P(Pages, StringerPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvelix
