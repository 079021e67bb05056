#include "batch/BatchDrawing.h"

#include "batch/BatchSession.h"
#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/LayoutMeasure.h"
#include "shared/PageStairMeasure.h"
#include "shared/PageDrawing.h"
#include "util/CText.h"

#include <algorithm>
#include <optional>

namespace torvelix {

namespace {

// The same stringers in the same order, whatever their run flags and lengths say now.
bool sameStringers(const std::vector<BatchRecord>& a, const std::vector<BatchRecord>& b)
{
    // The four-iterator form of std::equal also compares the lengths, so an added, removed or
    // reordered stringer makes the lists differ. Rise and run are compared exactly, so an edited
    // value no longer matches.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const BatchRecord& x, const BatchRecord& y) {
        return x.job == y.job && x.cutType == y.cutType && x.stringerType == y.stringerType && x.steps == y.steps
            && x.rise == y.rise && x.run == y.run && x.topCutName == y.topCutName
            && x.bottomCutName == y.bottomCutName;
    });
}

// The part of segment a-b within [0, length] x [0, width] (Liang-Barsky), if any.
std::optional<std::pair<DrawingPoint, DrawingPoint>> clipped(DrawingPoint a, DrawingPoint b, double length,
                                                              double width)
{
    constexpr double kEdge = 1e-6;
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x + kEdge, length + kEdge - a.x, a.y + kEdge, width + kEdge - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    return std::pair{DrawingPoint{a.x + t0 * dx, a.y + t0 * dy}, DrawingPoint{a.x + t1 * dx, a.y + t1 * dy}};
}

struct Bounds {
    double minX = 1e300;
    double minY = 1e300;
    double maxX = -1e300;
    double maxY = -1e300;
    void add(const SimRing& ring)
    {
        for (const SimPoint& p : ring) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    bool holds(const Bounds& inner, double margin) const
    {
        return inner.minX >= minX - margin && inner.maxX <= maxX + margin && inner.minY >= minY - margin
            && inner.maxY <= maxY + margin;
    }
};

// The FINISHED layer of one stringer's drawing in a layout: the outlines of the record's
// stringers the drawing shows (a pair's other board lies elsewhere on the table), and the
// housings and pockets of their board that lie within each outline.
void addFinishedStringers(StringerDrawing& drawing, const LayoutSimulation& simulation, int record, bool pair)
{
    const StringerDrawing::TablePlacement& at = drawing.table;
    if (!at.known)
        return;
    // Each edge as far as it lies on the drawing's board: a stringer its cuts leave joined
    // to the waste beyond it (a bottom cut that takes nothing off) reaches past its own
    // board there, over the next stringer's.
    auto addRing = [&](const SimRing& ring) {
        for (size_t i = 0, n = ring.size(); n > 1 && i < n; ++i) {
            const SimPoint& a = ring[i];
            const SimPoint& b = ring[(i + 1) % n];
            if (const std::optional<std::pair<DrawingPoint, DrawingPoint>> on =
                    clipped(at.draw(a.x, a.y), at.draw(b.x, b.y), drawing.length, drawing.width))
                drawing.lines.push_back({DrawingLayer::Finished, on->first, on->second});
        }
    };
    const SimulationResult& result = simulation.result;
    for (size_t s = 0; s < result.stringers.size() && s < simulation.stringers.size(); ++s) {
        const FinishedStringer& stringer = result.stringers[s];
        // A pair's drawing shows its first board (the Z head's, on the fixture's X side).
        if (simulation.stringers[s].record != record || (pair && simulation.stringers[s].uSide) || stringer.board < 0
            || static_cast<size_t>(stringer.board) >= result.boards.size())
            continue;
        Bounds outline;
        for (const SimRing& ring : stringer.outline)
            outline.add(ring);
        if (outline.minX > outline.maxX)
            continue;
        // Drawn where it lies on the drawing's board.
        const DrawingPoint a = at.draw(outline.minX, outline.minY);
        const DrawingPoint b = at.draw(outline.maxX, outline.maxY);
        if (std::max(a.x, b.x) < 0.5 || std::min(a.x, b.x) > drawing.length - 0.5 || std::max(a.y, b.y) < 0.5
            || std::min(a.y, b.y) > drawing.width - 0.5)
            continue;
        for (const SimRing& ring : stringer.outline)
            addRing(ring);
        const FinishedBoard& board = result.boards[static_cast<size_t>(stringer.board)];
        for (const DepthRegion& depth : board.depths) {
            if (!(depth.depth > board.stock.skin + 0.005))
                continue;
            for (const SimRing& ring : depth.region) {
                Bounds pocket;
                pocket.add(ring);
                if (outline.holds(pocket, 0.01))
                    addRing(ring);
            }
        }
    }
}

} // namespace

std::string DrawingLabelText(const BatchRecord& record)
{
    std::string text;
    for (const std::string* part : {&record.job, &record.customer, &record.lot, &record.subDiv, &record.location}) {
        // Parts left out leave no separator behind: job "A12", customer "*" and lot "7" give "A12
        // / 7".
        if (part->empty() || *part == "*")
            continue;
        text += (text.empty() ? "" : " / ") + *part;
    }
    return text;
}

