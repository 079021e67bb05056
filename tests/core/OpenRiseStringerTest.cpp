#include "shared/PageSession.h"
#include "gcode/ProgramFraming.h"
#include "settings/SettingsLifecycle.h"
#include "stringers/openrise/OpenRiseStringer.h"
#include "support/JobArgs.h"
#include "support/ProgramParse.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::ParsedMove;
using test::TempDir;

// ---------------------------------------------------------------------- golden programs
// Each folder under tests/golden/openrise holds a shop (setup.ini, stringer.ini), the job
// as the command line's options (args) and the program it must give (expected.tap).

StairJob JobOf(const std::string& args) { return test::ParseJobArgs("openrise", args).job; }

class OpenRiseGolden : public ::testing::TestWithParam<fs::path> {};

TEST_P(OpenRiseGolden, ProgramMatchesByteForByte)
{
    const fs::path dir = GetParam();
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir).ok);
    TempDir out;
    session.recorder.setFile(out / "sdraw.tmp");
    const StairJob job = JobOf(TempDir::ReadWhole(dir / "args"));

    ASSERT_TRUE(GenerateOpenRiseStringer(session, job, {.file = out / "stringer.tap", .pageRun = true})); // as the page runs it
    const std::string program = out.read("stringer.tap");

    if (std::getenv("TORVELIX_UPDATE_GOLDEN")) {
        std::ofstream(dir / "expected.tap", std::ios::binary) << program;
        GTEST_SKIP() << "golden written: read it against the stringer's description";
    }
    EXPECT_EQ(program, TempDir::ReadWhole(dir / "expected.tap")) << dir;
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenRiseGolden, ::testing::ValuesIn(test::GoldenCases("openrise")),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return info.param.filename().string();
                         });

// ------------------------------------------------------------ what a program must mean

