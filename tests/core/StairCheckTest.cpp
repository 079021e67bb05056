// The code profiles' limits at their boundaries, each on a stair that just meets it and
// one that just misses it, and the calculator against stairs worked out by hand.

#include "stair/ProfileFile.h"
#include "stair/StairCalculator.h"
#include "stair/StairCheck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvelix {
namespace {

constexpr double kMm = 1.0 / 25.4; // one millimetre in inches

const CodeProfile& profile(const char* name)
{
    static const ProfileTable table = BuiltInProfiles();
    const CodeProfile* found = FindProfile(table, name);
    if (!found)
        throw std::runtime_error(std::string("no built-in profile ") + name);
    return *found;
}

struct BoundaryCase {
    const char* profile;
    int rises;
    double rise;
    double run;
    const char* message; // "" when the stair meets the profile
};

// Each limit met exactly, then missed by the least a shop would type.
const BoundaryCase kBoundaries[] = {
    {"irc", 12, 7.75, 10.0, ""},
    {"irc", 12, 7.751, 10.0, "Riser 7.751 in exceeds 7.750 in (IRC R311.7.5.1)"},
    {"irc", 12, 7.0, 9.999, "Tread 9.999 in is under 10.000 in (IRC R311.7.5.2)"},
    {"irc", 20, 7.55, 10.0, ""}, // 151 in in one flight
    {"irc", 20, 7.5501, 10.0, "Total rise of the flight 151.002 in exceeds 151.000 in (IRC R311.7.3)"},
    {"ibc", 12, 7.0, 11.0, ""},
    {"ibc", 12, 7.001, 11.0, "Riser 7.001 in exceeds 7.000 in (IBC 1011.5.2)"},
    {"ibc", 30, 4.0, 11.0, ""},
    {"ibc", 30, 3.999, 11.0, "Riser 3.999 in is under 4.000 in (IBC 1011.5.2)"},
    {"ibc", 12, 7.0, 10.999, "Tread 10.999 in is under 11.000 in (IBC 1011.5.2)"},
    {"ibc", 21, 6.857, 11.0, ""}, // 143.997 in in one flight
    {"ibc", 21, 6.858, 11.0, "Total rise of the flight 144.018 in exceeds 144.000 in (IBC 1011.8)"},
    {"ada", 12, 7.0, 11.0, ""},
    {"ada", 12, 7.001, 11.0, "Riser 7.001 in exceeds 7.000 in (ADA 504.2)"},
    {"ada", 30, 3.999, 11.0, "Riser 3.999 in is under 4.000 in (ADA 504.2)"},
    {"ada", 12, 7.0, 10.999, "Tread 10.999 in is under 11.000 in (ADA 504.2)"},
    // Approved Document K in millimetres: the job's inches are converted before comparing.
    {"uk-private", 12, 220 * kMm, 300 * kMm, "2R+T 29.134 in (740.0 mm) exceeds 700.0 mm (AD K section 1)"},
    {"uk-private", 12, 220 * kMm, 244.4 * kMm, ""}, // 2R+G 684.4, pitch 41.99
    {"uk-private", 12, 220.1 * kMm, 250 * kMm, "Riser 8.665 in (220.1 mm) exceeds 220.0 mm (AD K Table 1.1)"},
    {"uk-private", 12, 150 * kMm, 300 * kMm, ""},
    {"uk-private", 12, 149.9 * kMm, 300 * kMm, "Riser 5.902 in (149.9 mm) is under 150.0 mm (AD K Table 1.1)"},
    {"uk-private", 12, 165 * kMm, 220 * kMm, ""},
    {"uk-private", 12, 170 * kMm, 219.9 * kMm, "Tread 8.657 in (219.9 mm) is under 220.0 mm (AD K Table 1.1)"},
    {"uk-private", 12, 150 * kMm, 300.1 * kMm, "Tread 11.815 in (300.1 mm) exceeds 300.0 mm (AD K Table 1.1)"},
    {"uk-private", 12, 200 * kMm, 300 * kMm, ""}, // 2R+G 700 exactly
    {"uk-private", 12, 200.05 * kMm, 300 * kMm, "2R+T 27.563 in (700.1 mm) exceeds 700.0 mm (AD K section 1)"},
    {"uk-private", 12, 220 * kMm, 244.2 * kMm, "Pitch 42.02 deg exceeds 42.00 deg (AD K section 1)"},
    {"none", 3, 12.0, 3.0, ""},
};

TEST(StairCheck, EachProfileAtItsBoundaries)
{
    for (const BoundaryCase& c : kBoundaries) {
        const std::string expected = c.message;
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.rise) + " / " + std::to_string(c.run));
        StairFacts facts;
        facts.figures = ComputeStairFigures(c.rises, c.rise, c.run);
        const StairVerdict verdict = CheckStair(profile(c.profile), facts);
        if (expected.empty()) {
            EXPECT_TRUE(verdict.passes()) << verdict.findings.front().message;
        } else {
            ASSERT_EQ(verdict.findings.size(), 1u);
            EXPECT_EQ(verdict.findings.front().message, expected);
        }
    }
}

