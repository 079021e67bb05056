/*
 * Works out which part of the table a preview shows, and the legend and scale bar that go with it.
 * The fit, zoom and pan functions take a view and return a new one, so they can be chained and
 * share no state. RecordsExtent supplies a rectangle around the drawn moves, but it moves the
 * recorder's read position in doing so.
 */
#include "preview/PreviewView.h"

#include "util/CText.h"

#include <algorithm>
#include <cmath>

namespace torvelix {

PreviewView FitView(const PreviewView& rect, int width, int height, double margin)
{
    PreviewView view{rect.left - margin, rect.right + margin, rect.bottom - margin, rect.top + margin};
    // The margin is already in view here, so a bitmap without area still gets the widened
    // rectangle; returning now keeps a zero height out of the division below.
    if (width <= 0 || height <= 0)
        return view;
    const double viewWidth = view.right - view.left;
    const double viewHeight = view.top - view.bottom;
    const double bitmapShape = static_cast<double>(width) / height;
    // A 50 x 50 rectangle on a 100 x 200 bitmap has shape 1 against 0.5, so the height grows by
    // (50 / 0.5 - 50) / 2 = 25 at the bottom and at the top.
    if (viewWidth / viewHeight < bitmapShape) {
        const double grow = (viewHeight * bitmapShape - viewWidth) / 2.0;
        view.left -= grow;
        view.right += grow;
    } else {
        const double grow = (viewWidth / bitmapShape - viewHeight) / 2.0;
        view.bottom -= grow;
        view.top += grow;
    }
    return view;
}

PreviewView ZoomView(const PreviewView& view, double factor, TablePoint anchor)
{
    // With factor 2 and anchor 10, edges 0 and 30 become 5 and 20; the anchor stays a third of the
    // way across. factor must not be 0.
    auto about = [factor](double value, double centre) { return centre + (value - centre) / factor; };
    return PreviewView{about(view.left, anchor.x), about(view.right, anchor.x), about(view.bottom, anchor.y),
                       about(view.top, anchor.y)};
}

PreviewView PanView(const PreviewView& view, double dx, double dy)
{
    return PreviewView{view.left + dx, view.right + dx, view.bottom + dy, view.top + dy};
}

TablePoint TableAt(const PreviewGeometry& geometry, double pixelX, double pixelY)
{
    const PreviewView& view = geometry.view();
    const double scale = geometry.scale();
    // Pixel rows count downwards and table Y upwards, hence height minus pixelY; then the scale,
    // the shift and the view's origin are undone in that order.
    return TablePoint{pixelX / scale - geometry.shiftX() + view.left,
                      (geometry.height() - pixelY) / scale - geometry.shiftY() + view.bottom};
}

std::optional<PreviewView> RecordsExtent(PreviewRecorder& recorder, std::size_t count)
{
    std::optional<PreviewView> extent;
    auto take = [&extent](double x, double y) {
        // A NaN taken first would stay through every later min and max, and an infinity would
        // stretch the rectangle without end.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!extent) {
            extent = PreviewView{x, x, y, y};
            return;
        }
        extent->left = std::min(extent->left, x);
        extent->right = std::max(extent->right, x);
        extent->bottom = std::min(extent->bottom, y);
        extent->top = std::max(extent->top, y);
    };
    // Without this the first read could go on from where an earlier reader stopped, and the
    // records would not match i.
    recorder.setReposition();
    PreviewRecord record;
    for (std::size_t i = 0; i < count && recorder.read(record, i); ++i) {
        switch (record.kind) {
        case kPreviewArcClockwise:
        case kPreviewArcCounter:
            // An arc can bulge past its two ends, so the points along it are taken.
            for (const TablePoint& point : ArcChordPoints(record))
                take(point.x, point.y);
            break;
        case kPreviewFeed:
        case kPreviewOutline:
        case kPreviewCutoff:
        case kPreviewMiter:
            // Drawn for the U head too when the record is a pair's.
            if (record.stringerType == 0) {
                take(record.startU, record.startY);
                take(record.endU, record.endY);
            }
            // A pair's U points are added to the first head's, not used instead of them.
            [[fallthrough]];
        case kPreviewOutlineSingle:
            take(record.startX, record.startY);
            take(record.endX, record.endY);
            break;
        default:
            break; // rapid moves are not drawn
        }
    }
    return extent;
}

std::vector<PreviewLegendEntry> PreviewLegend(const MachineSetup& setup)
{
    const struct {
        PreviewPen pen;
        const char* name;
    } entries[] = {
        {PreviewPen::Material, "Material (board outline)"},
        {PreviewPen::Route, "Route"},
        {PreviewPen::Cutoff, "Cut-off"},
        {PreviewPen::Miter, "Miter"},
        {PreviewPen::PinMark, "Pins"},
        {PreviewPen::Border, "Table"},
        {PreviewPen::BadMove, "Bad move (check)"},
    };
    std::vector<PreviewLegendEntry> legend;
    for (const auto& entry : entries)
        legend.push_back({entry.pen, entry.name, PenColor(setup, entry.pen)});
    return legend;
}

// At 5 pixels an inch and 100 at most, 12 inches take 60 pixels and 24 would take 120, so the bar
// is 60 pixels long and labelled "1 ft".
ScaleBar ChooseScaleBar(double pixelsPerInch, int maxPixels)
{
    // Round lengths a stair shop reads at a glance: fractions of an inch up to feet.
    static constexpr double kSteps[] = {0.125, 0.25, 0.5, 1, 2, 3, 6, 12, 24, 36, 48, 72, 96, 120, 240};
    ScaleBar bar;
    if (!(pixelsPerInch > 0.0) || !std::isfinite(pixelsPerInch) || maxPixels <= 0)
        return bar;
    for (double inches : kSteps) {
        // Stopping at the first step that is too long relies on kSteps being in ascending order.
        if (inches * pixelsPerInch > maxPixels)
            break;
        bar.inches = inches;
    }
    // Even the shortest step was too long, so the bar stays empty, with no label.
    if (bar.inches == 0.0)
        return bar;
    bar.pixels = static_cast<int>(std::lround(bar.inches * pixelsPerInch));
    if (bar.inches >= 12.0)
        bar.label = CFormat("%g ft", bar.inches / 12.0);
    else
        bar.label = CFormat("%g in", bar.inches);
    return bar;
}

} // namespace torvelix
