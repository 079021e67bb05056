#include "check/StairMeasure.h"
#include "gcode/GcodeWriter.h"
#include "shared/PageStairMeasure.h"
#include "preview/PreviewRecorder.h"
#include "settings/StringerSettings.h"
#include "stringers/StairDesigns.h"
#include "stringers/open/OpenStringer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace torvelix {
namespace {

using test::TempDir;

// An open stringer of 4 rises of 7.5 on a run of 10, cut with a bit of radius 0.125,
// no bottom cut (its bottom line runs forward like a tread, 7.5 + 0.5 under step 1's
// tread line with a bottom allowance of 0.5), a REG top raised by a top allowance of 0.25.
constexpr double kRise = 7.5;
constexpr double kRun = 10.0;
constexpr double kR = 0.125;

StairJob openJob()
{
    StairJob job;
    job.rises = 4;
    job.riseHeight = static_cast<float>(kRise);
    job.run = static_cast<float>(kRun);
    job.bottomCut = kOpenBottomNone;
    job.topCut = kOpenTopReg;
    job.bottomAllowance = 0.5f;
    job.topAllowance = 0.25f;
    return job;
}

StringerSettings openSettings()
{
    StringerSettings settings;
    settings.openPage.bitRadius = static_cast<float>(kR);
    Material material;
    material.width = 11.25f;
    material.thickness = 1.5f;
    settings.materials.push_back(material);
    return settings;
}

struct P {
    double x = 0.0;
    double y = 0.0;
};

// The finished profile of the stair in the frame of step 1 (origin where step 1's riser
// line meets the tread line on top of its rise): the bottom line from 3 in front of the
// first riser, each riser up and each tread back, the top line 2 behind the last riser.
// riserShift moves one riser line (+x toward the foot), treadShift one tread line.
std::vector<P> profile(int riserStep = 0, double riserShift = 0.0, int treadStep = 0, double treadShift = 0.0)
{
    auto riserX = [&](int k) { return -(k - 1) * kRun + (k == riserStep ? riserShift : 0.0); };
    auto treadY = [&](int k) { return (k - 1) * kRise + (k == 4 ? 0.25 : 0.0) + (k == treadStep ? treadShift : 0.0); };
    const double floorY = -kRise - 0.5;
    std::vector<P> points{{riserX(1) + 3.0, floorY}, {riserX(1), floorY}};
    for (int k = 1; k <= 4; ++k) {
        points.push_back({riserX(k), treadY(k)});
        points.push_back({k < 4 ? riserX(k + 1) : riserX(4) - 2.0, treadY(k)});
    }
    return points;
}

// The kerf the bit leaves on the waste side of the profile: the profile and the profile
// moved a bit's diameter up and forward (a saw-tooth of square steps offset square).
std::vector<P> kerf(const std::vector<P>& line)
{
    std::vector<P> ring = line;
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        ring.push_back({it->x + 2.0 * kR, it->y + 2.0 * kR});
    return ring;
}

// The writer lays the points on the table as it lays a program's moves: for a pair, the
// Z head's board at X and the W head's mirror board at U.
struct Laid {
    PreviewFrame frame;
    SimRing zBoard;
    SimRing wBoard;
};

Laid layOnTable(const std::vector<P>& ring, const TempDir& dir)
{
    PreviewRecorder recorder(dir / "sdraw.tmp");
    recorder.keepInMemory();
    recorder.reset();
    GcodeWriter w(WriterFamily::Open);
    w.beginPreviewRun(WriterFamily::Open, &recorder, 0);
    w.SetPitch(static_cast<float>(kRise), static_cast<float>(kRun));
    const StairPoint corner{0.125f, 13.5f}; // the step corner in the generator's frame of step 1
    w.SetBase({corner.x, -1.0f}, 0.0f);
    w.SetStep(1);
    w.headMode = kHeadBoth;
    w.xSign = 1;
    w.g92X = 21.25f;
    w.g92U = 40.0f;
    w.g92Y = 2.0f;
    w.stepCorner = corner;
    w.NotePreviewFrame();
    for (const P& p : ring)
        w.MoveFeed(static_cast<float>(corner.x + p.x), static_cast<float>(corner.y + p.y), kAbsent);
    Laid laid;
    laid.frame = recorder.frames().at(0);
    PreviewRecord record;
    for (size_t i = 0; recorder.read(record, i); ++i) {
        laid.zBoard.push_back({record.endX, record.endY});
        laid.wBoard.push_back({record.endU, record.endY});
    }
    return laid;
}

FinishedBoard boardOf(const SimRing& ring, CheckHead head)
{
    FinishedBoard board;
    board.stock.thickness = 1.5;
    board.stock.head = head;
    board.through = {ring};
    return board;
}

std::vector<std::string> messages(const StairMeasureReport& report)
{
    std::vector<std::string> out;
    for (const CheckFinding& finding : report.findings)
        out.push_back(finding.message);
    return out;
}

TEST(StairMeasure, TheExactStairMeasuresItsJobOnBothBoardsOfAPair)
{
    TempDir dir;
    const std::optional<StairDesign> design = StairDesignFor(WriterFamily::Open, openJob(), openSettings(), 0.0f);
    ASSERT_TRUE(design);
    const Laid laid = layOnTable(kerf(profile()), dir);
    for (CheckHead head : {CheckHead::Z, CheckHead::W}) {
        const FinishedBoard board = boardOf(head == CheckHead::Z ? laid.zBoard : laid.wBoard, head);
        const StairMeasureReport report =
            MeasureStair(board, *design, StairFrameOf(laid.frame, head, static_cast<float>(kRise), static_cast<float>(kRun)));
        EXPECT_TRUE(report.ok()) << ::testing::PrintToString(messages(report));
        // The table coordinates are floats: a few millionths of an inch.
        EXPECT_LT(report.largestDifference, 2e-5);
        ASSERT_EQ(report.steps.size(), 4u);
        // Hand figures: the first rise stands on the bottom line 7.5 + 0.5 down, the last
        // is raised by the top allowance; every run is 10; step 1 has no riser below it.
        const double rises[4] = {8.0, 7.5, 7.5, 7.75};
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(report.steps[k].rise) << k;
            EXPECT_NEAR(*report.steps[k].rise, rises[k], 2e-5);
            EXPECT_NEAR(report.steps[k].expectedRise, rises[k], 1e-9);
            EXPECT_EQ(report.steps[k].run.has_value(), k > 0);
            if (k > 0)
                EXPECT_NEAR(*report.steps[k].run, 10.0, 2e-5);
        }
        ASSERT_TRUE(report.totalRise && report.totalRun);
        EXPECT_NEAR(*report.totalRise, 30.75, 2e-5);
        EXPECT_NEAR(*report.totalRun, 30.0, 2e-5);
        EXPECT_EQ(StairMeasureSummary(PlainStairMeasure(report)), "4 steps within 0.001 in of the stair");
    }
}

