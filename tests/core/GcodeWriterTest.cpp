#include "gcode/GcodeWriter.h"
#include "preview/PreviewRecorder.h"
#include "support/ProgramCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvelix {
namespace {

using test::ProgramCapture;
using test::TempDir;

// One move and the exact line it must give, including the space before the line end. A coordinate
// set to kAbsent gets no word of its own.
struct MoveCase {
    const char* name;
    int headMode;
    int xSign;
    bool rapid;
    float x, y, z;
    const char* expected;
};

// With rise 0 and run 1 the pitch is 0 and the rotation a quarter turn: a stair-frame
// point (x, y) lands at work (y, -x), near enough to show each word's format.
TEST(GcodeWriterMoves, WordsFollowTheHeadModeAndSign)
{
    // With both heads, U carries the opposite sign of X: stair point (0, 3.25) lands at work X
    // 3.25, so an xSign of -1 gives X-3.250 and U3.250. Turning a point needs both coordinates,
    // which is why a lone X of 4 comes out as X4.000. A move with nothing present still writes its
    // G word.
    const MoveCase cases[] = {
        {"depth only, both heads", kHeadBoth, 1, false, kAbsent, kAbsent, 0.5f, "G1 Z0.500 W0.500 \r\n"},
        {"depth only, Z head", kHeadZ, 1, false, kAbsent, kAbsent, 0.5f, "G1 Z0.500 \r\n"},
        {"depth only, W head", kHeadW, 1, true, kAbsent, kAbsent, 1.25f, "G0 W1.250 \r\n"},
        {"mirrored pair", kHeadBoth, -1, false, 0.0f, 3.25f, kAbsent, "G1 X-3.250 U3.250 Y0.000 \r\n"},
        {"W head takes X on U", kHeadW, -1, false, -2.0f, 0.0f, 0.25f, "G1 U0.000 Y2.000 W0.250 \r\n"},
        {"only X present is not turned", kHeadZ, 1, false, 4.0f, kAbsent, kAbsent, "G1 X4.000 \r\n"},
        {"nothing present", kHeadBoth, 1, true, kAbsent, kAbsent, kAbsent, "G0 \r\n"},
    };
    for (const MoveCase& c : cases) {
        // A new writer for each case keeps position and modes from leaking into the next one.
        GcodeWriter writer;
        ProgramCapture capture(writer);
        writer.SetPitch(0.0f, 1.0f);
        writer.headMode = c.headMode;
        writer.xSign = c.xSign;
        if (c.rapid)
            writer.MoveRapid(c.x, c.y, c.z);
        else
            writer.MoveFeed(c.x, c.y, c.z);
        EXPECT_EQ(capture.text(), c.expected) << c.name;
    }
}

// The leftover rotation is about a millionth of a radian, which shifts these coordinates far less
// than the third decimal shows.
TEST(GcodeWriterMoves, NoRotationWritesThePointItself)
{
    GcodeWriter writer;
    ProgramCapture capture(writer);
    writer.SetPitch(1.0f, 0.0f); // a pitch of a quarter turn: rot is 1.570795 - 1.5707964 ~ 0
    writer.headMode = kHeadZ;
    writer.MoveRapid(1.0f, 2.0f, kAbsent);
    EXPECT_EQ(capture.text(), "G0 X1.000 Y2.000 \r\n");
}

// -0.0004 rounds to zero at three decimals but keeps its minus sign, as printf does. Tidying it to
// 0.000 would change the program text.
TEST(GcodeWriterMoves, TinyNegativeIsWrittenAsCWritesIt)
{
    GcodeWriter writer;
    ProgramCapture capture(writer);
    writer.SetPitch(1.0f, 0.0f);
    writer.headMode = kHeadZ;
    writer.MoveFeed(-0.0004f, 1.0f, kAbsent);
    EXPECT_EQ(capture.text(), "G1 X-0.000 Y1.000 \r\n");
}

// kAbsent is a marker passed as an ordinary float, so it must stay out of the running maximum. A
// depth-only move leaves maxY at 5 but replaces the current point with kAbsent, so curX and curY
// cannot be read as the last position afterwards.
TEST(GcodeWriterMoves, AbsentCoordinatesLeaveMaxYAndCurrentAbsent)
{
    GcodeWriter writer;
    ProgramCapture capture(writer);
    writer.SetPitch(1.0f, 0.0f);
    writer.MoveFeed(0.0f, 5.0f, kAbsent);
    EXPECT_FLOAT_EQ(writer.maxY, 5.0f);
    writer.MoveFeed(kAbsent, kAbsent, 0.5f);
    EXPECT_FLOAT_EQ(writer.maxY, 5.0f);
    EXPECT_EQ(writer.curX, kAbsent);
    EXPECT_EQ(writer.curY, kAbsent);
}

TEST(GcodeWriterTransform, StepsAndBaseMoveAlongThePitch)
{
    GcodeWriter writer;
    writer.SetPitch(7.5f, 10.0f);
    // atan(7.5 / 10) = atan(0.75) = 0.6435011 rad (36.87 deg); the turn is 1.570795 less
    // that, 0.9272939.
    EXPECT_FLOAT_EQ(writer.angle(), 0.6435011f);
    EXPECT_FLOAT_EQ(writer.rot(), 0.9272939f);

    // SetBase puts the chosen point at work Y = 1 + extra.
    writer.SetBase({0.25f, -3.0f}, 2.0f);
    writer.SetStep(1);
    EXPECT_NEAR(writer.RotatedY(0.25f, -3.0f), 3.0, 1e-5);

    // Each step moves one pitch length along Y (the 3-4-5 triangle's 12.5) and keeps X.
    const double pitch = 12.5;
    writer.SetStep(1);
    const double y1 = writer.RotatedY(0.25f, 4.0f);
    writer.SetStep(5);
    const double y5 = writer.RotatedY(0.25f, 4.0f);
    EXPECT_NEAR(y5 - y1, 4 * pitch, 1e-4);

    // ShiftBase slides the whole stair up the table by t.
    writer.SetStep(5);
    writer.ShiftBase(1.5);
    writer.SetStep(5);
    EXPECT_NEAR(writer.RotatedY(0.25f, 4.0f) - y5, 1.5, 1e-4);
}

TEST(GcodeWriterText, PreviewAndMissingOutputWriteNothing)
{
    TempDir dir;
    PreviewRecorder recorder(dir / "sdraw.tmp");
    recorder.reset();
    GcodeWriter writer;
    writer.beginPreviewRun(WriterFamily::Open, &recorder, 1);
    writer.WriteText("G90\n");
    writer.MoveFeed(0.0f, 1.0f, kAbsent);
    // Only the move was recorded; the text line before it adds no record.
    EXPECT_EQ(recorder.count(), 1u);
    PreviewRecord record;
    recorder.setReposition();
    ASSERT_TRUE(recorder.read(record, 0));
    EXPECT_EQ(record.kind, kPreviewFeed);

    GcodeWriter unopened;
    // The parent folder does not exist, so opening fails. The writer must report that and must not
    // create the folder.
    EXPECT_FALSE(unopened.beginFileRun(WriterFamily::Open, (dir / "no" / "such.tap").string()));
    unopened.WriteText("G90\n");
    unopened.MoveFeed(0.0f, 1.0f, kAbsent); // runs on, writes nothing
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// The preview kind a feed move is recorded with, per writer family and flag.
TEST(GcodeWriterPreview, FeedKindsPerFamily)
{
    // inCut matters for Box and OpenRise, miterCut for MiterRise, and Open ignores both. The rows
    // with the other flag set check that a family does not react to a flag it does not use.
    struct Case {
        WriterFamily family;
        bool inCut;
        bool miterCut;
        int32_t kind;
    } cases[] = {
        {WriterFamily::Open, true, true, kPreviewFeed},
        {WriterFamily::Box, true, false, kPreviewCutoff},
        {WriterFamily::Box, false, true, kPreviewFeed},
        {WriterFamily::OpenRise, true, false, kPreviewCutoff},
        {WriterFamily::MiterRise, true, false, kPreviewFeed},
        {WriterFamily::MiterRise, false, true, kPreviewMiter},
    };
    TempDir dir;
    PreviewRecorder recorder(dir / "sdraw.tmp");
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so it is emptied to make indexes 0 and 1 belong to
        // this case.
        recorder.reset();
        GcodeWriter writer;
        writer.beginPreviewRun(c.family, &recorder, 2);
        writer.inCut = c.inCut;
        writer.miterCut = c.miterCut;
        writer.MoveRapid(1.0f, 1.0f, kAbsent);
        writer.MoveFeed(2.0f, 1.0f, kAbsent);
        ASSERT_EQ(recorder.count(), 2u);
        PreviewRecord rapid;
        PreviewRecord feed;
        recorder.setReposition();
        ASSERT_TRUE(recorder.read(rapid, 0));
        ASSERT_TRUE(recorder.read(feed, 1));
        // A rapid stays a rapid whichever cut flag is set.
        EXPECT_EQ(rapid.kind, kPreviewRapid);
        EXPECT_EQ(feed.kind, c.kind);
    }
}

TEST(GcodeWriterPreview, RecordsTablePositionsAndTheSecondHead)
{
    // The G92 values are the table position of the work origin. The rapid to (3, 10) therefore
    // ends at X 46 + 3 = 49, Y 2 + 10 = 12 and U 14 - 3 = 11.
    TempDir dir;
    PreviewRecorder recorder(dir / "sdraw.tmp");
    recorder.reset();
    GcodeWriter writer;
    writer.beginPreviewRun(WriterFamily::Open, &recorder, 0); // a pair: both heads
    writer.SetPitch(1.0f, 0.0f);                              // no rotation
    writer.xSign = 1;
    writer.g92X = 46.0f;
    writer.g92U = 14.0f;
    writer.g92Y = 2.0f;
    writer.MoveRapid(3.0f, 10.0f, kAbsent);
    writer.MoveFeed(kAbsent, kAbsent, 0.75f); // depth only: the point stays
    recorder.setReposition();
    PreviewRecord first;
    PreviewRecord second;
    ASSERT_TRUE(recorder.read(first, 0));
    ASSERT_TRUE(recorder.read(second, 1));

    EXPECT_FLOAT_EQ(first.startX, 46.0f); // from the work origin
    EXPECT_FLOAT_EQ(first.startY, 2.0f);
    EXPECT_FLOAT_EQ(first.startU, 14.0f);
    EXPECT_NEAR(first.endX, 49.0f, 1e-4);
    EXPECT_NEAR(first.endY, 12.0f, 1e-4);
    EXPECT_NEAR(first.endU, 11.0f, 1e-4); // the W head cuts the mirror image below U 14
    // A straight move stores its end point in the centre fields too.
    EXPECT_FLOAT_EQ(first.centreX, first.endX);
    EXPECT_FLOAT_EQ(first.centreY, first.endY);
    EXPECT_EQ(first.stringerType, 0);

    // The depth-only move starts and ends where the rapid ended; using its absent coordinates as a
    // position would draw a false line.
    EXPECT_FLOAT_EQ(second.startX, first.endX);
    EXPECT_FLOAT_EQ(second.endX, first.endX);
    EXPECT_FLOAT_EQ(second.endY, first.endY);
}

TEST(GcodeWriterArc, ChordsStayWithinTwoThousandthsAndFeedsFrameTheArc)
{
    GcodeWriter writer;
    ProgramCapture capture(writer, WriterFamily::Box);
    writer.SetPitch(1.0f, 0.0f);
    writer.headMode = kHeadZ;
    writer.arcNoseFeed = 120;
    writer.arcRoutingFeed = 250;
    // A quarter circle of radius 1 about the origin, counter-clockwise from (1, 0) to (0, 1).
    writer.ArcByChords(1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f);
    const std::string text = capture.text();
    ASSERT_EQ(text.rfind("F120\r\n", 0), 0u);
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(text.size() - 6), "F250\r\n");

