#include "CommandLine.h"
#include "Session.h"
#include "check/ProgramCheck.h"
#include "check/TwoSettings.h"
#include "pages/PageCheck.h"
#include "pages/PageSettings.h"
#include "settings/SettingsLifecycle.h"
#include "support/CliRun.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <cstring>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::CopyShop;
using test::TempDir;

// The example shop: a table from Y 0 to 192, every fixture's stop at Y 2, clearance 2,
// and the dowels at Y 3 and 15, 10 in across the board from the fence: in the waste
// triangles beyond an open or miter rise stringer's steps.
constexpr double kTableEnd = 192.0;
constexpr double kFixtureY = 2.0;
constexpr double kClearance = 2.0;
constexpr const char* kDowelsInWaste = "DOWELS=X10.000 A3.000 B15.000 D0.500\r\n";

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
            std::to_string(job.rises), "--rise", cformat("%.3f", job.rise), "--run", cformat("%.3f", job.run)};
}

std::string Name(const Job& job)
{
    return cformat("%s %s %d rises of %.3f, run %.3f", job.kind, job.type, job.rises, job.rise, job.run);
}

// Every cutting move in table coordinates, rounded to 1/10000 in, sorted: the cuts of a
// program as a set, whatever their order.
std::vector<std::array<long long, 10>> CutSet(const std::vector<TableMove>& moves)
{
    std::vector<std::array<long long, 10>> set;
    for (const TableMove& m : moves) {
        std::array<long long, 10> key{};
        for (int a = 0; a < 5; ++a) {
            key[static_cast<size_t>(a)] = std::llround(m.from[a] * 1e4);
            key[static_cast<size_t>(a + 5)] = std::llround(m.to[a] * 1e4);
        }
        set.push_back(key);
    }
    std::sort(set.begin(), set.end());
    return set;
}

// The slide the program's first line names.
double SlideOf(const std::string& program)
{
    const size_t at = program.find("Slide the board ");
    return at == std::string::npos ? -1.0 : std::atof(program.c_str() + at + 16);
}

// What must hold of any two settings of the one-setting program full: each checks clean
// on the shop's table, setting 2 shifted back by the slide and setting 1 together cut
// exactly the one-setting program's cuts, and setting 1 drills the dowel holes where
// the slide brings them over the dowels.
void ExpectTwoSettingsOf(const Session& session, const std::string& full, const std::string& one,
                         const std::string& two, const std::string& name)
{
    const double slide = SlideOf(one);
    ASSERT_GT(slide, 0.0) << name;
    EXPECT_EQ(SlideOf(two), slide) << name;
    EXPECT_EQ(one.rfind("[Setting 1 of 2. Then: Slide the board", 0), 0u) << name;
    EXPECT_EQ(two.rfind("[Setting 2 of 2: Slide the board", 0), 0u) << name;
    const CheckShop shop = SessionCheckShop(session);
    for (const std::string* program : {&one, &two}) {
        const CheckResult check = CheckProgram(*program, shop);
        EXPECT_TRUE(check.ok()) << name << ": " << (check.firstError() ? check.firstError()->message : "");
        EXPECT_LE(check.figures.maxTableY, kTableEnd + kTableTolerance) << name;
    }
    std::vector<TableMove> both = CuttingMoves(one, kClearance, 0.0);
    const std::vector<TableMove> second = CuttingMoves(two, kClearance, slide);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(CutSet(both), CutSet(CuttingMoves(full, kClearance, 0.0))) << name;
    // The holes: work Y = dowel + slide - the fixture's Y, drilled in setting 1 only.
    const size_t holes = one.find("[Dowel Holes]");
    ASSERT_NE(holes, std::string::npos) << name;
    EXPECT_EQ(two.find("[Dowel Holes]"), std::string::npos) << name;
    for (double dowel : {3.0, 15.0}) {
        const std::string hole = cformat("Y%.3f ", dowel + slide - kFixtureY);
        EXPECT_NE(one.find(hole, holes), std::string::npos) << name << hole;
    }
}

class TwoSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyShop(TORVELIX_EXAMPLES_DIR "/shop", m_shop);
        m_shop.write("shop.ini", kDowelsInWaste);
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
    Session m_session;
};

