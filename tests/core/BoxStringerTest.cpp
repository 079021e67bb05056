#include "shared/PageSession.h"
#include "job/PageJobs.h"
#include "settings/SettingsLifecycle.h"
#include "stringers/box/BoxGeometry.h"
#include "stringers/box/BoxStringer.h"
#include "support/JobArgs.h"
#include "support/ProgramParse.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::ParsedMove;
using test::TempDir;

// Runs a box job as the Box page's Run writes it: the cut type of the configuration
// chooses the single-step routing, or the outline followed by its cut-offs.
bool RunBoxJob(PageSession& session, const StairJob& job, const std::optional<fs::path>& file)
{
    const GeneratorRun run{.file = file,
                           .pageRun = true,
                           .fixtureY = PageFixtureY(session.pages.boxFixtureY, session.stringer, job.fixture)};
    bool written = true;
    if (session.stringer.boxPage.cutType == kCutStep) {
        written = bool(GenerateBoxSingleStep(session, job, run));
    } else {
        const BoxOutlineProgram outline = GenerateBoxOutline(session, job, run);
        written = outline.length > 0.0f;
        GenerateBoxCutoffs(session, job, outline.cut, run);
        written = written && (!file || session.writer.lastFileRunOk());
    }
    return written;
}

// ---------------------------------------------------------------------- golden programs

class BoxGolden : public ::testing::TestWithParam<fs::path> {};

TEST_P(BoxGolden, ProgramMatchesByteForByte)
{
    const fs::path dir = GetParam();
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir).ok);
    TempDir out;
    session.recorder.setFile(out / "sdraw.tmp");
    const test::ParsedJob parsed = test::ParseJobArgs("box", TempDir::ReadWhole(dir / "args"));
    StairJob job = parsed.job;
    if (parsed.yPosition)
        FixtureYPosition(session.pages.boxFixtureY, session.stringer, job.fixture) = *parsed.yPosition;

    ASSERT_TRUE(RunBoxJob(session, job, out / "stringer.tap"));
    const std::string program = out.read("stringer.tap");
    if (std::getenv("TORVELIX_UPDATE_GOLDEN")) {
        std::ofstream(dir / "expected.tap", std::ios::binary) << program;
        GTEST_SKIP() << "golden written: read it against the stringer's description";
    }
    EXPECT_EQ(program, TempDir::ReadWhole(dir / "expected.tap")) << dir;
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxGolden, ::testing::ValuesIn(test::GoldenCases("box")),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return info.param.filename().string();
                         });

// ------------------------------------------------------------ what a program must mean

