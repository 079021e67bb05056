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

// The page's job as its preview last recorded it (its Recompute or Run); programFile is
// the program's file name, empty when none was written. No stringer when nothing was
// recorded.
DrawingSheet PageDrawingSheet(StairPageController& page, const std::string& programFile);

} // namespace torvelix