    std::vector<std::pair<double, double>> points{{1.0, 0.0}};
    size_t at = 0;
    while ((at = text.find("G1 X", at)) != std::string::npos) {
        double x = 0;
        double y = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "G1 X%lf Y%lf", &x, &y), 2);
        points.emplace_back(x, y);
        ++at;
    }
    ASSERT_GT(points.size(), 3u);
    EXPECT_NEAR(points.back().first, 0.0, 1e-3);
    EXPECT_NEAR(points.back().second, 1.0, 1e-3);
    // A chord spanning the angle a stands 1 - cos(a / 2) off the unit circle at its middle.
    // The angles are read from the three-decimal ends (each within 0.0005 in X and Y, so
    // within 0.0007 rad on the unit circle): a chord's distance is known to within
    // sin(a / 2) / 2 * 0.0014, under 0.00005 for chords of some 0.13 rad (0.002 off the
    // circle). 0.003 off it would take chords of 0.155 rad.
    for (size_t i = 1; i < points.size(); ++i) {
        const double a = std::atan2(points[i].second, points[i].first)
            - std::atan2(points[i - 1].second, points[i - 1].first);
        EXPECT_GT(a, 0.0) << "chord " << i;
        EXPECT_LE(1.0 - std::cos(a / 2.0), 0.002 + 0.00005) << "chord " << i << " spans " << a << " rad";
        EXPECT_NEAR(std::hypot(points[i].first, points[i].second), 1.0, 1e-3);
    }
    // Chords as long as 0.002 allows: 2 acos(0.998) = 0.1265 rad, 13 of them a quarter turn.
    EXPECT_EQ(points.size() - 1, 13u);
}

TEST(GcodeWriterMiter, FirstDepthFeedAfterTheFlagCarriesTheVerticalFeed)
{
    GcodeWriter writer;
    ProgramCapture capture(writer, WriterFamily::MiterRise);
    writer.SetPitch(1.0f, 0.0f);
    writer.headMode = kHeadZ;
    writer.verticalFeed = 60;
    // Clearing the flag arms the feed word. The move to 0.5 uses it up, so the move to 0.25
    // carries no F.
    writer.feedWritten = false;
    writer.MoveRapid(kAbsent, kAbsent, 2.0f); // a rapid does not take it
    writer.MoveFeed(1.0f, 1.0f, kAbsent);     // nor a move without depth
    writer.MoveFeed(kAbsent, kAbsent, 0.5f);
    writer.MoveFeed(kAbsent, kAbsent, 0.25f);
    EXPECT_EQ(capture.text(), "G0 Z2.000 \r\nG1 X1.000 Y1.000 \r\nG1 Z0.500 F60 \r\nG1 Z0.250 \r\n");
}

} // namespace
} // namespace torvelix
