/*
 * Checks how recorded moves become pixel segments: which moves draw and in which pen and colour,
 * how arcs break into chords, and how lines are cut at the bitmap's edges. The tests give a
 * geometry records or line ends in table units and compare the segments it puts into an output
 * list with worked pixel values. They share one mapping at 10 pixels a unit: table (x, y) lands on
 * pixel (10x - 10, 450 - 10y), so y is flipped. Chords are checked first in table units, where
 * their error can be measured finely, and then as pixels, where truncation shifts the ends.
 */
#include "preview/PreviewGeometry.h"
#include "support/PreviewTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace torvelix {
namespace {

using namespace test;

// ------------------------------------------------------------------- records

struct RecordCase {
    const char* name;
    PreviewRecord record;
    // Compared as a whole list, so the order counts too: the X head's line comes before the U
    // head's. An empty list means that the move draws nothing.
    std::vector<PreviewSegment> expected;
};

// For a pair, type 0, a feed, outline, cut-off or miter gives two lines, while a left or right
// gives the X head's line alone. Two kinds differ: a rapid draws nothing, and a single outline
// leaves out the U head even for a pair. A kind the geometry does not know gives an empty list,
// not a line in some default pen.
TEST(PreviewRecords, EachKindDrawsWithItsPenAndTheSecondHeadOnlyForAPair)
{
    // From (5, 10) to (15, 30), pixels (40, 350) to (140, 150); the U head from 18 to 8,
    // pixels 170 to 70.
    auto move = [](int kind, int type) { return record(kind, 5, 10, 18, 15, 30, 8, type); };
    auto line = [](PreviewPen pen) { return PreviewSegment{pen, 40, 350, 140, 150}; };
    // Both heads share the same y, so just the x pixels differ: U 18 gives 180 - 10 = 170 and U 8
    // gives 80 - 10 = 70.
    auto uLine = [](PreviewPen pen) { return PreviewSegment{pen, 170, 350, 70, 150}; };
    const RecordCase cases[] = {
        {"rapid of a pair", move(kPreviewRapid, 0), {}},
        {"rapid of a left", move(kPreviewRapid, 1), {}},
        {"feed of a pair", move(kPreviewFeed, 0),
         {line(PreviewPen::Route), uLine(PreviewPen::Route)}},
        {"feed of a left", move(kPreviewFeed, 1), {line(PreviewPen::Route)}},
        {"feed of a right", move(kPreviewFeed, 2), {line(PreviewPen::Route)}},
        {"outline of a pair", move(kPreviewOutline, 0),
         {line(PreviewPen::Material), uLine(PreviewPen::Material)}},
        {"single outline of a pair", move(kPreviewOutlineSingle, 0), {line(PreviewPen::Material)}},
        {"cut-off of a pair", move(kPreviewCutoff, 0),
         {line(PreviewPen::Cutoff), uLine(PreviewPen::Cutoff)}},
        {"cut-off of a right", move(kPreviewCutoff, 2), {line(PreviewPen::Cutoff)}},
        {"miter of a pair", move(kPreviewMiter, 0),
         {line(PreviewPen::Miter), uLine(PreviewPen::Miter)}},
        {"unknown kind", move(9, 0), {}},
        {"kind zero", move(0, 0), {}},
    };
    const PreviewGeometry geometry = begun();
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case keeps one case's segments out of the next comparison; the
        // geometry is const and can be shared.
        std::vector<PreviewSegment> out;
        geometry.addRecord(c.record, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(PreviewRecords, PenColoursComeFromTheSetup)
{
    MachineSetup setup = testSetup();
    // The channels all differ, so a pen tied to the wrong setup colour, or two channels swapped,
    // shows up below.
    setup.materialColor = {1, 2, 3};
    setup.borderColor = {4, 5, 6};
    setup.cutoffColor = {7, 8, 9};
    setup.routeColor = {10, 11, 12};
    // Channels outside 0 to 255 are clamped, not wrapped: 300 becomes 255 and -4 becomes 0. Cut to
    // eight bits, 300 would come out as 44.
    setup.miterColor = {300, -4, 255};
    EXPECT_EQ(PenColor(setup, PreviewPen::Material), (Rgb{1, 2, 3}));
    EXPECT_EQ(PenColor(setup, PreviewPen::Border), (Rgb{4, 5, 6}));
    EXPECT_EQ(PenColor(setup, PreviewPen::Cutoff), (Rgb{7, 8, 9}));
    // The pins and the check's bad move keep their own colours whatever the setup says.
    EXPECT_EQ(PenColor(setup, PreviewPen::PinMark), kPinColour);
    EXPECT_NE(PenColor(setup, PreviewPen::PinMark), PenColor(testSetup(), PreviewPen::Cutoff));
    EXPECT_EQ(PenColor(setup, PreviewPen::BadMove), kBadMoveColour);
    EXPECT_EQ(PenColor(setup, PreviewPen::Route), (Rgb{10, 11, 12}));
    EXPECT_EQ(PenColor(setup, PreviewPen::Miter), (Rgb{255, 0, 255}));
}

// ------------------------------------------------------------------- arcs

// The angle swept from one point to the next about the centre, in (-pi, pi].
double turnBetween(double cx, double cy, TablePoint from, TablePoint to)
{
    // Both atan2 results lie in [-pi, pi], so their difference can be off by a full turn. From 170
    // to -170 degrees it is -340, and the second loop adds 360 to give the real turn of 20.
    double d = std::atan2(to.y - cy, to.x - cx) - std::atan2(from.y - cy, from.x - cx);
    while (d > std::numbers::pi)
        d -= 2 * std::numbers::pi;
    // With <= here and > above, a half turn comes out as +pi whichever way it went. The sign
    // therefore tells the direction just for steps under 180 degrees, which the short chords are.
    while (d <= -std::numbers::pi)
        d += 2 * std::numbers::pi;
    return d;
}

struct ArcCase {
    const char* name;
    // The two angles do not fix an arc by themselves: from 0 to 90 degrees is -270 clockwise but
    // 90 counter-clockwise, so the kind decides the sweep.
    int kind;
    double from;
    double to;
    double sweepDegrees; // signed: counter-clockwise positive
};

TEST(PreviewArcs, ChordsFollowTheCircleTheWayTheArcTurns)
{
    const ArcCase cases[] = {
        {"clockwise 0 to 90 goes the long way", kPreviewArcClockwise, 0, 90, -270},
        {"counter-clockwise 90 to 0 goes the long way", kPreviewArcCounter, 90, 0, 270},
        {"clockwise 90 to 0", kPreviewArcClockwise, 90, 0, -90},
        {"counter-clockwise 0 to 90", kPreviewArcCounter, 0, 90, 90},
        {"counter-clockwise across 180", kPreviewArcCounter, 150, -150, 60},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewRecord a = arc(c.kind, c.from, c.to);
        const std::vector<TablePoint> points = ArcChordPoints(a);
        // Fatal, because front() and back() below need points. Three points make two chords, so an
        // arc flattened to one straight line fails here.
        ASSERT_GE(points.size(), 3u);
        EXPECT_DOUBLE_EQ(points.front().x, a.startX);
        EXPECT_DOUBLE_EQ(points.back().y, a.endY);

        double sweep = 0.0;
        const double r = std::hypot(a.startX - a.centreX, a.startY - a.centreY);
        for (size_t i = 1; i < points.size(); ++i) {
            const TablePoint p = points[i];
            // The slack covers the record's coordinates, which are floats and hold only about
            // seven digits.
            EXPECT_NEAR(std::hypot(p.x - a.centreX, p.y - a.centreY), r, 1e-5);
            const double turn = turnBetween(a.centreX, a.centreY, points[i - 1], p);
            // The product is positive when the turn has the sign of the expected sweep, whichever
            // direction that is. A chord of no length gives 0 and fails as well.
            EXPECT_GT(turn * c.sweepDegrees, 0.0) << "chord " << i << " turns back";
            // The sum tells the long way from the short one: -270 and 90 degrees end at the same
            // point, and the end points alone could not keep them apart.
            sweep += turn;
            // The middle of each chord is no farther than the tolerance from the arc.
            const double mx = (points[i - 1].x + p.x) / 2;
            const double my = (points[i - 1].y + p.y) / 2;
            // The gap between chord and arc is widest at the chord's middle. A step s leaves r (1
            // - cos(s / 2)), which for r = 5 and s = 0.0283 is just 0.0005.
            EXPECT_LE(r - std::hypot(mx - a.centreX, my - a.centreY), 0.0005 + 1e-6);
        }
        EXPECT_NEAR(sweep * 180 / std::numbers::pi, c.sweepDegrees, 0.01);
        // As few chords as the tolerance allows: r = 5 gives a step of 2 acos(0.9999).
        const double step = 2 * std::acos((r - 0.0005) / r);
        // For 270 degrees, 4.712 / 0.02828 = 166.6 rounds up to 167 chords; 90 degrees gives 56
        // and 60 gives 38. One more or fewer is accepted.
        EXPECT_NEAR(static_cast<double>(points.size() - 1),
                    std::ceil(std::abs(c.sweepDegrees) * std::numbers::pi / 180 / step), 1.0);
    }
}

TEST(PreviewArcs, DrawnChordsStayOnTheCircleInPixels)
{
    for (int kind : {kPreviewArcClockwise, kPreviewArcCounter}) {
        SCOPED_TRACE(kind);
        // The ends are swapped along with the direction, so both kinds take the same 270 degrees
        // round the circle.
        const PreviewRecord a = kind == kPreviewArcClockwise ? arc(kind, 0, 90) : arc(kind, 90, 0);
        std::vector<PreviewSegment> out;
        begun().addRecord(a, out);
        ASSERT_FALSE(out.empty());
        // Centre (12, 24) is pixel (110, 210); radius 50 px. Truncation moves an end by
        // less than a pixel in each direction.
        const double tolerance = 0.0005 * kScale + std::sqrt(2.0);
        bool passesLeft = false;
        bool passesBelow = false;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].pen, PreviewPen::Route);
            if (i > 0) {
                EXPECT_EQ(out[i].x1, out[i - 1].x2);
                EXPECT_EQ(out[i].y1, out[i - 1].y2);
            }
            // Truncation leaves a pixel's corner, so 0.5 is added to measure from its middle. The
            // tolerance is 0.005 + 1.414, about 1.42 pixels.
            EXPECT_NEAR(std::hypot(out[i].x2 + 0.5 - 110, out[i].y2 + 0.5 - 210), 50.0, tolerance);
            // The circle's leftmost x is 110 - 50 = 60 and its lowest point is y 210 + 50 = 260,
            // as pixel y grows downward. One pixel of slack is allowed. The short way stays at x
            // 110 or more and y 210 or less, so it would set neither flag.
            passesLeft = passesLeft || out[i].x2 <= 61;
            passesBelow = passesBelow || out[i].y2 >= 259;
        }
        // The long way round passes through 180 and 270 degrees.
        EXPECT_TRUE(passesLeft);
        EXPECT_TRUE(passesBelow);
        // From angle 0, pixel (160, 210), to 90, pixel (110, 160), or back.
        const bool clockwise = kind == kPreviewArcClockwise;
        EXPECT_EQ(out.front().x1, clockwise ? 160 : 110);
        EXPECT_EQ(out.front().y1, clockwise ? 210 : 160);
        EXPECT_EQ(out.back().x2, clockwise ? 110 : 160);
        EXPECT_EQ(out.back().y2, clockwise ? 160 : 210);
    }
}

