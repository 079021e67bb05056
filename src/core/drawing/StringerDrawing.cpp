/*
 * Turns the recorded moves of a program into a drawing of each stringer, and then into plain
 * lines, arcs, holes and texts on a sheet. The recording is copied, split into one index range per
 * stringer, and each range is converted from table to work to board coordinates, with repeated
 * passes dropped. Dimensions and texts stay unsized in that model until PlaceDrawing gets a text
 * height and applies the stringer's origin. The sheet's bounds and table rows are measured from
 * the placed result, so callers must use one text height throughout.
 */
#include "drawing/StringerDrawing.h"

#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace torvelix {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Kept apart from DrawingPoint, whose axes are swapped, so that a variable of one type cannot be
// passed for the other.
struct WorkPoint {
    double x = 0.0;
    double y = 0.0;
};

// Table coordinates back to the work coordinates the program was written in.
WorkPoint toWork(const PreviewFrame& frame, double x, double y)
{
    // With xSign -1 and g92X 10, table X 4 is work X 6: the sign undoes the mirroring after the
    // offset is taken off.
    return {frame.xSign * (x - frame.g92X), y - frame.g92Y};
}

struct Board {
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0; // work coordinates
    // The slack of a thousandth of an inch keeps a cut that ends on the edge inside despite
    // rounding.
    bool contains(const WorkPoint& p) const
    {
        constexpr double slack = 1e-3;
        return p.x >= minX - slack && p.x <= maxX + slack && p.y >= minY - slack && p.y <= maxY + slack;
    }
};

bool isCut(int kind) { return kind == kPreviewFeed || kind == kPreviewCutoff || kind == kPreviewMiter; }
bool isOutline(int kind) { return kind == kPreviewOutline || kind == kPreviewOutlineSingle; }

// A plain feed, like any kind without a case of its own, goes on the route layer.
DrawingLayer layerOf(int kind)
{
    switch (kind) {
    case kPreviewCutoff:
        return DrawingLayer::Cutoff;
    case kPreviewMiter:
        return DrawingLayer::Miter;
    default:
        return DrawingLayer::Route;
    }
}

// Depth passes cut the same path again and again: the drawing shows it once.
class SeenOnce {
public:
    // True only the first time a segment is met. Ends are rounded to a ten-thousandth of an inch
    // and put in order, so (0,0) to (5,0) and the way back give the same key. The layer is part of
    // the key: the same path on two layers is kept on both.
    bool first(int layer, DrawingPoint a, DrawingPoint b)
    {
        auto q = [](double v) { return std::llround(v * 1e4); };
        auto ka = std::make_pair(q(a.x), q(a.y));
        auto kb = std::make_pair(q(b.x), q(b.y));
        if (kb < ka)
            std::swap(ka, kb);
        return m_seen.insert({layer, ka.first, ka.second, kb.first, kb.second}).second;
    }

private:
    std::set<std::tuple<int, long long, long long, long long, long long>> m_seen;
};

} // namespace

namespace {

// Each layer's name and colour, in the order of DrawingLayer (the board and the text
// are black).
struct LayerLook {
    const char* name;
    LayerColour colour;
};
// Indexed by the number of the layer, so the rows must stay in the order of the enum. If the count
// grows without a new row here, the missing row is filled with a null name.
constexpr LayerLook kLayerLooks[kDrawingLayerCount] = {
    {"BOARD", {0, 0, 0}},          {"ROUTE", {0, 0, 255}}, {"CUTOFF", {255, 0, 0}},
    {"MITER", {255, 0, 255}},      {"DRILL", {0, 160, 0}}, {"STAIR", {128, 128, 128}},
    {"DIMENSIONS", {0, 128, 128}}, {"TEXT", {0, 0, 0}},    {"FINISHED", {150, 90, 30}},
};

// A layer cast from a number can lie outside the table; this check keeps the lookups below within
// it.
bool KnownLayer(DrawingLayer layer)
{
    return static_cast<int>(layer) >= 0 && static_cast<int>(layer) < kDrawingLayerCount;
}

} // namespace

// An unknown layer gets "0", the name of the default layer in DXF.
const char* LayerName(DrawingLayer layer)
{
    return KnownLayer(layer) ? kLayerLooks[static_cast<int>(layer)].name : "0";
}

