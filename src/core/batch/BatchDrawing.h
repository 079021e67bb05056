#pragma once
// The shop drawing of a batch layout: each stringer it cuts, in its own frame, stacked
// on one sheet with its label text.

#include "drawing/StringerDrawing.h"

#include <string>

namespace torvelix {

struct BatchRecord;
struct BatchSession;
struct PageSession;

// The label text a drawing writes across a batch stringer: the job, customer, lot,
// subdivision and location that are given ("*" is none).
std::string DrawingLabelText(const BatchRecord& record);

// Layout layoutIndex of the batch page's job file, generated for the preview on fixture
// (nothing written; the pages' places along the table are kept as they were).
// programFile: the joined program's file name, empty when none was written.
DrawingSheet LayoutDrawingSheet(PageSession& session, BatchSession& batch, int layoutIndex, int fixture,
                                const std::string& programFile);

} // namespace torvelix
