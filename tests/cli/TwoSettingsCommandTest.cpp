#include "CommandLine.h"
#include "shared/PageSession.h"
#include "check/ProgramCheck.h"
#include "check/TwoSettings.h"
#include "shared/PageCheck.h"
#include "pages/PageSettings.h"
#include "shared/PageStock.h"
#include "shared/PageDrawing.h"
#include "drawing/StringerDrawing.h"
#include "settings/SettingsLifecycle.h"
#include "support/CliRun.h"
#include "support/Golden.h"
#include "support/RandomPageJob.h"
#include "support/RecordingOperator.h"
#include "support/SettingCuts.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <cstdio>
#include <cstring>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::CopyShop;
using test::TempDir;

// The example shop: a table from Y 0 to 192, every fixture's stop at Y 2, clearance 2,
// and shop.ini's default dowel: 9 in across the board from the fixture's edge, at table
// Y 12.
constexpr double kTableEnd = 192.0;
constexpr double kFixtureY = 2.0;
constexpr double kClearance = 2.0;
constexpr double kDowelY = 12.0;

struct Job {
    const char* kind;
    const char* type;
    const char* fixture;
    int rises;
    double rise = 7.375;
    double run = 10.25;
};

std::vector<std::string> JobArgs(const TempDir& shop, const Job& job)
{
    return {"--dir", shop.path().string(), job.kind, "--type", job.type, "--fixture", job.fixture, "--rises",
            std::to_string(job.rises), "--rise", CFormat("%.3f", job.rise), "--run", CFormat("%.3f", job.run)};
}

std::string Name(const Job& job)
{
    return CFormat("%s %s %d rises of %.3f, run %.3f", job.kind, job.type, job.rises, job.rise, job.run);
}

using test::SlideOf;

// What must hold of any two settings of the one-setting program full: each checks clean
// on the shop's table, setting 2 shifted back by the slide and setting 1 together cut
// exactly the one-setting program's cuts, and setting 1 drills the registration hole
// where the slide brings it over the dowel.
void ExpectTwoSettingsOf(const PageSession& session, const std::string& full, const std::string& one,
                         const std::string& two, const std::string& name)
{
    test::ExpectSettingsCutTheOneSetting(session, full, one, two, name);
    if (::testing::Test::HasFatalFailure())
        return;
    const double slide = SlideOf(one);
    // The hole: work Y = dowel + slide - the fixture's Y, drilled in setting 1 only.
    const size_t hole = one.find("[Dowel Hole]");
    ASSERT_NE(hole, std::string::npos) << name;
    EXPECT_EQ(two.find("[Dowel Hole]"), std::string::npos) << name;
    EXPECT_NE(one.find(CFormat("Y%.3f ", kDowelY + slide - kFixtureY), hole), std::string::npos) << name;
}

class TwoSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", m_shop);
        ASSERT_TRUE(ReadSettings(m_session, m_shop.path()).ok);
    }
    // The one-setting program of job, written in spite of the check's errors.
    std::string fullProgram(const Job& job)
    {
        std::vector<std::string> args = JobArgs(m_shop, job);
        args.insert(args.end(), {"--force", "-o", (m_shop / "full.tap").string()});
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << Name(job) << run.err;
        return m_shop.read("full.tap");
    }
    double boardOf(const CliRun& run) { return std::atof(run.out.c_str() + std::strlen("Material Length Required: ")); }

    TempDir m_shop;
    PageSession m_session;
};

// A long stringer of each kind and side, 1.2 and 1.9 times the 190 in the table holds
// above its fixture: the two programs the command line writes.
TEST_F(TwoSettings, EachKindAtOnePointTwoAndOnePointNineTheTablesReach)
{
    const Job jobs[] = {
        // 1.2 x 190 = 228 in of board
        {"box", "RIGHT", "1", 18},       // 222.931 in
        {"open", "LEFT", "0", 17},       // 223.755 in
        {"miterrise", "BOTH", "2", 17},  // 223.632 in
        {"openrise", "BOTH", "2", 18},   // 222.735 in
        // 1.9 x 190 = 361 in (a box stringer's hole lies in a housing setting 1 routes
        // while the example shop's dowel stands as high as the board, and the housing
        // across the table's end goes to setting 2 whole: about 1.85 times the table; a
        // short dowel takes it past 1.9, see ABoxStringerOnePointNineTimesTheTablesReach)
        {"box", "LEFT", "0", 28},        // 349.206 in
        {"open", "RIGHT", "1", 28},      // 365.500 in
        {"miterrise", "LEFT", "0", 28},  // 365.500 in
        {"openrise", "LEFT", "0", 29, 7.25}, // 359.471 in
    };
    for (const Job& job : jobs) {
        const std::string full = fullProgram(job);
        std::string settings[2];
        for (int k = 1; k <= 2; ++k) {
            std::vector<std::string> args = JobArgs(m_shop, job);
            args.insert(args.end(), {"--setting", std::to_string(k), "-o", (m_shop / "s.tap").string()});
            const CliRun run = Cli(args);
            ASSERT_EQ(run.status, 0) << Name(job) << run.err;
            EXPECT_NE(run.out.find(CFormat("Setting %d of 2: Check: OK", k)), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(CFormat("This stringer needs %.3f in of board; the table holds 190.000 in above "
                                           "the fixture.",
                                           boardOf(run))),
                      std::string::npos)
                << run.out;
            settings[k - 1] = m_shop.read("s.tap");
        }
        ExpectTwoSettingsOf(m_session, full, settings[0], settings[1], Name(job));
    }
}

