// The program a page's Run writes is the one its last recompute generated and checked:
// the Run writes that very text without running a generator for it while the job, the
// settings and the placement stand, and generates anew for a job changed since.

#include "shared/PageSession.h"
#include "pages/BoxPageController.h"
#include "pages/MiterRisePageController.h"
#include "pages/OpenPageController.h"
#include "pages/OpenRisePageController.h"
#include "shared/ControllerRun.h"
#include "stringers/box/BoxStringer.h"
#include "shared/PageCheck.h"
#include "translate/TranslateProof.h"
#include "support/ExampleShop.h"
#include "support/PageShops.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// A page that counts its generator runs (each writes the whole program or its preview).
template <class Page>
class Counting : public Page {
public:
    using Page::Page;
    int runs = 0;

protected:
    bool generate(const std::optional<fs::path>& file) override
    {
        ++runs;
        return Page::generate(file);
    }
};

template <class Page>
std::unique_ptr<StairPageController> make(PageSession& session, Operator& op, int*& runs)
{
    auto page = std::make_unique<Counting<Page>>(session, op);
    runs = &page->runs;
    return page;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<StairPageController>(PageSession&, Operator&, int*&)> make;
};

const Kind kKinds[] = {
    {"Open", make<OpenPageController>},
    {"Box", make<BoxPageController>},
    {"Box continuous", make<BoxPageController>},
    {"Box continuous with centre cut", make<BoxPageController>},
    {"Miter Rise", make<MiterRisePageController>},
    {"Open Rise", make<OpenRisePageController>},
};

class NextProgram : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::ReadExampleShop(dir, session));
        controller = test::UseControllerFolder(session, dir.path());
        session.recorder.keepInMemory();
        if (std::string(kind()) == "Box continuous")
            session.stringer.boxPage.cutType = kCutContinuous;
        if (std::string(kind()) == "Box continuous with centre cut") {
            session.stringer.boxPage.cutType = kCutContinuousCentre;
            session.stringer.boxPage.centreCut = 1;
        }
        page = kKinds[GetParam()].make(session, op, runs);
        page->activate();
        enter(FieldId::Rises, "5");
        enter(FieldId::RiseHeight, "7.375");
        enter(FieldId::RoughCut, "10.25");
        ASSERT_TRUE(page->nextProgram()) << kind();
        ASSERT_EQ(page->nextProgram()->setting, 0);
        recomputed = page->nextProgram()->text;
        ASSERT_FALSE(recomputed.empty());
    }
    void enter(FieldId id, const char* text)
    {
        page->fields().setText(id, text);
        page->editLeft(id);
    }
    std::string written() const { return TempDir::ReadWhole(controller / "stringer.tap"); }
    const char* kind() const { return kKinds[GetParam()].name; }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    fs::path controller;
    std::unique_ptr<StairPageController> page;
    int* runs = nullptr;
    std::string recomputed;
};

TEST_P(NextProgram, TheRunWritesTheTextTheRecomputeCheckedWithoutGeneratingIt)
{
    *runs = 0;
    ASSERT_TRUE(page->run()) << kind();
    EXPECT_TRUE(op.messages.empty()) << kind() << ": " << (op.messages.empty() ? "" : op.messages.front());
    EXPECT_TRUE(written() == recomputed) << kind();
    EXPECT_EQ(*runs, 0) << kind() << ": a generator ran for the Run";
    // The job list names the program, as every Run's does.
    EXPECT_NE(dir.read("jobs.tap").find((controller / "stringer.tap").string()), std::string::npos) << kind();
}

