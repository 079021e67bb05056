/*
 * Builds the text rows a shop drawing prints beside the stringer. SetDrawingStair copies the stair
 * and the chosen board into a DrawingJob, and JobFigures later turns that job into rows, working
 * out the totals and the pitch afresh from its rises, rise and run. CheckSheetFigures does the
 * same for a program's check and needs no job.
 */
#include "shared/PageDrawing.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "shared/PageStairMeasure.h"
#include "stair/StairFigures.h"
#include "util/CText.h"

#include <ctime>

namespace torvelix {

std::string DrawingShopName(const Session& session)
{
    // The shop's folder (where its setup.ini lives) names it.
    std::filesystem::path dir = session.startDirectory;
    // A path ending in a separator has an empty file name: "shops/north/" must first become
    // "shops/north" to give "north".
    if (!dir.has_filename())
        dir = dir.parent_path();
    std::error_code error;
    // Resolves dots, so that a start directory of "." gives the folder's real name. The error_code
    // overload doesn't throw for a path that can't be resolved; the path as given is used then.
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(dir, error);
    return (error ? dir : absolute).filename().string();
}

void SetDrawingStair(DrawingJob& job, const StringerSettings& settings, int stringerType, int material, int rises,
                     double rise, double run)
{
    static constexpr const char* kTypes[3] = {"BOTH", "LEFT", "RIGHT"};
    job.stringerType = stringerType >= 0 && stringerType < 3 ? kTypes[stringerType] : "";
    // An index outside the list leaves the three board fields as the caller had them; they are not
    // cleared.
    if (material >= 0 && static_cast<size_t>(material) < settings.materials.size()) {
        const Material& board = settings.materials[static_cast<size_t>(material)];
        job.materialName = board.name;
        job.boardWidth = board.width;
        job.boardThickness = board.thickness;
    }
    job.rises = rises;
    job.rise = rise;
    job.run = run;
}

std::string DrawingDate()
{
    const std::time_t now = std::time(nullptr);
    // tm counts years from 1900 and months from 0, so 126 and 11 print as 2026-12.
    std::tm local{};
    localtime_r(&now, &local);
    return CFormat("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::vector<DrawingFigure> JobFigures(const DrawingJob& job)
{
    const StairFigures f = ComputeStairFigures(job.rises, job.rise, job.run);
    std::vector<DrawingFigure> rows;
    // A row with an empty value is dropped, so a job without a label or program file shows no
    // blank line.
    auto row = [&rows](std::string label, std::string value) {
        if (!value.empty())
            rows.push_back({std::move(label), std::move(value)});
    };
    row("Job", job.name);
    row("Stringer", job.kind + (job.stringerType.empty() ? "" : ", " + job.stringerType));
    row("Label", job.label);
    row("Top cut", job.topCut);
    row("Bottom cut", job.bottomCut);
    row("Rises", CFormat("%d (treads %d)", f.rises, f.treads));
    row("Rise", InchFigure(f.rise));
    row("Run", InchFigure(f.run));
    row("Total rise", InchFigure(f.totalRise));
    row("Total run", InchFigure(f.totalRun));
    row("Pitch", CFormat("%.2f deg", f.pitchDegrees));
    row("Material length", InchFigure(job.materialLength));
    // This row is never dropped: without a material name it starts at the width.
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
                                    {"Tool changes", CFormat("%d", f.toolChanges)}};
    static constexpr const char* kHeads[2] = {"Z head", "W head"};
    // A head that only drilled still gets its row, with its cut length as recorded. kHeads has two
    // names, so heads must not grow past two without a third.
    for (size_t head = 0; head < f.heads.size(); ++head)
        if (f.heads[head].cutLength > 0.0 || f.heads[head].holes > 0)
            rows.push_back({CFormat("%s cuts", kHeads[head]),
                            InchFigure(f.heads[head].cutLength)
                                + (f.heads[head].holes > 0 ? CFormat(", %d holes", f.heads[head].holes) : "")});
    if (f.anyTableY)
        rows.push_back({"Largest table Y", InchFigure(f.maxTableY)});
    return rows;
}

} // namespace torvelix
