#pragma once
// The shop drawing of a stringer page's job: the page's fields and the moves its last
// preview recorded, put into the drawing model.

#include "drawing/StringerDrawing.h"

#include <string>

namespace torvelix {

class StairPageController;
struct Session;

// The shop the drawings name, and today's date as a drawing shows it (2026-12-15).
std::string DrawingShopName(const Session& session);
std::string DrawingDate();

// The job table of one stringer: the job and its cuts, the stair's figures (totals and
// pitch from its rises, rise and run), the board, shop, date and program.
std::vector<DrawingFigure> JobFigures(const DrawingJob& job);

// The page's job as its preview last recorded it (its Recompute or Run); programFile is
// the program's file name, empty when none was written. No stringer when nothing was
// recorded.
DrawingSheet PageDrawingSheet(StairPageController& page, const std::string& programFile);

} // namespace torvelix