// The two programs of one long stringer of each kind, read line by line against the
// one-setting program: each case is KIND_..., its args, its shop and setting1.tap and
// setting2.tap.
TEST(TwoSettingsGolden, TheTwoProgramsOfEachKindUnchanged)
{
    const std::vector<fs::path> cases = test::GoldenCases("twosettings");
    EXPECT_FALSE(cases.empty());
    for (const fs::path& dir : cases) {
        const std::string name = dir.filename().string();
        const std::string kind = name.substr(0, name.find('_'));
        for (int k = 1; k <= 2; ++k) {
            TempDir out;
            std::vector<std::string> args = {"--dir", dir.string(), kind};
            for (const std::string& word : test::Words(TempDir::ReadWhole(dir / "args")))
                args.push_back(word);
            args.insert(args.end(), {"--setting", std::to_string(k), "-o", (out / "p.tap").string()});
            const CliRun run = Cli(args);
            EXPECT_EQ(run.status, 0) << dir << run.err;
            EXPECT_EQ(out.read("p.tap"), TempDir::ReadWhole(dir / CFormat("setting%d.tap", k))) << dir << k;
        }
    }
}

// --settings prints the plan and writes nothing; a stringer that fits is cut in one
// setting; one that two settings cannot hold is refused with the slide it would need.
TEST_F(TwoSettings, PlanPrintedFitsRefused)
{
    const CliRun plan = Cli([&] {
        std::vector<std::string> args = JobArgs(m_shop, {"open", "RIGHT", "1", 16});
        args.insert(args.end(), {"--settings", "-o", (m_shop / "never.tap").string()});
        return args;
    }());
    EXPECT_EQ(plan.status, 0) << plan.err;
    // 16 rises of open stringer: 211.128 in from the stop at Y 2, to Y 213.128: a slide of
    // at least 21.128. The hole 9 in across the board, over the dowel at Y 12 after the
    // slide: at 22 in it would be at work Y 32 (table Y 34 less the stop's 2). At X 9 the
    // third step's tread line (nose 11.396, 30.854 to throat 5.410, 39.174) passes work
    // Y 34.184 and its riser (throat to nose 11.396, 43.482) 41.758: the waste between
    // them. Work Y 32 to 34 (slides 22 to 24) are in the stringer; 35 is 0.816 in along
    // the table from the tread line, 0.477 across it, less the bit's 0.25 kerf: nearer
    // than the hole's radius and a sixteenth (0.3125); 36 (a slide of 26) is 0.810 clear.
    EXPECT_NE(plan.out.find("This stringer needs 211.128 in of board; the table holds 190.000 in above the fixture.\n"),
              std::string::npos)
        << plan.out;
    EXPECT_NE(plan.out.find("Between them: Slide the board 26.000 in toward the table's foot, its edge against the "
                            "pins, until the drilled hole sits over the dowel at Y 12.000.\n"),
              std::string::npos)
        << plan.out;
    EXPECT_FALSE(fs::exists(m_shop / "never.tap"));

    std::vector<std::string> fits = JobArgs(m_shop, {"box", "RIGHT", "1", 12});
    fits.insert(fits.end(), {"--setting", "1", "-o", (m_shop / "fits.tap").string()});
    const CliRun one = Cli(fits);
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.err.find("This stringer fits the table"), std::string::npos) << one.err;
    EXPECT_FALSE(fs::exists(m_shop / "fits.tap"));

    // 30 rises of box stringer: 374.461 in, to Y 376.461; the hole must be on the table
    // before the slide (12 + slide <= 192), so the slide is at most 180 and the far end
    // still 4.461 in past the table after it.
    std::vector<std::string> tooLong = JobArgs(m_shop, {"box", "RIGHT", "1", 30});
    tooLong.insert(tooLong.end(), {"--setting", "2", "-o", (m_shop / "long.tap").string()});
    const CliRun refused = Cli(tooLong);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("more than two settings of this table cut: its cuts past the table's end need a slide "
                               "of at least 184."),
              std::string::npos)
        << refused.err;
    // Setting 2's first step begins at table Y 177.124 (work Y 175.124 past the stop at 2):
    // the slide can be no more, the far end no farther than 192 + 177.124, and the board
    // from the stop no longer than 367.124 in.
    EXPECT_NE(refused.err.find("a slide of more than 177.124 in leaves other cuts or the dowel hole off the table. Two "
                               "settings of this table cut at most 367.124 in of board of these steps.\n"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(m_shop / "long.tap"));

    // 24 rises of open stringer need 312.148 in of board: a slide of at least 122.148.
    // The hole at X 9 comes into the waste of step 11 (nose at work Y 131.869: tread line
    // at 135.203, riser at 142.777) first at a slide of 127 (work Y 137, 1.05 in across
    // the tread line); after it 125 in of board hang past the table's foot (127 less the
    // stop's 2), more than a shop supporting 100.
    m_shop.write("shop.ini", "OVERHANG=100\r\n");
    std::vector<std::string> overhanging = JobArgs(m_shop, {"open", "RIGHT", "1", 24});
    overhanging.insert(overhanging.end(), {"--settings"});
    const CliRun over = Cli(overhanging);
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.out.find("This stringer needs 312.148 in of board; the table holds 190.000 in above the fixture."),
              std::string::npos)
        << over.out;
    EXPECT_NE(over.err.find("in two settings 125.000 in of it stand past the table's end, more than the 100.000 in "
                            "the shop supports (shop.ini OVERHANG)."),
              std::string::npos)
        << over.err;
    // The 190 in the table holds above the fixture and the 100 the shop supports past it.
    EXPECT_NE(over.err.find("(shop.ini OVERHANG). Two settings of this table cut at most 290.000 in of board.\n"),
              std::string::npos)
        << over.err;
    // A dowel hole at the fixture's edge is in every kind's stringer (an open stringer's
    // back, a box stringer's housings run out 0.5 in past it, but the 0.75 in beside the
    // edge is solid between them): refused, with a place that does named.
    m_shop.write("shop.ini", "DOWELS=X0.250 A12.000 D0.500\r\n");
    for (const char* kind : {"open", "box"}) {
        std::vector<std::string> atEdge = JobArgs(m_shop, {kind, "RIGHT", "1", 16});
        atEdge.insert(atEdge.end(), {"--settings"});
        const CliRun edge = Cli(atEdge);
        EXPECT_EQ(edge.status, 1) << kind;
        EXPECT_NE(edge.err.find("The dowel hole at X0.250 across the board (shop.ini DOWELS X), over the dowel at Y "
                                "12.000 after any slide from "),
                  std::string::npos)
            << edge.err;
        EXPECT_NE(edge.err.find("lies neither in a waste piece beside a step nor in a housing's floor: set DOWELS X "
                                "in shop.ini to a place that does (X"),
                  std::string::npos)
            << edge.err;
    }

    const CliRun bad = Cli({"--dir", m_shop.path().string(), "open", "--setting", "3"});
    EXPECT_EQ(bad.status, 2);
    std::vector<std::string> reported = JobArgs(m_shop, {"open", "RIGHT", "1", 16});
    reported.insert(reported.end(), {"--setting", "1", "--report", (m_shop / "r.json").string()});
    EXPECT_EQ(Cli(reported).status, 2);
    EXPECT_FALSE(fs::exists(m_shop / "r.json"));
    // The drawing of a plan shows both settings and the slide.
    m_shop.write("shop.ini", "");
    std::vector<std::string> drawn = JobArgs(m_shop, {"open", "RIGHT", "1", 16});
    drawn.insert(drawn.end(), {"--settings", "--preview", (m_shop / "p.svg").string()});
    EXPECT_EQ(Cli(drawn).status, 0);
    const std::string svg = m_shop.read("p.svg");
    EXPECT_NE(svg.find("SETTING 2"), std::string::npos);
    EXPECT_NE(svg.find("Slide the board 26.000 in"), std::string::npos);
}

