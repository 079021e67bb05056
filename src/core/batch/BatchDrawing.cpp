#include "batch/BatchDrawing.h"

#include "batch/SheetSession.h"
#include "batch/BatchGenerate.h"
#include "pages/PageDrawing.h"
#include "util/CText.h"

#include <algorithm>
#include <optional>

namespace torvelix {

namespace {

// The same stringers in the same order, whatever their run flags and lengths say now.
bool sameStringers(const std::vector<BatchRecord>& a, const std::vector<BatchRecord>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const BatchRecord& x, const BatchRecord& y) {
        return x.job == y.job && x.cutType == y.cutType && x.stringerType == y.stringerType && x.steps == y.steps
            && x.rise == y.rise && x.run == y.run && x.topCutName == y.topCutName
            && x.bottomCutName == y.bottomCutName;
    });
}

} // namespace

std::string DrawingLabelText(const BatchRecord& record)
{
    std::string text;
    for (const std::string* part : {&record.job, &record.customer, &record.lot, &record.subDiv, &record.location}) {
        if (part->empty() || *part == "*")
            continue;
        text += (text.empty() ? "" : " / ") + *part;
    }
    return text;
}

DrawingSheet LayoutDrawingSheet(SheetSession& session, int layoutIndex, int fixture, const std::string& programFile)
{
    std::vector<BatchRecord> layout = session.batch.store.layout(layoutIndex);
    const BatchSession::LastRun& last = session.batch.lastRun;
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
    sheet.title = cformat("Layout %d", layoutIndex + 1);
    if (!session.batch.store.path.empty())
        sheet.title += " - " + session.batch.store.path.filename().string();

    // Generating the layout moves the pages along the table; the drawing leaves them.
    PageJobs& pages = session.pages;
    const std::vector<float> boxY = pages.boxFixtureY;
    const std::vector<float> miterY = pages.miterFixtureY;
    const int boxFixture = pages.box.fixture;
    const int miterFixture = pages.miterRise.fixture;
    const float maxY = session.writer.maxY;
    PreviewLayout(session, layout, fixture);
    const RecordedPreview preview = ReadRecordedPreview(session.recorder);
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
        static constexpr const char* kTypes[3] = {"BOTH", "LEFT", "RIGHT"};
        job.stringerType = record.stringerType >= 0 && record.stringerType < 3 ? kTypes[record.stringerType] : "";
        job.topCut = record.topCutName;
        job.bottomCut = record.bottomCutName;
        const StairJob& page = record.cutType == kBatchBox ? pages.box : pages.miterRise;
        if (page.material >= 0 && static_cast<size_t>(page.material) < session.stringer.materials.size()) {
            const Material& material = session.stringer.materials[static_cast<size_t>(page.material)];
            job.materialName = material.name;
            job.boardWidth = material.width;
            job.boardThickness = material.thickness;
        }
        job.materialLength = record.stringerLength;
        job.rises = record.steps;
        job.rise = record.rise;
        job.run = record.run;
        job.shop = shop;
        job.date = date;
        job.label = DrawingLabelText(record);
        StringerDrawing drawing = BuildStringerDrawing(preview, runs[run].first, runs[run].second, job);
        ++run;
        sheet.stringers.push_back(std::move(drawing));
        sheet.figures.push_back({cformat("Stringer %zu", sheet.stringers.size()),
                                 job.label + (job.label.empty() ? "" : ", ") + job.kind + " " + job.stringerType
                                     + cformat(", %d rises of %.3f by %.3f, length %.3f", record.steps,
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
