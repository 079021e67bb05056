#pragma once
// The preview's drawing as plain data: which line goes where in a bitmap of a given size,
// with which pen. Any painter (the window's canvas, the SVG writer, a test) draws the
// segments it is given in order; nothing here knows how.
//
// Table coordinates are inches with Y growing along the table away from the operator;
// pixel coordinates have x growing to the right and y growing DOWN from the bitmap's
// top edge.

#include "preview/PreviewRecorder.h"
#include "settings/MachineSetup.h"
#include "settings/StringerSettings.h"

#include <cstddef>
#include <vector>

namespace torvelix {

// The pens of the drawing, all one pixel wide. The pins have a colour of their own, apart
// from the cut-off lines; BadMove marks a move the program check refuses.
enum class PreviewPen { Border, PinMark, Material, Route, Cutoff, Miter, BadMove };

// The fixed colours of the kinds that setup.ini has no colour for.
inline constexpr Rgb kPinColour{0, 150, 0};       // green: apart from the red cut-off
inline constexpr Rgb kBadMoveColour{255, 140, 0}; // orange

// The pen's colour from the setup's line colours, each component limited to 0..255.
Rgb PenColor(const MachineSetup& setup, PreviewPen pen);

// One straight line in whole pixels, drawn from (x1, y1) to (x2, y2).
struct PreviewSegment {
    PreviewPen pen = PreviewPen::Route;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const PreviewSegment&) const = default;
};

// A rectangle in table coordinates (inches).
struct PreviewView {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool operator==(const PreviewView&) const = default;
};

struct TablePoint {
    double x = 0.0;
    double y = 0.0;
};

// Where the fixture pins stand, column by column: the pins stand in four columns, beside
// the X and the U head of the left fixture and of the right one (the first two fixture
// records); in each the first and second pin, then one every spacing above the second up
// to tableTop, at most maxStepped of those. No pins set up: none.
std::vector<TablePoint> PinPlaces(const StringerSettings& stringer, double tableTop, int maxStepped);

// The points an arc record (kind 3 or 4) is drawn through, in table coordinates: its
// start, the chord ends on the circle about its centre, and its end. A clockwise arc
// turns clockwise from start to end, however far that is; a counter-clockwise one
// likewise. No chord strays more than 0.0005 inches from the circle.
std::vector<TablePoint> ArcChordPoints(const PreviewRecord& record);

// The table rectangle of the setup grown by its border on every side. TABLE='s width and
// height are the upper corner, not sizes added to the start.
PreviewView TableView(const MachineSetup& setup);

// How a new drawing places the view in a bitmap whose shape differs from the view's:
// Keep leaves the shifts as they are, Centre moves the drawing by half the difference of
// the bitmap's sides, None puts it at the lower left corner.
enum class PreviewCentring { None = -1, Keep = 0, Centre = 1 };

// What the next paint must do with the bitmap.
enum class PreviewPaintState {
    Nothing,    // no drawing begun: nothing to show
    Background, // fill the bitmap white before drawing
    Ready,      // the bitmap holds what was drawn so far; add to it
};

// One paint: fill the bitmap white first when clear is set, then draw the segments.
struct PreviewPaintPass {
    bool clear = false;
    std::vector<PreviewSegment> segments;
};

// The canvas's drawing state: the bitmap size, the view, scale and shifts, and how far
// the recorded moves have been drawn into the persistent bitmap, so that a paint adds
// only the records written since the last one.
class PreviewGeometry {
public:
    // Starts a new drawing on a bitmap of width x height pixels: the view becomes the
    // table grown by its border, the shifts and both record counts 0, and the bitmap is
    // to be filled before the next paint draws into it.
    void begin(const MachineSetup& setup, int width, int height,
               PreviewCentring centring = PreviewCentring::Keep);
    // The bitmap was made anew at another size: the scale and the centring are worked
    // out again for the same view, and everything is drawn again from the first record.
    void resize(int width, int height);
    // Takes view for the drawing, unless it is unusable: a width or height below 0.5, a
    // width or height more than ten times the table's, or a coordinate beyond +-10000.
    // Returns false when refused; the old view then stays.
    bool setView(const MachineSetup& setup, const PreviewView& view,
                 PreviewCentring centring = PreviewCentring::Keep);
    // The end of a preview: the view is set to the table and the next paints draw the
    // first recordCount records.
    void show(const MachineSetup& setup, std::size_t recordCount);

    // The next paint: the table outline and the pin marks, then the records from the
    // drawn index up to the number to draw, read from recorder. Moves the drawn index
    // along and leaves the bitmap ready. Empty when no drawing has begun.
    PreviewPaintPass paint(const MachineSetup& setup, const StringerSettings& stringer,
                           PreviewRecorder& recorder);

    // The pieces of a paint, appended to out.
    void addTableOutline(const MachineSetup& setup, std::vector<PreviewSegment>& out) const;
    void addPinMarks(const MachineSetup& setup, const StringerSettings& stringer,
                     std::vector<PreviewSegment>& out) const;
    void addRecord(const PreviewRecord& record, std::vector<PreviewSegment>& out) const;
    // A line between two table points, mapped, clipped to the bitmap and truncated to
    // whole pixels; nothing when it misses the bitmap or its ends coincide.
    void addLine(PreviewPen pen, double x1, double y1, double x2, double y2,
                 std::vector<PreviewSegment>& out) const;

    // A table point in pixels (not yet truncated): x to the right, y down from the top.
    // One mapping serves the table outline, the pin marks and the moves alike: Y grows
    // up the bitmap from its bottom edge. (Mapping the outline and the pins down from the
    // top edge, with the moves up from the bottom, puts the two in the same place only
    // when the bitmap's height limits the scale; in a bitmap taller than the view the
    // moves would stand off the table.)
    double pixelX(double x) const { return (x - m_view.left + m_shiftX) * m_scale; }
    double pixelY(double y) const { return m_height - (y - m_view.bottom + m_shiftY) * m_scale; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    const PreviewView& view() const { return m_view; }
    double scale() const { return m_scale; }
    double shiftX() const { return m_shiftX; }
    double shiftY() const { return m_shiftY; }
    PreviewPaintState state() const { return m_state; }
    std::size_t drawnCount() const { return m_drawn; }
    std::size_t recordsToDraw() const { return m_toDraw; }

private:
    void placeView(PreviewCentring centring);
    void addPinMark(double columnX, double markY, std::vector<PreviewSegment>& out) const;

    int m_width = 0;
    int m_height = 0;
    PreviewView m_view;
    double m_scale = 1.0;  // pixels per inch
    double m_shiftX = 0.0; // inches
    double m_shiftY = 0.0;
    PreviewCentring m_centring = PreviewCentring::Keep;
    PreviewPaintState m_state = PreviewPaintState::Nothing;
    std::size_t m_toDraw = 0;
    std::size_t m_drawn = 0;
};

// The whole drawing of what recorder holds on the setup's table with the stringer
// settings' pin marks, as a freshly begun and shown preview paints it on a white bitmap
// of width x height pixels.
std::vector<PreviewSegment> BuildPreviewDrawing(const MachineSetup& setup,
                                                const StringerSettings& stringer,
                                                PreviewRecorder& recorder, int width, int height);

} // namespace torvelix
