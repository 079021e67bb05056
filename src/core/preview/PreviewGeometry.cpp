#include "preview/PreviewGeometry.h"

#include "util/ProgramNumbers.h"


#include <algorithm>
#include <cmath>

namespace torvelix {

namespace {

// No chord of a drawn arc strays farther than this from the circle (inches).
constexpr double kChordTolerance = 0.0005;
// A radius far beyond the table would ask for millions of chords; no arc is cut into
// more than this many, which leaves every arc on a table-sized view within tolerance.
constexpr double kMaxArcChords = 65536.0;
// A pin spacing read from a hand-edited file may be tiny; past this many marks a column
// is solid on any bitmap, and the paint must stay quick.
constexpr int kMaxPinMarks = 10000;
// A pin mark is a square this many inches wide and high.
constexpr double kPinMarkSize = 0.5;
// The pin columns on the U side stand this far along X from the fixture's U.
constexpr double kPinColumnOffset = 0.5;
// A view larger than this many tables in either direction is refused.
constexpr double kMaxViewTables = 10.0;
constexpr double kMinViewSize = 0.5;
constexpr double kMaxViewCoordinate = 10000.0;

// Cuts the segment to the rectangle [0, width] x [0, height] (Liang-Barsky): each end
// outside an edge moves to the segment's crossing with that edge. False when no part
// of the segment lies in the rectangle.
bool clipToBitmap(double& x1, double& y1, double& x2, double& y2, double width, double height)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1, width - x1, y1, height - y1};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false; // parallel to this edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const double startX = x1;
    const double startY = y1;
    if (t1 < 1.0) {
        x2 = startX + t1 * dx;
        y2 = startY + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = startX + t0 * dx;
        y1 = startY + t0 * dy;
    }
    return true;
}

// A crossing with an edge computed a hair short of a whole pixel still lands on it.
constexpr double kPixelSnap = 1e-7;

// A clipped coordinate lies in [0, size] up to rounding; whole pixels by truncation.
int wholePixel(double value, int size)
{
    const double inside = std::clamp(value + kPixelSnap, 0.0, static_cast<double>(size));
    return static_cast<int>(std::trunc(inside));
}

} // namespace

Rgb PenColor(const MachineSetup& setup, PreviewPen pen)
{
    Rgb colour = setup.routeColor;
    switch (pen) {
    case PreviewPen::Border:
        colour = setup.borderColor;
        break;
    case PreviewPen::PinMark:
        return kPinColour;
    case PreviewPen::BadMove:
        return kBadMoveColour;
    case PreviewPen::Cutoff:
        colour = setup.cutoffColor;
        break;
    case PreviewPen::Material:
        colour = setup.materialColor;
        break;
    case PreviewPen::Route:
        colour = setup.routeColor;
        break;
    case PreviewPen::Miter:
        colour = setup.miterColor;
        break;
    }
    // setup.ini holds any integer; a component past either end is taken as that end.
    return Rgb{std::clamp(colour.r, 0, 255), std::clamp(colour.g, 0, 255),
               std::clamp(colour.b, 0, 255)};
}

std::vector<TablePoint> ArcChordPoints(const PreviewRecord& record)
{
    const double sx = record.startX;
    const double sy = record.startY;
    const double ex = record.endX;
    const double ey = record.endY;
    const double cx = record.centreX;
    const double cy = record.centreY;
    const double r = std::hypot(sx - cx, sy - cy);
    // The chord angle at which the middle of a chord lies kChordTolerance inside the arc.
    // A radius below half the tolerance (or no circle at all) has none: NaN.
    const double chordAngle = 2.0 * std::acos((r - kChordTolerance) / r);

    std::vector<TablePoint> points{{sx, sy}};
    if (std::isfinite(chordAngle) && std::isfinite(r)) {
        const double step = std::max(chordAngle, kFullTurn / kMaxArcChords);
        double a = std::atan2(sy - cy, sx - cx);
        double b = std::atan2(ey - cy, ex - cx);
        auto onCircle = [&](double angle) {
            return TablePoint{cx + r * std::cos(angle), cy + r * std::sin(angle)};
        };
        if (record.kind == kPreviewArcClockwise) {
            if (a <= b)
                a += kFullTurn;
            for (a -= step; a > b; a -= step)
                points.push_back(onCircle(a));
        } else {
            if (a >= b)
                b += kFullTurn;
            for (a += step; a < b; a += step)
                points.push_back(onCircle(a));
        }
    }
    points.push_back({ex, ey});
    return points;
}

PreviewView TableView(const MachineSetup& setup)
{
    const double border = setup.tableB;
    return PreviewView{setup.tableX - border, setup.tableW + border, setup.tableY - border,
                       setup.tableH + border};
}

// ------------------------------------------------------------------------ state

