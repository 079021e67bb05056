/*
 * Gathers a stringer page's fields, job and last recorded preview into one drawing sheet. The job
 * values fill a DrawingJob first; the title, the job table and the stringer drawing are then all
 * made from it. Check and simulation results are taken from the session as they stand, and a part
 * of the sheet whose source is absent stays empty.
 */
#include "shared/PageDrawing.h"

#include "check/CheckReport.h"
#include "pages/StairPageController.h"
#include "shared/PageSession.h"
#include "shared/PageStairMeasure.h"
#include "stair/StairFigures.h"
#include "util/CText.h"
#include "util/IndexIn.h"

namespace torvelix {

namespace {

// Indexed by the page's pageIndex(), so the order must follow the pages' numbering: index 2 gives
// "Miter Rise Stringer".
constexpr const char* kPageKinds[4] = {"Box Stringer", "Open Stringer", "Miter Rise Stringer", "Open Rise Stringer"};

// Gives an empty string when the selection names no entry, such as -1 for none.
std::string selectedItem(PageFields& fields, FieldId id)
{
    const int index = fields.selection(id);
    const std::vector<std::string>& items = fields[id].items;
    return IndexIn(index, items.size()) ? items[static_cast<size_t>(index)] : "";
}

} // namespace

DrawingSheet PageDrawingSheet(StairPageController& page, const std::string& programFile)
{
    PageSession& session = page.session();
    const StairJob& job = page.job();
    DrawingJob d;
    const int index = page.pageIndex();
    d.kind = index >= 0 && index < 4 ? kPageKinds[index] : "Stringer";
    // For "stringer2.tap" the name is "stringer2" and the title below "stringer2 - Box Stringer";
    // without a file the name equals the kind, and the title shows it once.
    d.name = programFile.empty() ? d.kind : std::filesystem::path(programFile).stem().string();
    d.topCut = selectedItem(page.fields(), FieldId::TopCut);
    d.bottomCut = selectedItem(page.fields(), FieldId::BottomCut);
    SetDrawingStair(d, session.stringer, job.stringerType, job.material, job.rises, job.riseHeight, job.run);
    d.materialLength = session.writer.maxY;
    d.shop = DrawingShopName(session);
    d.date = DrawingDate();
    d.programFile = programFile.empty() ? "" : std::filesystem::path(programFile).filename().string();

    DrawingSheet sheet;
    sheet.title = d.name == d.kind ? d.kind : d.name + " - " + d.kind;
    sheet.figures = JobFigures(d);
    // The check the page's last Recompute or Run made is of the program drawn.
    if (session.check)
        sheet.checkFigures = CheckSheetFigures(*session.check);
    const RecordedPreview preview = ReadRecordedPreview(session.recorder);
    const std::vector<std::pair<size_t, size_t>> runs = StringerRuns(preview);
    // The runs share one drawing, from the start of the first to the end of the last, so the sheet
    // gets at most one stringer here. With no runs, the finished board and stair figures below are
    // skipped too.
    if (!runs.empty())
        sheet.stringers.push_back(BuildStringerDrawing(preview, runs.front().first, runs.back().second, d));
    // The board as the program's cut leaves it, and the stair measured on it.
    if (session.simulation && !sheet.stringers.empty()) {
        AddFinishedBoard(sheet.stringers.front(), *session.simulation);
        if (session.simulation->stair)
            sheet.stairFigures = StairSheetFigures(*session.simulation->stair);
    }
    return sheet;
}

} // namespace torvelix