DrawingSheet LayoutDrawingSheet(PageSession& session, BatchSession& batch, int layoutIndex, int fixture,
                                const std::string& programFile)
{
    std::vector<BatchRecord> layout = batch.store.layout(layoutIndex);
    const BatchSession::LastRun& last = batch.lastRun;
    std::optional<CheckResult> check;
    if (last.layoutIndex == layoutIndex && sameStringers(last.records, layout)) {
        // The layout this session ran: the stringers it cut, not the skipped ones the Run
        // marked Finished with them, and the check of the program it wrote.
        layout = last.records;
        check = last.check;
    } else {
        // A layout run before (its stringers all marked Finished) is drawn whole.
        for (BatchRecord& record : layout)
            if (record.runFlag == kRunFlagFinished)
                record.runFlag = kRunFlagRun;
    }
    DrawingSheet sheet;
    if (check)
        sheet.checkFigures = CheckSheetFigures(*check);
    sheet.title = CFormat("Layout %d", layoutIndex + 1);
    if (!batch.store.path.empty())
        sheet.title += " - " + batch.store.path.filename().string();

    // Generating the layout moves the pages along the table; the drawing leaves them.
    PageJobs& pages = session.pages;
    const std::vector<float> boxY = pages.boxFixtureY;
    const std::vector<float> miterY = pages.miterFixtureY;
    const int boxFixture = pages.box.fixture;
    const int miterFixture = pages.miterRise.fixture;
    const float maxY = session.writer.maxY;
    PreviewLayout(session, layout, fixture);
    const RecordedPreview preview = ReadRecordedPreview(session.recorder);
    // The finished boards as the layout's program cuts them, each stringer measured
    // against its own record.
    const std::optional<LayoutSimulation> simulation = SimulateLayout(session, layout, fixture);
    pages.boxFixtureY = boxY;
    pages.miterFixtureY = miterY;
    pages.box.fixture = boxFixture;
    pages.miterRise.fixture = miterFixture;
    session.writer.maxY = maxY;

    const std::string shop = DrawingShopName(session);
    const std::string date = DrawingDate();
    sheet.figures.push_back({"Shop", shop});
    sheet.figures.push_back({"Date", date});
    if (!programFile.empty())
        sheet.figures.push_back({"Program", std::filesystem::path(programFile).filename().string()});

    const std::vector<std::pair<size_t, size_t>> runs = StringerRuns(preview);
    size_t run = 0;
    for (const BatchRecord& record : layout) {
        const bool cut = record.runFlag == kRunFlagRun && (record.cutType == kBatchBox || record.cutType == kBatchMiterRise);
        if (!cut || run >= runs.size())
            continue;
        DrawingJob job;
        job.name = record.job == "*" ? "" : record.job;
        job.kind = record.cutType == kBatchBox ? "Box Stringer" : "Miter Rise Stringer";
        job.topCut = record.topCutName;
        job.bottomCut = record.bottomCutName;
        const StairJob& page = record.cutType == kBatchBox ? pages.box : pages.miterRise;
        SetDrawingStair(job, session.stringer, record.stringerType, page.material, record.steps, record.rise,
                        record.run);
        job.materialLength = record.stringerLength;
        job.shop = shop;
        job.date = date;
        job.label = DrawingLabelText(record);
        StringerDrawing drawing = BuildStringerDrawing(preview, runs[run].first, runs[run].second, job);
        ++run;
        const int recordIndex = static_cast<int>(&record - layout.data());
        if (simulation) {
            addFinishedStringers(drawing, *simulation, recordIndex, record.stringerType == 0);
            // The stair table: the record's stair under its number (the job table names
            // it), for a pair the board that differs more from the job, as a page's sheet.
            const StairMeasure* worst = nullptr;
            for (const StringerStair& stair : simulation->result.stringerStairs) {
                const size_t s = static_cast<size_t>(stair.stringer);
                if (s < simulation->stringers.size() && simulation->stringers[s].record == recordIndex
                    && (!worst || stair.measure.largestDifference > worst->largestDifference))
                    worst = &stair.measure;
            }
            if (worst) {
                sheet.stairFigures.push_back({CFormat("Stringer %zu", sheet.stringers.size() + 1), ""});
                for (DrawingFigure& row : StairSheetFigures(*worst))
                    sheet.stairFigures.push_back(std::move(row));
            }
        }
        sheet.stringers.push_back(std::move(drawing));
        sheet.figures.push_back({CFormat("Stringer %zu", sheet.stringers.size()),
                                 job.label + (job.label.empty() ? "" : ", ") + job.kind + " " + job.stringerType
                                     + CFormat(", %d rises of %.3f by %.3f, length %.3f", record.steps,
                                               static_cast<double>(record.rise), static_cast<double>(record.run),
                                               static_cast<double>(record.stringerLength))});
    }
    // Stack the stringers, the first at the bottom, clear of each other's dimensions.
    const double h = DimensionTextHeight(sheet);
    double y = 0.0;
    for (StringerDrawing& drawing : sheet.stringers) {
        drawing.origin = {0.0, y};
        y += drawing.width + 16.0 * h;
    }
    return sheet;
}

} // namespace torvelix