void FillBoxShop(PageSession& session, const fs::path& dir)
{
    SetDefaultSettings(session, dir);
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.0f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.fixtures.push_back({"LEFT", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 1});
    session.stringer.fixtures.push_back({"RIGHT", 46.0f, 58.0f, 2.0f, 0.0f, 0.0f, 0, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.bits = {0.25f, 1, 0.0f, 0.1875f, 2, 0.0f, 0, 0.0f, 0, 0.0f, 0, 0.75f};
    session.stringer.box = {1.0f, 0.063f, 0.125f, 0.5f, 0.75f, 0.25f, 0.5f, 1.125f, 7.0f, 0, 0, 6.5f, 0.0f};
    session.stringer.clearance = 2.0f;
    LoadPageJobs(session.pages, session.stringer);
}

StairJob BoxJob(int type, int rises, int bottom, int top)
{
    StairJob job;
    job.stringerType = type;
    job.fixture = type == 0 ? 2 : type == 1 ? 0 : 1;
    job.rises = rises;
    job.riseHeight = 7.5f;
    job.run = 10.0f;
    job.bottomCut = bottom;
    job.topCut = top;
    job.offsetAmount = 1.5f;
    job.shimAmount = 0.25f;
    job.stringersPerProgram = type == 0 ? 2 : 1;
    return job;
}

std::string Generate(PageSession& session, const StairJob& job, const TempDir& dir, const char* name = "p.tap")
{
    EXPECT_TRUE(RunBoxJob(session, job, dir / name));
    return dir.read(name);
}

double over(double width) { return width + 0.2; }

// The across-the-table position of a move: X, or U for the W head.
double Across(const ParsedMove& move)
{
    return *move.across();
}

TEST(BoxStringer, SameJobGivesTheSameProgramWhateverCameBefore)
{
    for (int cutType : {kCutStep, kCutContinuous}) {
        for (int bottom = 0; bottom <= kBoxBottomNone; ++bottom) {
            TempDir dir;
            PageSession session;
            FillBoxShop(session, dir.path());
            session.stringer.boxPage.cutType = cutType;
            const StairJob job = BoxJob(2, 4, bottom, kBoxTopReg);
            const std::string first = Generate(session, job, dir, "a.tap");
            // Another job, and a preview, in between.
            Generate(session, BoxJob(0, 9, kBoxBottomOpen, kBoxTopNose), dir, "b.tap");
            RunBoxJob(session, BoxJob(1, 3, kBoxBottomWinder, kBoxTopWinder), std::nullopt);
            EXPECT_EQ(Generate(session, job, dir, "c.tap"), first) << "cut type " << cutType << " bottom " << bottom;
        }
    }
}

TEST(BoxStringer, PreviewGivesTheLengthOfTheFileRun)
{
    for (int cutType : {kCutStep, kCutContinuousCentre}) {
        TempDir dir;
        PageSession session;
        FillBoxShop(session, dir.path());
        session.stringer.boxPage.cutType = cutType;
        session.stringer.boxPage.centreCut = cutType == kCutContinuousCentre;
        const StairJob job = BoxJob(0, 12, kBoxBottomReg, kBoxTopNose);
        Generate(session, job, dir);
        const float fileLength = session.writer.maxY;
        RunBoxJob(session, job, std::nullopt);
        EXPECT_EQ(session.writer.maxY, fileLength);
        EXPECT_GT(session.recorder.count(), 100u);
    }
}

struct GeometryCase {
    int type;
    int rises;
    int bottom;
    int top;
    float routeAngle; // a tapered bit narrows the housings
};

class BoxGeometryOfProgram : public ::testing::TestWithParam<GeometryCase> {};

// Housings one pitch length apart along the table, every path starting and ending on the
// lead line outside the board, every cut-off ending on the over line beyond it, the nose
// arcs within 0.002 of their circles, and the longest Y the reported length.
TEST_P(BoxGeometryOfProgram, SingleStepProgramReadBack)
{
    const GeometryCase& c = GetParam();
    TempDir dir;
    PageSession session;
    FillBoxShop(session, dir.path());
    session.stringer.bits.boxRouteAngle = c.routeAngle;
    const StairJob job = BoxJob(c.type, c.rises, c.bottom, c.top);
    const std::string program = Generate(session, job, dir);
    const std::vector<ParsedMove> moves = test::ParseMoves(program);
    const double sign = c.type == 1 ? -1.0 : 1.0; // a left stringer is mirrored
    const double lead = -(2 * 0.1875 + 0.125);
    const double over = 11.25 + 0.2;

    std::vector<double> starts; // each step's first point, along the table
    double largestY = -1e9;
    for (size_t i = 0; i < moves.size(); ++i) {
        const ParsedMove& m = moves[i];
        if (m.y)
            largestY = std::max(largestY, *m.y);
        const bool firstOfStep = i > 0 && m.stepMarkersBefore != moves[i - 1].stepMarkersBefore;
        if (firstOfStep && m.across()) {
            EXPECT_NEAR(sign * Across(m), lead, 1e-3) << "step " << m.stepMarkersBefore;
            starts.push_back(*m.y);
        }
    }
    ASSERT_EQ(starts.size(), static_cast<size_t>(c.rises));
    const double pitch = std::hypot(7.5, 10.0);
    // A winder's first step is a tread housing alone: it starts elsewhere and has no nose.
    const bool winder = c.bottom == kBoxBottomWinder;
    for (size_t k = winder ? 2 : 1; k + 1 < starts.size(); ++k)
        EXPECT_NEAR(starts[k] - starts[k - 1], pitch, 2e-3) << "step " << k + 1;
    EXPECT_EQ(CFormat("%.3f", largestY), CFormat("%.3f", session.writer.maxY));

    // Nose arcs: the feed lines between the nose feed and the routing feed.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> all;
        std::istringstream in(program);
        for (std::string line; std::getline(in, line);)
            all.push_back(line.substr(0, line.find('\r')));
        return all;
    }();
    int arcs = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "F120")
            continue;
        std::vector<std::pair<double, double>> points;
        // The arc starts where the line before the nose feed ended.
        for (size_t j = i - 1;; --j) {
            const std::vector<ParsedMove> before = test::ParseMoves(lines[j] + "\n");
            if (!before.empty() && before[0].y) {
                points.emplace_back(sign * Across(before[0]), *before[0].y);
                break;
            }
        }
        for (size_t j = i + 1; j < lines.size() && lines[j] != "F250"; ++j) {
            const ParsedMove m = test::ParseMoves(lines[j] + "\n").at(0);
            points.emplace_back(sign * Across(m), *m.y);
        }
        ASSERT_GE(points.size(), 4u);
        // The circle through the first, a middle and the last point.
        const auto [ax, ay] = points.front();
        const auto [bx, by] = points[points.size() / 2];
        const auto [qx, qy] = points.back();
        const double d = 2 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
        const double ux = ((ax * ax + ay * ay) * (by - qy) + (bx * bx + by * by) * (qy - ay) + (qx * qx + qy * qy) * (ay - by)) / d;
        const double uy = ((ax * ax + ay * ay) * (qx - bx) + (bx * bx + by * by) * (ax - qx) + (qx * qx + qy * qy) * (bx - ax)) / d;
        const double radius = std::hypot(ax - ux, ay - uy);
        for (size_t k = 1; k < points.size(); ++k) {
            EXPECT_NEAR(std::hypot(points[k].first - ux, points[k].second - uy), radius, 2e-3);
            const double mx = (points[k - 1].first + points[k].first) / 2;
            const double my = (points[k - 1].second + points[k].second) / 2;
            EXPECT_LE(radius - std::hypot(mx - ux, my - uy), 0.002 + 1.5e-3) << "chord " << k;
        }
        ++arcs;
    }
    EXPECT_EQ(arcs, winder ? c.rises - 1 : c.rises);

    // Cut-offs end beyond the upper edge.
    if (c.bottom == kBoxBottomReg || c.top == kBoxTopReg) {
        bool reachesOver = false;
        for (const ParsedMove& m : moves)
            reachesOver = reachesOver || (m.x && std::fabs(sign * Across(m) - over) < 1e-3);
        EXPECT_TRUE(reachesOver);
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, BoxGeometryOfProgram,
                         ::testing::Values(GeometryCase{2, 12, kBoxBottomReg, kBoxTopReg, 0.0f},
                                           GeometryCase{1, 5, kBoxBottomOpen, kBoxTopNose, 0.0f},
                                           GeometryCase{2, 3, kBoxBottomWinder, kBoxTopReg, 10.0f}));

