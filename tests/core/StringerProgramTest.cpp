// The pieces the open, open rise and miter rise generators share.

#include "gcode/GcodeWriter.h"
#include "gcode/ProgramFraming.h"
#include "preview/PreviewRecorder.h"
#include "stringers/StringerProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace torvelix {
namespace {

using test::TempDir;

TEST(StringerProgram, NextPassDepthStepsDownAndStopsOnTheEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float from, step, end, next;
    } cases[] = {
        {1.0f, 0.25f, 0.1f, 0.75f}, // one step down
        {0.3f, 0.25f, 0.1f, 0.1f},  // a step past the end lands on it
        {0.35f, 0.25f, 0.1f, 0.1f}, // on the end, as near as a float comes
        {0.5f, 0.0f, 0.1f, 0.1f},   // a step that makes no progress ends the passes
        {0.5f, -0.25f, 0.1f, 0.1f}, // as does one that would climb
        {0.5f, nan, 0.1f, 0.1f},    // or one that is not a number
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NextPassDepth(c.from, c.step, c.end), c.next) << c.from << " by " << c.step;
}

// The boards a preview draws under the stringer: a right stringer from fixture X up, a
// left one below fixture U, both for a pair, none for a type above RIGHT.
TEST(StringerProgram, BoardsLieBesideTheFixtureSideOfTheirType)
{
    Fixture fixture;
    fixture.x = 46.0f;
    fixture.u = 60.0f;
    const float width = 11.25f;
    struct Case {
        int type;
        int kind;
        std::vector<float> lefts; // each board's table X, in the order drawn
    } cases[] = {
        {kRight, kPreviewOutline, {46.0f}},
        {kLeft, kPreviewOutline, {48.75f}}, // 60 - 11.25
        {kBoth, kPreviewOutlineSingle, {46.0f, 48.75f}},
        {3, kPreviewOutline, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PreviewRecorder recorder(dir / "sdraw.tmp");
        recorder.reset();
        GcodeWriter writer;
        writer.beginPreviewRun(WriterFamily::Open, &recorder, c.type);
        writer.g92X = 40.0f;
        writer.g92Y = 2.0f;
        writer.maxY = 100.0f;
        RecordStringerBoards(writer, fixture, width, c.type);

        ASSERT_EQ(recorder.count(), 4 * c.lefts.size()) << c.type;
        recorder.setReposition();
        for (size_t board = 0; board < c.lefts.size(); ++board) {
            const float left = c.lefts[board];
            const float right = left + width;
            // Bottom left to right, right side up, top right to left, left side down.
            const float corners[5][2] = {{left, 2.0f}, {right, 2.0f}, {right, 102.0f}, {left, 102.0f}, {left, 2.0f}};
            for (size_t side = 0; side < 4; ++side) {
                PreviewRecord r;
                ASSERT_TRUE(recorder.read(r, 4 * board + side));
                EXPECT_EQ(r.kind, c.kind) << c.type;
                EXPECT_NEAR(r.startX, corners[side][0], 1e-4) << c.type << " side " << side;
                EXPECT_NEAR(r.startY, corners[side][1], 1e-4) << c.type << " side " << side;
                EXPECT_NEAR(r.endX, corners[side + 1][0], 1e-4) << c.type << " side " << side;
                EXPECT_NEAR(r.endY, corners[side + 1][1], 1e-4) << c.type << " side " << side;
            }
        }
    }
}

} // namespace
} // namespace torvelix