void PreviewGeometry::begin(const MachineSetup& setup, int width, int height,
                            PreviewCentring centring)
{
    m_view = TableView(setup);
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_shiftX = 0.0;
    m_shiftY = 0.0;
    m_toDraw = 0;
    m_drawn = 0;
    m_centring = PreviewCentring::None;
    placeView(centring);
    m_state = PreviewPaintState::Background;
}

void PreviewGeometry::resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    placeView(m_centring == PreviewCentring::Centre ? PreviewCentring::Centre
                                                    : PreviewCentring::Keep);
    m_drawn = 0;
    if (m_state != PreviewPaintState::Nothing)
        m_state = PreviewPaintState::Background;
}

bool PreviewGeometry::setView(const MachineSetup& setup, const PreviewView& view,
                              PreviewCentring centring)
{
    const double viewWidth = view.right - view.left;
    const double viewHeight = view.top - view.bottom;
    const double tableWidth = static_cast<double>(setup.tableW) - setup.tableX;
    const double tableHeight = static_cast<double>(setup.tableH) - setup.tableY;
    // Written so that a NaN anywhere refuses the view too.
    const bool usable = viewWidth >= kMinViewSize && viewHeight >= kMinViewSize
        && viewWidth <= kMaxViewTables * tableWidth && viewHeight <= kMaxViewTables * tableHeight
        && std::abs(view.left) <= kMaxViewCoordinate && std::abs(view.right) <= kMaxViewCoordinate
        && std::abs(view.bottom) <= kMaxViewCoordinate && std::abs(view.top) <= kMaxViewCoordinate;
    if (!usable)
        return false;
    m_view = view;
    placeView(centring);
    m_drawn = 0;
    if (m_state != PreviewPaintState::Nothing)
        m_state = PreviewPaintState::Background;
    return true;
}

void PreviewGeometry::show(const MachineSetup& setup, std::size_t recordCount)
{
    setView(setup, TableView(setup));
    m_toDraw = recordCount;
}

void PreviewGeometry::placeView(PreviewCentring centring)
{
    const double scale = std::min(m_width / (m_view.right - m_view.left),
                                  m_height / (m_view.top - m_view.bottom));
    // An empty bitmap or a view without area has no scale of its own: the last one
    // stays rather than mapping everything to infinity.
    if (std::isfinite(scale) && scale > 0.0)
        m_scale = scale;

    if (centring == PreviewCentring::Centre) {
        if (m_height < m_width)
            m_shiftX = (m_width - m_height) / 2.0 / m_scale;
        else if (m_width < m_height)
            m_shiftY = (m_height - m_width) / 2.0 / m_scale;
    } else if (centring == PreviewCentring::None) {
        m_shiftX = 0.0;
        m_shiftY = 0.0;
    }
    if (centring != PreviewCentring::Keep)
        m_centring = centring;
}

// ------------------------------------------------------------------------ paint

PreviewPaintPass PreviewGeometry::paint(const MachineSetup& setup,
                                        const StringerSettings& stringer,
                                        PreviewRecorder& recorder)
{
    PreviewPaintPass pass;
    if (m_state == PreviewPaintState::Nothing)
        return pass;
    pass.clear = m_state == PreviewPaintState::Background;
    m_state = PreviewPaintState::Ready;

    addTableOutline(setup, pass.segments);
    addPinMarks(setup, stringer, pass.segments);
    if (m_drawn < m_toDraw) {
        recorder.setReposition();
        PreviewRecord record;
        for (std::size_t i = m_drawn; i < m_toDraw; ++i) {
            if (!recorder.read(record, i))
                break; // no file, or it was cut short: there is nothing more to draw
            addRecord(record, pass.segments);
        }
        m_drawn = m_toDraw;
    }
    return pass;
}

void PreviewGeometry::addTableOutline(const MachineSetup& setup,
                                      std::vector<PreviewSegment>& out) const
{
    const double x0 = setup.tableX;
    const double y0 = setup.tableY;
    const double x1 = setup.tableW;
    const double y1 = setup.tableH;
    addLine(PreviewPen::Border, x0, y1, x1, y1, out); // top edge
    addLine(PreviewPen::Border, x1, y1, x1, y0, out); // right edge
    addLine(PreviewPen::Border, x1, y0, x0, y0, out); // bottom edge
    addLine(PreviewPen::Border, x0, y0, x0, y1, out); // left edge
}

void PreviewGeometry::addPinMarks(const MachineSetup& setup, const StringerSettings& stringer,
                                  std::vector<PreviewSegment>& out) const
{
    for (const TablePoint& pin : PinPlaces(stringer, setup.tableH, kMaxPinMarks))
        addPinMark(pin.x, pin.y, out);
}