void FillShop(PageSession& session, const TempDir& dir)
{
    SetDefaultSettings(session, dir.path());
    session.recorder.setFile(dir / "sdraw.tmp");
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.0f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.materials.push_back(
        {"5/4", 11.25f, 1.0f, 0.625f, 0.02f, 300, 150, 250, 180, 80, 1, 1, 1, 2, 0});
    session.stringer.fixtures.push_back({"LEFT", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 1});
    session.stringer.fixtures.push_back({"RIGHT", 46.0f, 58.0f, 2.0f, 0.0f, 0.0f, 0, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.clearance = 2.0f;
    session.stringer.bits.drillDepth = -0.1f;
    Bits& bits = session.stringer.bits;
    bits.openRiseStepRadius = 0.25f;
    bits.openRiseStepTool = 3;
    bits.openRiseCutoffRadius = 0.1875f;
    bits.openRiseCutoffTool = 2;
    OpenRiseRemembered& config = session.stringer.openRisePage;
    config.treadThickness = 1.5f;
    config.noseLength = 1.25f;
    config.offset = 0.5f;
    config.drillSwitch = 0;
}

std::string Generate(PageSession& session, const StairJob& job, const TempDir& dir)
{
    EXPECT_TRUE(GenerateOpenRiseStringer(session, job, {.file = dir / "p.tap"}));
    return dir.read("p.tap");
}

// A point of the program in table terms: across the board (the X or U word) and along it.
struct Point {
    double a = 0.0;
    double y = 0.0;
};
Point operator-(Point p, Point q) { return {p.a - q.a, p.y - q.y}; }
Point operator+(Point p, Point q) { return {p.a + q.a, p.y + q.y}; }
Point operator*(double s, Point p) { return {s * p.a, s * p.y}; }
double Length(Point p) { return std::hypot(p.a, p.y); }
double Dot(Point p, Point q) { return p.a * q.a + p.y * q.y; }
Point At(const ParsedMove& m) { return {*m.across(), *m.y}; }

// The program read back by sections: the outline of every housing (its last four corner
// moves), the holes of the first board, and the cut-off moves.
struct ReadBack {
    std::vector<std::vector<Point>> housings;
    std::vector<Point> holes;       // the first board's, in drilling order
    std::vector<Point> secondHoles; // a pair's second board
    std::vector<Point> topCut;      // rapid to the start, then each feed, of the first pass
    std::vector<Point> bottomCut;
    std::vector<double> topPlunges;
    std::vector<double> bottomPlunges;
    double largestY = -1e9;
};

ReadBack Read(const std::string& program)
{
    ReadBack back;
    std::istringstream in(program);
    std::string line;
    std::string section;
    bool secondBoard = false;
    std::optional<Point> pendingHole;
    std::vector<Point>* cut = nullptr;
    std::vector<double>* plunges = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("[", 0) == 0) {
            section = line;
            cut = section == "[Top Cutoff]" ? &back.topCut : section == "[Bottom Cutoff]" ? &back.bottomCut : nullptr;
            plunges = section == "[Top Cutoff]" ? &back.topPlunges
                : section == "[Bottom Cutoff]"  ? &back.bottomPlunges
                                                : nullptr;
            if (section == "[Step]")
                back.housings.emplace_back();
            continue;
        }
        if (line.rfind("G92.1 X", 0) == 0 && section == "[Drills]") {
            secondBoard = !secondBoard;
            continue;
        }
        if (line.rfind("M65", 0) == 0 && pendingHole) {
            (secondBoard ? back.secondHoles : back.holes).push_back(*pendingHole);
            continue;
        }
        const std::vector<ParsedMove> parsed = test::ParseMoves(line + "\n");
        if (parsed.empty())
            continue;
        const ParsedMove& m = parsed[0];
        pendingHole.reset();
        if (m.y)
            back.largestY = std::max(back.largestY, *m.y);
        if (m.y && m.rapid && section == "[Drills]")
            pendingHole = At(m);
        if (m.y && section == "[Step]")
            back.housings.back().push_back(At(m));
        if (cut && m.y && (m.rapid ? cut->empty() : (!plunges->empty() && plunges->size() == 1)))
            cut->push_back(At(m));
        // The W head alone writes its depth as W.
        if (plunges && !m.rapid && (m.z || m.w) && !m.y)
            plunges->push_back(m.z ? *m.z : *m.w);
    }
    for (std::vector<Point>& housing : back.housings)
        housing.erase(housing.begin(), housing.end() - 4); // the outline's four corners
    return back;
}

struct SanityCase {
    const char* args;
};

void PrintTo(const SanityCase& c, std::ostream* os) { *os << c.args; }

class OpenRiseSanity : public ::testing::TestWithParam<SanityCase> {};