// Without -o, each setting goes where an automatic Run writes, with the job list naming it.
TEST_F(TwoSettings, EachSettingWrittenWhereTheRunWrites)
{
    std::string written[2];
    for (int k = 1; k <= 2; ++k) {
        std::vector<std::string> args = JobArgs(m_shop, {"open", "RIGHT", "1", 18});
        args.insert(args.end(), {"--setting", std::to_string(k)});
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        written[k - 1] = m_shop.read("stringer.tap");
        EXPECT_NE(m_shop.read("jobs.tap").find("stringer.tap"), std::string::npos);
    }
    EXPECT_EQ(written[0].rfind("[Setting 1 of 2. Then: Slide the board ", 0), 0u);
    EXPECT_EQ(written[1].rfind("[Setting 2 of 2: Slide the board ", 0), 0u);
    ExpectTwoSettingsOf(m_session, fullProgram({"open", "RIGHT", "1", 18}), written[0], written[1], "open 18");
}

// A page's job planned in two settings as the window plans it: the page made, its fields
// entered, the plan made from the program its Run would write.
struct PlannedJob {
    PageSettings settings;
    std::string program; // the one-setting program
    CutStock stock;
    DrawingSheet sheet;  // the page's drawing sheet with both settings on it
};

// The page of kind (as MakeStairPage numbers them) made on session, its job entered.
std::unique_ptr<StairPageController> EnteredPage(PageSession& session, test::RecordingOperator& op, int kind,
                                                 const std::string& type, int fixture, int rises, double rise,
                                                 double run)
{
    std::unique_ptr<StairPageController> page = test::MakeStairPage(kind, session, op);
    page->activate();
    PageFields& f = page->fields();
    const std::vector<std::string>& types = f[FieldId::StringerType].items;
    f.select(FieldId::StringerType,
             static_cast<int>(std::find(types.begin(), types.end(), type) - types.begin()));
    page->listChanged(FieldId::StringerType);
    f.select(FieldId::Fixture, fixture);
    page->listChanged(FieldId::Fixture);
    for (const auto& [id, text] : {std::pair{FieldId::Rises, std::to_string(rises)},
                                   std::pair{FieldId::RiseHeight, CFormat("%.3f", rise)},
                                   std::pair{FieldId::RoughCut, CFormat("%.3f", run)}}) {
        f.setText(id, text);
        page->editLeft(id);
    }
    return page;
}

