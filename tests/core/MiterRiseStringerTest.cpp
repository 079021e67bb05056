#include "shared/PageSession.h"
#include "gcode/ProgramFraming.h"
#include "settings/SettingsLifecycle.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "support/JobArgs.h"
#include "support/ProgramParse.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::ParsedMove;
using test::TempDir;

// ---------------------------------------------------------------------- golden programs
// Each folder under tests/golden/miterrise holds a shop, the job as the command line's
// options and the program the page's Run writes: the miter cut, then the stringer.

class MiterRiseGolden : public ::testing::TestWithParam<fs::path> {};

TEST_P(MiterRiseGolden, ProgramMatchesByteForByte)
{
    const fs::path dir = GetParam();
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir).ok);
    TempDir out;
    session.recorder.setFile(out / "sdraw.tmp");
    const test::ParsedJob args = test::ParseJobArgs("miterrise", TempDir::ReadWhole(dir / "args"));
    const StairJob& job = args.job;
    // As the page takes them: the width only for a "CUT" top, the start Y on the fixture.
    if (args.topWidth && job.topCut == kMiterTopCut)
        session.stringer.topCutWidth = *args.topWidth;
    if (args.yPosition)
        FixtureYPosition(session.pages.miterFixtureY, session.stringer, job.fixture) = *args.yPosition;

    // As the page runs it: a stringer run places the stringer; the miter cut then cuts
    // on its risers.
    GeneratorRun run{.pageRun = true, .fixtureY = PageFixtureY(session.pages.miterFixtureY, session.stringer, job.fixture)};
    GenerateMiterRiseStringer(session, job, run);
    run.file = out / "stringer.tap";
    ASSERT_TRUE(GenerateMiterCut(session, job, run));
    ASSERT_TRUE(GenerateMiterRiseStringer(session, job, run));
    const std::string program = out.read("stringer.tap");

    if (std::getenv("TORVELIX_UPDATE_GOLDEN")) {
        std::ofstream(dir / "expected.tap", std::ios::binary) << program;
        GTEST_SKIP() << "golden written: read it against the stringer's description";
    }
    EXPECT_EQ(program, TempDir::ReadWhole(dir / "expected.tap")) << dir;
}

INSTANTIATE_TEST_SUITE_P(Cases, MiterRiseGolden, ::testing::ValuesIn(test::GoldenCases("miterrise")),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return info.param.filename().string();
                         });

// ------------------------------------------------------------ what a program must mean

struct Shop {
    Shop()
    {
        test::FillTestShop(session, dir.path());
        session.stringer.miterRisePage.routerRadius = 0.25f; // miter bit 1/2
        session.stringer.miterRisePage.routerTool = 4;
        session.stringer.miterRisePage.cutoffRadius = 0.1875f; // cut-off bit 3/8
        session.stringer.miterRisePage.cutoffTool = 2;
        session.stringer.topCutWidth = 3.5f;
        session.recorder.setFile(dir / "sdraw.tmp");
    }
    Material& material() { return session.stringer.materials[0]; }

    // The page's pair: a stringer run places the stringer, then the miter cut and the
    // stringer are written, here each into a file of its own.
    void writePair(const StairJob& job, bool toolChange = true)
    {
        GenerateMiterRiseStringer(session, job, {.toolChange = toolChange, .finish = true});
        GenerateMiterCut(session, job, {.file = dir / "cut.tap", .toolChange = toolChange, .finish = true});
        GenerateMiterRiseStringer(session, job, {.file = dir / "str.tap", .toolChange = toolChange, .finish = true});
    }
    std::string cut() const { return dir.read("cut.tap"); }
    std::string stringer() const { return dir.read("str.tap"); }

    TempDir dir;
    PageSession session;
};

StairJob Job(const std::string& args) { return test::ParseJobArgs("miterrise", args).job; }

class MiterRiseSanity : public ::testing::TestWithParam<const char*> {};

