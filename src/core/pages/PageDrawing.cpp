/*
 * Collects the drawing sheet of a stringer page from the page's job and from what its last
 * generation left in the session. PageDrawingSheet fills a DrawingJob, JobFigures and
 * CheckSheetFigures turn the job and the check into labelled rows, and the recorded preview
 * supplies the stringer drawing. The simulated board and its measured stair are added last, when
 * there are any. The page must therefore have generated its current job before the sheet is built.
 */
#include "pages/PageDrawing.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/PageStairMeasure.h"
#include "pages/StairPageController.h"
#include "stair/StairFigures.h"
#include "util/CText.h"

#include <ctime>

namespace torvelix {

namespace {

// Indexed by the page's index, so the order must follow that of the pages; kTypes likewise follows
// the job's stringerType.
constexpr const char* kPageKinds[4] = {"Box Stringer", "Open Stringer", "Miter Rise Stringer", "Open Rise Stringer"};
constexpr const char* kTypes[3] = {"BOTH", "LEFT", "RIGHT"};

// A selection outside the list, such as -1 for none, gives an empty text, and the sheet then
// leaves that row out.
std::string selectedItem(PageFields& fields, FieldId id)
{
    const int index = fields.selection(id);
    const std::vector<std::string>& items = fields[id].items;
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : "";
}

} // namespace

std::string DrawingShopName(const Session& session)
{
    // The shop's folder (where its setup.ini lives) names it.
    std::filesystem::path dir = session.startDirectory;
    // A path ending in a slash has no filename: "shops/main/" is first cut to "shops/main" so that
    // the name comes out as "main".
    if (!dir.has_filename())
        dir = dir.parent_path();
    std::error_code error;
    // Resolving the path gives a relative folder such as "." its real name. If that fails, the
    // path is used as it stands.
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(dir, error);
    return (error ? dir : absolute).filename().string();
}

std::string DrawingDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // localtime_r counts years from 1900 and months from 0, so a tm_mon of 2 prints as 03.
    return cformat("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::vector<DrawingFigure> JobFigures(const DrawingJob& job)
{
    const StairFigures f = ComputeStairFigures(job.rises, job.rise, job.run);
    std::vector<DrawingFigure> rows;
    // Rows without a value are dropped here, so optional details need no test of their own below.
    auto row = [&rows](std::string label, std::string value) {
        if (!value.empty())
            rows.push_back({std::move(label), std::move(value)});
    };
    row("Job", job.name);
    row("Stringer", job.kind + (job.stringerType.empty() ? "" : ", " + job.stringerType));
    row("Label", job.label);
    row("Top cut", job.topCut);
    row("Bottom cut", job.bottomCut);
    row("Rises", cformat("%d (treads %d)", f.rises, f.treads));
    row("Rise", InchFigure(f.rise));
    row("Run", InchFigure(f.run));
    row("Total rise", InchFigure(f.totalRise));
    row("Total run", InchFigure(f.totalRun));
    row("Pitch", cformat("%.2f deg", f.pitchDegrees));
    row("Material length", InchFigure(job.materialLength));
    // Without a material name the row starts directly with the width.
    row("Board", (job.materialName.empty() ? std::string() : job.materialName + ", ")
                     + InchFigure(job.boardWidth) + " wide x " + InchFigure(job.boardThickness) + " thick");
    row("Shop", job.shop);
    row("Date", job.date);
    row("Program", job.programFile);
    return rows;
}

std::vector<DrawingFigure> CheckSheetFigures(const CheckResult& check)
{
    const CheckFigures& f = check.figures;
    std::vector<DrawingFigure> rows{{"Check", CheckVerdict(check, true)},
                                    {"Run time", FormatRunTime(f.runSeconds)},
                                    {"Tool changes", cformat("%d", f.toolChanges)}};
    static constexpr const char* kHeads[2] = {"Z head", "W head"};
    // A head that neither cut nor drilled gets no row; one that only drilled still gets one, with
    // its hole count. kHeads names two heads, so the check's list must not be longer.
    for (size_t head = 0; head < f.heads.size(); ++head)
        if (f.heads[head].cutLength > 0.0 || f.heads[head].holes > 0)
            rows.push_back({cformat("%s cuts", kHeads[head]),
                            InchFigure(f.heads[head].cutLength)
                                + (f.heads[head].holes > 0 ? cformat(", %d holes", f.heads[head].holes) : "")});
    // The largest Y means something only if the program moved on the table at all.
    if (f.anyTableY)
        rows.push_back({"Largest table Y", InchFigure(f.maxTableY)});
    return rows;
}

DrawingSheet PageDrawingSheet(StairPageController& page, const std::string& programFile)
{
    Session& session = page.session();
    const StairJob& job = page.job();
    DrawingJob d;
    const int index = page.pageIndex();
    d.kind = index >= 0 && index < 4 ? kPageKinds[index] : "Stringer";
    // A program "jobs/stair7.nc" names the job "stair7", and the Program row further down shows
    // "stair7.nc". Without a file the page kind stands in for the name.
    d.name = programFile.empty() ? d.kind : std::filesystem::path(programFile).stem().string();
    d.stringerType = job.stringerType >= 0 && job.stringerType < 3 ? kTypes[job.stringerType] : "";
    d.topCut = selectedItem(page.fields(), FieldId::TopCut);
    d.bottomCut = selectedItem(page.fields(), FieldId::BottomCut);
    // The material index can lie outside the list; the board's name and sizes then keep their
    // defaults.
    if (job.material >= 0 && static_cast<size_t>(job.material) < session.stringer.materials.size()) {
        const Material& material = session.stringer.materials[static_cast<size_t>(job.material)];
        d.materialName = material.name;
        d.boardWidth = material.width;
        d.boardThickness = material.thickness;
    }
    // The length comes from the session's writer, not from the job, so it belongs to whatever was
    // generated last.
    d.materialLength = session.writer.maxY;
    d.rises = job.rises;
    d.rise = job.riseHeight;
    d.run = job.run;
    d.shop = DrawingShopName(session);
    d.date = DrawingDate();
    d.programFile = programFile.empty() ? "" : std::filesystem::path(programFile).filename().string();

    DrawingSheet sheet;
    // The name equals the kind when there is no program file, and the title then shows it once
    // instead of "Box Stringer - Box Stringer".
    sheet.title = d.name == d.kind ? d.kind : d.name + " - " + d.kind;
    sheet.figures = JobFigures(d);
    // The check the page's last Recompute or Run made is of the program drawn.
    if (session.check)
        sheet.checkFigures = CheckSheetFigures(*session.check);
    const RecordedPreview preview = ReadRecordedPreview(session.recorder);
    const std::vector<std::pair<size_t, size_t>> runs = StringerRuns(preview);
    // One drawing spans from the start of the first run to the end of the last, so several runs in
    // the preview still give a single stringer.
    if (!runs.empty())
        sheet.stringers.push_back(BuildStringerDrawing(preview, runs.front().first, runs.back().second, d));
    // The board as the program's cut leaves it, and the stair measured on it.
    if (session.simulation && !sheet.stringers.empty()) {
        // The finished board is added to the drawing made above, which is why an empty preview
        // skips it along with the measured stair.
        AddFinishedBoard(sheet.stringers.front(), *session.simulation);
        if (session.simulation->stair)
            sheet.stairFigures = StairSheetFigures(*session.simulation->stair);
    }
    return sheet;
}

} // namespace torvelix