PlannedJob PlanJob(PageSession& session, int kind, const std::string& type, int fixture, int rises, double rise,
                   double run)
{
    test::RecordingOperator op;
    std::unique_ptr<StairPageController> page = EnteredPage(session, op, kind, type, fixture, rises, rise, run);
    PlannedJob planned;
    page->ReadLengths();
    const std::optional<std::string> program = page->programToPlan();
    if (!program)
        return planned;
    planned.program = *program;
    planned.stock = PageStock(session, session.recorder, page->job().material, page->job().fixture);
    std::optional<PageSettings> settings = PlanPageInTwoSettings(*page);
    if (settings)
        planned.settings = std::move(*settings);
    planned.sheet = PageDrawingSheet(*page, "");
    AddTwoSettingsToDrawing(planned.sheet, planned.settings);
    return planned;
}

// The board a page's job needs, from the page's recompute.
double BoardOf(PageSession& session, int kind, const std::string& type, int fixture, int rises, double rise,
               double run)
{
    test::RecordingOperator op;
    std::unique_ptr<StairPageController> page = EnteredPage(session, op, kind, type, fixture, rises, rise, run);
    page->ReadLengths();
    return session.writer.maxY;
}

// Whether the job's stringer of a few rises, which fits the table, checks clean: a long
// stringer of its rise and run is a two-setting job.
bool CleanWhenShort(PageSession& session, int kind, const std::string& type, int fixture, double rise, double run)
{
    test::RecordingOperator op;
    std::unique_ptr<StairPageController> page = EnteredPage(session, op, kind, type, fixture, 8, rise, run);
    page->ReadLengths();
    return session.check && session.check->ok();
}

// Random long jobs of every kind, each the most rises of its rise and run whose board is
// no longer than 1.2 or 1.9 times the 190 in the table holds above the fixture: every one
// is planned (at the shop's dowel, or where across the board its refusal says a hole
// would go), both settings check clean, together cut exactly what one setting would, the
// cut simulation finds the two-setting board equal to the one-setting board within 0.002
// in, the stair measured on it holds, and the board slid 1/16 in too far shows a step in
// the outline where setting 2 takes over. The shop's dowel is short (DOWELHEIGHT), so
// setting 2 may cut over it.
constexpr const char* kKinds[] = {"open", "box", "miterrise", "openrise"}; // as MakeStairPage numbers them

class TwoSettingsRandom : public TwoSettings, public ::testing::WithParamInterface<int> {};

TEST_P(TwoSettingsRandom, LongJobsOfTheKind)
{
    const std::string shortDowel = "DOWELHEIGHT=0.500\r\n";
    m_shop.write("shop.ini", shortDowel);
    ASSERT_TRUE(ReadSettings(m_session, m_shop.path()).ok);
    const int kind = GetParam();
    std::mt19937 random(30 + static_cast<unsigned>(kind));
    auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const char* types[][2] = {{"RIGHT", "1"}, {"LEFT", "0"}, {"BOTH", "2"}};
    const char* const* kinds = kKinds;
    constexpr double kReach = 190.0;
    {
        int elsewhere = 0, jobs = 0, boxRefused = 0;
        for (double factor : {1.2, 1.9}) {
            for (int n = 0; n < 12; ++n) {
                const auto& type = types[n % 3];
                const int fixture = std::atoi(type[1]);
                double rise = 0.0, run = 0.0;
                do {
                    rise = 6.5 + pick(0, 10) * 0.125;
                    run = 9.0 + pick(0, 20) * 0.125;
                } while (!CleanWhenShort(m_session, kind, type[0], fixture, rise, run));
                int rises = static_cast<int>(std::floor(factor * kReach / std::hypot(rise, run))) + 1;
                while (BoardOf(m_session, kind, type[0], fixture, rises, rise, run) > factor * kReach)
                    --rises;
                const std::string name = CFormat("%s %s %d rises of %.3f, run %.3f", kinds[kind], type[0], rises,
                                                 rise, run);
                PlannedJob job = PlanJob(m_session, kind, type[0], fixture, rises, rise, run);
                ASSERT_TRUE(job.settings.plan.needed) << name;
                EXPECT_LE(m_session.writer.maxY, factor * kReach) << name;
                ++jobs;
                if (!job.settings.ok() && kind == 1 && factor > 1.5) {
                    // A box stringer's step housings run some 22 in along the board, and
                    // the one across the table's end is cut whole in setting 2: near twice
                    // the table that may leave the slide no room, or too little for the
                    // hole to find a housing. Refused only so, saying where the slide
                    // would have to be.
                    const std::string& refusal = job.settings.refusal;
                    double from = 0.0, to = 0.0;
                    const bool range =
                        std::sscanf(refusal.c_str(), "This stringer needs %*f in of board, more than two settings of "
                                                     "this table cut: its cuts past the table's end need a slide of at "
                                                     "least %lf in, and a slide of more than %lf in",
                                    &from, &to)
                            == 2
                        || (refusal.find("after any slide from ") != std::string::npos
                            && std::sscanf(refusal.c_str() + refusal.find("after any slide from "),
                                           "after any slide from %lf to %lf in", &from, &to)
                                   == 2);
                    EXPECT_TRUE(range) << name << ": " << refusal;
                    EXPECT_LT(to - from, 1.0) << name << ": " << refusal;
                    ++boxRefused;
                    continue;
                }
                if (!job.settings.ok()) {
                    // The shop's dowel lies across the board where this rise and run has no
                    // waste piece or housing: the refusal names a place that does, and the
                    // job is planned with the dowel there.
                    const std::string& refusal = job.settings.refusal;
                    const std::string does = "to a place that does (X";
                    const size_t at = refusal.find(does);
                    ASSERT_NE(at, std::string::npos) << name << ": " << refusal;
                    const double x = std::atof(refusal.c_str() + at + does.size());
                    m_shop.write("shop.ini", shortDowel + CFormat("DOWELS=X%.3f A12.000 D0.500\r\n", x));
                    ASSERT_TRUE(ReadSettings(m_session, m_shop.path()).ok);
                    job = PlanJob(m_session, kind, type[0], fixture, rises, rise, run);
                    m_shop.write("shop.ini", shortDowel);
                    ASSERT_TRUE(ReadSettings(m_session, m_shop.path()).ok);
                    ++elsewhere;
                }
                const PageSettings& settings = job.settings;
                ASSERT_TRUE(settings.ok()) << name << ": " << settings.refusal;
                ExpectTwoSettingsOf(m_session, job.program, settings.plan.programs[0], settings.plan.programs[1],
                                    name);
                ASSERT_TRUE(settings.proof) << name;
                EXPECT_TRUE(settings.proof->ok) << name << settings.proof->problem;
                ASSERT_TRUE(settings.stair) << name;
                EXPECT_LE(settings.stair->largestDifference, kStairTolerance) << name;
                if (n % 4 != 0)
                    continue;
                // The board slid 1/16 in too far.
                TwoSettingsPlan tooFar = settings.plan;
                tooFar.slide += 0.0625;
                const TwoSettingsProof wrong = ProveTwoSettings(job.program, tooFar, SessionCheckShop(m_session),
                                                                job.stock, 0.25);
                EXPECT_FALSE(wrong.ok) << name;
                EXPECT_TRUE(wrong.differs) << name;
                const bool atSplit = std::any_of(wrong.differences.begin(), wrong.differences.end(), [&](auto d) {
                    // Within the first step of setting 2 (a box stringer's housing enters the
                    // board from beside it, some inches on from where its cut begins).
                    return d.first <= settings.plan.splitY + 15.0 && d.second >= settings.plan.splitY - 0.5;
                });
                EXPECT_TRUE(atSplit) << name << " split " << settings.plan.splitY << " difference from "
                                     << wrong.differenceLo << " to " << wrong.differenceHi;
            }
        }
        // Most jobs plan at the example shop's dowel, 9 in across the board, and most box
        // stringers near twice the table plan too.
        EXPECT_LE(elsewhere, jobs / 4) << kinds[kind];
        EXPECT_LE(boxRefused, 3) << kinds[kind];
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TwoSettingsRandom, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kKinds[info.param]); });