LayerColour ColourOf(DrawingLayer layer)
{
    return KnownLayer(layer) ? kLayerLooks[static_cast<int>(layer)].colour : LayerColour{0, 0, 0};
}

// Always three decimals: 10 reads "10.000".
std::string InchFigure(double inches) { return CFormat("%.3f", inches); }

RecordedPreview ReadRecordedPreview(PreviewRecorder& recorder)
{
    RecordedPreview preview;
    preview.records.reserve(recorder.count());
    recorder.setReposition();
    PreviewRecord record;
    // Stops at the first record that cannot be read, so there may be fewer records than count()
    // says, while frames, arcs and holes still refer to records by index. BuildStringerDrawing
    // limits its range for that reason.
    for (size_t i = 0; i < recorder.count() && recorder.read(record, i); ++i)
        preview.records.push_back(record);
    preview.frames = recorder.frames();
    preview.arcs = recorder.arcs();
    preview.holes = recorder.holes();
    return preview;
}

// Each new run ends the one before it, and the last reaches the end of the records. Frames
// starting at records 0, 40 and 90 with g92Y 0, 0 and 100, in a recording of 120, give [0, 90) and
// [90, 120). Without frames there are no runs.
std::vector<std::pair<size_t, size_t>> StringerRuns(const RecordedPreview& preview)
{
    std::vector<std::pair<size_t, size_t>> runs;
    const PreviewFrame* last = nullptr;
    for (const PreviewFrame& frame : preview.frames) {
        // The runs of one stringer (its routing and its cut-off, a miter cut and its
        // stringer) share its place along the table.
        const bool sameStringer = last && frame.g92Y == last->g92Y && frame.stringerType == last->stringerType;
        // A frame is compared with the one just before it, and g92Y must match exactly, with no
        // tolerance.
        if (!sameStringer) {
            if (!runs.empty())
                runs.back().second = frame.firstRecord;
            runs.emplace_back(frame.firstRecord, preview.records.size());
        }
        last = &frame;
    }
    return runs;
}