void PreviewGeometry::addPinMark(double columnX, double markY,
                                 std::vector<PreviewSegment>& out) const
{
    // The mark's right edge is at the column, its centre at the pin's Y.
    const double left = columnX - kPinMarkSize;
    const double right = columnX;
    const double low = markY - kPinMarkSize / 2.0;
    const double high = markY + kPinMarkSize / 2.0;
    addLine(PreviewPen::PinMark, left, high, right, high, out);
    addLine(PreviewPen::PinMark, right, high, right, low, out);
    addLine(PreviewPen::PinMark, right, low, left, low, out);
    addLine(PreviewPen::PinMark, left, low, left, high, out);
}

void PreviewGeometry::addRecord(const PreviewRecord& record,
                                std::vector<PreviewSegment>& out) const
{
    PreviewPen pen = PreviewPen::Route;
    bool secondHead = true;
    switch (record.kind) {
    case kPreviewFeed:
        pen = PreviewPen::Route;
        break;
    case kPreviewArcClockwise:
    case kPreviewArcCounter: {
        const std::vector<TablePoint> points = ArcChordPoints(record);
        for (size_t i = 1; i < points.size(); ++i)
            addLine(PreviewPen::Route, points[i - 1].x, points[i - 1].y, points[i].x,
                    points[i].y, out);
        return;
    }
    case kPreviewOutline:
        pen = PreviewPen::Material;
        break;
    case kPreviewOutlineSingle:
        pen = PreviewPen::Material;
        secondHead = false;
        break;
    case kPreviewCutoff:
        pen = PreviewPen::Cutoff;
        break;
    case kPreviewMiter:
        pen = PreviewPen::Miter;
        break;
    case kPreviewRapid: // recorded, but drawn with no pen: rapid moves never show
    default:
        return;
    }
    addLine(pen, record.startX, record.startY, record.endX, record.endY, out);
    // Each record carries the stringer type of the job that recorded it, and the U head
    // cuts only for a pair (BOTH). Going by the record alone keeps the drawing independent
    // of which page's type was chosen before; single stringers have no U positions (0),
    // which would otherwise draw a stray line at X = 0.
    if (secondHead && record.stringerType == 0)
        addLine(pen, record.startU, record.startY, record.endU, record.endY, out);
}

void PreviewGeometry::addLine(PreviewPen pen, double x1, double y1, double x2, double y2,
                              std::vector<PreviewSegment>& out) const
{
    double px1 = pixelX(x1);
    double py1 = pixelY(y1);
    double px2 = pixelX(x2);
    double py2 = pixelY(y2);
    if (!std::isfinite(px1) || !std::isfinite(py1) || !std::isfinite(px2) || !std::isfinite(py2))
        return;
    const double width = m_width;
    const double height = m_height;
    // Both ends beyond the same edge: nothing of it shows.
    if ((px1 < 0.0 && px2 < 0.0) || (px1 > width && px2 > width)
        || (py1 < 0.0 && py2 < 0.0) || (py1 > height && py2 > height))
        return;
    if (!clipToBitmap(px1, py1, px2, py2, width, height))
        return;
    const PreviewSegment segment{pen, wholePixel(px1, m_width), wholePixel(py1, m_height),
                                 wholePixel(px2, m_width), wholePixel(py2, m_height)};
    if (segment.x1 == segment.x2 && segment.y1 == segment.y2)
        return; // ends in the same pixel
    out.push_back(segment);
}

std::vector<TablePoint> PinPlaces(const StringerSettings& stringer, double tableTop, int maxStepped)
{
    std::vector<TablePoint> pins;
    const double first = stringer.pins.first;
    const double second = stringer.pins.second;
    const double spacing = stringer.pins.spacing;
    if (first + second + spacing == 0.0 && first - second - spacing == 0.0)
        return pins; // no pins set up

    std::vector<double> columns;
    const std::vector<Fixture>& fixtures = stringer.fixtures;
    if (!fixtures.empty()) {
        columns.push_back(fixtures[0].x);
        columns.push_back(fixtures[0].u + kPinColumnOffset);
    }
    if (fixtures.size() > 1) {
        columns.push_back(fixtures[1].u + kPinColumnOffset);
        columns.push_back(fixtures[1].x);
    }

    for (double column : columns) {
        pins.push_back({column, first});
        pins.push_back({column, second});
        if (!(spacing > 0.0))
            continue; // a row of pins needs a spacing to step by
        for (int k = 1; k <= maxStepped; ++k) {
            const double y = second + k * spacing;
            if (!(y <= tableTop))
                break;
            pins.push_back({column, y});
        }
    }
    return pins;
}

// ------------------------------------------------------------------------ whole drawing

std::vector<PreviewSegment> BuildPreviewDrawing(const MachineSetup& setup,
                                                const StringerSettings& stringer,
                                                PreviewRecorder& recorder, int width, int height)
{
    PreviewGeometry geometry;
    geometry.begin(setup, width, height);
    geometry.show(setup, recorder.count());
    return geometry.paint(setup, stringer, recorder).segments;
}

} // namespace torvelix