// Where the hole goes, kind by kind: in a waste piece beside a step for an open or miter
// rise stringer (the through passes around it kept for setting 2, so that setting 1 does
// not cut it loose), in a housing's floor for a box or open rise stringer (whose board is
// stringer from edge to edge between its cut-offs), never elsewhere in the stringer.
TEST_F(TwoSettings, TheHoleInTheWasteOrAHousing)
{
    struct Case {
        int kind;
        bool waste;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        const PlannedJob job = PlanJob(m_session, c.kind, "RIGHT", 1, 16, 7.375, 10.25);
        ASSERT_TRUE(job.settings.ok()) << c.kind << job.settings.refusal;
        const TwoSettingsPlan& plan = job.settings.plan;
        ASSERT_EQ(plan.holes.size(), 1u);
        const TwoSettingsHole& hole = plan.holes[0];
        EXPECT_EQ(hole.inWaste, c.waste) << c.kind;
        // 9 in across the board from the fixture's edge, over the dowel at Y 12 after the slide.
        EXPECT_NEAR(hole.x - job.stock.boards[0].x, 9.0, 1e-9) << c.kind;
        EXPECT_NEAR(hole.y, 12.0 + plan.slide, 1e-9) << c.kind;
        // The pins beside the board still touch its straight edge after the slide (the
        // example shop's pins stand every 24 in along the fixture's column).
        EXPECT_GE(job.settings.proof->pinsTouching, 2) << c.kind;
        // A waste piece stays joined: its passes are kept for setting 2; a housing needs none.
        EXPECT_EQ(plan.keptForSetting2 > 0, c.waste) << c.kind;
        // The hole on the one-setting board: outside the stringer, or in a floor of it.
        const TwoSettingsShop::Simulated board = SimulatedBoard(job.settings.proof->one, 0);
        if (c.waste)
            EXPECT_GE(WastePieceAt(board, hole.x, hole.y, 0.25), 0) << c.kind;
        else
            EXPECT_TRUE(InHousingFloor(board, hole.x, hole.y, 0.25)) << c.kind;
    }
    // The drawing sheet shows both settings and the slide.
    for (const Case& c : cases) {
        const PlannedJob job = PlanJob(m_session, c.kind, "RIGHT", 1, 16, 7.375, 10.25);
        const DrawingSheet& sheet = job.sheet;
        ASSERT_FALSE(sheet.stringers.empty()) << c.kind;
        EXPECT_NE(sheet.title.find("two settings"), std::string::npos) << sheet.title;
        const auto figure = [&](const char* label) {
            for (const DrawingFigure& f : sheet.figures)
                if (f.label == label)
                    return f.value;
            return std::string("(none)");
        };
        EXPECT_EQ(figure("Slide"), job.settings.plan.instruction) << c.kind;
        EXPECT_EQ(figure("Setting 2 of 2"), CFormat("from Y %.3f of the board", job.settings.plan.splitY)) << c.kind;
        const StringerDrawing& drawing = sheet.stringers[0];
        ASSERT_TRUE(drawing.table.known);
        // The split across the board, the hole, and the two settings named.
        const double along = job.settings.plan.splitY - drawing.table.g92Y - drawing.table.boardY;
        const bool split = std::any_of(drawing.lines.begin(), drawing.lines.end(), [&](const DrawingLine& l) {
            return l.layer == DrawingLayer::Dimensions && std::abs(l.a.x - along) < 1e-9 && std::abs(l.b.x - along) < 1e-9
                && l.a.y == 0.0 && l.b.y == drawing.width;
        });
        EXPECT_TRUE(split) << c.kind;
        const TwoSettingsHole& hole = job.settings.plan.holes[0];
        const DrawingPoint centre = drawing.table.draw(hole.x, hole.y);
        const bool drawn = std::any_of(drawing.holes.begin(), drawing.holes.end(), [&](const DrawingHole& h) {
            return std::abs(h.centre.x - centre.x) < 1e-9 && std::abs(h.centre.y - centre.y) < 1e-9
                && h.diameter == 0.5;
        });
        EXPECT_TRUE(drawn) << c.kind;
        const bool named = std::any_of(drawing.texts.begin(), drawing.texts.end(), [&](const DrawingText& t) {
            return t.text == "SETTING 1 | SETTING 2" && std::abs(t.at.x - along) < 1e-9;
        });
        EXPECT_TRUE(named) << c.kind;
    }
    // An open stringer's setting 1 that cut the hole's waste loose is refused by the proof:
    // its kept passes moved back into setting 1 by hand.
    const PlannedJob open = PlanJob(m_session, 0, "RIGHT", 1, 16, 7.375, 10.25);
    ASSERT_TRUE(open.settings.ok());
    TwoSettingsPlan loose = open.settings.plan;
    // The kept pass is setting 2's [Step] entered by a plunge at the nose below the split.
    const std::string& two = loose.programs[1];
    const std::string end = two.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const size_t kept = two.find("[Step]" + end);
    ASSERT_NE(kept, std::string::npos);
    // Setting 2's first step is the cut at the table's far end; the kept one follows it.
    const size_t second = two.find("[Step]" + end, kept + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string up = "G0 Z2.000 " + end;
    const size_t secondEnd = two.find(up, second) + up.size();
    const size_t passAt = second + 6 + end.size();
    std::string pass = two.substr(passAt, secondEnd - passAt);
    // Setting 2's moves are shifted back by the slide: its work offset is Y-26.000 where
    // setting 1's is Y2.000; the pass's own words are work coordinates, the same in both.
    loose.programs[0].insert(loose.programs[0].find("[Dowel Hole]"), pass);
    loose.programs[1].erase(second, secondEnd - second);
    const TwoSettingsProof proof =
        ProveTwoSettings(open.program, loose, SessionCheckShop(m_session), open.stock, 0.25);
    EXPECT_FALSE(proof.ok);
    EXPECT_NE(proof.problem.find("Setting 1 cuts the waste of the registration hole at table X 55.000, Y "),
              std::string::npos)
        << proof.problem;
    EXPECT_NE(proof.problem.find("loose from the board: it would register nothing."), std::string::npos)
        << proof.problem;
}

// A box stringer more than 1.9 times the table's reach: 29 rises of 7.375 and 10.25 need
// 361.834 in of board (1.904 x 190), its far end at table Y 363.834, so the slide is at
// least 171.834 in. Setting 2's first step (its riser housing from X -0.5 beside the
// board at work Y 175.124, table Y 177.124, to X 9.786, work Y 182.524) must still be on
// the table after the slide: at most 177.124. The first whole inch, 172, brings the hole
// drilled at table Y 184 (work Y 182) over the dowel at Y 12, 9 in across the board on
// that riser housing (which crosses X 9 at work Y 181.96): with a dowel 0.5 in high,
// setting 2 routes the housing over it; with a dowel as high as the board the plan is
// refused, saying so.
TEST_F(TwoSettings, ABoxStringerOnePointNineTimesTheTablesReach)
{
    m_shop.write("shop.ini", "DOWELHEIGHT=0.500\r\n");
    ASSERT_TRUE(ReadSettings(m_session, m_shop.path()).ok);
    for (const auto& [type, fixture] : {std::pair{"RIGHT", 1}, std::pair{"LEFT", 0}, std::pair{"BOTH", 2}}) {
        const PlannedJob job = PlanJob(m_session, 1, type, fixture, 29, 7.375, 10.25);
        const PageSettings& settings = job.settings;
        ASSERT_TRUE(settings.ok()) << type << ": " << settings.refusal;
        const double board = m_session.writer.maxY;
        EXPECT_NEAR(board, 361.834, 0.0005) << type;
        EXPECT_GT(board / 190.0, 1.9) << type;
        const TwoSettingsPlan& plan = settings.plan;
        EXPECT_NEAR(plan.splitY, 177.124, 0.0005) << type;
        EXPECT_GE(plan.slide, 171.834) << type;
        EXPECT_LE(plan.slide, 177.124) << type;
        EXPECT_TRUE(plan.overDowel) << type;
        EXPECT_NE(plan.instruction.find(std::string(type) == "BOTH"
                                            ? "The dowels stand no higher than 0.500 in: setting 2 cuts over them."
                                            : "The dowel stands no higher than 0.500 in: setting 2 cuts over it."),
                  std::string::npos)
            << plan.instruction;
        ExpectTwoSettingsOf(m_session, job.program, plan.programs[0], plan.programs[1], type);
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE(settings.checks[k].ok()) << type << " setting " << k + 1;
        ASSERT_TRUE(settings.proof) << type;
        EXPECT_TRUE(settings.proof->ok) << type << settings.proof->problem;
        ASSERT_TRUE(settings.stair) << type;
        EXPECT_LE(settings.stair->largestDifference, kStairTolerance) << type;
        ASSERT_FALSE(plan.holes.empty()) << type;
        for (const TwoSettingsHole& hole : plan.holes) {
            EXPECT_NEAR(hole.y, kDowelY + plan.slide, 1e-9) << type;
            EXPECT_FALSE(hole.inWaste) << type;
            EXPECT_GT(hole.y, plan.splitY) << type; // in a housing setting 2 routes
            // Every cut of setting 2 (moved back to the first position) that comes within
            // the dowel's radius, the widest bit's (0.25) and a sixteenth of the hole's
            // centre stays 1/8 in above the 0.5-in dowel: at 0.625 or higher.
            int over = 0;
            for (const TableMove& move : CuttingMoves(plan.programs[1], kClearance, plan.slide)) {
                const int across = hole.head == 0 ? 0 : 1, height = hole.head == 0 ? 3 : 4;
                const double ax = move.from[across], ay = move.from[2], bx = move.to[across], by = move.to[2];
                const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
                const double t = length2 > 0.0
                    ? std::clamp(((hole.x - ax) * dx + (hole.y - ay) * dy) / length2, 0.0, 1.0)
                    : 0.0;
                if (std::hypot(ax + t * dx - hole.x, ay + t * dy - hole.y) >= 0.25 + 0.25 + 0.0625)
                    continue;
                ++over;
                EXPECT_GE(std::min(move.from[height], move.to[height]), 0.625 - 0.0005) << type;
            }
            EXPECT_GT(over, 0) << type; // the housing over the dowel is setting 2's
        }
    }
    EXPECT_EQ(PlanJob(m_session, 1, "RIGHT", 1, 29, 7.375, 10.25).settings.plan.slide, 172.0);
    // The command line plans it as the page does.
    std::vector<std::string> args = JobArgs(m_shop, {"box", "RIGHT", "1", 29});
    args.push_back("--settings");
    const CliRun plan = Cli(args);
    EXPECT_EQ(plan.status, 0) << plan.err;
    EXPECT_NE(plan.out.find("Between them: Slide the board 172.000 in toward the table's foot, its edge against the "
                            "pins, until the drilled hole sits over the dowel at Y 12.000. The dowel stands no higher "
                            "than 0.500 in: setting 2 cuts over it.\n"),
              std::string::npos)
        << plan.out;
    m_shop.write("shop.ini", "");
    ASSERT_TRUE(ReadSettings(m_session, m_shop.path()).ok);
    const PlannedJob tall = PlanJob(m_session, 1, "RIGHT", 1, 29, 7.375, 10.25);
    EXPECT_FALSE(tall.settings.ok());
    EXPECT_EQ(tall.settings.refusal.rfind("Setting 2 would cut within ", 0), 0u) << tall.settings.refusal;
    EXPECT_NE(tall.settings.refusal.find("or give the height of a dowel short enough for setting 2 to cut over it "
                                         "(shop.ini DOWELHEIGHT)."),
              std::string::npos)
        << tall.settings.refusal;
}

// Each slide the planner finds is judged, the shortest first: a slide refused gives way to
// the next one found, and a plan whose every slide is refused is refused for the last
// reason, after a handful of judgements (each plays both settings through the cut
// simulation).
TEST_F(TwoSettings, EachSlideJudgedTheShortestFirst)
{
    const PlannedJob job = PlanJob(m_session, 0, "RIGHT", 1, 16, 7.375, 10.25);
    ASSERT_TRUE(job.settings.ok()) << job.settings.refusal;
    TwoSettingsShop shop = SessionTwoSettingsShop(m_session);
    shop.simulated[0] = shop.simulated[1] = SimulatedBoard(job.settings.proof->one, 0);
    const double board = m_session.writer.maxY;
    std::vector<double> judged;
    const TwoSettingsPlan first = PlanTwoSettings(job.program, shop, board, [&](const TwoSettingsPlan& plan) {
        judged.push_back(plan.slide);
        return judged.size() < 3 ? std::string("Not this one.") : std::string();
    });
    ASSERT_TRUE(first.ok()) << first.refusal;
    ASSERT_EQ(judged.size(), 3u);
    // The first judged is the plan without a judge: the 26 in the plan prints.
    EXPECT_EQ(judged[0], 26.0);
    EXPECT_LT(judged[0], judged[1]);
    EXPECT_LT(judged[1], judged[2]);
    EXPECT_EQ(first.slide, judged[2]);
    EXPECT_NE(first.instruction.find(CFormat("Slide the board %.3f in", judged[2])), std::string::npos);
    judged.clear();
    const TwoSettingsPlan none = PlanTwoSettings(job.program, shop, board, [&](const TwoSettingsPlan& plan) {
        judged.push_back(plan.slide);
        return std::string("The cut simulation finds a pin in the way. Nothing is written.");
    });
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.refusal, "The cut simulation finds a pin in the way. Nothing is written.");
    EXPECT_EQ(judged.size(), 8u);
    EXPECT_TRUE(none.programs[0].empty() && none.programs[1].empty() && none.holes.empty());
}