// The written risers stand square on their treads, the nosings lie one pitch apart
// straight up the table, and every mitre runs on its riser's line: its top sits where
// the stringer's nosing does, moved by the difference of the two bit radii square to the
// riser. The board length reported is the largest Y written.
TEST_P(MiterRiseSanity, RisersTreadsAndMitresOfTheWrittenPrograms)
{
    Shop shop;
    shop.material().offsetPasses = 0;
    shop.material().mitrePasses = 1;
    const StairJob job = Job(GetParam());
    shop.writePair(job);
    const std::vector<ParsedMove> moves = test::ParseMoves(shop.stringer());
    const std::vector<ParsedMove> mitres = test::ParseMoves(shop.cut());
    const int n = job.rises;
    const double theta = std::atan2(job.riseHeight, job.run);
    const double sign = job.stringerType == kLeft ? -1.0 : 1.0; // LEFT writes across negated

    // Nosing k (k = 1 ... N-1) is the last move before the k-th "[Step]" of the first pass
    // (a NONE bottom has no "[Step]" of its own before it); the top of riser N is the
    // fourth move after the last one.
    const int first = job.bottomCut == kMiterBottomNone ? 0 : 1;
    auto firstAfterMarker = [&](int marker) {
        for (size_t i = 0; i < moves.size(); ++i)
            if (moves[i].stepMarkersBefore == marker)
                return i;
        return moves.size();
    };
    std::vector<ParsedMove> noses;
    for (int k = 1; k < n; ++k) {
        const size_t corner = firstAfterMarker(first + k);
        ASSERT_LT(corner + 3, moves.size());
        const ParsedMove& nose = moves[corner - 1];
        const ParsedMove& next = moves[corner + 3];
        noses.push_back(nose);
        // The tread from this nosing to the next riser's corner is square to that riser.
        const double tx = *moves[corner].across() - *nose.across();
        const double ty = *moves[corner].y - *nose.y;
        const double rx = *next.across() - *moves[corner].across();
        const double ry = *next.y - *moves[corner].y;
        EXPECT_NEAR((tx * rx + ty * ry) / (std::hypot(tx, ty) * std::hypot(rx, ry)), 0.0, 2e-4) << k;
        if (k + 1 == n)
            noses.push_back(next);
    }
    // A bullnose sets the first riser back: the regular pitch starts at the second.
    for (size_t k = job.bottomCut == kMiterBottomBullnose ? 2 : 1; k + 1 < noses.size(); ++k) {
        EXPECT_NEAR(*noses[k].y - *noses[k - 1].y, std::hypot(job.riseHeight, job.run), 2e-3) << k;
        EXPECT_NEAR(*noses[k].across(), *noses[k - 1].across(), 2e-3) << k;
    }

    // The mitre tops: the feed after each plunge of the miter cut.
    std::vector<ParsedMove> tops;
    for (size_t i = 1; i < mitres.size(); ++i)
        if (!mitres[i].rapid && mitres[i].y && (mitres[i - 1].z || mitres[i - 1].w) && !mitres[i - 1].rapid)
            tops.push_back(mitres[i]);
    const int firstMitre = job.bottomCut == kMiterBottomBullnose ? 2 : 1;
    ASSERT_EQ(tops.size(), static_cast<size_t>(n - firstMitre + 1));
    const double apart = 0.25 - 0.1875; // miter bit radius - cut-off bit radius
    for (int k = std::max(firstMitre, 1); k < n; ++k) {
        const ParsedMove& top = tops[static_cast<size_t>(k - firstMitre)];
        const ParsedMove& nose = noses[static_cast<size_t>(k - 1)];
        EXPECT_NEAR(sign * (*top.across() - *nose.across()), apart * std::sin(theta), 2e-3) << k;
        EXPECT_NEAR(*top.y - *nose.y, -apart * std::cos(theta), 2e-3) << k;
    }

    double largestY = -1e9;
    for (const ParsedMove& move : moves)
        if (move.y)
            largestY = std::max(largestY, *move.y);
    EXPECT_EQ(CFormat("%.3f", largestY), CFormat("%.3f", shop.session.writer.maxY));
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, MiterRiseSanity,
    ::testing::Values("--type BOTH --fixture 2 --rises 12 --rise 7.375 --run 10.25",
                      "--type LEFT --fixture 0 --rises 5 --rise 8 --run 9 --bottom-cut BULLNOSE --top-cut WRAP",
                      "--type RIGHT --fixture 1 --rises 14 --rise 6.5 --run 11.5 --top-cut NONE --top-extra 3 "
                      "--bottom-cut NONE --bottom-extra 2",
                      "--type RIGHT --fixture 1 --rises 6 --rise 7.75 --run 10 --bottom-cut LONGCUT "
                      "--top-cut CUT --top-allowance 0.75 --bottom-allowance 0.5",
                      "--type LEFT --fixture 1 --rises 2 --rise 4 --run 14"));

