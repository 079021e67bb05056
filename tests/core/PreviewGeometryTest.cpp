/*
 * Checks how PreviewGeometry turns a table, its fixture pins and recorded moves into line segments
 * in bitmap pixels. begin() fixes view and scale for a bitmap, show() offers the table's view and
 * the number of records to draw, and paint() returns the segments to add and whether to clear the
 * bitmap first. Once a paint has brought the state to Ready, later passes hold only new moves,
 * until a view is taken, the bitmap is resized or begin() is called again. Most figures rest on
 * one test table, X 2 to 22 and Y 4 to 44, at 10 pixels an inch.
 */
#include "shared/PageSession.h"
#include "preview/PreviewGeometry.h"
#include "support/PreviewTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace torvelix {
namespace {

using namespace test;

// ------------------------------------------------------------------- view and mapping

TEST(PreviewView, IsTheTableGrownByItsBorderWithWidthAndHeightAsTheUpperCorner)
{
    // The order is left, right, bottom, top. The table's width and height settings are the
    // coordinates of its far corner, not distances, so the right side is 22 + 1 and not 2 + 22 +
    // 1.
    EXPECT_EQ(TableView(testSetup()), (PreviewView{1.0, 23.0, 3.0, 45.0}));
}

struct PlacementCase {
    const char* name;
    int width;
    int height;
    PreviewCentring centring;
    double scale;
    double shiftX;
    double shiftY;
};

// The view is 22 by 42 inches, and the smaller of the two ratios wins: 440 by 420 pixels gives
// min(20, 10) = 10, and 110 by 420 gives min(5, 10) = 5. The centring shift comes from the
// bitmap's sides alone: (440 - 420) / 2 is 10 pixels or 1 inch, and (840 - 220) / 2 is 310 pixels
// or 31 inches.
TEST(PreviewPlacement, ScaleFitsTheViewAndCentringShiftsIt)
{
    const PlacementCase cases[] = {
        {"exact fit", 220, 420, PreviewCentring::Keep, 10.0, 0.0, 0.0},
        {"height limits", 440, 420, PreviewCentring::Keep, 10.0, 0.0, 0.0},
        {"width limits", 110, 420, PreviewCentring::Keep, 5.0, 0.0, 0.0},
        // Centring splits the difference of the bitmap's sides, in inches.
        {"centred wide", 440, 420, PreviewCentring::Centre, 10.0, 1.0, 0.0},
        {"centred tall", 220, 840, PreviewCentring::Centre, 10.0, 0.0, 31.0},
        {"none", 440, 420, PreviewCentring::None, 10.0, 0.0, 0.0},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewGeometry geometry;
        geometry.begin(testSetup(), c.width, c.height, c.centring);
        EXPECT_DOUBLE_EQ(geometry.scale(), c.scale);
        EXPECT_DOUBLE_EQ(geometry.shiftX(), c.shiftX);
        EXPECT_DOUBLE_EQ(geometry.shiftY(), c.shiftY);
        EXPECT_EQ(geometry.state(), PreviewPaintState::Background);
    }
}

TEST(PreviewPlacement, OneMappingPutsTheMovesOnTheTableWhateverLimitsTheScale)
{
    // In a bitmap twice as tall as the view needs, the table's lower left corner is still
    // one border (10 px) in from the bottom left, and a move along the table's lower edge
    // lies on the outline's bottom edge.
    PreviewGeometry geometry = begun(220, 840);
    EXPECT_DOUBLE_EQ(geometry.pixelX(2.0), 10.0);
    // Pixel rows count downwards from the top while Y grows upwards: 840 - (4 - 3) * 10 = 830.
    EXPECT_DOUBLE_EQ(geometry.pixelY(4.0), 830.0);
    std::vector<PreviewSegment> outline;
    geometry.addTableOutline(testSetup(), outline);
    std::vector<PreviewSegment> move;
    geometry.addRecord(record(kPreviewFeed, 2, 4, 0, 22, 4, 0, 1), move);
    ASSERT_EQ(outline.size(), 4u);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].y1, outline[2].y1); // bottom edge
    // The outline runs round the table, so its bottom edge goes from right to left. The move goes
    // from left to right, which is why its start is compared with the edge's end.
    EXPECT_EQ(move[0].x1, outline[2].x2);
    EXPECT_EQ(move[0].x2, outline[2].x1);
}