// The boards a page's program cuts are those its last preview outlined: the Box and Miter
// Rise pages' Run adds its preview to the recompute's drawing, and the stock read after it
// still lists each board once, a pair's two boards with their heads (the example shop's
// pair fixture: the Z head's board from fixture X 46 up, the W head's below fixture U 14,
// 11.25 in wide).
TEST_F(TwoSettings, ThePageStockListsEachBoardOnceAfterARun)
{
    struct Case {
        int kind;
        const char* type;
        int fixture;
    } cases[] = {{0, "RIGHT", 1}, {0, "BOTH", 2}, {1, "RIGHT", 1}, {1, "LEFT", 0}, {1, "BOTH", 2},
                 {2, "RIGHT", 1}, {2, "LEFT", 0}, {2, "BOTH", 2}, {3, "RIGHT", 1}, {3, "BOTH", 2}};
    for (const Case& c : cases) {
        const std::string name = CFormat("kind %d %s", c.kind, c.type);
        test::RecordingOperator op;
        std::unique_ptr<StairPageController> page = EnteredPage(m_session, op, c.kind, c.type, c.fixture, 12, 7.375,
                                                                10.25);
        page->ReadLengths();
        const CutStock recomputed = PageStock(m_session, m_session.recorder, page->job().material, page->job().fixture);
        op.saveAnswers.push_back(m_shop / "p.tap");
        ASSERT_TRUE(page->run()) << name;
        const CutStock stock = PageStock(m_session, m_session.recorder, page->job().material, page->job().fixture);
        const bool pair = std::string(c.type) == "BOTH";
        ASSERT_EQ(stock.boards.size(), pair ? 2u : 1u) << name;
        ASSERT_EQ(recomputed.boards.size(), stock.boards.size()) << name;
        for (size_t b = 0; b < stock.boards.size(); ++b) {
            const StockBoard& board = stock.boards[b];
            EXPECT_DOUBLE_EQ(board.width, 11.25) << name;
            EXPECT_DOUBLE_EQ(board.y, kFixtureY) << name;
            EXPECT_DOUBLE_EQ(board.length, recomputed.boards[b].length) << name;
            EXPECT_DOUBLE_EQ(board.x, recomputed.boards[b].x) << name;
            EXPECT_EQ(board.head, recomputed.boards[b].head) << name;
        }
        if (pair) {
            EXPECT_DOUBLE_EQ(stock.boards[0].x, 46.0) << name;
            EXPECT_EQ(stock.boards[0].head, CheckHead::Z) << name;
            EXPECT_DOUBLE_EQ(stock.boards[1].x, 14.0 - 11.25) << name;
            EXPECT_EQ(stock.boards[1].head, CheckHead::W) << name;
        } else {
            EXPECT_EQ(stock.boards[0].head, CheckHead::None) << name;
        }
    }
}

} // namespace
} // namespace torvelix

