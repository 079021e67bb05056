// The program a page's Run writes is the one its last recompute generated and checked:
// the Run writes that very text without running a generator for it while the job, the
// settings and the placement stand, and generates anew for a job changed since.

#include "batch/SheetSession.h"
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
std::unique_ptr<StairPageController> make(SheetSession& session, Operator& op, int*& runs)
{
    auto page = std::make_unique<Counting<Page>>(session, op);
    runs = &page->runs;
    return page;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<StairPageController>(SheetSession&, Operator&, int*&)> make;
};

const Kind kKinds[] = {
    {"Open", make<COpenPageController>},
    {"Box", make<CBoxPageController>},
    {"Box continuous", make<CBoxPageController>},
    {"Miter Rise", make<CMiterRisePageController>},
    {"Open Rise", make<COpenRisePageController>},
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
    SheetSession session;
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
        std::function<void(SheetSession&, StairPageController&)> make;
    } changes[] = {
        {"a field typed and not left", [](SheetSession&, StairPageController& p) {
             p.fields().setText(FieldId::RiseHeight, "7.5");
         }},
        {"the stringer's start on the fixture", [](SheetSession& s, StairPageController& p) {
             const size_t fixture = static_cast<size_t>(p.job().fixture);
             if (p.pageIndex() == kBoxPage)
                 s.pages.boxFixtureY.at(fixture) += 1.0f;
             else if (p.pageIndex() == kMiterRisePage)
                 s.pages.miterFixtureY.at(fixture) += 1.0f;
             else
                 s.stringer.fixtures[fixture].y += 1.0f;
         }},
        {"the material's width", [](SheetSession& s, StairPageController& p) {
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