struct ViewCase {
    const char* name;
    PreviewView view;
    bool taken;
};

// The cases sit on both sides of each limit: at least half an inch a side, at most ten times the
// table's side (200 wide, 400 high) and no coordinate beyond 10000 either way. NaN makes every
// ordering comparison false, so a check that only looks for values out of range would let it
// through.
TEST(PreviewSetView, RefusesUnusableViewsAndKeepsTheOldOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The table is 20 wide and 40 high.
    const ViewCase cases[] = {
        {"usable", {0, 10, 0, 20}, true},
        {"half an inch wide", {0, 0.5, 0, 20}, true},
        {"too narrow", {0, 0.49, 0, 20}, false},
        {"too low", {0, 10, 0, 0.49}, false},
        {"upside down", {10, 0, 0, 20}, false},
        {"ten tables wide", {0, 200, 0, 20}, true},
        {"over ten tables wide", {0, 200.5, 0, 20}, false},
        {"over ten tables high", {0, 10, 0, 400.5}, false},
        {"left beyond 10000", {-10000.5, -9999, 0, 20}, false},
        {"top beyond 10000", {0, 10, 9990, 10000.5}, false},
        {"at 10000", {0, 10, 9990, 10000}, true},
        {"not a number", {0, 10, nan, 20}, false},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewGeometry geometry = begun();
        const PreviewView before = geometry.view();
        PreviewRecorder noFile("");
        (void)geometry.paint(testSetup(), StringerSettings{}, noFile);
        // Ready has to be reached first. A refused view must leave this state alone, while a view
        // that is taken sets it back to Background, and only from here can the two be told apart.
        ASSERT_EQ(geometry.state(), PreviewPaintState::Ready);

        EXPECT_EQ(geometry.setView(testSetup(), c.view), c.taken);
        if (c.taken) {
            EXPECT_EQ(geometry.view(), c.view);
            // The same rule as for the whole table: the side with less room sets the scale, so the
            // full view stays visible.
            const double expected = std::min(kWidth / (c.view.right - c.view.left),
                                             kHeight / (c.view.top - c.view.bottom));
            EXPECT_DOUBLE_EQ(geometry.scale(), expected);
            EXPECT_EQ(geometry.state(), PreviewPaintState::Background);
        } else {
            EXPECT_EQ(geometry.view(), before);
            EXPECT_DOUBLE_EQ(geometry.scale(), kScale);
            EXPECT_EQ(geometry.state(), PreviewPaintState::Ready);
        }
    }
}

// ------------------------------------------------------------------- outline and pins

TEST(PreviewOutline, IsFourBorderLinesTopRightBottomLeft)
{
    // Y 44 lies 41 inches above the view's bottom, so it becomes 420 - 410 = 10, and Y 4 becomes
    // 410. Each line starts where the one before it ended.
    std::vector<PreviewSegment> out;
    begun().addTableOutline(testSetup(), out);
    const std::vector<PreviewSegment> expected = {
        {PreviewPen::Border, 10, 10, 210, 10},
        {PreviewPen::Border, 210, 10, 210, 410},
        {PreviewPen::Border, 210, 410, 10, 410},
        {PreviewPen::Border, 10, 410, 10, 10},
    };
    EXPECT_EQ(out, expected);
}

