/*
 * Checks the programs GenerateOpenStringer writes for open stair stringers, first byte for byte
 * against stored ones, then by what their moves mean. A test fills a PageSession with settings,
 * turns command line text into a StairJob, generates into a temporary folder and reads the program
 * back as text or as parsed moves. The session also carries results out: writer.maxY holds the
 * board length and recorder counts the moves kept for the preview. Settings must therefore be in
 * place before a generation, and a result needed later must be copied before the next one on that
 * session.
 */
#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "stringers/open/OpenStringer.h"
#include "support/JobArgs.h"
#include "support/ProgramParse.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::ParsedMove;
using test::TempDir;

// ---------------------------------------------------------------------- golden programs
// Each folder under tests/golden/open holds a shop (setup.ini, stringer.ini), the job as
// the command line's options (args) and the program it must give (expected.tap).

class OpenGolden : public ::testing::TestWithParam<fs::path> {};

TEST_P(OpenGolden, ProgramMatchesByteForByte)
{
    const fs::path dir = GetParam();
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir).ok);
    TempDir out;
    // Set after the settings are read, so that the recorder's file lies beside the program in the
    // temporary folder and not among the golden files.
    session.recorder.setFile(out / "sdraw.tmp");
    const StairJob job = test::ParseOpenJobArgs(test::ReadGoldenArgs(dir));

    GenerateOpenStringer(session, job, {.file = out / "stringer.tap", .pageRun = true}); // as the page runs it
    const std::string program = out.read("stringer.tap");

    // The variable counts as set whatever its value, even an empty one. GTEST_SKIP leaves the test
    // at once, so the comparison below is not reached and no case passes against text it has just
    // written itself.
    if (std::getenv("TORVELIX_UPDATE_GOLDEN")) {
        // Binary mode keeps the line endings as generated; text mode would change them on Windows
        // and spoil a comparison by bytes.
        std::ofstream(dir / "expected.tap", std::ios::binary) << program;
        GTEST_SKIP() << "golden written: read it against the stringer's description";
    }
    EXPECT_EQ(program, TempDir::ReadWhole(dir / "expected.tap")) << dir;
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenGolden, ::testing::ValuesIn(test::GoldenCases("open")),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             // The folder's name becomes the test's name. GoogleTest takes only
                             // letters, digits and underscores there, and each name once, which
                             // limits how a golden folder may be called.
                             return info.param.filename().string();
                         });

// ------------------------------------------------------------ what a program must mean

