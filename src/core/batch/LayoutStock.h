#pragma once
// The stock a batch layout's joined program cuts: the layout's board (or a pair's two)
// at the fixture, as long as the layout's board length, and each record's stringer on it
// by the program lines of its files.

#include "batch/BatchGenerate.h"
#include "check/CutSimulation.h"

#include <vector>

namespace torvelix {

struct Session;

CutStock LayoutStock(const Session& session, const std::vector<BatchRecord>& layout,
                     const std::vector<JoinedSpan>& spans, int fixture);

} // namespace torvelix