StringerDrawing BuildStringerDrawing(const RecordedPreview& preview, size_t first, size_t end,
                                     const DrawingJob& job)
{
    StringerDrawing drawing;
    drawing.job = job;
    end = std::min(end, preview.records.size());

    std::vector<const PreviewFrame*> frames;
    for (const PreviewFrame& frame : preview.frames)
        if (frame.firstRecord >= first && frame.firstRecord <= end)
            frames.push_back(&frame);
    // Without a frame nothing can be converted: the drawing returned holds just the job, with no
    // size, and its table placement stays unknown.
    if (frames.empty())
        return drawing;
    // Finds the last frame that starts at or before the record, which relies on the frames being
    // in record order. Each record is converted with its own frame, since offset and mirroring may
    // change within a stringer.
    auto frameFor = [&frames](size_t record) {
        const PreviewFrame* found = frames.front();
        for (const PreviewFrame* frame : frames)
            if (frame->firstRecord <= record)
                found = frame;
        return found;
    };
    auto startOf = [&](size_t i) {
        const PreviewRecord& r = preview.records[i];
        return toWork(*frameFor(i), r.startX, r.startY);
    };
    auto endOf = [&](size_t i) {
        const PreviewRecord& r = preview.records[i];
        return toWork(*frameFor(i), r.endX, r.endY);
    };

    // The board: of the outlines recorded (a pair has two), the one the cuts lie on.
    std::vector<Board> boards;
    // An outline is four records in a row. The loop bound keeps all four inside the range, and
    // only the kind of the first is checked.
    for (size_t i = first; i + 3 < end; ++i) {
        if (!isOutline(preview.records[i].kind))
            continue;
        // Starts inside out, so the first point sets all four limits.
        Board b{1e300, -1e300, 1e300, -1e300};
        for (size_t k = i; k < i + 4; ++k)
            for (const WorkPoint& p : {startOf(k), endOf(k)}) {
                b.minX = std::min(b.minX, p.x);
                b.maxX = std::max(b.maxX, p.x);
                b.minY = std::min(b.minY, p.y);
                b.maxY = std::max(b.maxY, p.y);
            }
        boards.push_back(b);
        // Together with the loop's own step this passes the whole outline, so its other sides do
        // not start another board.
        i += 3;
    }
    Board board;
    size_t bestCount = 0;
    bool found = false;
    for (const Board& b : boards) {
        size_t count = 0;
        for (size_t i = first; i < end; ++i)
            if (isCut(preview.records[i].kind) && b.contains(endOf(i)))
                ++count;
        // The first outline is taken even when no cut ends on it; a later one must hold more cut
        // ends to replace it, so a tie keeps the earlier.
        if (!found || count > bestCount) {
            board = b;
            bestCount = count;
            found = true;
        }
    }
    if (!found) {
        // No outline recorded: the board the program needs, from work Y 0 to its length,
        // across the width of the cuts.
        board = {1e300, -1e300, 0.0, job.materialLength};
        for (size_t i = first; i < end; ++i)
            if (isCut(preview.records[i].kind)) {
                board.minX = std::min(board.minX, endOf(i).x);
                board.maxX = std::max(board.maxX, endOf(i).x);
            }
        // No cuts either: the limits are still inside out, and the board gets zero width instead
        // of a huge negative one.
        if (board.minX > board.maxX)
            board.minX = board.maxX = 0.0;
    }
    drawing.length = board.maxY - board.minY;
    drawing.width = board.maxX - board.minX;
    // Work Y runs along the board, work X across it toward the steps.
    auto draw = [&board](const WorkPoint& p) { return DrawingPoint{p.y - board.minY, p.x - board.minX}; };
    // Taken from the first frame, with the board's corner, so that TablePlacement::draw gives the
    // same point as toWork followed by draw does for that frame.
    drawing.table = {true, frames.front()->g92X, frames.front()->g92Y, frames.front()->xSign, board.minX, board.minY};

    // In order around the board from its foot corner; the modulo joins the last corner back to the
    // first.
    const DrawingPoint corners[4] = {{0, 0}, {drawing.length, 0}, {drawing.length, drawing.width}, {0, drawing.width}};
    for (int k = 0; k < 4; ++k)
        drawing.lines.push_back({DrawingLayer::Board, corners[k], corners[(k + 1) % 4]});

    // Arcs the writer cut in chords are drawn as the arcs.
    SeenOnce seen;
    std::set<std::tuple<long long, long long, long long, long long, long long>> seenArcs;
    // One flag for each record, counted from first. The size cannot go below zero: a frame was
    // found with first <= firstRecord <= end.
    std::vector<char> inArc(end - first, 0);
    for (const PreviewArc& arc : preview.arcs) {
        // An arc counts only when all its chords lie in this range; endRecord is one past the last
        // chord.
        if (arc.firstRecord < first || arc.endRecord > end || arc.endRecord <= arc.firstRecord)
            continue;
        const PreviewFrame& frame = *frameFor(arc.firstRecord);
        // The chords are marked before the check for repeats, so those of a repeated arc are kept
        // out of the line loop too.
        std::fill(inArc.begin() + static_cast<long>(arc.firstRecord - first),
                  inArc.begin() + static_cast<long>(arc.endRecord - first), 1);
        const DrawingPoint c = draw(toWork(frame, arc.centreX, arc.centreY));
        const DrawingPoint s = draw(startOf(arc.firstRecord));
        const DrawingPoint e = draw(endOf(arc.endRecord - 1));
        // DrawingArc must turn counter-clockwise from start to end. With xSign 1 a clockwise table
        // arc comes out counter-clockwise and keeps its angles, while a counter-clockwise one has
        // them swapped; with xSign -1 it is the other way round.
        double a = std::atan2(s.y - c.y, s.x - c.x) * kDegrees;
        double b = std::atan2(e.y - c.y, e.x - c.x) * kDegrees;
        // Table to drawing swaps the axes (a mirror) unless the table X was mirrored too.
        if (arc.clockwise != (frame.xSign > 0))
            std::swap(a, b);
        // Rounded to a thousandth of an inch or of a degree, so that depth passes of one arc
        // match. The layer is not in this key: the first arc's layer stands.
        auto q = [](double v) { return std::llround(v * 1e3); };
        if (!seenArcs.insert({q(c.x), q(c.y), q(arc.radius), q(a), q(b)}).second)
            continue;
        drawing.arcs.push_back({layerOf(preview.records[arc.firstRecord].kind), c, arc.radius, a, b});
    }

    for (size_t i = first; i < end; ++i) {
        const PreviewRecord& r = preview.records[i];
        if (!isCut(r.kind) || inArc[i - first])
            continue;
        const DrawingPoint a = draw(startOf(i));
        const DrawingPoint b = draw(endOf(i));
        if (std::hypot(b.x - a.x, b.y - a.y) < 1e-6)
            continue; // a plunge or a lift
        const DrawingLayer layer = layerOf(r.kind);
        if (seen.first(static_cast<int>(layer), a, b))
            drawing.lines.push_back({layer, a, b});
    }

    for (const PreviewHole& hole : preview.holes) {
        if (hole.record < first || hole.record > end)
            continue;
        // Holes are noted in work coordinates already, so they skip toWork.
        const DrawingPoint c = draw(WorkPoint{hole.workX, hole.workY});
        // The centre stands for both ends of a segment, so a spot drilled again shows once, with
        // the diameter noted first.
        if (seen.first(static_cast<int>(DrawingLayer::Drill), c, c))
            drawing.holes.push_back({c, hole.diameter});
    }

    // The finished stair: from the corner of the first step, each riser up and each tread
    // across, turned by the pitch since the board lies along X.
    const PreviewFrame* cornerFrame = nullptr;
    for (const PreviewFrame* frame : frames)
        if (frame->hasCorner && !cornerFrame)
            cornerFrame = frame;
    // Turning by the pitch makes the noses run level with the board. For rise 6 and run 8 the sine
    // is 0.6 and the cosine 0.8: a riser and a tread together move 3.6 + 6.4 = 10 along X and 4.8
    // - 4.8 = 0 across.
    const double theta = std::atan2(job.rise, job.run);
    const DrawingPoint up{std::sin(theta), std::cos(theta)};     // a riser, foot to nose
    const DrawingPoint along{std::cos(theta), -std::sin(theta)}; // a tread, nose to the next riser
    if (cornerFrame && job.rises >= 1 && job.rise > 0.0 && job.run > 0.0) {
        // The recorded corner is the nose of the first step, so its foot lies one riser back from
        // it.
        DrawingPoint nose = draw({cornerFrame->cornerX, cornerFrame->cornerY});
        DrawingPoint foot{nose.x - job.rise * up.x, nose.y - job.rise * up.y};
        const DrawingPoint firstFoot = foot;
        const DrawingPoint firstNose = nose;
        for (int k = 1; k <= job.rises; ++k) {
            drawing.lines.push_back({DrawingLayer::Stair, foot, nose});
            // The last riser has no tread after it: 3 rises give 3 risers and 2 treads.
            if (k == job.rises)
                break;
            foot = {nose.x + job.run * along.x, nose.y + job.run * along.y};
            drawing.lines.push_back({DrawingLayer::Stair, nose, foot});
            nose = {foot.x + job.rise * up.x, foot.y + job.rise * up.y};
        }
        drawing.dimensions.push_back({firstFoot, firstNose, 2.0, "rise " + InchFigure(job.rise)});
        // A single rise has no tread to measure.
        if (job.rises >= 2) {
            const DrawingPoint treadEnd{firstNose.x + job.run * along.x, firstNose.y + job.run * along.y};
            drawing.dimensions.push_back({firstNose, treadEnd, 2.0, "run " + InchFigure(job.run)});
        }
    }
    // The length below the board and the width left of it, clear of the steps.
    drawing.dimensions.push_back({{0, 0}, {drawing.length, 0}, -6.0, "material length " + InchFigure(drawing.length)});
    // This one is measured up the board, so a positive offset puts it left of the foot end; the
    // length is measured along X, where a negative offset puts it below.
    drawing.dimensions.push_back({{0, 0}, {0, drawing.width}, 3.0, "width " + InchFigure(drawing.width)});

    // Title under the board; a batch stringer's label across its middle.
    std::string title = job.name.empty() ? job.kind : job.name + " - " + job.kind;
    if (!job.stringerType.empty())
        title += " " + job.stringerType;
    // The title must be the first text, because PlaceDrawing knows it by its index. The height of
    // 0 is filled in there as well.
    drawing.texts.push_back({DrawingLayer::Text, {drawing.length / 2.0, 0.0}, 0.0, 0.0, title});
    if (!job.label.empty())
        drawing.texts.push_back({DrawingLayer::Text, {drawing.length / 2.0, drawing.width / 2.0}, 0.0, 0.0, job.label});
    return drawing;
}