// The housings are rectangles of the tread's size on the board's centre line, one pitch
// apart; the landing housing sits a rise (and the top allowance) above the last tread;
// the holes lie on each housing's centre line 2 inside its faces; the plumb cuts are
// square to the floor line and the square top cut runs straight across the board.
TEST_P(OpenRiseSanity, GeometryOfTheWrittenProgram)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    const StairJob job = JobOf(GetParam().args);
    const ReadBack back = Read(Generate(session, job, dir));
    const Material& material = session.stringer.materials[static_cast<size_t>(job.material)];
    const OpenRiseRemembered& config = session.stringer.openRisePage;
    const double r = session.stringer.bits.openRiseCutoffRadius;
    const double width = material.width;
    const double pitch = std::hypot(job.riseHeight, job.run);
    const double theta = std::atan2(job.riseHeight, job.run);
    const bool landing = job.lander == kLanderYes || job.rises == 1;
    const size_t treads = static_cast<size_t>(job.rises - 1);

    ASSERT_EQ(back.housings.size(), treads + (landing ? 1 : 0));
    for (size_t k = 0; k < back.housings.size(); ++k) {
        const std::vector<Point>& c = back.housings[k]; // back-lower, back-upper, front-upper, front-lower
        const bool isLanding = k == treads;
        const double length = isLanding ? config.noseLength - r : job.run + config.noseLength - 2 * r;
        EXPECT_NEAR(Length(c[3] - c[0]), length, 2e-3) << "housing " << k;
        EXPECT_NEAR(Length(c[1] - c[0]), config.treadThickness - 2 * r, 2e-3) << "housing " << k;
        EXPECT_NEAR(Dot(c[3] - c[0], c[1] - c[0]) / (Length(c[3] - c[0]) * Length(c[1] - c[0])), 0.0, 1e-3)
            << "housing " << k;
        EXPECT_NEAR(Length(c[2] - c[1]), length, 2e-3) << "housing " << k;
        if (!isLanding) {
            const Point centre = 0.25 * (c[0] + c[1] + c[2] + c[3]);
            EXPECT_NEAR(std::fabs(centre.a), width / 2, 2e-3) << "housing " << k;
        }
        if (k > 0) {
            // The front-lower corner moves one step (and the landing the top allowance
            // further up, square across and along the board).
            const Point move = c[3] - back.housings[k - 1][3];
            const double raise = isLanding ? job.topAllowance : 0.0;
            EXPECT_NEAR(move.y, pitch + raise * std::sin(theta), 2e-3) << "housing " << k;
            EXPECT_NEAR(std::fabs(move.a), raise * std::cos(theta), 2e-3) << "housing " << k;
        }
    }

    const bool drills = config.drillSwitch == 0 && material.drill == 0;
    const size_t holes = drills ? 2 * treads + (job.lander == kLanderYes ? 1 : 0) : 0;
    ASSERT_EQ(back.holes.size(), holes);
    EXPECT_EQ(back.secondHoles.size(), job.stringerType == kBoth ? holes : 0u);
    size_t hole = job.lander == kLanderYes && drills ? 1 : 0;
    for (size_t k = treads; k-- > 0 && drills; hole += 2) {
        const std::vector<Point>& c = back.housings[k];
        const Point ex = (1.0 / Length(c[3] - c[0])) * (c[3] - c[0]); // toward the front
        const Point ey = (1.0 / Length(c[1] - c[0])) * (c[1] - c[0]); // up the tread
        const double half = (config.treadThickness - 2 * r) / 2;
        const Point front = c[3] + half * ey + (r - 2.0) * ex;
        const Point back2 = c[0] + half * ey + (2.0 - r) * ex;
        EXPECT_NEAR(Length(back.holes[hole] - front), 0.0, 2e-3) << "step " << k + 1;
        EXPECT_NEAR(Length(back.holes[hole + 1] - back2), 0.0, 2e-3) << "step " << k + 1;
        if (job.stringerType == kBoth) { // mirrored onto the second board: the same along it
            EXPECT_NEAR(back.secondHoles[hole].y, back.holes[hole].y, 1e-3);
        }
    }

    // The cuts: top start, top end; bottom start, then its feeds.
    ASSERT_EQ(back.topCut.size(), 2u);
    const Point top = back.topCut[1] - back.topCut[0];
    if (job.topCut == kOpenRiseTopNone) {
        EXPECT_NEAR(top.y, 0.0, 2e-3);
        EXPECT_NEAR(std::fabs(top.a), width + 1.0, 2e-3);
    }
    if (job.bottomCut == kOpenRiseBottomReg) {
        ASSERT_EQ(back.bottomCut.size(), 3u);
        const Point floor = back.bottomCut[1] - back.bottomCut[0];
        const Point riser = back.bottomCut[2] - back.bottomCut[1];
        EXPECT_NEAR(Dot(floor, riser) / (Length(floor) * Length(riser)), 0.0, 2e-4);
        if (job.topCut == kOpenRiseTopReg) { // both plumb
            EXPECT_NEAR(std::fabs(Dot(riser, top)) / (Length(riser) * Length(top)), 1.0, 2e-5);
        }
    } else if (job.bottomCut == kOpenRiseBottomVert) {
        ASSERT_EQ(back.bottomCut.size(), 2u);
    } else {
        EXPECT_TRUE(back.bottomCut.empty());
    }

    // Passes down to the skin, both cut-offs alike.
    ASSERT_FALSE(back.topPlunges.empty());
    EXPECT_EQ(CFormat("%.3f", back.topPlunges.back()), CFormat("%.3f", material.skin));
    EXPECT_EQ(back.topPlunges.size(), static_cast<size_t>(material.cutoffPasses));
    if (job.bottomCut != kOpenRiseBottomNone) {
        EXPECT_EQ(back.bottomPlunges, back.topPlunges);
    }

    EXPECT_EQ(CFormat("%.3f", back.largestY), CFormat("%.3f", session.writer.maxY));
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, OpenRiseSanity,
    ::testing::Values(
        SanityCase{"--type BOTH --fixture 2 --rises 12 --rise 7.25 --run 10.5"},
        SanityCase{"--type LEFT --fixture 0 --rises 4 --rise 8 --run 9 --bottom-cut VERT --lander NO"},
        SanityCase{"--type RIGHT --fixture 1 --rises 14 --rise 6.5 --run 11.5 --top-cut NONE --top-extra 3 "
                   "--top-allowance 0.75"},
        SanityCase{"--type RIGHT --fixture 1 --material 1 --rises 9 --rise 7.75 --run 10 --bottom-cut NONE "
                   "--bottom-extra 2 --top-allowance 0.5"},
        SanityCase{"--type BOTH --fixture 2 --material 1 --rises 2 --rise 4 --run 14 --top-cut NONE"},
        SanityCase{"--type LEFT --fixture 0 --rises 1 --rise 7 --run 10 --lander NO"}));