// Each pin mark as (pixel x of its right edge, pixel y of its top edge), from its four lines.
std::multiset<std::pair<int, int>> pinMarks(const std::vector<PreviewSegment>& segments)
{
    // A multiset, because pins that coincide are drawn once each and must be counted as often. The
    // checks in here are EXPECT and not ASSERT, since ASSERT can't be used in a function that
    // returns a value.
    std::multiset<std::pair<int, int>> marks;
    EXPECT_EQ(segments.size() % 4, 0u);
    for (size_t i = 0; i + 3 < segments.size(); i += 4) {
        int right = 0;
        // The extremes start at the far ends of int, so the first line's coordinates replace them.
        // The smallest y is the top edge, as pixel rows count downwards.
        int low = std::numeric_limits<int>::max();
        int high = std::numeric_limits<int>::min();
        int left = std::numeric_limits<int>::max();
        for (size_t k = i; k < i + 4; ++k) {
            EXPECT_EQ(segments[k].pen, PreviewPen::PinMark);
            right = std::max({right, segments[k].x1, segments[k].x2});
            left = std::min({left, segments[k].x1, segments[k].x2});
            low = std::min({low, segments[k].y1, segments[k].y2});
            high = std::max({high, segments[k].y1, segments[k].y2});
        }
        EXPECT_EQ(right - left, 5) << "half an inch wide";
        EXPECT_EQ(high - low, 5) << "half an inch high";
        marks.insert({right, low});
    }
    return marks;
}

TEST(PreviewPins, MarksStandInFourColumnsFromFirstPinToTheTableHeight)
{
    std::vector<PreviewSegment> out;
    begun().addPinMarks(testSetup(), testStringer(), out);
    // Pixel x of the columns 3, 8.5, 14.5, 20; pixel y of the marks' top edges for the pins
    // at 4, 14, 24, 34 and 44 (4.25 is pixel 407.5). The first pin and the second
    // coincide here, so the mark at 4 is drawn twice.
    std::multiset<std::pair<int, int>> expected;
    // Fractions of a pixel are cut off, not rounded: the top edge at 14.25 is 420 - 112.5 = 307.5
    // and lands on 307. The doubled 407 stands for the two coinciding pins.
    for (int x : {20, 75, 135, 190})
        for (int y : {407, 407, 307, 207, 107, 7})
            expected.insert({x, y});
    EXPECT_EQ(pinMarks(out), expected);
}

TEST(PreviewPins, MarkIsAHalfInchSquareLeftOfItsColumnAroundThePin)
{
    StringerSettings stringer = testStringer();
    stringer.pins = FixturePins{5.0f, 100.0f, 0.0f, 1.0f}; // the second beyond the table
    stringer.fixtures.resize(1);
    std::vector<PreviewSegment> out;
    begun().addPinMarks(testSetup(), stringer, out);
    // Column 3 is pixel 20; the pin at Y 5 spans Y 4.75..5.25, pixels 402.5..397.5.
    const std::vector<PreviewSegment> firstMark = {
        {PreviewPen::PinMark, 15, 397, 20, 397},
        {PreviewPen::PinMark, 20, 397, 20, 402},
        {PreviewPen::PinMark, 20, 402, 15, 402},
        {PreviewPen::PinMark, 15, 402, 15, 397},
    };
    // Only the first mark is compared, so marks in the fixture's other column do not matter here.
    // The size is asserted first because the copy below reads four elements.
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(std::vector<PreviewSegment>(out.begin(), out.begin() + 4), firstMark);
}

// The first three pin values are the F, B and S of the cases below: first pin, second pin and
// spacing. The expected number counts whole marks, not the four lines each is made of.
struct PinCase {
    const char* name;
    FixturePins pins;
    size_t fixtures;
    size_t marks;
};

TEST(PreviewPins, CountOfMarks)
{
    const PinCase cases[] = {
        {"all zero", {0, 0, 0, 1}, 2, 0},
        // F + B + S = 0 and F - B - S = 0: taken as no pins.
        {"second cancels spacing", {0, 10, -10, 1}, 2, 0},
        {"no spacing", {5, 10, 0, 1}, 2, 4 * 2},
        {"negative spacing", {5, 10, -1, 1}, 2, 4 * 2},
        {"rows up to the height", {4, 4, 10, 1}, 2, 4 * 6},
        {"one fixture, two columns", {4, 4, 10, 1}, 1, 2 * 6},
        {"no fixture, no columns", {4, 4, 10, 1}, 0, 0},
    };
    // Each fixture brings two columns. Without a positive spacing a column has just the first and
    // second pin. With 4, 4 and 10 it has those two and then 14, 24, 34 and 44, which makes 6.
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.name);
        StringerSettings stringer = testStringer();
        stringer.pins = c.pins;
        stringer.fixtures.resize(c.fixtures);
        std::vector<PreviewSegment> out;
        begun().addPinMarks(testSetup(), stringer, out);
        EXPECT_EQ(pinMarks(out).size(), c.marks);
    }
}