void ExpandDimension(const DrawingDimension& d, double textHeight, std::vector<DrawingLine>& lines,
                     std::vector<DrawingText>& texts)
{
    const double dx = d.b.x - d.a.x;
    const double dy = d.b.y - d.a.y;
    const double length = std::hypot(dx, dy);
    // Two ends on the same spot give no direction to draw along, and dividing by the length would
    // fail.
    if (length < 1e-9)
        return;
    const DrawingPoint u{dx / length, dy / length};
    const DrawingPoint n{-u.y, u.x}; // to the left of a -> b
    const double offset = d.offset * textHeight;
    const double side = offset < 0.0 ? -1.0 : 1.0;
    const DrawingPoint a{d.a.x + n.x * offset, d.a.y + n.y * offset};
    const DrawingPoint b{d.b.x + n.x * offset, d.b.y + n.y * offset};
    // Extension lines run 0.4 of a text height past the dimension line, away from the measured
    // points on either side.
    const double over = 0.4 * textHeight * side;
    lines.push_back({DrawingLayer::Dimensions, d.a, {a.x + n.x * over, a.y + n.y * over}});
    lines.push_back({DrawingLayer::Dimensions, d.b, {b.x + n.x * over, b.y + n.y * over}});
    lines.push_back({DrawingLayer::Dimensions, a, b});
    // Architectural ticks: short strokes at 45 degrees through each end.
    const double t = 0.35 * textHeight;
    // The sum of the two unit vectors points at 45 degrees to the line.
    const DrawingPoint tick{(u.x + n.x) * t, (u.y + n.y) * t};
    for (const DrawingPoint& p : {a, b})
        lines.push_back({DrawingLayer::Dimensions, {p.x - tick.x, p.y - tick.y}, {p.x + tick.x, p.y + tick.y}});
    // Text above the line, read from the left or from below.
    double angle = std::atan2(u.y, u.x) * kDegrees;
    DrawingPoint mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    DrawingPoint rise{n.x * side, n.y * side};
    // Brings the angle between -90 and 90 degrees so that no text is upside down: 180 becomes 0,
    // 135 becomes -45. An angle of -90 becomes 90, so upright text reads from the bottom up, and
    // the tolerance keeps rounding from flipping it.
    if (angle > 90.0 + 1e-9 || angle <= -90.0 + 1e-9)
        angle += angle > 0.0 ? -180.0 : 180.0;
    // Text stands on its base line, so below a level line the base has to drop by the full height
    // plus the gap: 1.3 heights down leaves the same 0.3 clear as above.
    const double lift = side > 0.0 ? 0.3 * textHeight : 1.3 * textHeight;
    texts.push_back({DrawingLayer::Dimensions, {mid.x + rise.x * lift, mid.y + rise.y * lift}, textHeight, angle, d.text});
}