// The depths of the plunges, in program order.
std::vector<std::string> Plunges(const std::string& program)
{
    std::vector<std::string> depths;
    const std::vector<ParsedMove> moves = test::ParseMoves(program);
    for (size_t i = 1; i < moves.size(); ++i)
        if (!moves[i].rapid && moves[i].z && !moves[i].across() && moves[i - 1].rapid && moves[i - 1].across())
            depths.push_back(CFormat("%.3f", *moves[i].z));
    return depths;
}

TEST(MiterRiseStringer, DepthPassesEndOnTheSkinAndNeverBelowIt)
{
    struct Case {
        float thickness;
        float skin;
        int passes;
        std::vector<std::string> depths;
    } cases[] = {
        {1.5f, 0.0f, 2, {"0.749", "0.000"}},            // step 0.7505
        {0.25f, 0.1f, 1, {"0.100"}},                    // the skin lies above T - step: one pass
        {1.5f, 0.0f, 0, {"0.000"}},                     // no passes given: one
        {1.0f, -0.05f, 2, {"0.499", "-0.001", "-0.050"}}, // the last pass exactly on the skin
        {1.0e6f, 0.0f, 1000000000, {"0.000"}},          // a step too fine to move the depth: one pass
    };
    for (const Case& c : cases) {
        Shop shop;
        shop.material() = {"T", 11.25f, c.thickness, c.thickness, c.skin, 250, 120, 200, 150, 60, c.passes, 1, 0, 3, 0};
        GenerateMiterRiseStringer(shop.session, Job("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10"), {.file = shop.dir / "str.tap", .toolChange = true, .finish = true});
        EXPECT_EQ(Plunges(shop.stringer()), c.depths) << c.thickness << " " << c.passes;
        EXPECT_EQ(shop.material().cutoffPasses, c.passes); // the generator changes no setting
    }
}

TEST(MiterCut, OffsetPassesStopAtHalfDepthAndMitrePassesAtTheUnderside)
{
    struct Case {
        float thickness;
        float skin;
        int mitrePasses;
        int offsetPasses;
        std::vector<std::string> depths; // offset passes, then mitre passes
    } cases[] = {
        {1.5f, 0.0f, 2, 0, {"0.749", "0.000"}},
        {1.75f, 0.0f, 2, 2, {"1.312", "0.875", "0.874", "0.000"}},
        {1.0f, 0.1f, 2, 1, {"0.500", "0.499", "0.100"}},
        // A skin below 0: the mitres stop at the last depth not below the underside.
        {1.0f, -0.05f, 2, 1, {"0.500", "0.499"}},
        {1.0f, -0.05f, 4, 0, {"0.750", "0.499", "0.249"}},
        // Counts that could never reach their last depth: none, and one.
        {1.0f, 0.0f, 0, -2, {"0.000"}},
        {1.0f, 0.0f, -1, 0, {"0.000"}},
    };
    for (const Case& c : cases) {
        Shop shop;
        shop.material() = {"T", 11.25f, c.thickness, c.thickness, c.skin, 250, 120, 200, 150, 60, 1, c.mitrePasses,
                           c.offsetPasses, 3, 0};
        shop.writePair(Job("--type RIGHT --fixture 1 --rises 1 --rise 7 --run 10"));
        EXPECT_EQ(Plunges(shop.cut()), c.depths) << c.thickness << " V" << c.mitrePasses << " O" << c.offsetPasses;
    }
}

