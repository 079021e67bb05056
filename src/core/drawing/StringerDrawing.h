#pragma once
// The shop drawing of a stringer as plain data: the board, what the program cuts, the
// finished stair's steps and the dimensions, in stair-frame inches with the board lying
// along X from 0 (its foot end) to its length and across Y from 0 to its width, the
// steps along the upper edge. The DXF and SVG writers and the printed sheet all draw
// this one model.

#include "preview/PreviewRecorder.h"

#include <string>
#include <vector>

namespace torvelix {

// One layer per kind of line; the DXF layers carry these names.
// Finished: the board as the program's cut leaves it (the stringer's outline and its
// pockets), from the cut simulation.
enum class DrawingLayer { Board, Route, Cutoff, Miter, Drill, Stair, Dimensions, Text, Finished };
inline constexpr int kDrawingLayerCount = 9;
const char* LayerName(DrawingLayer layer);

// The colour a layer is drawn in on a white sheet (the DXF layers use the nearest CAD
// colour numbers).
struct LayerColour {
    int r = 0, g = 0, b = 0;
};
LayerColour ColourOf(DrawingLayer layer);

struct DrawingPoint {
    double x = 0.0;
    double y = 0.0;
};

struct DrawingLine {
    DrawingLayer layer = DrawingLayer::Route;
    DrawingPoint a;
    DrawingPoint b;
};

// An arc turning counter-clockwise from startDegrees to endDegrees about centre.
struct DrawingArc {
    DrawingLayer layer = DrawingLayer::Route;
    DrawingPoint centre;
    double radius = 0.0;
    double startDegrees = 0.0;
    double endDegrees = 0.0;
};

// A drilled hole; diameter 0 when the drill's size is not known (drawn as a point).
struct DrawingHole {
    DrawingPoint centre;
    double diameter = 0.0;
};

// A dimension measured from a to b, its line drawn offset to the left of a -> b (a
// negative offset: to the right) by `offset` text heights, with its text.
struct DrawingDimension {
    DrawingPoint a;
    DrawingPoint b;
    double offset = 2.0;
    std::string text;
};

// Text placed with the middle of its base line at `at`, turned by angleDegrees.
struct DrawingText {
    DrawingLayer layer = DrawingLayer::Text;
    DrawingPoint at;
    double height = 0.0;
    double angleDegrees = 0.0;
    std::string text;
    bool leftAligned = false; // then `at` is the start of its base line
};

// A row of the job table: "Rise" and "7.375".
struct DrawingFigure {
    std::string label;
    std::string value;
};

// What a stringer drawing is made from besides the recorded moves: the job as the page
// (or batch record) describes it, and where and when it was drawn.
struct DrawingJob {
    std::string name;          // the job's name
    std::string kind;          // "Open Stringer", "Box Stringer", ...
    std::string stringerType;  // BOTH, LEFT, RIGHT
    std::string topCut;
    std::string bottomCut;
    std::string materialName;
    double boardWidth = 0.0;     // inches
    double boardThickness = 0.0; // inches
    double materialLength = 0.0; // the length the program needs, inches
    int rises = 0;
    double rise = 0.0; // inches
    double run = 0.0;  // inches
    std::string shop;
    std::string date;
    std::string programFile;
    std::string label; // a batch stringer's label text; empty on a page
};

struct StringerDrawing {
    DrawingJob job;
    double length = 0.0; // the board outline, inches
    double width = 0.0;
    std::vector<DrawingLine> lines;
    std::vector<DrawingArc> arcs;
    std::vector<DrawingHole> holes;
    std::vector<DrawingDimension> dimensions;
    std::vector<DrawingText> texts;
    DrawingPoint origin; // where the drawing's (0, 0) lies on its sheet
    // Where the drawing lies on the table: a table point (X, Y) is work (xSign (X - g92X),
    // Y - g92Y), drawn at (work Y - boardY, work X - boardX). Unknown without a frame.
    struct TablePlacement {
        bool known = false;
        double g92X = 0.0;
        double g92Y = 0.0;
        int xSign = 1;
        double boardX = 0.0;
        double boardY = 0.0;
        DrawingPoint draw(double tableX, double tableY) const
        {
            return {tableY - g92Y - boardY, xSign * (tableX - g92X) - boardX};
        }
    };
    TablePlacement table;
};

// Everything one file or printed sheet shows: one stringer for a page, each stringer of
// the layout (stacked, the first at the bottom) for a batch.
struct DrawingSheet {
    std::string title;
    std::vector<StringerDrawing> stringers;
    std::vector<DrawingFigure> figures; // the job table
    // The program check's figures (run time, tool changes) of the program drawn; empty
    // when no check of that program was made.
    std::vector<DrawingFigure> checkFigures;
    // The stair as measured on the finished board, one row a step: "Step 7" and
    // "rise 7.375, run 10.250"; empty when nothing measured it.
    std::vector<DrawingFigure> stairFigures;
};

// The recorded moves of a preview and the writer's notes on them.
struct RecordedPreview {
    std::vector<PreviewRecord> records;
    std::vector<PreviewFrame> frames;
    std::vector<PreviewArc> arcs;
    std::vector<PreviewHole> holes;
};
RecordedPreview ReadRecordedPreview(PreviewRecorder& recorder);

// The stringer that records first .. end-1 of preview show (one stringer's runs: its
// frames share a placement), drawn in its own frame, with job's dimensions.
StringerDrawing BuildStringerDrawing(const RecordedPreview& preview, size_t first, size_t end,
                                     const DrawingJob& job);

// Where each stringer of a recording begins: a run placed at another Y along the table
// (another work offset) starts the next one. Pairs of [first, end) record indices.
std::vector<std::pair<size_t, size_t>> StringerRuns(const RecordedPreview& preview);

// The lines a dimension is drawn with (extension lines, the dimension line, its end
// ticks) and its text, on the dimension layer; textHeight in inches.
void ExpandDimension(const DrawingDimension& dimension, double textHeight,
                     std::vector<DrawingLine>& lines, std::vector<DrawingText>& texts);

// The lines and texts of a whole drawing with its origin applied: every dimension
// expanded. The writers draw these, the arcs and the holes.
struct PlacedDrawing {
    std::vector<DrawingLine> lines;
    std::vector<DrawingArc> arcs;
    std::vector<DrawingHole> holes;
    std::vector<DrawingText> texts;
};
PlacedDrawing PlaceDrawing(const StringerDrawing& drawing, double textHeight);

// The rectangle every stringer of the sheet (with its dimensions) lies in.
struct DrawingBounds {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};
DrawingBounds SheetBounds(const DrawingSheet& sheet, double textHeight);

// The sheet's title and job table as lines of text under everything else, left
// aligned: how a DXF or SVG file carries them.
std::vector<DrawingText> SheetTableTexts(const DrawingSheet& sheet, double textHeight);

// Text height of dimensions on a drawing of this board, inches: readable at the scale a
// sheet prints it.
double DimensionTextHeight(const DrawingSheet& sheet);

// "7.375" as a dimension reads.
std::string InchFigure(double inches);

} // namespace torvelix
