#pragma once
// The shop drawing of a stringer page's job: the page's fields and the moves its last
// preview recorded, put into the drawing model.

#include "check/ProgramCheck.h"
#include "drawing/StringerDrawing.h"

#include <string>

namespace torvelix {

class StairPageController;
struct Session;
struct StringerSettings;

// The shop the drawings name, and today's date as a drawing shows it (2026-12-15).
std::string DrawingShopName(const Session& session);
std::string DrawingDate();

// The stair and the board a drawing's job shows: the stringer type's name (BOTH, LEFT,
// RIGHT; empty for another number), the material's name and board size (none when
// material names no entry of the list), the rises, the rise and the run.
void SetDrawingStair(DrawingJob& job, const StringerSettings& settings, int stringerType, int material, int rises,
                     double rise, double run);

// The job table of one stringer: the job and its cuts, the stair's figures (totals and
// pitch from its rises, rise and run), the board, shop, date and program.
std::vector<DrawingFigure> JobFigures(const DrawingJob& job);

// The check of the program drawn, as the sheet's "Program check" table shows it: the
// verdict, the estimated run time, the tool changes, each head's cut length and the
// largest table Y.
std::vector<DrawingFigure> CheckSheetFigures(const CheckResult& check);

// The page's job as its preview last recorded it (its Recompute or Run); programFile is
// the program's file name, empty when none was written. No stringer when nothing was
// recorded.
DrawingSheet PageDrawingSheet(StairPageController& page, const std::string& programFile);

} // namespace torvelix