// A long stringer of each kind and side, 1.2 and about 1.9 times the 190 in the table
// holds above its fixture: the two programs the command line writes.
TEST_F(TwoSettings, EachKindAtOnePointTwoAndOnePointNineTheTablesReach)
{
    // Box and open rise stringers are the board's whole width between their cut-offs:
    // no hole of theirs is in the waste (refused, below).
    const Job jobs[] = {
        // 1.2 x 190 = 228 in of board
        {"open", "LEFT", "0", 18},      // 236.383 in
        {"miterrise", "BOTH", "2", 18}, // 236.259 in
        // 1.9 x 190 = 361 in
        {"open", "RIGHT", "1", 28},      // 365.500 in
        {"miterrise", "LEFT", "0", 28},  // 365.500 in
    };
    for (const Job& job : jobs) {
        const std::string full = fullProgram(job);
        std::string settings[2];
        for (int k = 1; k <= 2; ++k) {
            std::vector<std::string> args = JobArgs(m_shop, job);
            args.insert(args.end(), {"--setting", std::to_string(k), "-o", (m_shop / "s.tap").string()});
            const CliRun run = Cli(args);
            ASSERT_EQ(run.status, 0) << Name(job) << run.err;
            EXPECT_NE(run.out.find(cformat("Setting %d of 2: Check: OK", k)), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(cformat("This stringer needs %.3f in of board; the table holds 190.000 in above "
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
            EXPECT_EQ(out.read("p.tap"), TempDir::ReadWhole(dir / cformat("setting%d.tap", k))) << dir << k;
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
    // 16 rises of open stringer: 211.128 in from the stop at Y 2, to Y 213.128; the
    // first whole inch that brings it onto the table is 22.
    EXPECT_NE(plan.out.find("This stringer needs 211.128 in of board; the table holds 190.000 in above the fixture.\n"),
              std::string::npos)
        << plan.out;
    EXPECT_NE(plan.out.find("Between them: Slide the board 22.000 in toward the table's foot until the drilled holes "
                            "sit over the dowels at Y 3.000 and 15.000.\n"),
              std::string::npos)
        << plan.out;
    EXPECT_FALSE(fs::exists(m_shop / "never.tap"));

    std::vector<std::string> fits = JobArgs(m_shop, {"box", "RIGHT", "1", 12});
    fits.insert(fits.end(), {"--setting", "1", "-o", (m_shop / "fits.tap").string()});
    const CliRun one = Cli(fits);
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.err.find("This stringer fits the table"), std::string::npos) << one.err;
    EXPECT_FALSE(fs::exists(m_shop / "fits.tap"));

    std::vector<std::string> tooLong = JobArgs(m_shop, {"box", "RIGHT", "1", 29});
    tooLong.insert(tooLong.end(), {"--setting", "2", "-o", (m_shop / "long.tap").string()});
    const CliRun refused = Cli(tooLong);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("This stringer needs 361.834 in of board, more than two settings of this table cut"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(m_shop / "long.tap"));

    // Dowels 8 in across the board stand where the notches of a 28-rise open stringer's
    // setting 2 pass (its slide of 176 in brings the cuts from Y 11 of the table on; the
    // notch corners lie at X 5.4 to 11.4): refused. A 16-rise stringer's setting 2 cuts
    // from Y 162 on, far from them.
    m_shop.write("shop.ini", "DOWELS=X8.000 A3.000 B15.000 D0.500\r\n");
    std::vector<std::string> nearDowel = JobArgs(m_shop, {"open", "RIGHT", "1", 28});
    nearDowel.insert(nearDowel.end(), {"--settings"});
    const CliRun hit = Cli(nearDowel);
    EXPECT_EQ(hit.status, 1);
    EXPECT_NE(hit.err.find("Setting 2 would cut within "), std::string::npos) << hit.err;
    EXPECT_NE(hit.err.find(" in of the dowel at Y 15.000: set the dowels elsewhere (shop.ini DOWELS)."),
              std::string::npos)
        << hit.err;
    // 24 rises of open stringer need 312.148 in of board: 122.148 in of it past the
    // table's far end in setting 1 (312.148 - 190), more than a shop supporting 100.
    m_shop.write("shop.ini", std::string(kDowelsInWaste) + "OVERHANG=100\r\n");
    std::vector<std::string> overhanging = JobArgs(m_shop, {"open", "RIGHT", "1", 24});
    overhanging.insert(overhanging.end(), {"--settings"});
    const CliRun over = Cli(overhanging);
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.out.find("This stringer needs 312.148 in of board; the table holds 190.000 in above the fixture."),
              std::string::npos)
        << over.out;
    EXPECT_NE(over.err.find("in two settings 122.148 in of it stand past the table's end, more than the 100.000 in "
                            "the shop supports (shop.ini OVERHANG)."),
              std::string::npos)
        << over.err;
    m_shop.write("shop.ini", "DOWELS=X8.000 A3.000 B15.000 D0.500\r\n");
    std::vector<std::string> farFromDowel = JobArgs(m_shop, {"open", "RIGHT", "1", 16});
    farFromDowel.insert(farFromDowel.end(), {"--settings"});
    EXPECT_EQ(Cli(farFromDowel).status, 0);

    const CliRun bad = Cli({"--dir", m_shop.path().string(), "open", "--setting", "3"});
    EXPECT_EQ(bad.status, 2);
    std::vector<std::string> drawn = JobArgs(m_shop, {"open", "RIGHT", "1", 16});
    drawn.insert(drawn.end(), {"--setting", "1", "--preview", (m_shop / "p.svg").string()});
    EXPECT_EQ(Cli(drawn).status, 2);
    EXPECT_FALSE(fs::exists(m_shop / "p.svg"));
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

// Random long jobs of every kind: whenever a plan is made, both settings check clean and
// together cut exactly what one setting would on a table long enough.
TEST_F(TwoSettings, RandomLongJobsOfEveryKind)
{
    std::mt19937 random(30);
    std::uniform_int_distribution<int> rises(16, 28);
    std::uniform_real_distribution<double> rise(6.5, 7.75);
    std::uniform_real_distribution<double> run(9.0, 11.5);
    const char* types[][2] = {{"RIGHT", "1"}, {"LEFT", "0"}, {"BOTH", "2"}};
    int planned = 0;
    for (const char* kind : {"box", "open", "miterrise", "openrise"}) {
        for (int n = 0; n < 24; ++n) {
            const auto& type = types[n % 3];
            const Job job{kind, type[0], type[1], rises(random), std::round(rise(random) * 8.0) / 8.0,
                          std::round(run(random) * 8.0) / 8.0};
            std::vector<std::string> args = JobArgs(m_shop, job);
            args.insert(args.end(), {"--force", "-o", (m_shop / "full.tap").string()});
            const CliRun generated = Cli(args);
            ASSERT_EQ(generated.status, 0) << Name(job) << generated.err;
            const std::string full = m_shop.read("full.tap");
            const PageSettings settings = PlanPageSettings(m_session, full, boardOf(generated));
            if (!settings.plan.needed)
                continue;
            if (std::strcmp(kind, "box") == 0 || std::strcmp(kind, "openrise") == 0) {
                // The board's whole width is stringer: no hole is ever drilled into it.
                EXPECT_FALSE(settings.plan.ok()) << Name(job);
                continue;
            }
            if (!settings.plan.refusal.empty())
                continue;
            ++planned;
            EXPECT_TRUE(settings.ok()) << Name(job) << settings.refusal;
            ExpectTwoSettingsOf(m_session, full, settings.plan.programs[0], settings.plan.programs[1], Name(job));
            // The board slid 1/16 in too far: setting 2's cuts land off the one-setting board's.
            TwoSettingsPlan tooFar = settings.plan;
            tooFar.slide += 0.0625;
            EXPECT_FALSE(SameCutsAsOneSetting(full, tooFar, kClearance)) << Name(job);
        }
    }
    // Most of the open and miter rise jobs are ones two settings cut (a few of the
    // longest are refused).
    EXPECT_GT(planned, 30);
}

// A dowel hole goes through the board: it is drilled only where the program's through
// cuts prove it waste, the slide chosen to put both holes there, else the plan is refused.
TEST_F(TwoSettings, DowelHolesOnlyInTheWaste)
{
    const std::string wasteMessage = "set DOWELS X in shop.ini to a place in the waste";
    struct Case {
        const char* dowels;  // shop.ini's DOWELS line
        Job job;
        const char* refusal; // the start of the message; null: planned
    };
    const Case cases[] = {
        // At the fence every kind's hole is in the stringer's back.
        {"DOWELS=X0.750 A3.000 B15.000 D0.500", {"open", "RIGHT", "1", 16},
         "A dowel hole at table X 46.750, Y 25.000 (X0.750 across the board) would lie in the finished stringer "
         "or within 0.250 in of it, and no slide from 21.128 to 177.000 in brings both holes into the waste: "},
        {"DOWELS=X0.750 A3.000 B15.000 D0.500", {"miterrise", "RIGHT", "1", 16}, "A dowel hole at table X 46.750"},
        // Box and open rise stringers are the board's whole width: refused wherever the dowels stand.
        {"DOWELS=X10.000 A3.000 B15.000 D0.500", {"box", "RIGHT", "1", 16},
         "A dowel hole at table X 56.750, Y 11.000 (X10.000 across the board) would lie in the finished "
         "stringer"},
        {"DOWELS=X5.000 A3.000 B15.000 D0.500", {"box", "LEFT", "0", 18}, "A dowel hole at table X "},
        {"DOWELS=X10.000 A3.000 B15.000 D0.500", {"openrise", "RIGHT", "1", 16}, "A dowel hole at table X 56.750"},
        // Beyond the noses (11.4 in): off the stringer's reach, not provably on the board.
        {"DOWELS=X11.300 A3.000 B15.000 D0.500", {"open", "RIGHT", "1", 16}, "A dowel hole at table X 57.300"},
        // In the waste triangles beyond the steps.
        {"DOWELS=X10.000 A3.000 B15.000 D0.500", {"open", "RIGHT", "1", 16}, nullptr},
        {"DOWELS=X10.000 A3.000 B15.000 D0.500", {"miterrise", "RIGHT", "1", 16}, nullptr},
    };
    for (const Case& c : cases) {
        m_shop.write("shop.ini", std::string(c.dowels) + "\r\n");
        std::vector<std::string> args = JobArgs(m_shop, c.job);
        args.insert(args.end(), {"--setting", "1", "-o", (m_shop / "s1.tap").string()});
        fs::remove(m_shop / "s1.tap");
        const CliRun run = Cli(args);
        const std::string name = Name(c.job) + " " + c.dowels;
        if (c.refusal) {
            EXPECT_EQ(run.status, 1) << name;
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << name << "\n" << run.err;
            EXPECT_NE(run.err.find(wasteMessage), std::string::npos) << name << "\n" << run.err;
            EXPECT_FALSE(fs::exists(m_shop / "s1.tap")) << name;
        } else {
            EXPECT_EQ(run.status, 0) << name << run.err;
            const std::string one = m_shop.read("s1.tap");
            EXPECT_NE(one.find("G0 X10.000 Y23.000 ", one.find("[Dowel Holes]")), std::string::npos) << name;
        }
    }
}

// A refused plan names a place across the board that is in the waste; with the dowels
// there, the plan is made, with the slide the refusal named.
TEST_F(TwoSettings, TheRefusalNamesAPlaceThatDoes)
{
    for (const char* kind : {"open", "miterrise"}) {
        m_shop.write("shop.ini", "DOWELS=X0.750 A3.000 B15.000 D0.500\r\n");
        std::vector<std::string> args = JobArgs(m_shop, {kind, "RIGHT", "1", 16});
        args.push_back("--settings");
        const CliRun refused = Cli(args);
        ASSERT_EQ(refused.status, 1) << kind;
        const size_t at = refused.err.find("set DOWELS X in shop.ini to a place in the waste (X");
        ASSERT_NE(at, std::string::npos) << refused.err;
        const double x = std::atof(refused.err.c_str() + refused.err.find("(X", at) + 2);
        const size_t slideAt = refused.err.find("with a slide of ", at);
        ASSERT_NE(slideAt, std::string::npos) << refused.err;
        const double slide = std::atof(refused.err.c_str() + slideAt + 16);
        EXPECT_GT(x, 5.5) << kind; // beyond the steps' throats at 5.4
        m_shop.write("shop.ini", cformat("DOWELS=X%.3f A3.000 B15.000 D0.500\r\n", x));
        const CliRun planned = Cli(args);
        EXPECT_EQ(planned.status, 0) << kind << planned.err;
        EXPECT_NE(planned.out.find(cformat("Slide the board %.3f in", slide)), std::string::npos) << planned.out;
    }
    // A box stringer has no such place.
    m_shop.write("shop.ini", "DOWELS=X0.750 A3.000 B15.000 D0.500\r\n");
    std::vector<std::string> box = JobArgs(m_shop, {"box", "RIGHT", "1", 16});
    box.push_back("--settings");
    const CliRun refused = Cli(box);
    EXPECT_NE(refused.err.find("set DOWELS X in shop.ini to a place in the waste.\n"), std::string::npos) << refused.err;
}

// The 16-rise open stringer's holes, by hand: its steps (rise 7.375, run 10.25) repeat
// every 12.627 in along Y; in the program's words the riser from the throat
// (5.410, 26.547) to the nose (11.396, 30.854) and the tread from the nose
// (11.396, 18.227) down to that throat, table Y 2 more (the fixture's stop). At X 10 the
// tread passes table Y 22.167 and the riser 31.850, and the waste between them holds
// Y 25 (the hole over the dowel at 3 after the slide of 22) more than the hole's radius
// from either line; likewise Y 37 one step on (34.794 to 44.477).
TEST_F(TwoSettings, OpenStringerHolesOutsideItsOutline)
{
    const std::string full = fullProgram({"open", "RIGHT", "1", 16});
    const std::vector<std::array<double, 2>> outline = StringerOutline(full, kClearance, 0, 1.0);
    ASSERT_GE(outline.size(), 16u * 4u);
    const double fence = 46.0; // the fixture's X offset: table X of the board's fixture edge
    // Hand-computed points: the holes, and points of the stringer's back and of a step.
    struct Point {
        double x, y;
        bool waste;
    };
    const Point points[] = {
        {fence + 10.0, 25.0, true},  {fence + 10.0, 37.0, true},
        {fence + 0.75, 25.0, false}, {fence + 4.0, 100.0, false},
        {fence + 10.0, 22.167, false}, // on the tread line
        {fence + 10.0, 31.6, false},   // 0.25 from the riser line along Y: 0.203 across it, nearer than the radius
        {fence + 10.0, 31.5, true},    // 0.35 along Y: 0.284 across it
    };
    for (const Point& p : points)
        EXPECT_EQ(InWaste(outline, p.x, p.y, 0.25, fence, 1.0), p.waste) << p.x << " " << p.y;
    PageSettings settings = PlanPageSettings(m_session, full, 211.128);
    ASSERT_TRUE(settings.ok()) << settings.refusal;
    EXPECT_DOUBLE_EQ(settings.plan.slide, 22.0);
}

// A simulated stringer's waste: off its rings (even-odd: a ring inside a ring is waste
// again) by the hole's radius, and on its board by as much.
TEST(TwoSettingsWaste, OffTheSimulatedStringerAndOnItsBoard)
{
    TwoSettingsShop::Simulated stringer;
    stringer.minX = 0.0;
    stringer.minY = 0.0;
    stringer.maxX = 12.0;
    stringer.maxY = 100.0;
    stringer.rings = {{{0.0, 10.0}, {6.0, 10.0}, {6.0, 90.0}, {0.0, 90.0}},    // the stringer
                      {{2.0, 40.0}, {2.0, 50.0}, {4.0, 50.0}, {4.0, 40.0}}};   // a hole through it
    struct Case {
        double x, y;
        bool waste;
    } cases[] = {
        {9.0, 50.0, true},   // beside the stringer
        {6.2, 50.0, false},  // 0.2 from its edge: nearer than the radius
        {6.25, 50.0, true},  // the radius from it
        {3.0, 45.0, true},   // in the hole through it
        {3.0, 30.0, false},  // in the stringer
        {11.9, 50.0, false}, // 0.1 from the board's edge
        {3.0, 5.0, true},    // below its foot, on the board
        {3.0, -1.0, false},  // off the board
    };
    for (const Case& c : cases)
        EXPECT_EQ(InWaste(stringer, c.x, c.y, 0.25), c.waste) << c.x << " " << c.y;
    stringer.rings.clear(); // nothing known: no waste
    EXPECT_FALSE(InWaste(stringer, 9.0, 50.0, 0.25));
}

} // namespace
} // namespace torvelix
