/*
 * Checks the arithmetic between table inches and bitmap pixels: fitting, zooming and panning a
 * view, the extent of recorded moves, the scale bar and the legend. The view functions return a
 * new rectangle and leave the geometry alone; the rectangle takes effect when setView accepts it,
 * and setView can refuse. The geometry needs begin with the bitmap size before setView and before
 * a position is asked of it. A view is written left, right, bottom, top.
 */
#include "preview/PreviewView.h"
#include "support/PreviewTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

using namespace test;

TEST(PreviewFit, GrowsTheShorterSideAboutTheCentreToTheBitmapsShape)
{
    const PreviewView table = TableView(testSetup()); // 22 x 42 about (12, 24)
    // 840 x 420 is twice as wide as high, so the height of 42 asks for a width of 84: 42 either
    // side of x 12 gives -30 to 54. 220 x 840 keeps the width of 22 and needs a height of 84 about
    // y 24, -18 to 66.
    const struct {
        const char* name;
        int width;
        int height;
        // Inches added on each side before the shape is fitted: 22 x 42 with 1 becomes 24 x 44,
        // which already has the shape of 240 x 440 and grows no further.
        double margin;
        PreviewView expected;
    } cases[] = {
        {"wide bitmap grows the width", 840, 420, 0.0, {-30.0, 54.0, 3.0, 45.0}},
        {"tall bitmap grows the height", 220, 840, 0.0, {1.0, 23.0, -18.0, 66.0}},
        {"margin first, then the shape", 240, 440, 1.0, {0.0, 24.0, 2.0, 46.0}},
        {"no bitmap: the rect as it is", 0, 420, 0.0, table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewView view = FitView(table, c.width, c.height, c.margin);
        EXPECT_NEAR(view.left, c.expected.left, 1e-9);
        EXPECT_NEAR(view.right, c.expected.right, 1e-9);
        EXPECT_NEAR(view.bottom, c.expected.bottom, 1e-9);
        EXPECT_NEAR(view.top, c.expected.top, 1e-9);
    }
}

TEST(PreviewFit, AFittedViewFillsTheBitmapWithoutShifts)
{
    // The whole bitmap is drawing: its corners are the view's corners.
    PreviewGeometry geometry;
    geometry.begin(testSetup(), 600, 300);
    ASSERT_TRUE(geometry.setView(testSetup(), FitView(TableView(testSetup()), 600, 300)));
    const PreviewView& view = geometry.view();
    EXPECT_NEAR(geometry.pixelX(view.left), 0.0, 1e-9);
    EXPECT_NEAR(geometry.pixelX(view.right), 600.0, 1e-9);
    // Pixel rows count downwards while table Y counts upwards, so the bottom of the view is row
    // 300 and the top is row 0.
    EXPECT_NEAR(geometry.pixelY(view.bottom), 300.0, 1e-9);
    EXPECT_NEAR(geometry.pixelY(view.top), 0.0, 1e-9);
}

TEST(PreviewZoom, ThePointUnderTheCursorStaysWhereItIs)
{
    const MachineSetup setup = testSetup();
    PreviewGeometry geometry;
    geometry.begin(setup, kWidth, kHeight);
    // Factors above 1 zoom in, 0.8 zooms out. The cursor positions lie away from the centre except
    // (110, 210), so a zoom that ignored the anchor would shift them.
    const struct {
        double px;
        double py;
        double factor;
    } cases[] = {{50, 100, 2.0}, {219, 0, 1.25}, {110, 210, 0.8}, {3, 417, 4.0}};
    for (const auto& c : cases) {
        // Back to the whole table at 10 pixels an inch, so that the factors do not multiply from
        // case to case.
        geometry.setView(setup, TableView(setup));
        // Taken before the zoom, since the mapping changes with it. Pixel (50, 100) is table (6,
        // 35) and must still be at that pixel when the scale is 20.
        const TablePoint anchor = TableAt(geometry, c.px, c.py);
        const double scale = geometry.scale();
        ASSERT_TRUE(geometry.setView(setup, ZoomView(geometry.view(), c.factor, anchor)));
        EXPECT_NEAR(geometry.pixelX(anchor.x), c.px, 1e-6);
        EXPECT_NEAR(geometry.pixelY(anchor.y), c.py, 1e-6);
        EXPECT_NEAR(geometry.scale(), scale * c.factor, 1e-9);
    }
    // Past the closest view the geometry allows, the zoom is refused.
    const TablePoint centre{12.0, 24.0};
    EXPECT_FALSE(geometry.setView(setup, ZoomView(TableView(setup), 100.0, centre)));
}

TEST(PreviewZoom, PanAndTableAtInvertTheMapping)
{
    const MachineSetup setup = testSetup();
    PreviewGeometry geometry;
    geometry.begin(setup, kWidth, kHeight);
    geometry.setView(setup, TableView(setup));
    // Pixel (10x - 10, 450 - 10y) is table (x, y).
    const TablePoint point = TableAt(geometry, 90.0, 250.0);
    EXPECT_DOUBLE_EQ(point.x, 10.0);
    EXPECT_DOUBLE_EQ(point.y, 20.0);
    // Panning moves the view, not the drawing: with the view 2 to the right and 3 down, the same
    // pixel shows (12, 17) instead of (10, 20).
    ASSERT_TRUE(geometry.setView(setup, PanView(geometry.view(), 2.0, -3.0)));
    const TablePoint moved = TableAt(geometry, 90.0, 250.0);
    EXPECT_DOUBLE_EQ(moved.x, 12.0);
    EXPECT_DOUBLE_EQ(moved.y, 17.0);
}

TEST(PreviewExtent, CoversWhatIsDrawnAndNothingElse)
{
    TempDir dir;
    // The folder is declared first, so it is still there when the recorder is destroyed.
    PreviewRecorder recorder(dir / "sdraw.tmp");
    ASSERT_TRUE(recorder.reset());
    EXPECT_FALSE(RecordsExtent(recorder, 0).has_value());
    // A rapid far off counts for nothing; a single stringer's U (0) neither.
    recorder.append(kPreviewRapid, {100, 100, 0, 0}, {-50, -50, 0, 0}, 0);
    // The closing 1 marks a single stringer. Were its U of 0 counted, the left edge would be 0 and
    // not 3.
    recorder.append(kPreviewFeed, {3, 5, 0, 0}, {6, 9, 0, 0}, 1);
    // The second argument is the number of records looked at from the start. Here that is the
    // rapid alone, which leaves no extent rather than an empty rectangle.
    EXPECT_FALSE(RecordsExtent(recorder, 1).has_value());
    auto extent = RecordsExtent(recorder, recorder.count());
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(*extent, (PreviewView{3, 6, 5, 9}));
    // A pair's U head is drawn too, and so counts.
    recorder.append(kPreviewOutline, {10, 2, 20, 0}, {10, 30, 20, 0}, 0);
    extent = RecordsExtent(recorder, recorder.count());
    ASSERT_TRUE(extent.has_value());
    // The new record joins the earlier extent: left stays 3 from the feed, right is the U head's
    // 20, and the Y range widens to 2 to 30.
    EXPECT_EQ(*extent, (PreviewView{3, 20, 2, 30}));
    // An arc reaches as far as its circle between its ends: a half circle of radius 2
    // about (10, 40) from (12, 40) counter-clockwise to (8, 40) tops out at y 42.
    recorder.append(kPreviewArcCounter, {12, 40, 0, 10}, {8, 40, 0, 40}, 1);
    extent = RecordsExtent(recorder, recorder.count());
    ASSERT_TRUE(extent.has_value());
    // Both ends of the arc are at y 40, so a top of 42 can come only from the curve between them.
    EXPECT_NEAR(extent->top, 42.0, 1e-3);
}

TEST(PreviewScaleBar, IsARoundLengthThatFits)
{
    // At 3 pixels an inch, 100 pixels hold 33.3 inches and the bar is 24 inches, 72 pixels. At 400
    // the quarter inch fills the limit exactly and is still taken. At 1000 even an eighth needs
    // 125 pixels, so the bar is empty, as it is for a scale of 0.
    const struct {
        double pixelsPerInch;
        int maxPixels;
        double inches;
        int pixels;
        const char* label;
    } cases[] = {
        {3.0, 100, 24.0, 72, "2 ft"},
        {10.0, 100, 6.0, 60, "6 in"},
        {40.0, 100, 2.0, 80, "2 in"},
        {400.0, 100, 0.25, 100, "0.25 in"},
        {600.0, 100, 0.125, 75, "0.125 in"},
        {1000.0, 100, 0.0, 0, ""}, // nothing round is that short
        {0.0, 100, 0.0, 0, ""},
    };
    for (const auto& c : cases) {
        const ScaleBar bar = ChooseScaleBar(c.pixelsPerInch, c.maxPixels);
        EXPECT_DOUBLE_EQ(bar.inches, c.inches) << c.pixelsPerInch;
        EXPECT_EQ(bar.pixels, c.pixels) << c.pixelsPerInch;
        EXPECT_EQ(bar.label, c.label) << c.pixelsPerInch;
        EXPECT_LE(bar.pixels, c.maxPixels);
    }
}

TEST(PreviewLegend, NamesEveryKindInItsDrawnColour)
{
    MachineSetup setup = testSetup();
    // Set here because the pins' colour is compared with it at the end.
    setup.cutoffColor = {200, 0, 0};
    const std::vector<PreviewLegendEntry> legend = PreviewLegend(setup);
    // The order counts: the last check takes entry 4 as the pins and entry 2 as the cut-off.
    const std::vector<std::string> names{"Material (board outline)", "Route", "Cut-off", "Miter", "Pins", "Table",
                                         "Bad move (check)"};
    ASSERT_EQ(legend.size(), names.size());
    for (size_t i = 0; i < legend.size(); ++i) {
        EXPECT_EQ(legend[i].name, names[i]);
        // The expected colour comes from the pen itself, so a legend with colours of its own would
        // fail as soon as the two differ.
        EXPECT_EQ(legend[i].colour, PenColor(setup, legend[i].pen));
    }
    // The pins stand apart from the cut-off lines.
    EXPECT_NE(legend[4].colour, legend[2].colour);
}

} // namespace
} // namespace torvelix