PlacedDrawing PlaceDrawing(const StringerDrawing& drawing, double textHeight)
{
    PlacedDrawing placed;
    const DrawingPoint o = drawing.origin;
    auto move = [&o](DrawingPoint p) { return DrawingPoint{p.x + o.x, p.y + o.y}; };
    for (const DrawingLine& line : drawing.lines)
        placed.lines.push_back({line.layer, move(line.a), move(line.b)});
    // Copied by value, so the drawing itself is not changed and can be placed again at another
    // text height.
    for (DrawingArc arc : drawing.arcs) {
        arc.centre = move(arc.centre);
        placed.arcs.push_back(arc);
    }
    for (DrawingHole hole : drawing.holes) {
        hole.centre = move(hole.centre);
        placed.holes.push_back(hole);
    }
    std::vector<DrawingLine> dimensionLines;
    std::vector<DrawingText> dimensionTexts;
    // Expanded in the stringer's own coordinates and moved afterwards with everything else, so the
    // origin is applied just once.
    for (const DrawingDimension& d : drawing.dimensions)
        ExpandDimension(d, textHeight, dimensionLines, dimensionTexts);
    for (const DrawingLine& line : dimensionLines)
        placed.lines.push_back({line.layer, move(line.a), move(line.b)});
    for (DrawingText text : dimensionTexts) {
        text.at = move(text.at);
        placed.texts.push_back(text);
    }
    for (size_t i = 0; i < drawing.texts.size(); ++i) {
        DrawingText text = drawing.texts[i];
        text.height = textHeight * (i == 0 ? 1.2 : 2.0);
        // The length dimension lies 6 heights below the board and its text reaches down to 7.3.
        // The title, 1.2 heights tall on a base line at 9, has its top at 7.8 and so stays clear.
        if (i == 0)
            text.at.y -= 9.0 * textHeight; // the title under the length dimension
        text.at = move(text.at);
        placed.texts.push_back(text);
    }
    return placed;
}