namespace torvelix {
namespace {

// A batch layout longer than the table: the stringer at the far end named, and why; a
// layout of one stringer is cut in two settings (asked for with --setting), one of
// several must be planned again. Nothing is written either way.
TEST(TwoSettingsBatch, ALayoutLongerThanTheTableNamesItsRecord)
{
    TempDir shop;
    test::CopyShop(fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "run_skip_run_both_sides_board_16", shop);
    const std::string head = "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom "
                             "Cut,Top Cut Length,Bottom Cut Length,Stringer Length,Top Allowance,Bottom "
                             "Allowance,Run Flag,Customer,Lot,SubDiv,Location,Additional Space,Notes 1,Notes 2\n";
    struct Case {
        std::string records;
        const char* said;
    } cases[] = {
        {"LONG,1,R,0,20,LH,7.5,10,17,NONE,CSFWN,*,*,230,*,*,1,C,L,S,X,*,*,*\n",
         "Layout 1, stringer 1 (LONG) reaches Y "},
        {"SHORT,1,R,0,20,LH,7.5,10,2,NONE,CSFWN,*,*,178,*,*,1,C,L,S,X,*,*,*\n"
         "PAST,1,R,0,20,LH,7.5,10,2,NONE,CSFWN,*,*,25,*,*,1,C,L,S,X,*,*,*\n",
         "Layout 1, stringer 2 (PAST) reaches Y "},
    };
    for (const Case& c : cases) {
        shop.write("job.csv", head + c.records);
        const CliRun run = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1",
                                "-o", (shop / "p.tap").string()});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_FALSE(fs::exists(shop / "p.tap"));
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("past the table's end at Y 192.000"), std::string::npos) << run.err;
    }
    const CliRun one = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1",
                            "-o", (shop / "p.tap").string()});
    EXPECT_NE(one.err.find("and the layout holds 2 stringers: two settings cut a layout of one stringer (or one "
                           "pair) only. Plan the layouts again so that this stringer has a board of its own."),
              std::string::npos)
        << one.err;
    shop.write("job.csv", head + cases[0].records);
    const CliRun single = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1",
                               "-o", (shop / "p.tap").string()});
    EXPECT_NE(single.err.find(": cut it in two settings (the Run offers them; the command line's batch takes "
                              "--setting 1, then --setting 2)."),
              std::string::npos)
        << single.err;
}

} // namespace
} // namespace torvelix