// Whatever changed since the recompute (a field typed but not left, a setting, the
// stringer's start on the fixture), the Run writes the program of the job as it is now:
// the one a recompute of it makes, not the one the last recompute checked.
TEST_P(NextProgram, AChangeSinceTheRecomputeIsWritten)
{
    struct Change {
        const char* what;
        std::function<void(PageSession&, StairPageController&)> make;
    } changes[] = {
        {"a field typed and not left", [](PageSession&, StairPageController& p) {
             p.fields().setText(FieldId::RiseHeight, "7.5");
         }},
        {"the stringer's start on the fixture", [](PageSession& s, StairPageController& p) {
             const size_t fixture = static_cast<size_t>(p.job().fixture);
             if (p.pageIndex() == kBoxPage)
                 s.pages.boxFixtureY.at(fixture) += 1.0f;
             else if (p.pageIndex() == kMiterRisePage)
                 s.pages.miterFixtureY.at(fixture) += 1.0f;
             else
                 s.stringer.fixtures[fixture].y += 1.0f;
         }},
        {"the material's width", [](PageSession& s, StairPageController& p) {
             s.stringer.materials[static_cast<size_t>(p.job().material)].width -= 0.25f;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(kind()) + ", " + change.what);
        enter(FieldId::RiseHeight, "7.375");
        const std::string before = page->nextProgram()->text;
        change.make(session, *page);
        ASSERT_TRUE(page->run());
        const std::string program = written();
        EXPECT_TRUE(program != before);
        // A recompute of the job as it is now makes exactly what was written.
        page->Recompute();
        ASSERT_TRUE(page->nextProgram());
        EXPECT_TRUE(page->nextProgram()->text == program);
    }
}

// Two settings chosen for a stringer longer than the table: each recompute shows the
// setting the Run writes next, and the Run writes that very text without a generator run,
// setting 1 and then setting 2; a job changed after setting 1 starts again from setting 1.
TEST(NextSetting, EachRunWritesTheSettingTheRecomputeChecked)
{
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    const fs::path controller = test::UseControllerFolder(session, dir.path());
    session.recorder.keepInMemory();
    RecordingOperator op;
    Counting<OpenPageController> page(session, op);
    page.activate();
    for (auto [id, text] : {std::pair{FieldId::Rises, "20"}, {FieldId::RiseHeight, "7.375"}, {FieldId::RoughCut, "10.25"}}) {
        page.fields().setText(id, text);
        page.editLeft(id);
    }
    ASSERT_TRUE(page.nextProgram());
    EXPECT_EQ(page.nextProgram()->setting, 0); // not chosen: the one program, which leaves the table
    EXPECT_EQ(page.boardOffer().rfind("This stringer needs 261.638 in of board;", 0), 0u) << page.boardOffer();
    page.chooseTwoSettings(true);
    page.ReadLengths();
    for (int setting : {1, 2}) {
        SCOPED_TRACE(setting);
        ASSERT_TRUE(page.nextProgram());
        ASSERT_EQ(page.nextProgram()->setting, setting);
        ASSERT_EQ(page.nextSetting(), setting);
        const std::string shown = page.nextProgram()->text;
        EXPECT_EQ(shown.rfind("[Setting " + std::to_string(setting) + " of 2", 0), 0u);
        ASSERT_TRUE(session.check);
        EXPECT_EQ(session.check->program, "Setting " + std::to_string(setting) + " of 2");
        EXPECT_TRUE(session.check->ok());
        page.runs = 0;
        ASSERT_TRUE(page.runSetting()) << (op.messages.empty() ? "" : op.messages.back());
        EXPECT_EQ(page.runs, 0);
        EXPECT_TRUE(TempDir::ReadWhole(controller / "stringer.tap") == shown);
        EXPECT_NE(dir.read("jobs.tap").find((controller / "stringer.tap").string()), std::string::npos);
    }
    EXPECT_EQ(page.nextSetting(), 0); // both written
    // Not the same setting twice unasked.
    op.yesNoAnswers.push_back(false);
    const std::string written = TempDir::ReadWhole(controller / "stringer.tap");
    EXPECT_FALSE(page.runSetting());
    EXPECT_TRUE(TempDir::ReadWhole(controller / "stringer.tap") == written);

    // Setting 1 written again, then the job changed before setting 2: the Run writes
    // setting 1 of the changed job.
    op.yesNoAnswers.push_back(true);
    ASSERT_TRUE(page.runSetting());
    ASSERT_EQ(page.nextSetting(), 2);
    page.fields().setText(FieldId::Rises, "21"); // typed, not left
    ASSERT_TRUE(page.runSetting());
    const std::string changed = TempDir::ReadWhole(controller / "stringer.tap");
    EXPECT_EQ(changed.rfind("[Setting 1 of 2", 0), 0u);
    EXPECT_EQ(page.job().rises, 21);
    EXPECT_EQ(page.nextSetting(), 2);
    ASSERT_TRUE(page.settingsPlan());
    EXPECT_TRUE(page.settingsPlan()->plan.programs[0] == changed);
}

// On every page: chosen, the recompute shows setting 1 of a 20-rise stringer in the one
// program's place, checked clean and named; its Run writes that text, and setting 2 is
// shown next.
TEST_P(NextProgram, TwoSettingsChosenTheRecomputeShowsSetting1)
{
    enter(FieldId::Rises, "20");
    ASSERT_FALSE(page->boardOffer().empty()) << kind();
    page->chooseTwoSettings(true);
    page->ReadLengths();
    ASSERT_TRUE(page->settingsPlan()) << kind();
    ASSERT_TRUE(page->settingsPlan()->ok()) << kind() << ": " << page->settingsPlan()->refusal;
    ASSERT_TRUE(page->nextProgram()) << kind();
    EXPECT_EQ(page->nextProgram()->setting, 1) << kind();
    EXPECT_TRUE(page->nextProgram()->text == page->settingsPlan()->plan.programs[0]) << kind();
    ASSERT_TRUE(session.check) << kind();
    EXPECT_EQ(session.check->program, "Setting 1 of 2") << kind();
    EXPECT_TRUE(session.check->ok()) << kind();
    *runs = 0;
    ASSERT_TRUE(page->runSetting()) << kind();
    EXPECT_EQ(*runs, 0) << kind();
    EXPECT_TRUE(written() == page->settingsPlan()->plan.programs[0]) << kind();
    EXPECT_EQ(page->nextProgram()->setting, 2) << kind();
    EXPECT_EQ(session.check->program, "Setting 2 of 2") << kind();
}

// On every page: chosen for a stringer two settings cannot cut (30 rises, more board past
// the table than either the slide or the shop's overhang allows), no setting is shown or
// written; the check stays the one program's, and the Run says why.
TEST_P(NextProgram, TwoSettingsRefusedTheRunSaysWhy)
{
    enter(FieldId::Rises, "30");
    ASSERT_FALSE(page->boardOffer().empty()) << kind();
    page->chooseTwoSettings(true);
    page->ReadLengths();
    ASSERT_TRUE(page->settingsPlan()) << kind();
    const PageSettings& plan = *page->settingsPlan();
    ASSERT_FALSE(plan.ok()) << kind();
    EXPECT_FALSE(page->nextProgram()) << kind();
    ASSERT_TRUE(session.check) << kind();
    EXPECT_EQ(session.check->program, "") << kind();
    EXPECT_FALSE(session.check->ok()) << kind();
    EXPECT_FALSE(page->runSetting()) << kind();
    ASSERT_FALSE(op.messages.empty()) << kind();
    EXPECT_EQ(op.messages.back(), plan.boardSentence + "\n" + plan.refusal) << kind();
    EXPECT_FALSE(fs::exists(controller / "stringer.tap")) << kind();
}

std::string PageName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name = kKinds[info.param].name;
    std::erase(name, ' ');
    return name;
}

// For another controller the Run writes the translation of the text the recompute
// checked, proven on the boards it cuts; the two-head controller's job list is not written.
TEST_P(NextProgram, ForAnotherControllerTheRunWritesTheTranslationOfTheCheckedText)
{
    session.shop.controller = "linuxcnc";
    std::string problem;
    const std::optional<ControllerProfile> profile = RunController(session, problem);
    ASSERT_TRUE(profile) << problem;
    const Translation expected = TranslateProgram(recomputed, SessionCheckShop(session), *profile);
    ASSERT_TRUE(expected.ok) << expected.problem;
    fs::remove(dir / "jobs.tap");
    ASSERT_TRUE(page->run()) << kind() << ": " << (op.messages.empty() ? "" : op.messages.front());
    EXPECT_TRUE(TempDir::ReadWhole(controller / "stringer.ngc") == expected.program) << kind();
    EXPECT_FALSE(fs::exists(controller / "stringer.tap")) << kind();
    EXPECT_FALSE(fs::exists(dir / "jobs.tap")) << kind();
}

INSTANTIATE_TEST_SUITE_P(EveryStringerPage, NextProgram, ::testing::Range<size_t>(0, std::size(kKinds)), PageName);

} // namespace
} // namespace torvelix