// The housing's rows: none while the path is at most 1.8 radii high, one up to 3.6, then
// two, at a half and at a third and two thirds of the path's height.
TEST(OpenRiseStringer, ClearingRowsFollowTheHousingHeight)
{
    struct Case {
        float treadThickness; // r = 0.25: h = Tt - 0.5
        int rows;
    } cases[] = {{0.5f, 0}, {0.94f, 0}, {0.96f, 1}, {1.39f, 1}, {1.41f, 2}, {2.0f, 2}};
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        FillShop(session, dir);
        session.stringer.bits.openRiseCutoffRadius = 0.25f;
        session.stringer.openRisePage.treadThickness = c.treadThickness;
        const StairJob job = JobOf("--type RIGHT --fixture 1 --rises 2 --rise 7 --run 10 --lander NO");
        const std::vector<ParsedMove> moves = test::ParseMoves(Generate(session, job, dir));
        // The moves of the one housing: from its marker to the end.
        std::vector<ParsedMove> housing;
        for (const ParsedMove& m : moves)
            if (m.stepMarkersBefore == 1 && m.y)
                housing.push_back(m);
        ASSERT_EQ(housing.size(), 4u + 1u + 2u * static_cast<size_t>(c.rows)) << c.treadThickness;
        if (c.rows == 0)
            continue;
        // The rows' front ends lie at equal spacing above the outline's front-lower
        // corner, 0.1 short of its front line.
        const double h = c.treadThickness - 0.5;
        const Point lower = At(housing[housing.size() - 1]); // (xF, yB)
        const Point upper = At(housing[housing.size() - 2]); // (xF, yT)
        const Point up = (1.0 / Length(upper - lower)) * (upper - lower);
        const std::vector<std::pair<size_t, double>> rowEnds = c.rows == 1
            ? std::vector<std::pair<size_t, double>>{{1, h / 2}}
            : std::vector<std::pair<size_t, double>>{{0, 2 * h / 3}, {3, h / 3}};
        for (const auto& [index, height] : rowEnds) {
            const Point end = At(housing[index]) - lower;
            EXPECT_NEAR(Dot(end, up), height, 2e-3) << c.treadThickness;
            EXPECT_NEAR(Length(end - Dot(end, up) * up), 0.1, 2e-3) << c.treadThickness;
        }
    }
}

