#pragma once
// The preview of a program no generator drew (one setting of a stringer cut in two): the
// board outlines where the boards lie for it, and its cutting moves as the check played
// them, so that the Toolpath view shows exactly the program a Run writes.

#include "check/CutSimulation.h"
#include "preview/PreviewRecorder.h"

#include <vector>

namespace torvelix {

// The board outlines among the recorder's records, in their order.
std::vector<PreviewRecord> RecordedOutlines(PreviewRecorder& recorder);

// Appends outlines to recorder moved shiftY along the table, then one record a head for
// each feed move of moves (a checked program's) that the head makes with its spindle
// running: a straight line from where it stood to where it went, in table coordinates.
void RecordToolpath(PreviewRecorder& recorder, const std::vector<PreviewRecord>& outlines, double shiftY,
                    const std::vector<PlayedMove>& moves);

} // namespace torvelix