// Where the spindle starts and which plunge carries the vertical feed rate.
TEST(MiterCut, SpindleToolAndFirstPlungeFeed)
{
    struct Case {
        bool toolChange;
        int offsetPasses;
        int spindleLines;
    } cases[] = {{true, 2, 1}, {false, 2, 0}, {true, 0, 1}, {false, 0, 1}};
    for (const Case& c : cases) {
        Shop shop;
        shop.material().offsetPasses = c.offsetPasses;
        shop.session.setup.startCommand = "M7";
        shop.writePair(Job("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10"), c.toolChange);
        const std::string cut = shop.cut();
        int spindle = 0;
        int feedWords = 0;
        std::istringstream lines(cut);
        for (std::string line; std::getline(lines, line);) {
            spindle += line == "M3.1\r";
            feedWords += line.find(" F60 ") != std::string::npos;
        }
        EXPECT_EQ(spindle, c.spindleLines) << c.toolChange << " " << c.offsetPasses;
        EXPECT_EQ(feedWords, 1);
        EXPECT_NE(cut.find("G1 Z" + Plunges(cut).front() + " F60 \r\n"), std::string::npos);
        EXPECT_EQ(cut.find("T14\r\n") != std::string::npos, c.toolChange);
        EXPECT_EQ(cut.find("M7\r\n") != std::string::npos, c.toolChange);
        // The stringer's own first plunge carries the feed again, once.
        const std::string stringer = shop.stringer();
        EXPECT_NE(stringer.find("G1 Z" + Plunges(stringer).front() + " F60 \r\n"), std::string::npos);
        EXPECT_EQ(stringer.find(" F60 "), stringer.rfind(" F60 "));
    }
}

TEST(MiterRiseStringer, PreviewRecordsMitresMovesAndTheBoardButWritesNothing)
{
    struct Case {
        const char* args;
        int outlineKind;
        int outlineRecords;
        float left; // table X of the outline's lower left corner
    } cases[] = {
        {"--type RIGHT --fixture 1 --rises 4 --rise 7 --run 10", kPreviewOutline, 4, 46.0f},
        {"--type LEFT --fixture 0 --rises 4 --rise 7 --run 10", kPreviewOutline, 4, 14.0f - 11.25f},
        {"--type BOTH --fixture 2 --rises 4 --rise 7 --run 10", kPreviewOutlineSingle, 8, 46.0f},
    };
    for (const Case& c : cases) {
        Shop shop;
        const StairJob job = Job(c.args);
        shop.writePair(job);
        const float fileLength = shop.session.writer.maxY;
        const std::string written = shop.stringer();

        BeginPreview(shop.session);
        GenerateMiterCut(shop.session, job, {.toolChange = true, .finish = true});
        const size_t cutRecords = shop.session.recorder.count();
        GenerateMiterRiseStringer(shop.session, job, {.toolChange = true, .finish = true});
        EXPECT_EQ(shop.session.writer.maxY, fileLength) << c.args;
        EXPECT_EQ(shop.stringer(), written);

        std::vector<PreviewRecord> records(shop.session.recorder.count());
        shop.session.recorder.setReposition();
        for (size_t i = 0; i < records.size(); ++i)
            ASSERT_TRUE(shop.session.recorder.read(records[i], i));
        ASSERT_GT(cutRecords, 0u);
        for (size_t i = 0; i < records.size(); ++i) {
            const int kind = records[i].kind;
            if (i < cutRecords)
                EXPECT_TRUE(kind == kPreviewRapid || kind == kPreviewMiter) << i;
            else if (i + static_cast<size_t>(c.outlineRecords) < records.size())
                EXPECT_TRUE(kind == kPreviewRapid || kind == kPreviewFeed) << i;
            else
                EXPECT_EQ(kind, c.outlineKind) << i;
        }
        // The board: from table Y = the start on the fixture, as long as the stringer needs.
        const PreviewRecord& bottom = records[records.size() - static_cast<size_t>(c.outlineRecords)];
        EXPECT_FLOAT_EQ(bottom.startX, c.left) << c.args;
        EXPECT_FLOAT_EQ(bottom.endX, c.left + 11.25f) << c.args;
        EXPECT_FLOAT_EQ(bottom.startY, 2.0f);
        EXPECT_FLOAT_EQ(records[records.size() - static_cast<size_t>(c.outlineRecords) + 1].endY, 2.0f + fileLength);
    }
}