void FillShop(PageSession& session, const TempDir& dir)
{
    SetDefaultSettings(session, dir.path());
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.5f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.materials.push_back(
        {"5/4", 11.25f, 1.0f, 1.0f, 0.1f, 250, 120, 200, 150, 60, 0, 1, 1, 3, 0});
    // Jobs choose fixtures by position: --fixture 0 is LEFT, 1 is RIGHT and 2 is BOTH. Materials
    // work the same way, so a new entry belongs at the end of its list.
    session.stringer.fixtures.push_back({"LEFT", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 1});
    session.stringer.fixtures.push_back({"RIGHT", 46.0f, 58.0f, 2.0f, 0.0f, 0.0f, 0, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.openPage.bitRadius = 0.25f;
    session.stringer.openPage.tool = 1;
    session.stringer.clearance = 2.0f;
}

std::string Generate(PageSession& session, const StairJob& job, const TempDir& dir)
{
    GenerateOpenStringer(session, job, {.file = dir / "p.tap"});
    return dir.read("p.tap");
}

struct SanityCase {
    const char* args;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of SanityCase. A
// failing case then shows its job options instead of a pointer's value.
void PrintTo(const SanityCase& c, std::ostream* os) { *os << c.args; }

class OpenSanity : public ::testing::TestWithParam<SanityCase> {};

// Every riser is square to its tread, noses lie one pitch length apart straight along
// the table, and the longest Y of the program is the board length reported.
TEST_P(OpenSanity, GeometryOfTheWrittenProgram)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    const StairJob job = test::ParseOpenJobArgs(GetParam().args);
    const std::string program = Generate(session, job, dir);
    const std::vector<ParsedMove> moves = test::ParseMoves(program);
    ASSERT_FALSE(moves.empty());

    // The first pass: each "[Step]" is followed by corner, relief, corner, nose.
    const double pitch = std::hypot(job.riseHeight, job.run);
    std::vector<std::pair<double, double>> noses;
    // A move whose marker count differs from that of the move before it is the first corner of a
    // step. The move before is then the nose the tread starts from, and the step's own nose comes
    // three moves after the corner. Hence the start at 1 and the room for i + 3. With 12 rises a
    // pass has 11 markers, so a count of 12 ends the loop.
    for (size_t i = 1; i + 3 < moves.size(); ++i) {
        if (moves[i].stepMarkersBefore == moves[i - 1].stepMarkersBefore)
            continue;
        if (moves[i].stepMarkersBefore > job.rises - 1)
            break; // the second pass begins again at step 1
        const ParsedMove& previousNose = moves[i - 1];
        const ParsedMove& corner = moves[i];
        const ParsedMove& nose = moves[i + 3];
        const double tx = *corner.across() - *previousNose.across();
        const double ty = *corner.y - *previousNose.y;
        const double rx = *nose.across() - *corner.across();
        const double ry = *nose.y - *corner.y;
        // The dot product of tread and riser over their lengths: 0 when they are square, whatever
        // the angle at which the stringer lies on the table.
        const double cosine = (tx * rx + ty * ry) / (std::hypot(tx, ty) * std::hypot(rx, ry));
        EXPECT_NEAR(cosine, 0.0, 2e-4) << "step " << corner.stepMarkersBefore + 1;
        // A bullnose sets the first riser back 0.25: its tread is that much shorter.
        const bool setBack = job.bottomCut == kOpenBottomBullnose && corner.stepMarkersBefore == 1;
        EXPECT_NEAR(std::hypot(tx, ty), job.run - (setBack ? 0.25 : 0.0), 2e-3);
        noses.emplace_back(*previousNose.across(), *previousNose.y);
    }
    // Without this count a program with no recognised step would pass, since the checks above and
    // below would simply not run.
    ASSERT_EQ(noses.size(), static_cast<size_t>(std::max(job.rises - 1, 0)));
    // The set back first riser of a bullnose also moves the first nose off the regular spacing, so
    // the comparison of neighbours then starts with noses 1 and 2. For a rise of 7.375 and a run
    // of 10.25 the pitch is about 12.627.
    const size_t firstRegular = job.bottomCut == kOpenBottomBullnose ? 1 : 0;
    for (size_t k = firstRegular + 1; k < noses.size(); ++k) {
        EXPECT_NEAR(noses[k].second - noses[k - 1].second, pitch, 2e-3) << "nose " << k;
        EXPECT_NEAR(noses[k].first, noses[k - 1].first, 2e-3) << "nose " << k;
    }

    double largestY = -1e9;
    for (const ParsedMove& move : moves)
        if (move.y)
            largestY = std::max(largestY, *move.y);
    // Compared as text with three decimals, so that differences too small to be printed do not
    // count.
    EXPECT_EQ(CFormat("%.3f", largestY), CFormat("%.3f", session.writer.maxY));
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, OpenSanity,
    ::testing::Values(
        SanityCase{"--type BOTH --fixture 2 --rises 12 --rise 7.375 --run 10.25"},
        SanityCase{"--type LEFT --fixture 0 --rises 4 --rise 8 --run 9 --bottom-cut BULLNOSE"},
        SanityCase{"--type RIGHT --fixture 1 --rises 14 --rise 6.5 --run 11.5 --top-cut NONE "
                   "--top-extra 3"},
        SanityCase{"--type RIGHT --fixture 1 --material 1 --rises 9 --rise 7.75 --run 10 "
                   "--bottom-cut NONE --bottom-extra 2 --top-allowance 0.75"},
        SanityCase{"--type BOTH --fixture 2 --rises 2 --rise 4 --run 14"}));

TEST(OpenStringer, PreviewWritesNothingAndGivesTheSameLength)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    const StairJob job =
        test::ParseOpenJobArgs("--type BOTH --fixture 2 --rises 12 --rise 7.375 --run 10.25");
    Generate(session, job, dir);
    const float fileLength = session.writer.maxY;
    const auto before = fs::last_write_time(dir / "p.tap");

    // Options without a file ask for the preview alone. The length must equal that of the written
    // run exactly, and the unchanged time stamp shows that the earlier program was left as it was.
    GenerateOpenStringer(session, job, {});
    EXPECT_EQ(session.writer.maxY, fileLength);
    EXPECT_EQ(fs::last_write_time(dir / "p.tap"), before);
    EXPECT_GT(session.recorder.count(), 0u);
}

TEST(OpenStringer, DepthPassesEndOnTheSkin)
{
    struct Case {
        float thickness;
        float skin;
        int passes;
        std::vector<std::string> depths; // the plunges of the passes, in order
    } cases[] = {
        {1.5f, 0.0f, 2, {"0.749", "0.000"}},  // step 0.7505
        {0.25f, 0.1f, 1, {"0.100"}},          // the skin lies above T - step
        {1.5f, 0.0f, 0, {"0.000"}},           // no passes given: one
        {1.5f, 0.0f, 3, {"0.999", "0.499", "0.000"}},
    };
    // In the first case the first pass goes to 1.5 - 0.7505 = 0.7495, expected as 0.749. A second
    // full step would reach -0.001, below the skin, so the last plunge is expected at 0.000
    // instead.
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
    FillShop(session, dir);
        // A reference into the session's own list: changes made here reach the generator, and the
        // check after the run sees whether it altered them. Adding a material in between could
        // leave the reference dangling.
        Material& m = session.stringer.materials[0];
        m.thickness = c.thickness;
        m.skin = c.skin;
        m.cutoffPasses = c.passes;
        const StairJob job = test::ParseOpenJobArgs("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10");
        const std::vector<ParsedMove> moves = test::ParseMoves(Generate(session, job, dir));
        std::vector<std::string> plunges;
        for (size_t i = 1; i < moves.size(); ++i) {
            // A plunge: a feed to depth right after the rapid to the bottom cut's start.
            if (!moves[i].rapid && moves[i].z && !moves[i].x && moves[i - 1].rapid && moves[i - 1].x)
                plunges.push_back(CFormat("%.3f", *moves[i].z));
        }
        EXPECT_EQ(plunges, c.depths) << "thickness " << c.thickness << " passes " << c.passes;
        EXPECT_EQ(m.cutoffPasses, c.passes); // the generator changes no setting
    }
}

