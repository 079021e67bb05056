#pragma once
// What the window's preview adds to the drawing: views that fill the bitmap it is given
// (fit to the table or to the stringer, zoom about a point, pan), the legend of the line
// kinds, and an inch scale bar. Plain data; the canvas only paints what these say.

#include "preview/PreviewGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// rect grown on its shorter side (about its centre) to the shape of a width x height
// bitmap, with margin inches added on every side first, so that it fills the bitmap.
// A bitmap without area gives rect back as it is.
PreviewView FitView(const PreviewView& rect, int width, int height, double margin = 0.0);

// view scaled by 1/factor about anchor: the table point at anchor stays where it is on
// the bitmap (a factor above 1 zooms in).
PreviewView ZoomView(const PreviewView& view, double factor, TablePoint anchor);

// view moved by dx, dy inches.
PreviewView PanView(const PreviewView& view, double dx, double dy);

// The table point under a pixel of the geometry's bitmap (the inverse of its mapping).
TablePoint TableAt(const PreviewGeometry& geometry, double pixelX, double pixelY);

// The rectangle every drawn record of the first count lies in (a pair's U head too;
// rapid moves draw nothing and count for nothing). Nothing when no record draws.
std::optional<PreviewView> RecordsExtent(PreviewRecorder& recorder, std::size_t count);

// One line of the legend: the kind's name and the colour it is drawn in.
struct PreviewLegendEntry {
    PreviewPen pen;
    std::string name;
    Rgb colour;
};

// The legend in drawing order: material, board outline, route, cut-off, miter, pins,
// table, and the program check's bad move.
std::vector<PreviewLegendEntry> PreviewLegend(const MachineSetup& setup);

// A bar of a round number of inches (or feet past a foot) no longer than maxPixels.
struct ScaleBar {
    double inches = 0.0;
    int pixels = 0;
    std::string label; // "6 in", "2 ft"
};
ScaleBar ChooseScaleBar(double pixelsPerInch, int maxPixels);

} // namespace torvelix