// The variation rule is about a flight's steps against each other: a stringer's uniform
// rises meet it under every profile, ADA's "uniform" included; a flight whose steps
// differ by more than 3/8 in does not.
TEST(StairCheck, VariationOnlyAcrossAFlight)
{
    StairFacts uniform;
    uniform.figures = ComputeStairFigures(15, 7.0, 11.0);
    for (const char* name : {"irc", "ibc", "ada"})
        EXPECT_TRUE(CheckStair(profile(name), uniform).passes()) << name;

    struct {
        double rises, treads;
        const char* message;
    } cases[] = {
        {0.375, 0.0, ""},
        {0.376, 0.0, "Riser variation 0.376 in exceeds 0.375 in (IRC R311.7.5.1)"},
        {0.0, 0.5, "Tread variation 0.500 in exceeds 0.375 in (IRC R311.7.5.1)"},
    };
    for (const auto& c : cases) {
        StairFacts flight = uniform;
        flight.riseVariation = c.rises;
        flight.treadVariation = c.treads;
        const StairVerdict verdict = CheckStair(profile("irc"), flight);
        if (*c.message == '\0')
            EXPECT_TRUE(verdict.passes());
        else
            EXPECT_EQ(VerdictLine(profile("irc"), verdict), c.message);
    }
}

TEST(StairCheck, NosingWhereTreadsAreShallow)
{
    struct {
        double run, nosing;
        bool passes;
    } cases[] = {
        {10.0, 0.75, true}, {10.0, 0.749, false}, {10.0, 1.25, true},
        {10.0, 1.251, false}, {11.0, 0.0, true}, // from 11 in no nosing is required
    };
    for (const auto& c : cases) {
        StairFacts facts;
        facts.figures = ComputeStairFigures(12, 7.5, c.run);
        facts.nosing = c.nosing;
        EXPECT_EQ(CheckStair(profile("irc"), facts).passes(), c.passes) << c.run << " " << c.nosing;
    }
}

TEST(StairCheck, OpenRisers)
{
    StairFacts open;
    open.figures = ComputeStairFigures(14, 7.0, 11.0); // 98 in
    open.openRisers = true;
    EXPECT_EQ(VerdictLine(profile("ada"), CheckStair(profile("ada"), open)),
              "Open risers are not permitted (ADA 504.3)");
    EXPECT_FALSE(CheckStair(profile("ibc"), open).passes());

    // IRC permits them where a 4 in sphere cannot pass, once the flight rises above 30 in.
    open.riserOpening = 3.999;
    EXPECT_TRUE(CheckStair(profile("irc"), open).passes());
    open.riserOpening = 4.0;
    EXPECT_EQ(VerdictLine(profile("irc"), CheckStair(profile("irc"), open)),
              "Riser opening 4.000 in lets a 4.000 in sphere through (IRC R311.7.5.1)");
    StairFacts low = open;
    low.figures = ComputeStairFigures(4, 7.5, 11.0); // 30 in: the sphere rule does not apply
    EXPECT_TRUE(CheckStair(profile("irc"), low).passes());
    // UK: 100 mm, at any height.
    low.riserOpening = 100.0 * kMm;
    low.figures = ComputeStairFigures(4, 190 * kMm, 250 * kMm);
    EXPECT_FALSE(CheckStair(profile("uk-private"), low).passes());
    low.riserOpening = 99.9 * kMm;
    EXPECT_TRUE(CheckStair(profile("uk-private"), low).passes());
    // A stair with closed risers is not asked.
    open.openRisers = false;
    EXPECT_TRUE(CheckStair(profile("ada"), open).passes());
}

TEST(StairCheck, VerdictLines)
{
    StairFacts facts;
    facts.figures = ComputeStairFigures(12, 8.25, 9.0);
    EXPECT_EQ(VerdictLine(profile("irc"), CheckStair(profile("irc"), facts)),
              "Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1) (+1 more)");
    facts.figures = ComputeStairFigures(14, 7.5, 10.0);
    EXPECT_EQ(VerdictLine(profile("irc"), CheckStair(profile("irc"), facts)), "Meets US residential");
    EXPECT_EQ(VerdictLine(profile("none"), CheckStair(profile("none"), facts)), "No code profile");
    // The comfort rule: 2R+T from 24 to 25.5 in.
    EXPECT_TRUE(CheckStair(profile("comfort"), facts).passes()); // 25.0
    facts.figures = ComputeStairFigures(14, 7.5, 10.501);
    EXPECT_EQ(VerdictLine(profile("comfort"), CheckStair(profile("comfort"), facts)),
              "2R+T 25.501 in exceeds 25.500 in (comfort rule)");
}

// ---------------------------------------------------------------------------------------
// The calculator