TEST(OpenStringer, StepMarkersPerPass)
{
    for (int rises : {1, 2, 12}) {
        TempDir dir;
        PageSession session;
    FillShop(session, dir);
        // One pass only, because the markers start again with each pass. The expected counts are
        // then 0, 1 and 11.
        session.stringer.materials[0].cutoffPasses = 1;
        const StairJob job = test::ParseOpenJobArgs(
            "--type RIGHT --fixture 1 --rise 7 --run 10 --rises " + std::to_string(rises));
        const std::string program = Generate(session, job, dir);
        size_t markers = 0;
        for (size_t at = program.find("[Step]"); at != std::string::npos; at = program.find("[Step]", at + 1))
            ++markers;
        EXPECT_EQ(markers, static_cast<size_t>(rises - 1)) << rises << " rises";
    }
}

TEST(OpenStringer, MissingMaterialOrFixtureGeneratesNothing)
{
    TempDir dir;
    PageSession session;
    FillShop(session, dir);
    StairJob job = test::ParseOpenJobArgs("--type RIGHT --fixture 1 --rises 3 --rise 7 --run 10");
    job.material = 5;
    EXPECT_EQ(Generate(session, job, dir), "");
    EXPECT_EQ(session.writer.maxY, 0.0f);
    // The material is made valid again, so that the fixture alone stops this second attempt.
    job.material = 0;
    job.fixture = -1;
    GenerateOpenStringer(session, job, {});
    EXPECT_EQ(session.writer.maxY, 0.0f);
    EXPECT_EQ(session.recorder.count(), 0u);
}

} // namespace
} // namespace torvelix
