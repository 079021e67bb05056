#pragma once
// The table, pins and bitmap the preview drawing tests share, chosen so that pixels are
// easy to work out by hand.

#include "preview/PreviewGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace torvelix::test {

// Table from (2, 4) to (22, 44) with a border of 1: the view is x 1..23, y 3..45 (22 by
// 42 inches). A 220 x 420 bitmap shows it at 10 pixels an inch, so a table point (x, y)
// is pixel (10x - 10, 450 - 10y).
inline MachineSetup testSetup()
{
    MachineSetup setup;
    setup.tableX = 2.0f;
    setup.tableY = 4.0f;
    setup.tableW = 22.0f;
    setup.tableH = 44.0f;
    setup.tableB = 1.0f;
    return setup;
}
inline constexpr int kWidth = 220;
inline constexpr int kHeight = 420;
inline constexpr double kScale = 10.0;

// Pins at 4, then from 4 every 10 inches: 4, 14, 24, 34 and 44 (the table's height).
// Columns at 3, 8.5 (U 8 + 0.5), 14.5 (U 14 + 0.5) and 20.
inline StringerSettings testStringer()
{
    StringerSettings stringer;
    stringer.pins = FixturePins{4.0f, 4.0f, 10.0f, 1.0f};
    Fixture left;
    left.x = 3.0f;
    left.u = 8.0f;
    Fixture right;
    right.x = 20.0f;
    right.u = 14.0f;
    stringer.fixtures = {left, right};
    return stringer;
}

inline PreviewGeometry begun(int width = kWidth, int height = kHeight)
{
    PreviewGeometry geometry;
    geometry.begin(testSetup(), width, height);
    return geometry;
}

inline std::vector<PreviewSegment> withPen(const std::vector<PreviewSegment>& segments,
                                           PreviewPen pen)
{
    std::vector<PreviewSegment> out;
    std::copy_if(segments.begin(), segments.end(), std::back_inserter(out),
                 [pen](const PreviewSegment& s) { return s.pen == pen; });
    return out;
}

// A straight move: its centre fields repeat the end, as the writer records them.
inline PreviewRecord record(int kind, float sx, float sy, float su, float ex, float ey,
                            float eu, int stringerType)
{
    return PreviewRecord{kind, sx, sy, su, ex, ey, eu, ex, ey, stringerType};
}

// An arc of radius 5 about (12, 24), the middle of the table, between two angles.
inline PreviewRecord arc(int kind, double startDegrees, double endDegrees)
{
    const double cx = 12.0;
    const double cy = 24.0;
    const double r = 5.0;
    const double a = startDegrees * std::numbers::pi / 180.0;
    const double b = endDegrees * std::numbers::pi / 180.0;
    return PreviewRecord{kind,
                         static_cast<float>(cx + r * std::cos(a)),
                         static_cast<float>(cy + r * std::sin(a)),
                         0.0f,
                         static_cast<float>(cx + r * std::cos(b)),
                         static_cast<float>(cy + r * std::sin(b)),
                         0.0f,
                         static_cast<float>(cx),
                         static_cast<float>(cy),
                         0};
}

} // namespace torvelix::test