TEST(StairCalculator, FloorHeightOf105InchesUnderIrc)
{
    // 105 / 7.75 = 13.5, so 14 rises of 7.5 in; a 10 in tread keeps 2R+T at 25 in;
    // 13 treads make 130 in of run along a 36.87 deg pitch, 167.108 in of stringer.
    StairRequest request;
    request.totalRise = 105.0;
    const StairSolution solution = SolveStair(request, profile("irc"));
    ASSERT_TRUE(solution.problem.empty());
    ASSERT_FALSE(solution.candidates.empty());
    const StairCandidate& best = solution.candidates.front();
    EXPECT_EQ(best.rank, 1);
    EXPECT_EQ(best.figures.rises, 14);
    EXPECT_EQ(best.figures.treads, 13);
    EXPECT_DOUBLE_EQ(best.figures.rise, 7.5);
    EXPECT_DOUBLE_EQ(best.figures.run, 10.0);
    EXPECT_DOUBLE_EQ(best.figures.totalRun, 130.0);
    EXPECT_NEAR(best.figures.pitchDegrees, 36.8699, 1e-4);
    EXPECT_NEAR(best.figures.pitchLength, 167.1077, 1e-4);
    EXPECT_DOUBLE_EQ(best.figures.twoRPlusT, 25.0);

    // 13 rises would be 8.077 in: shown, with the reason, after every passing stair.
    bool passingDone = false;
    bool sawThirteen = false;
    for (const StairCandidate& candidate : solution.candidates) {
        if (candidate.rank == 0)
            passingDone = true;
        else
            EXPECT_FALSE(passingDone) << "a passing stair after a failing one";
        EXPECT_EQ(candidate.rank != 0, candidate.verdict.passes());
        if (candidate.figures.rises == 13) {
            sawThirteen = true;
            ASSERT_FALSE(candidate.verdict.passes());
            EXPECT_EQ(candidate.verdict.findings.front().message, "Riser 8.077 in exceeds 7.750 in (IRC R311.7.5.1)");
        }
    }
    EXPECT_TRUE(sawThirteen);
}

struct SolveCase {
    const char* name;
    const char* profile;
    StairRequest request;
    int bestRises;   // 0: no stair passes
    double bestRun;
};

TEST(StairCalculator, HandWorkedStairs)
{
    const SolveCase cases[] = {
        // A wished-for 7 in rise: 15 rises of 7 in, tread 24.75 - 14 = 10.75 in.
        {"target rise", "irc", {105.0, {}, {}, 7.0, {}}, 15, 10.75},
        // A fixed count: 16 rises of 6.5625 in, 11.625 in treads.
        {"fixed rises", "irc", {105.0, {}, 16, {}, {}}, 16, 11.625},
        // 140 in of run: where the rises are 7 in or less, there are 14 treads or more of
        // 10 in or less, and IBC wants 11 in: nothing passes.
        {"run too short for IBC", "ibc", {105.0, 140.0, {}, {}, {}}, 0, 0},
        // 154 in over 14 treads = 11 in: 15 rises of 7 in meet IBC.
        {"run fixed", "ibc", {105.0, 154.0, {}, {}, {}}, 15, 11.0},
        // A tread of 9.5 in fails IRC whatever the rise.
        {"tread too shallow", "irc", {105.0, {}, {}, {}, 9.5}, 0, 0},
        // 2600 mm floor to floor under AD K: 14 rises of 185.7 mm (the nearest to 7.5 in among
        // the comfortable ones), going 625 - 371.4 = 253.6 mm, 10 in on the tape.
        {"metric", "uk-private", {2600 * kMm, {}, {}, {}, {}}, 14, 10.0},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StairSolution solution = SolveStair(c.request, profile(c.profile));
        ASSERT_TRUE(solution.problem.empty()) << solution.problem;
        ASSERT_FALSE(solution.candidates.empty());
        const StairCandidate& best = solution.candidates.front();
        if (c.bestRises == 0) {
            EXPECT_EQ(best.rank, 0);
            continue;
        }
        EXPECT_EQ(best.rank, 1);
        EXPECT_EQ(best.figures.rises, c.bestRises);
        EXPECT_NEAR(best.figures.run, c.bestRun, 1e-9);
        EXPECT_NEAR(best.figures.totalRise, c.request.totalRise, 1e-9);
    }
}

TEST(StairCalculator, RefusesRequestsThatAreNoStair)
{
    const struct {
        StairRequest request;
        const char* problem;
    } cases[] = {
        {{0.0, {}, {}, {}, {}}, "Total rise must be more than 0 in and at most 1200 in."},
        {{NAN, {}, {}, {}, {}}, "Total rise must be more than 0 in and at most 1200 in."},
        {{1e9, {}, {}, {}, {}}, "Total rise must be more than 0 in and at most 1200 in."},
        {{105.0, -1.0, {}, {}, {}}, "Total run must be more than 0 in and at most 2400 in."},
        {{105.0, {}, 1, {}, {}}, "Number of rises must be 2 to 200."},
        {{105.0, {}, {}, 0.0, {}}, "Rise must be more than 0 in and at most 48 in."},
        {{105.0, {}, {}, {}, INFINITY}, "Tread must be more than 0 in and at most 48 in."},
    };
    for (const auto& c : cases) {
        const StairSolution solution = SolveStair(c.request, profile("irc"));
        EXPECT_EQ(solution.problem, c.problem);
        EXPECT_TRUE(solution.candidates.empty());
    }
}

} // namespace
} // namespace torvelix