// Rows a millionth of an inch apart would run to tens of millions up this table. Added up in float
// they would not even get there, as from 32 on the spacing is lost in rounding. The upper bound
// allows 10000 rows a column besides the first two pins, at four lines a mark and four columns.
TEST(PreviewPins, TinySpacingStillEnds)
{
    StringerSettings stringer = testStringer();
    stringer.pins = FixturePins{5.0f, 5.0f, 1e-6f, 1.0f};
    std::vector<PreviewSegment> out;
    begun().addPinMarks(testSetup(), stringer, out);
    EXPECT_GT(out.size(), 4u * 4 * 2);
    EXPECT_LE(out.size(), 4u * 4 * (2 + 10000));
}
// ------------------------------------------------------------------- paints

class PreviewPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults come first, so that the test's table and stringer settings replace them and
        // not the other way round.
        SetDefaultSettings(session, dir.path());
        session.setup = testSetup();
        session.stringer = testStringer();
        ASSERT_TRUE(session.recorder.reset());
    }
    void feed(float x1, float y1, float x2, float y2, int type = 1)
    {
        // The fourth number of the first point repeats the end's X and that of the second point
        // the end's Y. The rapid move in a later test is filled in the same way.
        session.recorder.append(kPreviewFeed, {x1, y1, 0, x2}, {x2, y2, 0, y2}, type);
    }
    PreviewPaintPass paint()
    {
        // Not a mere query: a paint marks the records it returns as drawn, so calling it twice
        // gives different passes.
        return geometry.paint(session.setup, session.stringer, session.recorder);
    }

    // Members are destroyed in reverse order, so the folder object outlives the session that was
    // given its path.
    TempDir dir;
    PageSession session;
    PreviewGeometry geometry;
};

TEST_F(PreviewPaint, NothingBeforeABegin)
{
    feed(5, 10, 15, 30);
    // show() alone is not enough: without a begin() there is no bitmap to draw for, and even a
    // waiting record yields nothing.
    geometry.show(session.setup, session.recorder.count());
    const PreviewPaintPass pass = paint();
    EXPECT_FALSE(pass.clear);
    EXPECT_TRUE(pass.segments.empty());
}

TEST_F(PreviewPaint, WithoutRecordsOnlyTheTableAndThePinsShow)
{
    geometry.begin(session.setup, kWidth, kHeight);
    geometry.show(session.setup, session.recorder.count());
    const PreviewPaintPass pass = paint();
    EXPECT_TRUE(pass.clear);
    EXPECT_EQ(withPen(pass.segments, PreviewPen::Border).size(), 4u);
    EXPECT_EQ(withPen(pass.segments, PreviewPen::PinMark).size(), 4u * 4 * 6);
    // The total is 4 + 96 = 100 lines, so no other pen can have slipped in.
    EXPECT_EQ(pass.segments.size(), 4u + 4 * 4 * 6);
}

TEST_F(PreviewPaint, RapidMovesAreRecordedButNeverDrawn)
{
    session.recorder.append(kPreviewRapid, {5, 10, 18, 15}, {15, 30, 8, 30}, 0);
    EXPECT_EQ(session.recorder.count(), 1u);
    const std::vector<PreviewSegment> drawing = BuildPreviewDrawing(session.setup, session.stringer, session.recorder, kWidth, kHeight);
    // The same 100 lines as for a drawing without records, although the recorder holds one.
    EXPECT_EQ(drawing.size(), 4u + 4 * 4 * 6);
    EXPECT_TRUE(withPen(drawing, PreviewPen::Route).empty());
}