DrawingBounds SheetBounds(const DrawingSheet& sheet, double textHeight)
{
    DrawingBounds b{1e300, 1e300, -1e300, -1e300};
    auto add = [&b](double x, double y) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
    };
    for (const StringerDrawing& drawing : sheet.stringers) {
        const PlacedDrawing placed = PlaceDrawing(drawing, textHeight);
        for (const DrawingLine& line : placed.lines) {
            add(line.a.x, line.a.y);
            add(line.b.x, line.b.y);
        }
        for (const DrawingArc& arc : placed.arcs) {
            // The full circle is measured, not just the part drawn, so the bounds may be larger
            // than the arc needs but do not cut it off.
            add(arc.centre.x - arc.radius, arc.centre.y - arc.radius);
            add(arc.centre.x + arc.radius, arc.centre.y + arc.radius);
        }
        for (const DrawingText& text : placed.texts) {
            // About 0.6 of the height a character, centred on its point.
            const double half = 0.3 * text.height * static_cast<double>(text.text.size());
            const double centre = text.leftAligned ? text.at.x + half : text.at.x;
            add(centre - half, text.at.y - 0.3 * text.height);
            add(centre + half, text.at.y + text.height);
        }
    }
    // With nothing to measure the limits are still inside out; a one-inch square stands in, so
    // that the page has a size.
    if (b.left > b.right)
        b = {0.0, 0.0, 1.0, 1.0};
    return b;
}

// The result is empty when the sheet has neither title nor figures, and callers must allow for
// that.
std::vector<DrawingText> SheetTableTexts(const DrawingSheet& sheet, double textHeight)
{
    const DrawingBounds bounds = SheetBounds(sheet, textHeight);
    std::vector<DrawingText> texts;
    double y = bounds.bottom - 2.5 * textHeight;
    // Each call writes at the current y and then moves it down 1.6 text heights, so the order of
    // the calls is the order of the rows. The step is the same after the taller title.
    auto line = [&](const std::string& text, double height) {
        texts.push_back({DrawingLayer::Text, {bounds.left, y}, height, 0.0, text, true});
        y -= 1.6 * textHeight;
    };
    if (!sheet.title.empty())
        line(sheet.title, 1.2 * textHeight);
    for (const DrawingFigure& figure : sheet.figures)
        line(figure.label + ": " + figure.value, textHeight);
    return texts;
}

// A 144-inch board gets 1.44. Boards under 25 inches, and a sheet without stringers, get 0.25, so
// the height is never zero; boards over 300 inches stay at 3. The longest board sets one height
// for the whole sheet.
double DimensionTextHeight(const DrawingSheet& sheet)
{
    double longest = 0.0;
    for (const StringerDrawing& drawing : sheet.stringers)
        longest = std::max(longest, drawing.length);
    // About a hundredth of the board: some 6 points when a 12-foot board fills a sheet.
    return std::clamp(longest / 100.0, 0.25, 3.0);
}

} // namespace torvelix