TEST(PreviewArcs, DegenerateArcsEndInOneLineWithoutLooping)
{
    const float huge = 1e30f;
    const PreviewRecord cases[] = {
        // No radius: the chord angle is not a number.
        {kPreviewArcClockwise, 5, 10, 0, 15, 30, 0, 5, 10, 0},
        // A radius far beyond any table would need countless chords.
        {kPreviewArcCounter, 5, 10, 0, 15, 30, 0, 5, huge, 0},
    };
    for (const PreviewRecord& c : cases) {
        const std::vector<TablePoint> points = ArcChordPoints(c);
        EXPECT_LE(points.size(), 65538u);
        EXPECT_DOUBLE_EQ(points.back().x, 15.0);
    }
    // Centre and start are both (5, 10), so the radius is 0 and just the start and end points are
    // left.
    EXPECT_EQ(ArcChordPoints(cases[0]).size(), 2u);
}

// ------------------------------------------------------------------- clipping

struct LineCase {
    const char* name;
    double px1, py1, px2, py2; // unclipped pixel ends
    std::vector<PreviewSegment> expected;
};

// A cut end lies on the edge value itself, such as y 420. The corner case runs along x + y = -15:
// its bounding box overlaps the bitmap but the line does not, so comparing boxes alone would not
// be enough. Ends are truncated, so 40.2 and 40.7 both fall in pixel 40 and nothing is drawn,
// while 40 to 41 is kept.
TEST(PreviewLines, AreDroppedOrClippedAtTheBitmapEdges)
{
    const PreviewPen r = PreviewPen::Route;
    const LineCase cases[] = {
        {"inside", 40, 350, 140, 150, {{r, 40, 350, 140, 150}}},
        {"entirely left", -60, 100, -30, 200, {}},
        {"entirely right", 230, 100, 300, 200, {}},
        {"entirely above", 40, -5, 140, -50, {}},
        {"entirely below", 40, 430, 140, 500, {}},
        {"crossing the left edge", -20, 210, 40, 210, {{r, 0, 210, 40, 210}}},
        {"crossing the bottom edge", 100, 300, 100, 500, {{r, 100, 300, 100, 420}}},
        // y = 2x leaves through the bottom edge at x = 210.
        {"across the whole bitmap", -10, -20, 230, 460, {{r, 0, 0, 210, 420}}},
        {"passing outside a corner", -20, 5, 5, -20, {}},
        {"ends in one pixel", 40.2, 350.1, 40.7, 350.9, {}},
        {"a point", 40, 350, 40, 350, {}},
        {"one pixel long", 40, 350, 41, 350, {{r, 40, 350, 41, 350}}},
    };
    const PreviewGeometry geometry = begun();
    // These undo the table-to-pixel mapping so that cases can be written in pixels: x 40 becomes
    // 40 / 10 + 1 = 5 and y 350 becomes (450 - 350) / 10 = 10.
    auto tableX = [](double px) { return px / kScale + 1.0; };
    auto tableY = [](double py) { return (450.0 - py) / kScale; };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PreviewSegment> out;
        geometry.addLine(r, tableX(c.px1), tableY(c.py1), tableX(c.px2), tableY(c.py2), out);
        EXPECT_EQ(out, c.expected);
    }
}

// Converting an infinite or NaN double to an integer is undefined in C++, so such ends have to be
// caught before they are truncated to pixels.
TEST(PreviewLines, NonFiniteEndsAreNotDrawn)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<PreviewSegment> out;
    const PreviewGeometry geometry = begun();
    geometry.addLine(PreviewPen::Route, 5, 10, inf, 10, out);
    geometry.addLine(PreviewPen::Route, nan, 10, 15, 30, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace torvelix