TEST(OpenRiseStringer, DrillsOnlyWhenTheSwitchAndTheMaterialAllowThem)
{
    struct Case {
        int drillSwitch;
        int materialDrill;
        bool drilled;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        FillShop(session, dir);
        session.stringer.openRisePage.drillSwitch = c.drillSwitch;
        session.stringer.materials[0].drill = c.materialDrill;
        const std::string program = Generate(session, JobOf("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10"), dir);
        EXPECT_EQ(program.find("[Drills]") != std::string::npos, c.drilled);
        EXPECT_EQ(program.find("M65") != std::string::npos, c.drilled);
        EXPECT_EQ(program.find("G55") != std::string::npos, c.drilled);
    }
}

TEST(OpenRiseStringer, PreviewWritesNothingAndGivesTheSameLength)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    const StairJob job = JobOf("--type BOTH --fixture 2 --rises 12 --rise 7.25 --run 10.5");
    Generate(session, job, dir);
    const float fileLength = session.writer.maxY;
    const auto before = fs::last_write_time(dir / "p.tap");

    GenerateOpenRiseStringer(session, job, {});
    EXPECT_EQ(session.writer.maxY, fileLength);
    EXPECT_EQ(fs::last_write_time(dir / "p.tap"), before);
    EXPECT_GT(session.recorder.count(), 0u);
}

std::vector<PreviewRecord> Records(PageSession& session)
{
    std::vector<PreviewRecord> records(session.recorder.count());
    session.recorder.setReposition();
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_TRUE(session.recorder.read(records[i], i));
    return records;
}