TEST(MiterRiseStringer, BatchModeFileStartsAfreshAndFramesAsTold)
{
    Shop shop;
    const StairJob job = Job("--type RIGHT --fixture 1 --rises 2 --rise 7 --run 10");
    GenerateMiterRiseStringer(shop.session, job, {.toolChange = true, .finish = true});
    shop.dir.write("str.tap", "old program\r\n");
    // Outside batch mode the stringer continues the file.
    ASSERT_TRUE(GenerateMiterRiseStringer(shop.session, job, {.file = shop.dir / "str.tap", .toolChange = true, .finish = true}));
    EXPECT_EQ(shop.stringer().rfind("old program\r\n[MiterRise Stringer]\r\n", 0), 0u);

    // In batch mode it is a file of its own; without the tool change no "M5" follows
    // "G90" and no tool is chosen; without finish no end move.
    ASSERT_TRUE(GenerateMiterRiseStringer(shop.session, job, {.file = shop.dir / "str.tap", .toolChange = false, .finish = false, .batch = true}));
    const std::string program = shop.stringer();
    EXPECT_EQ(program.rfind("[MiterRise Stringer]\r\nG92.1 ", 0), 0u);
    EXPECT_NE(program.find("G90\r\nG53ZW\r\nG54\r\nG53 U75.000\r\nG53ZW\r\nF200\r\n"), std::string::npos);
    EXPECT_EQ(program.find("T12"), std::string::npos);
    EXPECT_TRUE(program.ends_with("G0 Z2.000 \r\nM5\r\nG53ZW\r\nG92\r\n\r\n"));

    // The batch's miter cut is a file of its own too, closed at the end.
    ASSERT_TRUE(GenerateMiterCut(shop.session, job, {.file = shop.dir / "cut.tap", .toolChange = true, .finish = true, .batch = true}));
    EXPECT_EQ(shop.cut().rfind("[Miter Cut]\r\n", 0), 0u);
}

TEST(MiterRiseStringer, NothingIsCutWithoutAMaterialFixtureOrType)
{
    for (auto spoil : {+[](StairJob& j) { j.material = 7; }, +[](StairJob& j) { j.fixture = -1; },
                       +[](StairJob& j) { j.stringerType = -1; }}) {
        Shop shop;
        StairJob job = Job("--type RIGHT --fixture 1 --rises 2 --rise 7 --run 10");
        spoil(job);
        shop.writePair(job);
        EXPECT_EQ(shop.cut(), "");
        EXPECT_EQ(shop.stringer(), "");
        EXPECT_EQ(shop.session.writer.maxY, 0.0f);
    }
}

TEST(MiterRiseStringer, AFileThatCannotBeWrittenIsReported)
{
    Shop shop;
    const StairJob job = Job("--type RIGHT --fixture 1 --rises 2 --rise 7 --run 10");
    const fs::path nowhere = shop.dir / "gone" / "p.tap";
    EXPECT_FALSE(GenerateMiterCut(shop.session, job, {.file = nowhere, .toolChange = true, .finish = true}));
    EXPECT_FALSE(GenerateMiterRiseStringer(shop.session, job, {.file = nowhere, .toolChange = true, .finish = true}));
    EXPECT_GT(shop.session.writer.maxY, 0.0f); // the length is still worked out
}

} // namespace
} // namespace torvelix