TEST(BoxStringer, DrillHolesFollowTheNumberOfRises)
{
    struct Case {
        int type;
        int rises;
        int holes;
    } cases[] = {{2, 1, 3}, {2, 2, 3}, {2, 3, 5}, {2, 8, 7}, {0, 8, 14}};
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        FillBoxShop(session, dir.path());
        const std::string program = Generate(session, BoxJob(c.type, c.rises, kBoxBottomReg, kBoxTopReg), dir);
        int holes = 0;
        for (size_t at = program.find("\nM65"); at != std::string::npos; at = program.find("\nM65", at + 1))
            ++holes;
        EXPECT_EQ(holes, c.holes) << c.rises << " rises";
        // No drilling when the material says so.
        session.stringer.materials[0].drill = 1;
        EXPECT_EQ(Generate(session, BoxJob(c.type, c.rises, kBoxBottomReg, kBoxTopReg), dir).find("[Drills]"),
                  std::string::npos);
    }
}

// The depths a section's passes cut down to ("G1 Z0.749" alone on its line, or W for the
// W head), section by section: "[Bottom Cutoff]" -> {"0.749", "0.000"}.
std::map<std::string, std::vector<std::string>> CutoffPlunges(const std::string& program)
{
    std::map<std::string, std::vector<std::string>> plunges;
    std::string section;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind('[', 0) == 0) {
            section = line;
            continue;
        }
        const bool plunge = (line.rfind("G1 Z", 0) == 0 || line.rfind("G1 W", 0) == 0)
            && line.find_first_of("XUY", 3) == std::string::npos;
        if (plunge && section.find("Cutoff") != std::string::npos)
            plunges[section].push_back(line.substr(4, line.find(' ', 4) - 4));
    }
    return plunges;
}

// Both cut-offs of every cut type cut in the material's passes, each pass dp = (T - skin)
// / passes + 0.0005 deeper, the first at T - dp (or the skin, if that lies above it),
// the last on the skin, never below it.
TEST(BoxStringer, CutoffDepthPassesEndOnTheSkin)
{
    struct Case {
        float thickness;
        float skin;
        int passes;
        std::vector<std::string> depths; // the plunges of each cut-off, in order
    } cases[] = {
        {1.5f, 0.0f, 2, {"0.749", "0.000"}},          // dp 0.7505: 1.5 - 0.7505 = 0.7495
        {1.5f, 0.125f, 2, {"0.812", "0.125"}},        // dp 0.688: 1.5 - 0.688 = 0.812
        {1.5f, 0.0f, 0, {"0.000"}},                   // no passes given: one
        {1.5f, 0.0f, 3, {"0.999", "0.499", "0.000"}}, // dp 0.5005: 0.9995, 0.499, then 0
        {1.0f, 0.6f, 1, {"0.600"}},                   // dp 0.4005: 1 - 0.4005 lies below the skin
    };
    for (const int cutType : {kCutStep, kCutContinuous, kCutContinuousCentre}) {
        for (const Case& c : cases) {
            const std::string name = CFormat("cut type %d, thickness %.3f, skin %.3f, %d passes", cutType,
                                             static_cast<double>(c.thickness), static_cast<double>(c.skin), c.passes);
            TempDir dir;
            PageSession session;
            FillBoxShop(session, dir.path());
            session.stringer.boxPage.cutType = cutType;
            Material& m = session.stringer.materials[0];
            m.thickness = c.thickness;
            m.skin = c.skin;
            m.cutoffPasses = c.passes;
            const auto plunges = CutoffPlunges(Generate(session, BoxJob(2, 3, kBoxBottomReg, kBoxTopReg), dir));
            const std::map<std::string, std::vector<std::string>> expected{{"[Bottom Cutoff]", c.depths},
                                                                             {"[Top Cutoff]", c.depths}};
            EXPECT_EQ(plunges, expected) << name;
            EXPECT_EQ(m.cutoffPasses, c.passes) << name; // the generator changes no setting
        }
    }
}