TEST_F(PreviewPaint, LaterPaintsDrawOnlyWhatIsNew)
{
    geometry.begin(session.setup, kWidth, kHeight);
    feed(5, 10, 15, 30);
    feed(15, 30, 5, 30);
    geometry.show(session.setup, session.recorder.count());
    const PreviewPaintPass first = paint();
    EXPECT_TRUE(first.clear);
    EXPECT_EQ(withPen(first.segments, PreviewPen::Route),
              (std::vector<PreviewSegment>{{PreviewPen::Route, 40, 350, 140, 150},
                                           {PreviewPen::Route, 140, 150, 40, 150}}));
    EXPECT_EQ(geometry.drawnCount(), 2u);

    // Nothing new: the bitmap keeps its moves; the outline and pins go over them again.
    const PreviewPaintPass second = paint();
    EXPECT_FALSE(second.clear);
    EXPECT_TRUE(withPen(second.segments, PreviewPen::Route).empty());
    EXPECT_FALSE(withPen(second.segments, PreviewPen::Border).empty());

    // A new view redraws everything on a cleared bitmap.
    feed(5, 30, 5, 10);
    // The table has not changed, yet showing it again counts as a new view. The next pass
    // therefore clears the bitmap and brings back the two moves already drawn along with the
    // third.
    geometry.show(session.setup, session.recorder.count());
    const PreviewPaintPass third = paint();
    EXPECT_TRUE(third.clear);
    EXPECT_EQ(withPen(third.segments, PreviewPen::Route).size(), 3u);
}

TEST_F(PreviewPaint, ARefusedViewKeepsTheBitmapAndAddsOnlyNewRecords)
{
    // A table from X 10000 to 10020: its view reaches past 10000, so showing refuses it
    // and keeps the view the begin took.
    session.setup.tableX = 10000.0f;
    session.setup.tableW = 10020.0f;
    // begin() takes the table's view, 9999 to 10021, without the limit that show() is held to. The
    // first paint clears because of begin(), and the second does not, since the refused view
    // leaves the bitmap valid.
    geometry.begin(session.setup, kWidth, kHeight);
    feed(10005, 10, 10015, 30);
    geometry.show(session.setup, session.recorder.count());
    EXPECT_TRUE(paint().clear);
    EXPECT_EQ(geometry.view().left, 9999.0);
    feed(10015, 30, 10005, 30);
    geometry.show(session.setup, session.recorder.count());
    const PreviewPaintPass pass = paint();
    EXPECT_FALSE(pass.clear);
    EXPECT_EQ(withPen(pass.segments, PreviewPen::Route).size(), 1u);
}

TEST_F(PreviewPaint, ABeginForgetsTheRecordsAndAResizeRedrawsThem)
{
    geometry.begin(session.setup, kWidth, kHeight);
    feed(5, 10, 15, 30);
    geometry.show(session.setup, session.recorder.count());
    (void)paint();

    // No new show() is needed: the geometry keeps its record count and draws the moves again at
    // half the scale, so pixel 40, 350 becomes 20, 175.
    geometry.resize(kWidth / 2, kHeight / 2);
    EXPECT_DOUBLE_EQ(geometry.scale(), kScale / 2);
    const PreviewPaintPass resized = paint();
    EXPECT_TRUE(resized.clear);
    EXPECT_EQ(withPen(resized.segments, PreviewPen::Route),
              (std::vector<PreviewSegment>{{PreviewPen::Route, 20, 175, 70, 75}}));

    geometry.begin(session.setup, kWidth, kHeight);
    // The recorder still holds its record, but begin() sets the number to draw back to zero, and
    // the move stays hidden until the next show().
    EXPECT_EQ(geometry.recordsToDraw(), 0u);
    const PreviewPaintPass begun = paint();
    EXPECT_TRUE(begun.clear);
    EXPECT_TRUE(withPen(begun.segments, PreviewPen::Route).empty());
}

TEST_F(PreviewPaint, AScratchFileThatCannotBeCreatedShowsTheTableOnly)
{
    // The parent folder does not exist, so the file can't be made. The append that follows must do
    // no harm, and the drawing falls back to what needs no records.
    session.recorder.setFile(dir / "missing-folder" / "sdraw.tmp");
    EXPECT_FALSE(session.recorder.reset());
    feed(5, 10, 15, 30);
    const std::vector<PreviewSegment> drawing = BuildPreviewDrawing(session.setup, session.stringer, session.recorder, kWidth, kHeight);
    EXPECT_EQ(withPen(drawing, PreviewPen::Border).size(), 4u);
    EXPECT_TRUE(withPen(drawing, PreviewPen::Route).empty());
}

} // namespace
} // namespace torvelix