// Cut-off moves show in the cut-off pen when a tool of their own cuts them; the board
// lies under the moves: W wide from fixture X (left, and the first of a pair), W wide
// below fixture U (right, and the second of a pair), from the fixture's Y as long as
// the program reaches.
TEST(OpenRiseStringer, PreviewKindsAndBoardOutline)
{
    struct Case {
        const char* args;
        int cutoffTool;
        int cutoffKind;
        std::vector<std::pair<float, int>> boards; // left table X, outline kind
    } cases[] = {
        {"--type BOTH --fixture 2 --rises 4 --rise 7 --run 10", 2, kPreviewCutoff,
         {{46.0f, kPreviewOutlineSingle}, {14.0f - 11.25f, kPreviewOutlineSingle}}},
        {"--type LEFT --fixture 0 --rises 4 --rise 7 --run 10", 3, kPreviewFeed, {{2.0f, kPreviewOutline}}},
        {"--type RIGHT --fixture 1 --rises 4 --rise 7 --run 10", 2, kPreviewCutoff,
         {{58.0f - 11.25f, kPreviewOutline}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        FillShop(session, dir);
        session.stringer.bits.openRiseCutoffTool = c.cutoffTool;
        const StairJob job = JobOf(c.args);
        GenerateOpenRiseStringer(session, job, {});
        const std::vector<PreviewRecord> records = Records(session);
        ASSERT_GT(records.size(), 4u * c.boards.size());

        // The cut-off feeds come first (top cut-off), before any housing feed.
        int cutoffFeeds = 0;
        int otherKinds = 0;
        for (const PreviewRecord& record : records) {
            if (record.kind == kPreviewCutoff)
                ++cutoffFeeds;
            else if (record.kind != kPreviewRapid && record.kind != kPreviewFeed
                     && record.kind != c.boards[0].second)
                ++otherKinds;
        }
        EXPECT_EQ(otherKinds, 0) << c.args;
        EXPECT_EQ(cutoffFeeds > 0, c.cutoffKind == kPreviewCutoff) << c.args;

        const size_t first = records.size() - 4 * c.boards.size();
        const float length = session.writer.maxY;
        for (size_t b = 0; b < c.boards.size(); ++b) {
            const float left = c.boards[b].first;
            const float right = left + 11.25f;
            std::vector<std::array<float, 4>> sides;
            for (size_t i = 0; i < 4; ++i) {
                const PreviewRecord& side = records[first + 4 * b + i];
                EXPECT_EQ(side.kind, c.boards[b].second) << c.args;
                sides.push_back({side.startX, side.startY, side.endX, side.endY});
            }
            const std::vector<std::array<float, 4>> expected = {{left, 2.0f, right, 2.0f},
                                                                {right, 2.0f, right, 2.0f + length},
                                                                {right, 2.0f + length, left, 2.0f + length},
                                                                {left, 2.0f + length, left, 2.0f}};
            for (size_t i = 0; i < 4; ++i)
                for (size_t v = 0; v < 4; ++v)
                    EXPECT_NEAR(sides[i][v], expected[i][v], 1e-3) << c.args << " board " << b << " side " << i;
        }
        // Every cut lies on its board (a cut-off runs out at most 0.5 past an edge), and
        // the second head's on the second board.
        for (size_t i = 0; i < first; ++i) {
            const PreviewRecord& move = records[i];
            if (move.kind == kPreviewRapid || (move.startX == move.endX && move.startY == move.endY))
                continue;
            EXPECT_GE(move.endX, c.boards[0].first - 0.6f) << c.args;
            EXPECT_LE(move.endX, c.boards[0].first + 11.25f + 0.6f) << c.args;
            if (c.boards.size() == 2) {
                EXPECT_GE(move.endU, c.boards[1].first - 0.6f) << c.args;
                EXPECT_LE(move.endU, c.boards[1].first + 11.25f + 0.6f) << c.args;
            }
        }
    }
}

TEST(OpenRiseStringer, DepthPassesEndOnTheSkin)
{
    struct Case {
        float thickness;
        float skin;
        int passes;
        std::vector<std::string> depths; // the plunges of the top cut-off, in order
    } cases[] = {
        {1.5f, 0.0f, 2, {"0.749", "0.000"}}, // dp 0.7505
        {0.25f, 0.1f, 1, {"0.100"}},         // the skin lies above T - dp
        {1.5f, 0.0f, 0, {"0.000"}},          // no passes given: one
        {1.5f, 0.0f, 3, {"0.999", "0.499", "0.000"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        FillShop(session, dir);
        Material& m = session.stringer.materials[0];
        m.thickness = c.thickness;
        m.skin = c.skin;
        m.cutoffPasses = c.passes;
        const ReadBack back = Read(Generate(session, JobOf("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10"), dir));
        std::vector<std::string> depths;
        for (double z : back.topPlunges)
            depths.push_back(CFormat("%.3f", z));
        EXPECT_EQ(depths, c.depths) << "thickness " << c.thickness << " passes " << c.passes;
        EXPECT_EQ(back.bottomPlunges, back.topPlunges);
        EXPECT_EQ(m.cutoffPasses, c.passes); // the generator changes no setting
    }
}

TEST(OpenRiseStringer, MissingMaterialOrFixtureGeneratesNothing)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    StairJob job = JobOf("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10");
    job.material = 5;
    EXPECT_EQ(Generate(session, job, dir), "");
    EXPECT_EQ(session.writer.maxY, 0.0f);
    job.material = 0;
    job.fixture = -1;
    GenerateOpenRiseStringer(session, job, {});
    EXPECT_EQ(session.writer.maxY, 0.0f);
    EXPECT_EQ(session.recorder.count(), 0u);
}

TEST(OpenRiseStringer, UnwritableFileIsReported)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    fs::create_directory(dir / "p.tap");
    EXPECT_FALSE(GenerateOpenRiseStringer(session, JobOf("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10"), {.file = dir / "p.tap"}));
}

} // namespace
} // namespace torvelix