TEST(StairMeasure, AMovedLineIsFoundAtItsStep)
{
    TempDir dir;
    const std::optional<StairDesign> design = StairDesignFor(WriterFamily::Open, openJob(), openSettings(), 0.0f);
    ASSERT_TRUE(design);
    struct Case {
        const char* what;
        std::vector<P> line;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"riser 3 forward 0.1", profile(3, 0.1),
         {"Step 3: the riser line lies 0.100 in short of the run of 10.000",
          "Step 4: the riser line lies 0.100 in beyond the run of 10.000"}},
        {"tread 2 down 0.05", profile(0, 0.0, 2, -0.05),
         {"Step 2: the tread line lies 0.050 in below the rise of 7.500",
          "Step 3: the tread line lies 0.050 in above the rise of 7.500"}},
        // Under the tolerance of a 64th: nothing to report.
        {"riser 2 forward 0.015", profile(2, 0.015), {}},
        // The top line 0.1 up: the last rise and the total rise.
        {"top line up 0.1", profile(0, 0.0, 4, 0.1),
         {"Step 4: the tread line lies 0.100 in above the rise of 7.750",
          "The stair's total rise measures 30.850, not 30.750"}},
        // A riser moved by more than the bit's radius leaves no cut where the probe starts.
        {"riser 2 back 0.5", profile(2, -0.5),
         {"Step 2: no riser line where the stair has it."}},
    };
    for (const Case& c : cases) {
        const Laid laid = layOnTable(kerf(c.line), dir);
        const StairMeasureReport report =
            MeasureStair(boardOf(laid.zBoard, CheckHead::Z), *design,
                         StairFrameOf(laid.frame, CheckHead::Z, static_cast<float>(kRise), static_cast<float>(kRun)));
        EXPECT_EQ(messages(report), c.expected) << c.what;
    }
}

TEST(StairMeasure, TheWrongBoardOfAPairFindsNoStair)
{
    TempDir dir;
    const std::optional<StairDesign> design = StairDesignFor(WriterFamily::Open, openJob(), openSettings(), 0.0f);
    ASSERT_TRUE(design);
    const Laid laid = layOnTable(kerf(profile()), dir);
    // The W head's board read in the Z head's frame: the mirror lies elsewhere.
    const StairMeasureReport report =
        MeasureStair(boardOf(laid.wBoard, CheckHead::W), *design,
                     StairFrameOf(laid.frame, CheckHead::Z, static_cast<float>(kRise), static_cast<float>(kRun)));
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.figures, 0);
}

TEST(StairMeasure, TheSummaryRoundsUpAndCountsTheStepsOff)
{
    StairMeasureReport report;
    report.steps.push_back({1, 8.0, std::nullopt, 8.0, 0.0, std::nullopt, 0.0});
    report.steps.push_back({2, 7.4995, 10.0005, 7.5, 10.0, std::nullopt, 0.0});
    report.largestDifference = 0.0005;
    const StairMeasure plain = PlainStairMeasure(report);
    EXPECT_TRUE(std::isnan(plain.steps[0].run));
    EXPECT_TRUE(std::isnan(plain.steps[0].expectedRun));
    // The check line rounds the difference up to the thousandth.
    EXPECT_EQ(StairMeasureSummary(PlainStairMeasure(report)), "2 steps within 0.001 in of the stair");
    report.steps[1].run = 10.1;
    report.largestDifference = 0.1;
    EXPECT_EQ(StairMeasureSummary(PlainStairMeasure(report)), "1 step off the stair by up to 0.100 in");
}

} // namespace
} // namespace torvelix