// The cut-off program as a batch calls it: files of their own, one end, or the second
// part of a two-part bottom.
TEST(BoxCutoffs, BatchCallsWriteTheirOwnPrograms)
{
    TempDir dir;
    PageSession session;
    FillBoxShop(session, dir.path());
    session.stringer.boxPage.cutType = kCutContinuous;
    StairJob job = BoxJob(2, 4, kBoxBottomStd, kBoxTopReg);
    job.bottomCode = 213; // STD/OPEN
    const BoxOutlineProgram outline = GenerateBoxOutline(session, job, {.file = dir / "str.tap", .batch = true});
    ASSERT_GT(outline.length, 0.0f);
    ASSERT_GT(GenerateBoxCutoffs(session, job, outline.cut,
                                 {.file = dir / "tcut.tap", .finish = false, .batch = true, .cutoffs = kTopCutoffOnly})
                  .length,
              0.0f);
    ASSERT_GT(GenerateBoxCutoffs(session, job, outline.cut,
                                 {.file = dir / "bcut.tap", .finish = false, .batch = true, .cutoffs = kBottomCutoffOnly})
                  .length,
              0.0f);
    ASSERT_GT(GenerateBoxCutoffs(session, job, outline.cut,
                                 {.file = dir / "bcut2.tap", .batch = true, .secondPart = true, .cutoffs = kBottomCutoffOnly})
                  .length,
              0.0f);

    const std::string top = dir.read("tcut.tap");
    // The bottom was cut by another program: the cut-off tool comes in before the top.
    EXPECT_NE(top.find("T12\r\n"), std::string::npos);
    EXPECT_LT(top.find("T12\r\n"), top.find("[Top Cutoff]"));
    EXPECT_EQ(top.find("[Bottom Cutoff]"), std::string::npos);

    const std::string bottom = dir.read("bcut.tap");
    EXPECT_EQ(bottom.find("[Top Cutoff]"), std::string::npos);
    // Without finish: no M5 and no end move, only G53ZW and G92.
    const std::string tail = "G0 Z2.000 \r\nG53ZW\r\nG92\r\n";
    EXPECT_EQ(bottom.substr(bottom.size() - tail.size()), tail);
    EXPECT_EQ(bottom.find("M5\r\nG53ZW\r\nG92"), std::string::npos);

    // The second part of STD/OPEN is cut along the regular path through S0, S1, S2, by the
    // W head, and the file ends with the full end block.
    const std::string second = dir.read("bcut2.tap");
    EXPECT_NE(second.find("G0 X0.000 U60.500\r\n"), std::string::npos);
    const std::vector<ParsedMove> moves = test::ParseMoves(second);
    std::vector<ParsedMove> cuts;
    for (const ParsedMove& m : moves)
        if (!m.rapid && m.u && !m.x)
            cuts.push_back(m);
    ASSERT_GE(cuts.size(), 2u);
    // The second part cuts along its own bottom, S, whatever B the first part cut: the
    // same program from the outline's points with B cleared.
    BoxCutPoints withoutB = outline.cut;
    for (StairPoint& p : withoutB.b)
        p = StairPoint{};
    GenerateBoxCutoffs(session, job, withoutB,
                       {.file = dir / "again.tap", .batch = true, .secondPart = true, .cutoffs = kBottomCutoffOnly});
    EXPECT_EQ(dir.read("again.tap"), second);
    // S0 lies on the over line: the pass starts beyond the upper edge.
    bool startsOver = false;
    for (const ParsedMove& m : moves)
        startsOver = startsOver || (m.rapid && m.u && std::fabs(*m.u - over(11.25)) < 1e-3);
    EXPECT_TRUE(startsOver);
}

} // namespace
} // namespace torvelix
